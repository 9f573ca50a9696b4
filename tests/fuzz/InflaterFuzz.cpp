// Feeds arbitrary bytes to the streaming inflater. The first byte picks how the input is handed over
// (pieces of 1 to 256 bytes or all at once) and how the output is read (1 to 64 KiB at a time); the rest
// is the zlib stream. Whatever the input, the inflater must end (output, failure or both) within its
// buffers, give the same output and verdict for any piece and read size, and give stb_image's own
// inflate's output for every stream it accepts (stb is the more lenient of the two).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <stb_image.h>

#include "platform/image/Inflater.hpp"

namespace
{

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

struct Outcome
{
    std::string output;
    bool ended = false;
    bool failed = false;
};

Outcome Inflate(const std::vector<std::uint8_t>& stream, std::size_t piece, std::size_t read)
{
    std::size_t at = 0;
    Vesk::Platform::Inflater inflater([&](unsigned char* to, std::size_t capacity) {
        const std::size_t n = std::min({piece, capacity, stream.size() - at});
        if (n > 0)
            std::memcpy(to, stream.data() + at, n);
        at += n;
        return n;
    });
    Outcome outcome;
    std::vector<unsigned char> buffer(read);
    for (;;)
    {
        const std::size_t n = inflater.Read(buffer.data(), read);
        outcome.output.append(reinterpret_cast<const char*>(buffer.data()), n);
        if (n < read)
            break;
    }
    outcome.ended = inflater.Ended();
    outcome.failed = inflater.Failed();
    Check(outcome.ended != outcome.failed);
    Check(!inflater.Failed() || inflater.Error() != nullptr);
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // An exact copy on the heap, so that a read past the end is caught.
    const std::vector<std::uint8_t> stream(data + 1, data + size);
    const std::size_t piece = data[0] & 0x80 ? std::size_t{1} << 20 : (data[0] & 0x7f) * 2u + 1u;
    const std::size_t read = data[0] & 0x40 ? 65536 : (data[0] & 0x3f) + 1u;
    const Outcome first = Inflate(stream, piece, read);
    const Outcome again = Inflate(stream, std::size_t{1} << 20, 4096);
    Check(first.ended == again.ended);
    // A failure drops the output decoded but not yet handed out, which depends on the read sizes.
    if (first.ended)
        Check(first.output == again.output);
    else
        Check(first.output.compare(0, std::min(first.output.size(), again.output.size()),
                                   again.output, 0, std::min(first.output.size(), again.output.size())) == 0);

    if (first.ended)
    {
        int length = 0;
        char* stb = stbi_zlib_decode_malloc(reinterpret_cast<const char*>(stream.data()), static_cast<int>(stream.size()), &length);
        Check(stb != nullptr);
        Check(static_cast<std::size_t>(length) == first.output.size() && std::memcmp(stb, first.output.data(), first.output.size()) == 0);
        std::free(stb);
    }
    return 0;
}
