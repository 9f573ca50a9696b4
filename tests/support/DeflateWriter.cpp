/*
 * Builds zlib streams for tests from plain bytes, with a choice of how the DEFLATE blocks are
 * coded. Zlib drives the whole path: header, blocks, then the checksum of the uncompressed data,
 * all through one BitWriter whose bit position carries over from block to block. Coded blocks
 * start as Tokenize's literals and back-references; PutFixedBlock and PutDynamicBlock differ in
 * where their code lengths come from, then share CanonicalCodes and PutTokens. Called directly,
 * the block writers belong between PutZlibHeader and PutAdler32, with final set on the last block
 * alone.
 */
#include "support/DeflateWriter.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <queue>
#include <stdexcept>
#include <utility>

// stb_image_write's own compressor: built into the stb library, though its header does not declare it.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace Vesk::Test
{
namespace
{

// Match lengths by symbol: entry i is the smallest length of symbol 257 + i, and LengthExtra[i]
// says how many bits carry the remainder. Entry 12 with base 19 and 2 extra bits covers 19 to 22.
constexpr std::array<std::uint16_t, 29> LengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> DistanceBase = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                        33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> DistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::array<std::uint8_t, 19> CodeLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Needs a length of 3 to 258; below 3 nothing precedes the found entry and the subtraction wraps.
// For 20 the first larger base is 23 at index 13, so the answer is 12.
std::size_t LengthIndex(unsigned length)
{
    if (length == 258)
        return 28;
    return static_cast<std::size_t>(std::upper_bound(LengthBase.begin(), LengthBase.begin() + 28, length) -
                                    LengthBase.begin()) - 1;
}

std::size_t DistanceIndex(unsigned distance)
{
    return static_cast<std::size_t>(std::upper_bound(DistanceBase.begin(), DistanceBase.end(), distance) -
                                    DistanceBase.begin()) - 1;
}

// Huffman code lengths for the frequencies, none longer than maxBits; at least two symbols get a code,
// so the code is complete.
std::vector<std::uint8_t> CodeLengths(std::vector<std::uint32_t> frequency, unsigned maxBits)
{
    std::size_t used = static_cast<std::size_t>(std::count_if(frequency.begin(), frequency.end(), [](std::uint32_t f) { return f > 0; }));
    // A lone symbol would be the root of its tree, at depth 0, and length 0 means unused. Absent
    // symbols are therefore counted once, lowest first: with no matches at all, distance symbols 0
    // and 1 both get a 1-bit code.
    for (std::size_t s = 0; used < 2 && s < frequency.size(); ++s)
    {
        if (frequency[s] == 0)
        {
            frequency[s] = 1;
            ++used;
        }
    }
    // Each round builds a whole tree and keeps it only if it is shallow enough. Halving rounds up,
    // so a used symbol never drops to 0; at worst all counts reach 1 and the tree is balanced, 9
    // deep for 286 symbols.
    for (;;)
    {
        struct Node
        {
            std::uint64_t weight;
            int left, right, symbol;
        };
        std::vector<Node> nodes;
        using Entry = std::pair<std::uint64_t, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        for (std::size_t s = 0; s < frequency.size(); ++s)
        {
            if (frequency[s] == 0)
                continue;
            nodes.push_back({frequency[s], -1, -1, static_cast<int>(s)});
            queue.push({frequency[s], static_cast<int>(nodes.size() - 1)});
        }
        while (queue.size() > 1)
        {
            const Entry a = queue.top();
            queue.pop();
            const Entry b = queue.top();
            queue.pop();
            nodes.push_back({a.first + b.first, a.second, b.second, -1});
            queue.push({a.first + b.first, static_cast<int>(nodes.size() - 1)});
        }
        std::vector<std::uint8_t> lengths(frequency.size(), 0);
        unsigned deepest = 0;
        std::vector<std::pair<int, unsigned>> stack = {{queue.top().second, 0u}};
        while (!stack.empty())
        {
            const auto [node, depth] = stack.back();
            stack.pop_back();
            if (nodes[static_cast<std::size_t>(node)].symbol >= 0)
            {
                lengths[static_cast<std::size_t>(nodes[static_cast<std::size_t>(node)].symbol)] = static_cast<std::uint8_t>(depth);
                deepest = std::max(deepest, depth);
                continue;
            }
            stack.push_back({nodes[static_cast<std::size_t>(node)].left, depth + 1});
            stack.push_back({nodes[static_cast<std::size_t>(node)].right, depth + 1});
        }
        if (deepest <= maxBits)
            return lengths;
        // Flatter frequencies give a shallower tree.
        for (std::uint32_t& f : frequency)
            f = f == 0 ? 0 : (f + 1) / 2;
    }
}

// The canonical code of each symbol for the lengths.
std::vector<std::uint32_t> CanonicalCodes(const std::vector<std::uint8_t>& lengths)
{
    std::array<std::uint32_t, 16> count{}, next{};
    for (const std::uint8_t length : lengths)
        ++count[length];
    // Unused symbols must not count, or they would push up the first 1-bit code and all after it.
    count[0] = 0;
    std::uint32_t code = 0;
    for (unsigned bits = 1; bits < 16; ++bits)
    {
        // The first code of a length follows the last one of the length before, with a zero bit
        // appended. For lengths 2, 1, 3, 3 the first codes are 0, 10 and 110, so the symbols get
        // 10, 0, 110 and 111.
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<std::uint32_t> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s)
    {
        if (lengths[s] != 0)
            codes[s] = next[lengths[s]]++;
    }
    return codes;
}

struct Codes
{
    std::vector<std::uint8_t> literalLengths, distanceLengths;
    std::vector<std::uint32_t> literal, distance;
};

// Every symbol that occurs, 256 included, must have a nonzero length: PutCode writes nothing for
// length 0, and the stream would silently lose the symbol.
void PutTokens(BitWriter& out, const std::vector<Token>& tokens, const Codes& codes)
{
    for (const Token& token : tokens)
    {
        if (token.distance == 0)
        {
            out.PutCode(codes.literal[token.literal], codes.literalLengths[token.literal]);
            continue;
        }
        // Length 20 at distance 100 becomes symbol 269 with extra value 1 in 2 bits, then distance
        // symbol 13 with extra value 3 in 5 bits.
        const std::size_t l = LengthIndex(token.length), d = DistanceIndex(token.distance);
        out.PutCode(codes.literal[257 + l], codes.literalLengths[257 + l]);
        out.Put(token.length - LengthBase[l], LengthExtra[l]);
        out.PutCode(codes.distance[d], codes.distanceLengths[d]);
        out.Put(token.distance - DistanceBase[d], DistanceExtra[d]);
    }
    out.PutCode(codes.literal[256], codes.literalLengths[256]);
}

// Code-length symbols with their extra bits: runs of zeros as 17 and 18, runs of a length as 16.
std::vector<std::pair<unsigned, unsigned>> RunLengths(const std::vector<std::uint8_t>& lengths)
{
    std::vector<std::pair<unsigned, unsigned>> symbols;
    for (std::size_t i = 0; i < lengths.size();)
    {
        const std::uint8_t value = lengths[i];
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == value)
            ++run;
        i += run;
        if (value == 0)
        {
            // Symbol 18 stands for 11 to 138 zeros, the count less 11 in 7 bits. 150 zeros go out
            // as 138 and 12; 140 leave 2, which the last loop writes one by one.
            for (; run >= 11; run -= std::min<std::size_t>(run, 138))
                symbols.push_back({18u, static_cast<unsigned>(std::min<std::size_t>(run, 138) - 11)});
            if (run >= 3)
            {
                symbols.push_back({17u, static_cast<unsigned>(run - 3)});
                run = 0;
            }
        }
        else
        {
            // Symbol 16 repeats the length before it 3 to 6 times, so the length itself has to go
            // first. Ten 8s become an 8, a repeat of 6 and a repeat of 3.
            symbols.push_back({value, 0u});
            --run;
            for (; run >= 3; run -= std::min<std::size_t>(run, 6))
                symbols.push_back({16u, static_cast<unsigned>(std::min<std::size_t>(run, 6) - 3)});
        }
        for (; run > 0; --run)
            symbols.push_back({value, 0u});
    }
    return symbols;
}

} // namespace

// Takes at most 32 bits, as value is shifted by up to count - 1; bits above count are ignored.
// Put(1, 1) and then Put(2, 2) on an empty writer leave binary 101 pending.
void BitWriter::Put(std::uint32_t value, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
    {
        pending_ |= ((value >> i) & 1u) << pendingBits_;
        if (++pendingBits_ == 8)
        {
            bytes_.push_back(static_cast<char>(pending_));
            pending_ = 0;
            pendingBits_ = 0;
        }
    }
}

// Reversed against Put because a decoder walks a prefix code from its root: code 6 of 3 bits goes
// out as 1, 1, 0, where Put would write 0, 1, 1.
void BitWriter::PutCode(std::uint32_t code, unsigned length)
{
    for (unsigned i = length; i > 0; --i)
        Put((code >> (i - 1)) & 1u, 1);
}

void BitWriter::Align()
{
    if (pendingBits_ > 0)
        Put(0, 8 - pendingBits_);
}

std::string BitWriter::Bytes() const
{
    std::string bytes = bytes_;
    if (pendingBits_ > 0)
        bytes.push_back(static_cast<char>(pending_));
    return bytes;
}

// Takes the longest match found at each position, without looking whether a later start would do
// better. Candidates come from hash chains: head holds the newest position for a hash, previous
// links it to the one before, and -1 ends a chain.
std::vector<Token> Tokenize(const std::string& data)
{
    constexpr std::size_t Window = 32768, HashSize = 1 << 15, Candidates = 32;
    const auto hash = [&](std::size_t at) {
        return (static_cast<unsigned char>(data[at]) * 506832829u ^ static_cast<unsigned char>(data[at + 1]) * 2654435761u ^
                static_cast<unsigned char>(data[at + 2])) & (HashSize - 1);
    };
    std::vector<std::int64_t> head(HashSize, -1), previous(data.size(), -1);
    std::vector<Token> tokens;
    const auto remember = [&](std::size_t at) {
        if (at + 3 > data.size())
            return;
        const std::size_t h = hash(at);
        previous[at] = head[h];
        head[h] = static_cast<std::int64_t>(at);
    };
    for (std::size_t at = 0; at < data.size();)
    {
        std::size_t best = 0, bestDistance = 0;
        if (at + 3 <= data.size())
        {
            std::int64_t candidate = head[hash(at)];
            for (std::size_t tries = 0; candidate >= 0 && tries < Candidates; ++tries)
            {
                const auto from = static_cast<std::size_t>(candidate);
                // Chains run from new to old, so once one candidate is too far back the rest are
                // too.
                if (at - from > Window)
                    break;
                std::size_t length = 0;
                // The match may run past at into its own output: for aaaaa, a literal is followed
                // by length 4 at distance 1.
                while (length < 258 && at + length < data.size() && data[from + length] == data[at + length])
                    ++length;
                if (length > best)
                {
                    best = length;
                    bestDistance = at - from;
                }
                candidate = previous[from];
            }
        }
        if (best >= 3)
        {
            tokens.push_back({static_cast<std::uint16_t>(best), static_cast<std::uint16_t>(bestDistance), 0});
            for (std::size_t i = 0; i < best; ++i)
                remember(at + i);
            at += best;
        }
        else
        {
            tokens.push_back({0, 0, static_cast<unsigned char>(data[at])});
            remember(at);
            ++at;
        }
    }
    return tokens;
}

// Copies go byte by byte, reading the size afresh each time, because a copy longer than its
// distance reads bytes it has just written. A distance must not exceed the output so far.
std::string Expand(const std::vector<Token>& tokens)
{
    std::string out;
    for (const Token& token : tokens)
    {
        if (token.distance == 0)
            out.push_back(static_cast<char>(token.literal));
        else
        {
            for (unsigned i = 0; i < token.length; ++i)
                out.push_back(out[out.size() - token.distance]);
        }
    }
    return out;
}

void PutStoredBlock(BitWriter& out, const std::string& bytes, bool final)
{
    if (bytes.size() > 0xffff)
        throw std::invalid_argument("a stored block holds at most 65535 bytes");
    out.Put(final ? 1 : 0, 1);
    out.Put(0, 2);
    out.Align();
    const auto length = static_cast<std::uint32_t>(bytes.size());
    out.Put(length, 16);
    out.Put(~length & 0xffffu, 16);
    for (const char c : bytes)
        out.Put(static_cast<unsigned char>(c), 8);
}

void PutFixedBlock(BitWriter& out, const std::vector<Token>& tokens, bool final)
{
    Codes codes;
    // The format's preset lengths, not sent in the stream. Symbols 286 and 287 never occur in
    // tokens but must be counted: with all 152 8-bit codes the first 9-bit code is (48 + 152) * 2
    // = 400.
    codes.literalLengths.assign(288, 8);
    std::fill(codes.literalLengths.begin() + 144, codes.literalLengths.begin() + 256, 9);
    std::fill(codes.literalLengths.begin() + 256, codes.literalLengths.begin() + 280, 7);
    codes.distanceLengths.assign(32, 5);
    codes.literal = CanonicalCodes(codes.literalLengths);
    codes.distance = CanonicalCodes(codes.distanceLengths);
    out.Put(final ? 1 : 0, 1);
    out.Put(1, 2);
    PutTokens(out, tokens, codes);
}

void PutDynamicBlock(BitWriter& out, const std::vector<Token>& tokens, bool final)
{
    std::vector<std::uint32_t> literalFrequency(286, 0), distanceFrequency(30, 0);
    for (const Token& token : tokens)
    {
        if (token.distance == 0)
            ++literalFrequency[token.literal];
        else
        {
            ++literalFrequency[257 + LengthIndex(token.length)];
            ++distanceFrequency[DistanceIndex(token.distance)];
        }
    }
    literalFrequency[256] = 1;
    Codes codes;
    codes.literalLengths = CodeLengths(literalFrequency, 15);
    codes.distanceLengths = CodeLengths(distanceFrequency, 15);
    codes.literal = CanonicalCodes(codes.literalLengths);
    codes.distance = CanonicalCodes(codes.distanceLengths);

    // Unused symbols at the end are not sent. The header fields hold the counts less 257 and less
    // 1, so neither count may go lower.
    std::size_t literals = 286, distances = 30;
    while (literals > 257 && codes.literalLengths[literals - 1] == 0)
        --literals;
    while (distances > 1 && codes.distanceLengths[distances - 1] == 0)
        --distances;
    std::vector<std::uint8_t> sent(codes.literalLengths.begin(), codes.literalLengths.begin() + static_cast<std::ptrdiff_t>(literals));
    sent.insert(sent.end(), codes.distanceLengths.begin(), codes.distanceLengths.begin() + static_cast<std::ptrdiff_t>(distances));
    const std::vector<std::pair<unsigned, unsigned>> symbols = RunLengths(sent);
    std::vector<std::uint32_t> codeLengthFrequency(19, 0);
    for (const auto& symbol : symbols)
        ++codeLengthFrequency[symbol.first];
    // At most 7 bits, since each of these lengths is sent in a 3-bit field.
    const std::vector<std::uint8_t> codeLengthLengths = CodeLengths(codeLengthFrequency, 7);
    const std::vector<std::uint32_t> codeLengthCodes = CanonicalCodes(codeLengthLengths);
    std::size_t lengthCount = 19;
    while (lengthCount > 4 && codeLengthLengths[CodeLengthOrder[lengthCount - 1]] == 0)
        --lengthCount;

    out.Put(final ? 1 : 0, 1);
    out.Put(2, 2);
    out.Put(static_cast<std::uint32_t>(literals - 257), 5);
    out.Put(static_cast<std::uint32_t>(distances - 1), 5);
    out.Put(static_cast<std::uint32_t>(lengthCount - 4), 4);
    for (std::size_t i = 0; i < lengthCount; ++i)
        out.Put(codeLengthLengths[CodeLengthOrder[i]], 3);
    for (const auto& [symbol, extra] : symbols)
    {
        out.PutCode(codeLengthCodes[symbol], codeLengthLengths[symbol]);
        if (symbol >= 16)
            out.Put(extra, symbol == 16 ? 2 : symbol == 17 ? 3 : 7);
    }
    PutTokens(out, tokens, codes);
}

// Reducing at each step keeps both sums below 65521, so each fits 16 bits of the result. Empty
// data gives 1; the single byte 97 gives 98 in both halves.
std::uint32_t Adler32(const std::string& data)
{
    std::uint32_t a = 1, b = 0;
    for (const char c : data)
    {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void PutZlibHeader(BitWriter& out)
{
    out.Put(0x78, 8);
    out.Put(0x01, 8); // (0x78 * 256 + 0x01) % 31 == 0
}

void PutAdler32(BitWriter& out, std::uint32_t adler)
{
    // The last block may end inside a byte. The checksum goes highest byte first, whereas a single
    // Put of 32 bits would send the lowest first.
    out.Align();
    for (int shift = 24; shift >= 0; shift -= 8)
        out.Put((adler >> shift) & 0xffu, 8);
}

std::string Zlib(const std::string& data, Blocks kind, std::size_t blockBytes)
{
    if (kind == Blocks::Stb)
    {
        std::vector<unsigned char> copy(data.begin(), data.end());
        int size = 0;
        unsigned char* compressed = stbi_zlib_compress(copy.data(), static_cast<int>(copy.size()), &size, 8);
        std::string out(reinterpret_cast<const char*>(compressed), static_cast<std::size_t>(size));
        std::free(compressed);
        return out;
    }
    // Stored blocks are capped by their 16-bit length, so longer data still takes several; with an
    // explicit size above 65535, PutStoredBlock throws once a block really gets that big.
    if (blockBytes == 0)
        blockBytes = kind == Blocks::Stored ? 0xffff : std::max<std::size_t>(data.size(), 1);
    BitWriter out;
    PutZlibHeader(out);
    if (kind == Blocks::Stored)
    {
        std::size_t at = 0;
        // Runs at least once, so empty data still gets a final block of length 0.
        do
        {
            const std::size_t size = std::min(blockBytes, data.size() - at);
            PutStoredBlock(out, data.substr(at, size), at + size == data.size());
            at += size;
        } while (at < data.size());
    }
    else
    {
        // Matches reach back into the blocks before theirs.
        const std::vector<Token> tokens = Tokenize(data);
        std::vector<Token> block;
        std::size_t covered = 0, blockStart = 0;
        // The test for an empty block lets empty data in for one pass, which writes a final block
        // holding just the end symbol.
        for (std::size_t i = 0; i < tokens.size() || block.empty(); ++i)
        {
            if (i < tokens.size())
            {
                block.push_back(tokens[i]);
                covered += tokens[i].distance == 0 ? 1 : tokens[i].length;
            }
            const bool final = i + 1 >= tokens.size();
            // Sizes are counted in data bytes and checked after whole tokens: with blockBytes 10,
            // eight literals and a match of 20 make one block of 28.
            if (final || covered - blockStart >= blockBytes)
            {
                if (kind == Blocks::Fixed)
                    PutFixedBlock(out, block, final);
                else
                    PutDynamicBlock(out, block, final);
                block.clear();
                blockStart = covered;
                if (final)
                    break;
            }
        }
    }
    PutAdler32(out, Adler32(data));
    return out.Bytes();
}

} // namespace Vesk::Test
