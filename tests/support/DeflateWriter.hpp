#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vesk::Test
{

// Bits packed as DEFLATE packs them: each byte filled from its lowest bit up. For building streams by
// hand, broken ones included.
class BitWriter
{
public:
    // The low count bits of value, the lowest first (header fields, extra bits).
    void Put(std::uint32_t value, unsigned count);
    // A prefix code, its most significant bit first.
    void PutCode(std::uint32_t code, unsigned length);
    // Zero bits up to the next byte boundary.
    void Align();
    // The bytes so far, a partial last byte padded with zero bits.
    std::string Bytes() const;

private:
    std::string bytes_;
    std::uint32_t pending_ = 0;
    unsigned pendingBits_ = 0;
};

// One piece of a block: a literal byte (distance 0) or a copy of length bytes (3-258) from distance
// bytes back (1-32768).
struct Token
{
    std::uint16_t length = 0;
    std::uint16_t distance = 0;
    unsigned char literal = 0;
};

// Greedy LZ77 tokens for the data, matches found within 32 KiB.
std::vector<Token> Tokenize(const std::string& data);
// The bytes the tokens stand for.
std::string Expand(const std::vector<Token>& tokens);

// Block writers; final sets the block's last-block bit.
void PutStoredBlock(BitWriter& out, const std::string& bytes, bool final);
void PutFixedBlock(BitWriter& out, const std::vector<Token>& tokens, bool final);
// With codes made for the tokens' own frequencies (at most 15 bits), the code lengths sent with the
// repeat codes.
void PutDynamicBlock(BitWriter& out, const std::vector<Token>& tokens, bool final);

std::uint32_t Adler32(const std::string& data);
// The zlib header (32 KiB window, no dictionary) and the Adler-32 trailer.
void PutZlibHeader(BitWriter& out);
void PutAdler32(BitWriter& out, std::uint32_t adler);

enum class Blocks
{
    Stored,
    Fixed,
    Dynamic,
    // stb_image_write's compressor, as the shipped images are written: one fixed-code block, or stored
    // blocks when those are shorter (then none at all for no data)
    Stb
};

// The data as a zlib stream, in blocks of the kind, each holding blockBytes of the data (a stored block
// exactly, a coded one at least, a match may carry it further; 0: one block; not for Stb).
std::string Zlib(const std::string& data, Blocks kind, std::size_t blockBytes = 0);

} // namespace Vesk::Test
