// The streaming inflater: every block kind gives back the data (stb_image_write's compressor and our
// own writer's streams), through any size of input piece and output buffer, with matches across the
// window's slides; every kind of malformed stream fails with its reason and hands out nothing more.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/image/Inflater.hpp"
#include "support/DeflateWriter.hpp"

namespace Vesk::Platform
{
namespace
{

namespace Writer = Vesk::Test;
using Writer::BitWriter;
using Writer::Blocks;
using Writer::Token;

// The stream's bytes, at most piece of them to each call of the source.
Inflater::Source From(const std::string& stream, std::size_t piece = 1 << 20)
{
    // The lambda keeps its own copy of the stream and its own position, so the source stays valid
    // after the argument is gone.
    return [stream, piece, at = std::size_t{0}](unsigned char* to, std::size_t capacity) mutable {
        // Once everything is handed out this is 0, which tells the inflater that the input has
        // ended.
        const std::size_t n = std::min({piece, capacity, stream.size() - at});
        std::memcpy(to, stream.data() + at, n);
        at += n;
        return n;
    };
}

// Reads the whole output in reads of the sizes given in turn, until a read comes back short.
std::string ReadAll(Inflater& inflater, const std::vector<std::size_t>& sizes = {1 << 16})
{
    std::string out;
    for (std::size_t i = 0;; ++i)
    {
        // The list must not be empty and needs a size above zero: a read of zero bytes can never
        // come back short, so zeros alone would loop for ever.
        const std::size_t size = sizes[i % sizes.size()];
        std::string piece(size, '\0');
        const std::size_t n = inflater.Read(reinterpret_cast<unsigned char*>(piece.data()), size);
        out.append(piece, 0, n);
        // A short read means the end or a failure, and callers tell them apart with Ended and
        // Failed. Output that exactly fills the last read takes one more read, which returns 0.
        if (n < size)
            return out;
    }
}

std::string Random(std::size_t size, std::uint32_t seed)
{
    std::string bytes(size, '\0');
    for (char& c : bytes)
    {
        // The unsigned arithmetic wraps at 32 bits, so a given seed produces the same bytes on
        // every platform.
        seed = seed * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat after short
        // periods.
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Text-like data: words from a small vocabulary, so the matches have every length and distance.
std::string Words(std::size_t size)
{
    static const char* const vocabulary[] = {"lantern ", "ember ", "cave ", "web ", "spider ", "burrow ", "\n", "olvi ",
                                             "torch ", "fuel ", "wind ", "gust, ", "shadow. "};
    std::string text;
    // The seed is fixed, so a shorter text is always the start of a longer one.
    std::uint32_t seed = 7;
    while (text.size() < size)
    {
        seed = seed * 1664525u + 1013904223u;
        // The 13 has to match the number of words in the vocabulary.
        text += vocabulary[(seed >> 16) % 13];
    }
    // Cuts the last word where it runs past the requested size.
    text.resize(size);
    return text;
}

// Literals, then copies from exactly 32 KiB back and from 1 byte back, so copies read across every
// place where the window slides.
std::vector<Token> FarCopies()
{
    std::vector<Token> tokens;
    // A copy from 32768 bytes back needs that much output before it, so 40000 literals come first.
    const std::string start = Random(40000, 3);
    // A token is length, distance, literal; a length of 0 marks a literal.
    for (const char c : start)
        tokens.push_back({0, 0, static_cast<unsigned char>(c)});
    for (int i = 0; i < 900; ++i)
    {
        // The longest match and the greatest distance that deflate can express.
        tokens.push_back({258, 32768, 0});
        // Lengths run from 3 to 202 while the distance shrinks by 7 a round, from 32768 to 26475,
        // so the copies start at shifting places in the window.
        tokens.push_back({static_cast<std::uint16_t>(3 + i % 200), static_cast<std::uint16_t>(32768 - i * 7), 0});
        tokens.push_back({0, 0, static_cast<unsigned char>(i)});
        // Distance 1 repeats the literal just written, so the copy reads bytes that it has itself
        // produced. The whole list expands to 368435 bytes, more than eleven windows of 32 KiB.
        tokens.push_back({static_cast<std::uint16_t>(3 + i % 13), 1, 0});
    }
    return tokens;
}

std::string Zlib(const std::vector<Token>& tokens, bool dynamic)
{
    // Takes the tokens as they are, unlike the writer's own Zlib, which is given plain data; this
    // is how a test fixes the exact distances.
    BitWriter out;
    Writer::PutZlibHeader(out);
    if (dynamic)
        Writer::PutDynamicBlock(out, tokens, true);
    else
        Writer::PutFixedBlock(out, tokens, true);
    // The checksum covers the expanded output, so the tokens have to be expanded first.
    Writer::PutAdler32(out, Writer::Adler32(Writer::Expand(tokens)));
    return out.Bytes();
}

// A stored, a fixed-code and a dynamic-code block one after the other.
std::string MixedBlocks(const std::string& a, const std::string& b, const std::string& c)
{
    BitWriter out;
    Writer::PutZlibHeader(out);
    // Only the last of the three blocks carries the final flag. The decoder has to keep its output
    // window across the changes of block kind, and the one checksum covers all three parts.
    Writer::PutStoredBlock(out, a, false);
    Writer::PutFixedBlock(out, Writer::Tokenize(b), false);
    Writer::PutDynamicBlock(out, Writer::Tokenize(c), true);
    Writer::PutAdler32(out, Writer::Adler32(a + b + c));
    return out.Bytes();
}

TEST(InflaterTest, EveryBlockKindGivesTheDataBack)
{
    struct Case
    {
        std::string name;
        std::string data;
        std::string stream;
    };
    // Words and noise are both longer than 65535 bytes, the most that one stored block can hold,
    // so their stored form needs several blocks.
    const std::string words = Words(150000), noise = Random(70000, 1), runs(100000, 'r');
    std::vector<Case> cases = {
        {"empty, fixed", "", Writer::Zlib("", Blocks::Fixed)},
        {"empty, stored", "", Writer::Zlib("", Blocks::Stored)},
        {"empty, dynamic", "", Writer::Zlib("", Blocks::Dynamic)},
        {"words, stb", words, Writer::Zlib(words, Blocks::Stb)},
        {"words, fixed blocks", words, Writer::Zlib(words, Blocks::Fixed, 10000)},
        {"words, dynamic blocks", words, Writer::Zlib(words, Blocks::Dynamic, 20000)},
        {"words, stored blocks", words, Writer::Zlib(words, Blocks::Stored)},
        {"noise, stb", noise, Writer::Zlib(noise, Blocks::Stb)},
        {"noise, dynamic", noise, Writer::Zlib(noise, Blocks::Dynamic)},
        {"one byte run, stb", runs, Writer::Zlib(runs, Blocks::Stb)},
        {"one byte run, dynamic", runs, Writer::Zlib(runs, Blocks::Dynamic)},
        {"stored, fixed and dynamic blocks", words.substr(0, 3000) + noise.substr(0, 5000) + words.substr(1000, 9000),
         MixedBlocks(words.substr(0, 3000), noise.substr(0, 5000), words.substr(1000, 9000))},
        {"copies from 32 KiB back, fixed", Writer::Expand(FarCopies()), Zlib(FarCopies(), false)},
        {"copies from 32 KiB back, dynamic", Writer::Expand(FarCopies()), Zlib(FarCopies(), true)},
    };
    for (const Case& c : cases)
    {
        Inflater inflater(From(c.stream));
        EXPECT_EQ(ReadAll(inflater), c.data) << c.name;
        EXPECT_FALSE(inflater.Failed()) << c.name << ": " << inflater.Error();
        // Ended is asked after the short read, by which time the checksum has to have been read
        // and accepted too.
        EXPECT_TRUE(inflater.Ended()) << c.name;
    }
}

TEST(InflaterTest, AnyInputPieceAndOutputBufferSizeGivesTheSameOutput)
{
    const std::string data = Writer::Expand(FarCopies()) + Words(30000);
    const std::string streams[] = {Writer::Zlib(data, Blocks::Dynamic, 25000), Writer::Zlib(data, Blocks::Stored, 777),
                                   Writer::Zlib(data, Blocks::Stb)};
    struct Sizes
    {
        std::size_t piece;
        std::vector<std::size_t> reads;
    };
    // Single input bytes split every code and header field between calls, and single output bytes
    // interrupt copies midway. The last entry takes its read sizes in turn, from 1 byte to more
    // than three windows.
    const Sizes sizes[] = {{1, {4096}}, {3, {1}}, {1 << 20, {1}}, {5000, {7, 1, 258, 32768, 65536, 100000}}};
    for (const std::string& stream : streams)
    {
        for (const Sizes& s : sizes)
        {
            Inflater inflater(From(stream, s.piece));
            const std::string out = ReadAll(inflater, s.reads);
            // Compared inside EXPECT_TRUE so that a failure prints the sizes and not several
            // hundred kilobytes of data.
            EXPECT_TRUE(out == data) << "pieces of " << s.piece << ", first read " << s.reads[0] << ": "
                                     << out.size() << " bytes of " << data.size();
            EXPECT_TRUE(inflater.Ended()) << inflater.Error();
        }
    }
}

TEST(InflaterTest, FinishAcceptsOnlyAStreamThatEndsWhereTheCallerStops)
{
    const std::string data = Words(5000);
    const std::string stream = Writer::Zlib(data, Blocks::Dynamic);
    // The second size stops one byte early, so that the stream still has output left when Finish
    // is called.
    for (const std::size_t wanted : {data.size(), data.size() - 1})
    {
        Inflater inflater(From(stream));
        std::string out(wanted, '\0');
        // Both reads are filled completely, so Read alone cannot tell the two cases apart.
        ASSERT_EQ(inflater.Read(reinterpret_cast<unsigned char*>(out.data()), wanted), wanted);
        const bool whole = wanted == data.size();
        // Finish settles it: it accepts the stream that is used up and turns the leftover byte
        // into a failure.
        EXPECT_EQ(inflater.Finish(), whole) << wanted;
        EXPECT_EQ(inflater.Ended(), whole) << wanted;
        EXPECT_EQ(inflater.Failed(), !whole) << wanted;
        if (!whole)
        {
            EXPECT_STREQ(inflater.Error(), "the stream holds more output than expected");
        }
    }
}

// Fixed-code symbols by value, for streams no encoder writes.
void PutFixedLiteral(BitWriter& out, unsigned symbol)
{
    // The symbol must be at most 287. Each range counts up from its own first code: 'a' (97)
    // becomes 0x91 in 8 bits, 257 becomes 1 in 7 bits and 286 becomes 0xc6 in 8 bits.
    if (symbol < 144)
        out.PutCode(0x30 + symbol, 8);
    else if (symbol < 256)
        out.PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        out.PutCode(symbol - 256, 7);
    else
        out.PutCode(0xc0 + symbol - 280, 8);
}

// A final fixed-code block of the symbols, then a distance code when one is given, then zero bytes.
std::string FixedSymbols(std::initializer_list<unsigned> symbols, int distanceCode = -1)
{
    BitWriter out;
    Writer::PutZlibHeader(out);
    // The final flag, followed by block type 1 for the fixed codes.
    out.Put(1, 1);
    out.Put(1, 2);
    for (const unsigned symbol : symbols)
        PutFixedLiteral(out, symbol);
    // Distance codes of a fixed block are plain 5-bit numbers, so the reserved 30 and 31 can be
    // written too.
    if (distanceCode >= 0)
        out.PutCode(static_cast<std::uint32_t>(distanceCode), 5);
    // The zero bytes keep input available after the bad symbol, so the decoder fails on the symbol
    // and not on the end of the input.
    return out.Bytes() + std::string(6, '\0');
}

std::string Bytes(std::initializer_list<int> values)
{
    // The values come in as int, so bytes above 0x7f can be listed without a narrowing error.
    std::string out;
    for (const int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// A dynamic block's header with a code-length code of the given lengths (by symbol), then the code-length
// symbols given as (code, length, extra bits, extra count).
struct CodeLengthSymbol
{
    std::uint32_t code;
    unsigned length;
    // With the defaults, Put writes zero bits, so symbols without extra bits can leave both fields
    // out.
    std::uint32_t extra = 0;
    unsigned extraBits = 0;
};
std::string DynamicHeader(unsigned literals, unsigned distances, const std::vector<unsigned>& codeLengthLengths,
                          const std::vector<CodeLengthSymbol>& symbols, BitWriter* more = nullptr)
{
    // The order in which deflate sends the code-length lengths. Symbols that are rarely needed
    // come last so that they can be dropped.
    static constexpr unsigned order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    BitWriter out;
    Writer::PutZlibHeader(out);
    out.Put(1, 1);
    out.Put(2, 2);
    // The counts are sent less their minimum, 257 and 1. Five bits therefore also hold 287 and 31,
    // which are above the allowed 286 and 30 and which the malformed cases use.
    out.Put(literals - 257, 5);
    out.Put(distances - 1, 5);
    unsigned sent = 19;
    // Trailing zero lengths are left out, down to the minimum of four. For FourCodeLengths only
    // symbol 15 is dropped: 18 lengths are sent and the count field holds 14.
    while (sent > 4 && codeLengthLengths[order[sent - 1]] == 0)
        --sent;
    out.Put(sent - 4, 4);
    for (unsigned i = 0; i < sent; ++i)
        out.Put(codeLengthLengths[order[i]], 3);
    for (const CodeLengthSymbol& s : symbols)
    {
        out.PutCode(s.code, s.length);
        out.Put(s.extra, s.extraBits);
    }
    // The copy is taken before the padding, so the caller can go on writing at the exact bit where
    // the header stops.
    if (more)
        *more = out;
    return out.Bytes() + std::string(16, '\0');
}

// Lengths for symbols 0 (code 00), 1 (01), 2 (10) and 18 (11).
std::vector<unsigned> FourCodeLengths()
{
    std::vector<unsigned> lengths(19, 0);
    // Four codes of two bits fill the code space exactly. Equal lengths get their codes in symbol
    // order, which makes 18 code 3.
    lengths[0] = lengths[1] = lengths[2] = lengths[18] = 2;
    return lengths;
}

// A literal/length code of 'a' (code 0), end of block (10) and length 3 (11), and a distance code of
// one symbol, distance 1 (code 0); then 'a' and a copy of three whose distance code is the given bit.
std::string SingleDistanceCode(std::uint32_t distanceBit)
{
    BitWriter out;
    // Symbol 18 stands for 11 zero lengths plus its extra value. So 11 + 86 = 97 zeros reach up to
    // 'a', which gets length 1; 138 + 20 zeros reach up to 256; then 256 and 257 get length 2, and
    // the one distance code gets length 1. That makes 258 + 1 lengths.
    DynamicHeader(258, 1, FourCodeLengths(),
                  {{3, 2, 86, 7}, {1, 2}, {3, 2, 127, 7}, {3, 2, 9, 7}, {2, 2}, {2, 2}, {1, 2}}, &out);
    out.PutCode(0, 1);
    out.PutCode(3, 2);
    // The distance code has a single one-bit code, 0, so a 1 here matches no symbol.
    out.PutCode(distanceBit, 1);
    out.PutCode(2, 2);
    // One literal and a copy of three from distance 1 give four times 'a'.
    Writer::PutAdler32(out, Writer::Adler32("aaaa"));
    return out.Bytes();
}

TEST(InflaterTest, ACodeOfOneSymbolIsReadAndItsUnusedHalfFails)
{
    Inflater good(From(SingleDistanceCode(0)));
    EXPECT_EQ(ReadAll(good), "aaaa");
    EXPECT_TRUE(good.Ended()) << good.Error();

    Inflater bad(From(SingleDistanceCode(1)));
    // The literal 'a' comes before the bad bit, yet this read hands out nothing.
    EXPECT_EQ(ReadAll(bad), "");
    EXPECT_STREQ(bad.Error(), "a code is not in the block's code");
}

TEST(InflaterTest, EveryMalformedStreamFailsWithItsReason)
{
    struct Case
    {
        std::string name;
        std::string stream;
        std::string error;
    };
    std::vector<Case> cases;
    // The two header bytes, read as one big-endian number, must be a multiple of 31; 0x7802 leaves
    // a remainder of 1. The next three headers pass that test, so each fails for its own reason.
    cases.push_back({"header check", Bytes({0x78, 0x02, 0x03, 0x00}), "not a zlib header"});
    // The low half of 0x79 is method 9, where deflate is 8.
    cases.push_back({"method", Bytes({0x79, 0x18, 0x03, 0x00}), "not a zlib header"});
    cases.push_back({"window over 32 KiB", Bytes({0x88, 0x1c, 0x03, 0x00}), "not a zlib header"});
    // Bit 0x20 of the second byte announces a preset dictionary.
    cases.push_back({"preset dictionary", Bytes({0x78, 0x20, 0, 0, 0, 1, 0x03, 0x00}), "the stream needs a preset dictionary"});
    // 0x07 is the final flag followed by block type 3.
    cases.push_back({"reserved block type", Bytes({0x78, 0x01, 0x07, 0, 0, 0, 0}), "a block has the reserved type"});
    // The second length must be the complement of the first: 5 needs 0xfffa, and here the high
    // byte is 0xfe.
    cases.push_back({"stored length check", Bytes({0x78, 0x01, 0x01, 0x05, 0x00, 0xfa, 0xfe, 1, 2, 3, 4, 5}),
                     "a stored block's length check fails"});
    {
        // 'a', then a copy from two bytes back.
        BitWriter out;
        Writer::PutZlibHeader(out);
        // Only one byte has been output when the copy asks for distance 2.
        Writer::PutFixedBlock(out, {{0, 0, 'a'}, {3, 2, 0}}, true);
        cases.push_back({"distance before the output", out.Bytes() + std::string(4, '\0'),
                         "a distance reaches before the start of the output"});
    }
    for (const unsigned reserved : {286u, 287u})
        cases.push_back({"length code " + std::to_string(reserved), FixedSymbols({'a', reserved}), "a length code is reserved"});
    // Symbol 257 is length 3 and has no extra bits, so the distance code follows it directly.
    for (const unsigned reserved : {30, 31})
        cases.push_back({"distance code " + std::to_string(reserved), FixedSymbols({'a', 257}, reserved),
                         "a distance code is reserved"});
    {
        std::vector<unsigned> lengths(19, 0);
        // Four one-bit codes need twice the code space there is.
        lengths[16] = lengths[17] = lengths[18] = lengths[0] = 1;
        cases.push_back({"over-subscribed code-length code", DynamicHeader(257, 1, lengths, {}),
                         "over-subscribed code lengths"});
    }
    {
        std::vector<unsigned> lengths(19, 0);
        // A lone two-bit code uses a quarter of the code space. The lone one-bit distance code
        // above is accepted.
        lengths[0] = 2;
        cases.push_back({"incomplete code-length code", DynamicHeader(257, 1, lengths, {}), "incomplete code lengths"});
    }
    cases.push_back({"too many length codes", DynamicHeader(287, 1, FourCodeLengths(), {}),
                     "too many length or distance codes"});
    cases.push_back({"too many distance codes", DynamicHeader(257, 31, FourCodeLengths(), {}),
                     "too many length or distance codes"});
    {
        std::vector<unsigned> lengths(19, 0);
        lengths[16] = lengths[0] = 1; // 0: code 0, 16: code 1
        // Symbol 16 repeats the previous length, and here it is the first symbol sent.
        cases.push_back({"repeat with nothing before", DynamicHeader(257, 1, lengths, {{1, 1, 0, 2}}),
                         "a length repeat has no length before it"});
    }
    // Two runs of 138 zeros make 276 lengths where the header announced 258.
    cases.push_back({"repeat past the code count",
                     DynamicHeader(257, 1, FourCodeLengths(), {{3, 2, 127, 7}, {3, 2, 127, 7}}),
                     "the code lengths run past the code count"});
    // 138 + 119 zeros cover all 257 literal/length symbols, which leaves symbol 256 without a
    // code.
    cases.push_back({"no end-of-block code",
                     DynamicHeader(257, 1, FourCodeLengths(), {{3, 2, 127, 7}, {3, 2, 108, 7}, {1, 2}}),
                     "the block has no end-of-block code"});
    // Literal 255 and the end of block with two-bit codes: half the code space unused.
    cases.push_back({"incomplete literal/length code",
                     DynamicHeader(257, 1, FourCodeLengths(), {{3, 2, 127, 7}, {3, 2, 106, 7}, {2, 2}, {2, 2}, {1, 2}}),
                     "incomplete code lengths"});
    // 138 + 118 zeros cover the literals and symbol 256 gets length 1. The three distance codes of
    // one bit each then need one and a half times the code space.
    cases.push_back({"over-subscribed distance code",
                     DynamicHeader(257, 3, FourCodeLengths(),
                                   {{3, 2, 127, 7}, {3, 2, 107, 7}, {1, 2}, {1, 2}, {1, 2}, {1, 2}}),
                     "over-subscribed code lengths"});

    const std::string data = Words(3000);
    std::string badSum = Writer::Zlib(data, Blocks::Dynamic);
    // The last byte belongs to the checksum, so the data itself still decodes correctly.
    badSum.back() = static_cast<char>(badSum.back() ^ 1);
    cases.push_back({"checksum", badSum, "the checksum does not match the output"});
    cases.push_back({"a byte after the end", Writer::Zlib(data, Blocks::Stb) + "x", "bytes follow the end of the stream"});
    cases.push_back({"a stream after the end", Writer::Zlib(data, Blocks::Stb) + Writer::Zlib(data, Blocks::Stb),
                     "bytes follow the end of the stream"});
    // The length check is right this time, but only three of the five bytes follow.
    cases.push_back({"stored length past the input", Bytes({0x78, 0x01, 0x01, 0x05, 0x00, 0xfa, 0xff, 1, 2, 3}),
                     "the input ends inside the stream"});

    for (const Case& c : cases)
    {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{1} << 20})
        {
            Inflater inflater(From(c.stream, piece));
            std::string out(1 << 17, '\0');
            // The buffer is larger than the output of any case, so this one read has to meet the
            // fault.
            const std::size_t n = inflater.Read(reinterpret_cast<unsigned char*>(out.data()), out.size());
            EXPECT_TRUE(inflater.Failed()) << c.name << ": " << n << " bytes";
            EXPECT_FALSE(inflater.Ended()) << c.name;
            // The conditional keeps a null Error from reaching std::string when a case wrongly
            // succeeds.
            EXPECT_EQ(inflater.Error() ? std::string(inflater.Error()) : "", c.error) << c.name;
            EXPECT_FALSE(inflater.Finish()) << c.name;
            EXPECT_EQ(inflater.Read(reinterpret_cast<unsigned char*>(out.data()), out.size()), 0u)
                << c.name << ": nothing after a failure";
        }
    }
}

TEST(InflaterTest, EveryCutOfAStreamFailsAsTruncated)
{
    const std::string a = Words(700), b = Random(300, 9), c = Words(2000).substr(500);
    const std::string stream = MixedBlocks(a, b, c);
    const std::string whole = a + b + c;
    // Starts with empty input and goes up to a stream that lacks just its last checksum byte,
    // where all the data may be out already but the stream must still fail.
    for (std::size_t cut = 0; cut < stream.size(); ++cut)
    {
        Inflater inflater(From(stream.substr(0, cut), 97));
        const std::string out = ReadAll(inflater, {1000});
        EXPECT_STREQ(inflater.Error(), "the input ends inside the stream") << "cut at " << cut;
        // Output handed out before the failure must be a prefix of the data; how long it is stays
        // open.
        EXPECT_EQ(whole.compare(0, out.size(), out), 0) << "cut at " << cut << ": what came out is the data's start";
    }
}

} // namespace
} // namespace Vesk::Platform
