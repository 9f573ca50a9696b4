/*
 * Decodes a zlib stream as a state machine: header, then blocks of stored bytes or prefix codes,
 * then the checksum. Read hands out the window's bytes between delivered_ and written_ and calls
 * Fill when there are none; Fill runs the step for the current state until the window has no room
 * for a longest match or the stream stops. The steps take their input from bits_, which Refill
 * tops up from the input buffer and FillInput from the source; stored blocks also copy straight
 * from that buffer. A step that goes wrong ends in Fail, which is final.
 */
#include "platform/image/Inflater.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace Vesk::Platform
{
namespace
{

constexpr std::size_t WindowBytes = 32 * 1024; // the farthest a distance reaches back
constexpr std::size_t MaxMatch = 258;
// Past output, then room for the span decoded next: sliding the window back every 64 KiB costs one
// 32 KiB copy, and the matches never wrap around.
constexpr std::size_t WindowCapacity = 3 * WindowBytes;
constexpr std::size_t InputBytes = 16 * 1024;

constexpr unsigned MaxCodeBits = 15;
// Codes up to this long are found with one look-up; longer ones are walked bit by bit.
constexpr unsigned FastBits = 10;
constexpr std::size_t FastSize = std::size_t{1} << FastBits;
// Nine bits hold any symbol up to 511, and a length of at most 10 fits in the seven bits above. A
// real entry is never 0, since its length is at least 1.
constexpr unsigned SymbolBits = 9; // a fast entry is (code length << SymbolBits) | symbol

constexpr unsigned EndOfBlock = 256;
constexpr unsigned LengthCodes = 29;
constexpr unsigned DistanceCodes = 30;
constexpr unsigned MaxLiteralLengthSymbols = 286;
constexpr unsigned FixedLiteralLengthSymbols = 288;
constexpr unsigned FixedDistanceSymbols = 32;

// Symbol 266 has index 9: base 13 and one extra bit, so it stands for a length of 13 or 14.
constexpr std::array<std::uint16_t, LengthCodes> LengthBase = {
    3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, LengthCodes> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance code 10 has base 33 and four extra bits, so it covers distances 33 to 48.
constexpr std::array<std::uint16_t, DistanceCodes> DistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, DistanceCodes> DistanceExtra = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,
                                                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the lengths of the code-length code.
constexpr std::array<std::uint8_t, 19> CodeLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

constexpr std::uint32_t AdlerModulus = 65521;
// The most bytes summed before the sums must be reduced to stay inside 32 bits.
constexpr std::size_t AdlerRun = 5552;

// Continues a running sum: a adds up the bytes, b adds up the successive values of a, and b is
// packed above a. From the starting value 1, the single byte 5 gives a = 6 and b = 6, that is
// 0x00060006.
std::uint32_t Adler32(std::uint32_t adler, const unsigned char* bytes, std::size_t count)
{
    std::uint32_t a = adler & 0xffffu, b = adler >> 16;
    while (count > 0)
    {
        std::size_t run = std::min(count, AdlerRun);
        count -= run;
        // AdlerRun is a multiple of four, so only the last run can leave bytes for the loop after
        // this one.
        for (; run >= 4; run -= 4, bytes += 4)
        {
            a += bytes[0];
            b += a;
            a += bytes[1];
            b += a;
            a += bytes[2];
            b += a;
            a += bytes[3];
            b += a;
        }
        for (; run > 0; --run)
        {
            a += *bytes++;
            b += a;
        }
        a %= AdlerModulus;
        b %= AdlerModulus;
    }
    return b << 16 | a;
}

constexpr std::uint64_t LowBits(unsigned count)
{
    return (std::uint64_t{1} << count) - 1;
}

// Turns the lowest length bits around: the three-bit code 110 becomes 011.
unsigned Reversed(unsigned code, unsigned length)
{
    unsigned reversed = 0;
    for (unsigned i = 0; i < length; ++i, code >>= 1)
        reversed = reversed << 1 | (code & 1u);
    return reversed;
}

constexpr const char* Truncated = "the input ends inside the stream";
constexpr const char* InvalidCode = "a code is not in the block's code";

} // namespace

// A canonical prefix code (lengths 1..15), decoded a bit at a time by the counts of each length or in
// one look-up for codes up to FastBits long.
struct Inflater::Code
{
    std::array<std::uint16_t, FastSize> fast{};
    std::array<std::uint16_t, MaxCodeBits + 1> count{};
    std::array<std::uint16_t, FixedLiteralLengthSymbols> symbols{}; // by length, then by value

    // Builds the code from the length of each symbol (0: unused); nullptr, or why the lengths make no
    // code. A code that leaves codes unused is refused, but for a single code of one bit (an encoder's
    // way of sending one symbol) and, where empty is allowed, for no code at all.
    const char* Build(const std::uint8_t* lengths, unsigned symbolCount, bool emptyAllowed)
    {
        count.fill(0);
        for (unsigned s = 0; s < symbolCount; ++s)
            ++count[lengths[s]];
        count[0] = 0;
        // left is how many codes are still free at this length: it doubles with each further bit
        // and drops by the codes given out. Lengths 1, 2, 2 leave 2 - 1 = 1, then 2 - 2 = 0, a
        // complete code.
        int left = 1;
        unsigned used = 0;
        for (unsigned length = 1; length <= MaxCodeBits; ++length)
        {
            left = left * 2 - count[length];
            if (left < 0)
                return "over-subscribed code lengths";
            used += count[length];
        }
        if (left > 0 && !(used == 0 ? emptyAllowed : used == 1 && count[1] == 1))
            return "incomplete code lengths";

        // next[length] is the place in symbols for the next symbol of that length. Filling in
        // symbol order keeps equal lengths sorted by value, the order in which canonical codes are
        // given out.
        std::array<std::uint16_t, MaxCodeBits + 2> next{};
        for (unsigned length = 1; length <= MaxCodeBits; ++length)
            next[length + 1] = static_cast<std::uint16_t>(next[length] + count[length]);
        for (unsigned s = 0; s < symbolCount; ++s)
        {
            if (lengths[s] != 0)
                symbols[next[lengths[s]]++] = static_cast<std::uint16_t>(s);
        }

        // Cleared because the same object is rebuilt for block after block; a zero left here sends
        // Decode to the bit-by-bit walk.
        fast.fill(0);
        unsigned code = 0, index = 0;
        for (unsigned length = 1; length <= FastBits; ++length, code <<= 1)
        {
            for (unsigned k = 0; k < count[length]; ++k, ++code)
            {
                // A short code fills every slot whose low bits match it, whatever follows: a
                // two-bit code takes 256 of the 1024 slots.
                const auto entry = static_cast<std::uint16_t>(length << SymbolBits | symbols[index++]);
                // The stream sends a code's first bit first: the look-up is by the bits reversed.
                for (std::size_t at = Reversed(code, length); at < FastSize; at += std::size_t{1} << length)
                    fast[at] = entry;
            }
        }
        return nullptr;
    }

    // The symbol the next bits hold, taking its bits; -1 for no code, -2 when the input ends first.
    int Decode(std::uint64_t& bits, unsigned& available) const
    {
        // The index may include bits beyond available, so a code that is found counts only if its
        // whole length is covered by real input.
        const std::uint16_t entry = fast[bits & (FastSize - 1)];
        if (entry != 0)
        {
            const unsigned length = entry >> SymbolBits;
            if (length > available)
                return -2;
            bits >>= length;
            available -= length;
            return entry & ((1u << SymbolBits) - 1);
        }
        // first is the lowest code of the current length and index its place in symbols. To see
        // the arithmetic, take lengths 1, 2, 2, whose codes are 0, 10, 11: the bits 1, 1 give
        // value 1, past the only one-bit code, then value 3 with first = 2 and index = 1, hence
        // symbols[2].
        int codeValue = 0, first = 0, index = 0;
        std::uint64_t rest = bits;
        for (unsigned length = 1; length <= MaxCodeBits; ++length, rest >>= 1)
        {
            codeValue |= static_cast<int>(rest & 1u);
            const int n = count[length];
            if (codeValue - first < n)
            {
                if (length > available)
                    return -2;
                bits >>= length;
                available -= length;
                return symbols[static_cast<std::size_t>(index + codeValue - first)];
            }
            index += n;
            first = (first + n) << 1;
            codeValue <<= 1;
        }
        // With 15 bits in hand a fruitless walk proves that no code matches. With fewer, further
        // input might have completed one, so it is reported as the end of the input.
        return available < MaxCodeBits ? -2 : -1;
    }
};

// BlockHeader alternates with Stored or Codes until the final block leads to Trailer and then
// Done. Any step can lead to Failed, and nothing leaves Done or Failed.
enum class Inflater::State : std::uint8_t
{
    Header,
    BlockHeader,
    Stored,
    Codes,
    Trailer,
    Done,
    Failed
};

// The two byte buffers start uninitialised; inputEnd_ and written_ bound what may be read from
// them.
Inflater::Inflater(Source source)
    : source_(std::move(source)), state_(State::Header), input_(new unsigned char[InputBytes]),
      window_(new unsigned char[WindowCapacity]), lengths_(new Code), distances_(new Code)
{
}

// Defined here because deleting through unique_ptr needs the complete Code type.
Inflater::~Inflater() = default;

std::size_t Inflater::Read(unsigned char* to, std::size_t bytes)
{
    std::size_t done = 0;
    while (done < bytes)
    {
        // Fill runs only once everything decoded has been handed out, and its slide of the window
        // depends on that. It may succeed without adding a byte, when just the trailer was left;
        // the next turn then sees Done and stops.
        if (delivered_ < written_)
        {
            const std::size_t n = std::min(bytes - done, written_ - delivered_);
            std::memcpy(to + done, window_.get() + delivered_, n);
            delivered_ += n;
            done += n;
        }
        else if (state_ == State::Done || state_ == State::Failed || !Fill())
            break;
    }
    return done;
}

// Asking for one byte past the expected output makes the remaining steps run; otherwise the last
// end-of-block code and the checksum could stay unread.
bool Inflater::Finish()
{
    unsigned char spare = 0;
    if (Read(&spare, 1) != 0)
        return Fail("the stream holds more output than expected");
    return state_ == State::Done;
}

bool Inflater::Ended() const
{
    return state_ == State::Done && delivered_ == written_;
}

// Moving delivered_ up to written_ withdraws output that was decoded but not handed out. The
// reason is kept as a pointer, so it must outlive the object; the callers pass string literals.
// The false result lets a step fail in one statement.
bool Inflater::Fail(const char* why)
{
    error_ = why;
    state_ = State::Failed;
    delivered_ = written_;
    return false;
}

bool Inflater::Fill()
{
    unsigned char* const window = window_.get();
    // Keeps the last 32 KiB for later distances to reach. The source starts beyond 32 KiB, so the
    // two ranges do not overlap, and both positions restart at 32768.
    if (written_ > 2 * WindowBytes)
    {
        std::memmove(window, window + written_ - WindowBytes, WindowBytes);
        written_ = delivered_ = WindowBytes;
    }
    // Taken after the slide: the bytes kept from before are already in the checksum.
    std::size_t checked = written_;
    bool ok = true;
    // A step that succeeds without changing the state has filled the window past this limit, so
    // the loop cannot spin on it.
    while (ok && written_ + MaxMatch <= WindowCapacity)
    {
        switch (state_)
        {
        case State::Header:
            ok = ReadHeader();
            break;
        case State::BlockHeader:
            ok = ReadBlockHeader();
            break;
        case State::Stored:
            ok = CopyStored();
            break;
        case State::Codes:
            ok = DecodeCodes();
            break;
        case State::Trailer:
            // The bytes decoded earlier in this call are not in the sum yet, and ReadTrailer
            // compares it.
            adler_ = Adler32(adler_, window + checked, written_ - checked);
            checked = written_;
            ok = ReadTrailer();
            break;
        case State::Done:
        case State::Failed:
            return ok;
        }
    }
    if (ok)
        adler_ = Adler32(adler_, window + checked, written_ - checked);
    return ok;
}

// Overwrites the input buffer, so callers come here only when inputAt_ has reached inputEnd_. Once
// the source has answered 0 it is not asked again.
bool Inflater::FillInput()
{
    if (inputEnded_)
        return false;
    // Capped so that inputEnd_ stays inside the buffer whatever number the source answers.
    const std::size_t n = std::min(source_(input_.get(), InputBytes), InputBytes);
    if (n == 0)
    {
        inputEnded_ = true;
        return false;
    }
    inputAt_ = 0;
    inputEnd_ = n;
    return true;
}

// Brings count_ to at least 56 unless the input runs out first. A false result is not a failure:
// callers compare count_ with what they need, since the last bits of a stream may be enough.
bool Inflater::Refill()
{
    while (count_ <= 56)
    {
        if (inputEnd_ - inputAt_ >= 8 && std::endian::native == std::endian::little)
        {
            // Eight bytes at once; the bits above count_ are then the next input bits, which the next
            // refill writes again with the same values.
            std::uint64_t word = 0;
            std::memcpy(&word, input_.get() + inputAt_, sizeof word);
            bits_ |= word << count_;
            // Only whole bytes that fit are counted. With count_ = 20, taken is 43 >> 3 = 5 and
            // count_ becomes 60; the top four bits already show the start of the sixth byte.
            const unsigned taken = (63 - count_) >> 3;
            inputAt_ += taken;
            count_ += taken * 8;
            return true;
        }
        if (inputAt_ == inputEnd_ && !FillInput())
            return false;
        bits_ |= static_cast<std::uint64_t>(input_[inputAt_++]) << count_;
        count_ += 8;
    }
    return true;
}

bool Inflater::ReadHeader()
{
    Refill();
    if (count_ < 16)
        return Fail(Truncated);
    const auto method = static_cast<unsigned>(bits_ & 0xffu), flags = static_cast<unsigned>(bits_ >> 8 & 0xffu);
    bits_ >>= 16;
    count_ -= 16;
    // The two bytes as one big-endian number must divide by 31: 0x78 0x9c is 30876 = 31 * 996. The
    // low four bits must be 8, for DEFLATE, and a high half above 7 would ask for a window over 32
    // KiB.
    if ((method * 256 + flags) % 31 != 0 || (method & 0x0fu) != 8 || (method >> 4) > 7)
        return Fail("not a zlib header");
    if (flags & 0x20u)
        return Fail("the stream needs a preset dictionary");
    state_ = State::BlockHeader;
    return true;
}

bool Inflater::ReadBlockHeader()
{
    Refill();
    if (count_ < 3)
        return Fail(Truncated);
    finalBlock_ = (bits_ & 1u) != 0;
    const auto type = static_cast<unsigned>(bits_ >> 1 & 3u);
    bits_ >>= 3;
    count_ -= 3;
    switch (type)
    {
    case 0:
    {
        // The lengths start at the next byte.
        bits_ >>= count_ % 8;
        count_ -= count_ % 8;
        Refill();
        if (count_ < 32)
            return Fail(Truncated);
        const auto length = static_cast<std::uint32_t>(bits_ & 0xffffu);
        const auto check = static_cast<std::uint32_t>(bits_ >> 16 & 0xffffu);
        bits_ >>= 32;
        count_ -= 32;
        // The second number is the first with its bits inverted: length 5 comes with 0xfffa.
        if (length != (~check & 0xffffu))
            return Fail("a stored block's length check fails");
        // Zero is a valid length; CopyStored then just moves on to the next state.
        storedLeft_ = length;
        state_ = State::Stored;
        return true;
    }
    case 1:
    {
        std::array<std::uint8_t, FixedLiteralLengthSymbols> lengths{};
        // The fixed lengths use up the code space exactly, 152/256 + 112/512 + 24/128 = 1, so
        // Build cannot refuse them and its answer is not looked at.
        std::fill(lengths.begin(), lengths.begin() + 144, 8);
        std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
        std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
        std::fill(lengths.begin() + 280, lengths.end(), 8);
        lengths_->Build(lengths.data(), FixedLiteralLengthSymbols, false);
        lengths.fill(5);
        // All 32 five-bit codes are needed for a complete code; DecodeCodes refuses symbols 30 and
        // 31 if they turn up.
        distances_->Build(lengths.data(), FixedDistanceSymbols, false);
        state_ = State::Codes;
        return true;
    }
    case 2:
        return ReadCodeLengths();
    default:
        return Fail("a block has the reserved type");
    }
}

// The block's two codes arrive compressed: first the three-bit lengths of a small code, then,
// written in that code, one run of lengths for both alphabets, split at literalCount.
bool Inflater::ReadCodeLengths()
{
    Refill();
    if (count_ < 14)
        return Fail(Truncated);
    const unsigned literalCount = static_cast<unsigned>(bits_ & 0x1fu) + 257;
    const unsigned distanceCount = static_cast<unsigned>(bits_ >> 5 & 0x1fu) + 1;
    const unsigned lengthCount = static_cast<unsigned>(bits_ >> 10 & 0x0fu) + 4;
    bits_ >>= 14;
    count_ -= 14;
    // The five-bit fields can ask for up to 288 and 32 symbols. Refusing more than 286 and 30 also
    // keeps the run inside the lengths array below.
    if (literalCount > MaxLiteralLengthSymbols || distanceCount > DistanceCodes)
        return Fail("too many length or distance codes");

    std::array<std::uint8_t, 19> codeLengthLengths{};
    for (unsigned i = 0; i < lengthCount; ++i)
    {
        // Up to 19 lengths of three bits make 57 bits, more than is left after the counts, so the
        // loop may need to refill.
        if (count_ < 3)
            Refill();
        if (count_ < 3)
            return Fail(Truncated);
        codeLengthLengths[CodeLengthOrder[i]] = static_cast<std::uint8_t>(bits_ & 7u);
        bits_ >>= 3;
        count_ -= 3;
    }
    Code& codeLengths = *distances_; // free until the distance code is built, after the lengths
    if (const char* why = codeLengths.Build(codeLengthLengths.data(), 19, false))
        return Fail(why);

    std::array<std::uint8_t, MaxLiteralLengthSymbols + DistanceCodes> lengths{};
    const unsigned total = literalCount + distanceCount;
    for (unsigned n = 0; n < total;)
    {
        // One refill covers a whole turn: a code of at most 7 bits and at most 7 bits of repeat
        // count.
        Refill();
        const int symbol = codeLengths.Decode(bits_, count_);
        if (symbol < 0)
            return Fail(symbol == -2 ? Truncated : InvalidCode);
        if (symbol < 16)
        {
            lengths[n++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        // The repeat codes: the last length 3-6 times, or zero 3-10 or 11-138 times.
        const unsigned extra = symbol == 16 ? 2 : symbol == 17 ? 3 : 7;
        if (count_ < extra)
            return Fail(Truncated);
        // Symbol 18 with extra bits of value 5 stands for 11 + 5 = 16 zeros.
        unsigned repeat = static_cast<unsigned>(bits_ & LowBits(extra)) + (symbol == 18 ? 11 : 3);
        bits_ >>= extra;
        count_ -= extra;
        std::uint8_t value = 0;
        if (symbol == 16)
        {
            if (n == 0)
                return Fail("a length repeat has no length before it");
            // n runs over both alphabets, so a repeat may carry the last literal length into the
            // distance lengths.
            value = lengths[n - 1];
        }
        if (repeat > total - n)
            return Fail("the code lengths run past the code count");
        for (; repeat > 0; --repeat)
            lengths[n++] = value;
    }
    if (lengths[EndOfBlock] == 0)
        return Fail("the block has no end-of-block code");
    if (const char* why = lengths_->Build(lengths.data(), literalCount, false))
        return Fail(why);
    // This overwrites the table codeLengths refers to, so it must follow the last Decode with it.
    // An empty distance code suits a block of literals alone; a match in such a block fails in
    // Decode.
    if (const char* why = distances_->Build(lengths.data() + literalCount, distanceCount, true))
        return Fail(why);
    state_ = State::Codes;
    return true;
}

bool Inflater::CopyStored()
{
    unsigned char* const window = window_.get();
    // Stored bytes need no room for a match, so the window may fill to its last byte. storedLeft_
    // carries a longer block over to the next Fill.
    while (storedLeft_ > 0 && written_ < WindowCapacity)
    {
        // Refill may have pulled the block's first bytes into bits_, and these come before
        // anything in the input buffer.
        if (count_ >= 8)
        {
            window[written_++] = static_cast<unsigned char>(bits_ & 0xffu);
            bits_ >>= 8;
            count_ -= 8;
            --storedLeft_;
            continue;
        }
        // The bit buffer is empty (the block is byte-aligned): the rest comes straight from the input.
        bits_ = 0;
        // bits_ has to be cleared along with count_: the eight-byte refill leaves bits of
        // uncounted bytes above count_, and after a direct copy they would mix with later input.
        count_ = 0;
        if (inputAt_ == inputEnd_ && !FillInput())
            return Fail(Truncated);
        const std::size_t n = std::min({static_cast<std::size_t>(storedLeft_), WindowCapacity - written_,
                                        inputEnd_ - inputAt_});
        std::memcpy(window + written_, input_.get() + inputAt_, n);
        written_ += n;
        inputAt_ += n;
        storedLeft_ -= static_cast<std::uint32_t>(n);
    }
    if (storedLeft_ == 0)
        state_ = finalBlock_ ? State::Trailer : State::BlockHeader;
    return true;
}

bool Inflater::DecodeCodes()
{
    // The loop's state in locals: stores through the window's bytes could otherwise alias the members.
    unsigned char* const window = window_.get();
    std::size_t out = written_;
    const Code& lengthCode = *lengths_;
    const Code& distanceCode = *distances_;
    const auto fail = [&](const char* why) {
        written_ = out;
        return Fail(why);
    };
    // Room for a longest match is checked once per symbol, so the writes below need no check of
    // their own.
    while (out + MaxMatch <= WindowCapacity)
    {
        // Enough for the longest symbol: a 15-bit length code with 5 extra bits and a 15-bit distance
        // code with 13.
        if (count_ < 48)
            Refill();
        // Decoding works on copies, stored back once a literal, an end of block or a whole length
        // and distance pair has been read.
        std::uint64_t bits = bits_;
        unsigned count = count_;
        const int symbol = lengthCode.Decode(bits, count);
        if (symbol < static_cast<int>(EndOfBlock))
        {
            bits_ = bits;
            count_ = count;
            if (symbol < 0)
                return fail(symbol == -2 ? Truncated : InvalidCode);
            window[out++] = static_cast<unsigned char>(symbol);
            continue;
        }
        if (symbol == static_cast<int>(EndOfBlock))
        {
            bits_ = bits;
            count_ = count;
            state_ = finalBlock_ ? State::Trailer : State::BlockHeader;
            break;
        }
        const unsigned lengthIndex = static_cast<unsigned>(symbol) - 257;
        if (lengthIndex >= LengthCodes)
            return fail("a length code is reserved");
        unsigned extra = LengthExtra[lengthIndex];
        if (extra > count)
            return fail(Truncated);
        const std::size_t length = LengthBase[lengthIndex] + static_cast<std::size_t>(bits & LowBits(extra));
        bits >>= extra;
        count -= extra;
        const int distanceIndex = distanceCode.Decode(bits, count);
        if (distanceIndex < 0)
            return fail(distanceIndex == -2 ? Truncated : InvalidCode);
        if (distanceIndex >= static_cast<int>(DistanceCodes))
            return fail("a distance code is reserved");
        extra = DistanceExtra[static_cast<std::size_t>(distanceIndex)];
        if (extra > count)
            return fail(Truncated);
        const std::size_t distance =
            DistanceBase[static_cast<std::size_t>(distanceIndex)] + static_cast<std::size_t>(bits & LowBits(extra));
        bits_ = bits >> extra;
        count_ = count - extra;
        // The window holds all output so far until it first slides, and 32 KiB of it after.
        if (distance > out)
            return fail("a distance reaches before the start of the output");
        unsigned char* to = window + out;
        const unsigned char* from = to - distance;
        if (distance >= length)
            std::memcpy(to, from, length);
        else if (distance == 1)
            std::memset(to, *from, length);
        else
        {
            // The ranges overlap, so the copy must run forward and read bytes it has just written:
            // after "ab", distance 2 and length 5 add "ababa".
            for (std::size_t i = 0; i < length; ++i)
                to[i] = from[i];
        }
        out += length;
    }
    written_ = out;
    return true;
}

bool Inflater::ReadTrailer()
{
    // The checksum starts on a byte boundary, so the rest of the last block's final byte is
    // dropped.
    bits_ >>= count_ % 8;
    count_ -= count_ % 8;
    Refill();
    if (count_ < 32)
        return Fail(Truncated);
    // Stored most significant byte first.
    const auto low = static_cast<std::uint32_t>(bits_ & 0xffffffffu);
    // The input bytes 11 22 33 44 (hex) sit in low as 0x44332211 and become 0x11223344.
    const std::uint32_t stored = (low & 0xffu) << 24 | (low & 0xff00u) << 8 | (low >> 8 & 0xff00u) | low >> 24;
    bits_ >>= 32;
    count_ -= 32;
    if (stored != adler_)
        return Fail("the checksum does not match the output");
    // The source is asked even when the buffer is used up, because only its answer of 0 shows that
    // nothing follows. PngReader relies on this question to be led on to its IEND chunk.
    if (count_ > 0 || inputAt_ < inputEnd_ || FillInput())
        return Fail("bytes follow the end of the stream");
    state_ = State::Done;
    return true;
}

} // namespace Vesk::Platform
