#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace Vesk::Platform
{

// A streaming reader of zlib data (a DEFLATE stream in the zlib wrapper: the two-byte header, stored,
// fixed-code and dynamic-code blocks, the Adler-32 of the output at the end). It pulls compressed bytes
// from its source as it needs them and hands out the output in pieces of the caller's size, so what it
// holds is a 32 KiB window of past output, one span of output not yet handed out, an input buffer and
// its code tables (about 120 KiB), whatever the size of the whole output.
//
// Any input is safe: a malformed stream (a bad header, a reserved block type, a stored block whose
// length check fails, over-subscribed or incomplete code lengths, a repeat with nothing to repeat or
// running past the code count, no end-of-block code, an unused or reserved code, a distance before the
// start of the output, input that ends inside the stream, a wrong checksum, bytes after the checksum)
// ends the stream with Failed() and a reason; no read or write leaves the buffers and every call returns
// after a bounded amount of work. Not thread-safe; one stream per object.
class Inflater
{
public:
    // Supplies compressed bytes: writes at most capacity bytes at to and answers how many. Answering 0
    // means the input has ended; it may be asked again and must answer 0 again.
    using Source = std::function<std::size_t(unsigned char* to, std::size_t capacity)>;

    explicit Inflater(Source source);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Writes the next bytes of output to [to, to + bytes) and answers how many it wrote: fewer than
    // asked only when the stream has ended (Ended) or failed (Failed). The output a failure cuts short is
    // not handed out.
    std::size_t Read(unsigned char* to, std::size_t bytes);

    // For a caller that has read all the output it expects: reads on to the end of the stream and answers
    // whether it ends there, with no output byte more, a matching checksum and no input after it.
    bool Finish();

    // Whether the whole stream has been read, checksum and end of input included, and all its output
    // handed out.
    bool Ended() const;
    bool Failed() const { return error_ != nullptr; }
    // Why the stream failed, in a few words; nullptr while it has not.
    const char* Error() const { return error_; }

private:
    struct Code;
    enum class State : std::uint8_t;

    bool Fill(); // decodes the next span of output into the window
    bool ReadHeader();
    bool ReadBlockHeader();
    bool ReadCodeLengths();
    bool CopyStored();
    bool DecodeCodes();
    bool ReadTrailer();
    bool Refill();
    bool FillInput();
    bool Fail(const char* why);

    Source source_;
    State state_;
    const char* error_ = nullptr;
    bool finalBlock_ = false;
    bool inputEnded_ = false;

    std::uint64_t bits_ = 0; // the next input bits, the first in the lowest bit
    unsigned count_ = 0;     // how many of bits_ are input

    std::unique_ptr<unsigned char[]> input_;
    std::size_t inputAt_ = 0;
    std::size_t inputEnd_ = 0;

    std::unique_ptr<unsigned char[]> window_; // past output, then the span not yet handed out
    std::size_t written_ = 0;                 // the window's bytes decoded so far
    std::size_t delivered_ = 0;               // the window's bytes handed out so far
    std::uint32_t storedLeft_ = 0;            // of the current stored block
    std::uint32_t adler_ = 1;

    std::unique_ptr<Code> lengths_; // literal/length code of the current block
    std::unique_ptr<Code> distances_;
};

} // namespace Vesk::Platform
