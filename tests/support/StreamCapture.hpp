#pragma once

#include <ostream>
#include <sstream>
#include <string>

namespace Vesk::Test
{

// Captures what is written to a C++ stream (std::cout, std::cerr) while it lives, then gives the stream
// its own buffer back. Output written past the stream (printf, the runtime's C code) is not caught: use
// GoogleTest's CaptureStdout for that.
class StreamCapture
{
public:
    explicit StreamCapture(std::ostream& stream) : stream_(stream), old_(stream.rdbuf(buffer_.rdbuf())) {}
    ~StreamCapture() { stream_.rdbuf(old_); }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    // Everything written so far.
    std::string Text() const { return buffer_.str(); }

private:
    std::ostream& stream_;
    std::ostringstream buffer_;
    std::streambuf* old_;
};

} // namespace Vesk::Test
