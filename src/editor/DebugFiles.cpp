/*
 * Turns heat maps and input recordings into bytes and back, and reads, lists and writes their
 * files. The encoders and decoders work on memory alone and build on the same little-endian word
 * helpers, so a change to the layout has to be made on both sides. ReadReplayFile joins
 * ReadWholeFile to DecodeReplay, and WriteNumberedFile stores bytes from either encoder under a
 * free number. Problems with a file are traced, and what could be read is kept.
 */
#include "editor/DebugFiles.hpp"

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <iterator>

#include "core/FileUtilities.hpp"
#include "core/MessageData.hpp"

namespace Vesk
{
namespace
{

// The files are little-endian whatever the machine is.
void PutWord(std::vector<std::uint8_t>& out, std::uint32_t word)
{
    // The lowest byte goes first: 0x01020304 is stored as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(word >> shift));
}

// Reads four bytes without a check, so the caller must know they are there. Each byte is widened
// before its shift; otherwise it would be promoted to a signed int, and a high top byte would be
// shifted into the sign bit.
std::uint32_t GetWord(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
        static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// The bits are kept, so FF FF FF FF comes back as -1, the frame end.
std::int32_t GetInt(const std::uint8_t* at) { return static_cast<std::int32_t>(GetWord(at)); }

void PutInt(std::vector<std::uint8_t>& out, std::int32_t value) { PutWord(out, static_cast<std::uint32_t>(value)); }

} // namespace

std::vector<std::uint8_t> EncodeHeatMap(const std::vector<glm::vec2>& samples)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(samples.size() * 8);
    for (const glm::vec2& sample : samples)
    {
        // The float's bit pattern is stored, not a rounded number, so a sample reads back exactly:
        // 1.0 is 0x3F800000, stored as 00 00 80 3F.
        PutWord(bytes, std::bit_cast<std::uint32_t>(sample.x));
        PutWord(bytes, std::bit_cast<std::uint32_t>(sample.y));
    }
    return bytes;
}

std::vector<glm::vec2> DecodeHeatMap(const std::uint8_t* data, std::size_t size, const std::string& name)
{
    std::vector<glm::vec2> samples;
    // Rounds down, which keeps the loop inside the data: 20 bytes give 2 samples and 4 bytes left
    // over.
    const std::size_t whole = size / 8;
    samples.reserve(whole);
    for (std::size_t i = 0; i < whole; ++i)
    {
        const std::uint8_t* record = data + i * 8;
        samples.emplace_back(std::bit_cast<float>(GetWord(record)), std::bit_cast<float>(GetWord(record + 4)));
    }
    if (size % 8 != 0)
        Trace("HeatMap: " + name + " ends with " + std::to_string(size % 8) +
                  " bytes that make no whole sample; they are ignored.",
              2);
    return samples;
}

std::vector<std::uint8_t> EncodeReplay(const std::vector<InputFrame>& framesOldestFirst)
{
    std::vector<std::uint8_t> bytes;
    // Frames are written backwards but the records inside each keep their order: frames A, B
    // become B's records, -1, A's records, -1.
    for (auto frame = framesOldestFirst.rbegin(); frame != framesOldestFirst.rend(); ++frame)
    {
        for (const InputRecord& record : *frame)
        {
            PutInt(bytes, record.key);
            PutInt(bytes, record.mods);
            PutInt(bytes, record.action);
        }
        PutInt(bytes, FrameEnd);
    }
    return bytes;
}

// Walks the ints with one cursor, a step of 1 over a frame end and of 3 over a record, gathers the
// frames in file order and reverses them at the end.
DecodedReplay DecodeReplay(const std::uint8_t* data, std::size_t size, const std::string& name)
{
    DecodedReplay replay;
    std::vector<InputFrame> newestFirst;
    InputFrame current;
    const std::size_t ints = size / 4;
    std::size_t at = 0;
    bool incomplete = false;
    while (at < ints)
    {
        const std::int32_t value = GetInt(data + at * 4);
        // The test falls on the key's place alone. A record is consumed whole, so a -1 in its mods
        // or action does not end the frame.
        if (value == FrameEnd)
        {
            newestFirst.push_back(std::move(current));
            // A moved-from vector has no promised contents, so it is cleared before the next frame
            // uses it.
            current.clear();
            ++at;
            continue;
        }
        // The subtraction cannot wrap, as at is below ints. With 5 ints and the cursor at 3, the 2
        // left make no record.
        if (ints - at < 3)
        {
            incomplete = true;
            break;
        }
        current.push_back({value, GetInt(data + (at + 1) * 4), GetInt(data + (at + 2) * 4)});
        at += 3;
    }
    if (incomplete || size % 4 != 0)
        Trace("Replay: " + name + " ends with an incomplete key record; it is ignored.", 2);
    if (!current.empty())
    {
        Trace("Replay: " + name + " ends inside a frame (the file was cut short); that frame is played first.", 2);
        // The file runs from newest to oldest, so the unfinished frame is the oldest one read;
        // added last here, it becomes the first after the reversal.
        newestFirst.push_back(std::move(current));
        replay.ended = false;
    }
    replay.frames.assign(std::make_move_iterator(newestFirst.rbegin()), std::make_move_iterator(newestFirst.rend()));
    return replay;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path)
{
    auto stream = OpenReadFile(path);
    if (!stream)
        return std::nullopt;
    // Stream buffer iterators take each byte as it is, where formatted reading would skip white
    // space. An empty file gives an empty vector, which differs from the nothing returned above.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>());
}

std::optional<DecodedReplay> ReadReplayFile(const std::string& path)
{
    const auto bytes = ReadWholeFile(path);
    if (!bytes)
    {
        Trace("Replay: " + path + " could not be opened.", 2);
        return std::nullopt;
    }
    return DecodeReplay(bytes->data(), bytes->size(), path);
}

std::vector<std::string> ListToolFiles(const std::string& folder, const std::string& extension, int& count)
{
    std::vector<std::string> names = ListFiles(folder, extension);
    // With count at 5 and 3 files found, count stays 5.
    if (static_cast<int>(names.size()) > count)
        count = static_cast<int>(names.size());
    return names;
}

std::string WriteNumberedFile(const std::string& folder, const std::string& stem, const std::string& extension,
                              int first, const std::vector<std::uint8_t>& bytes)
{
    // Stopping below INT_MAX keeps the increment from overflowing.
    for (int number = first < 0 ? 0 : first; number < INT_MAX; ++number)
    {
        const std::string path = folder + stem + std::to_string(number) + extension;
        // "x": created only when no file of that name exists, as one step.
        std::FILE* file = std::fopen(path.c_str(), "wbx");
        if (!file)
        {
            // A taken name leads to the next number. Another error, such as a missing folder,
            // would come back for each number, so the search stops.
            if (errno == EEXIST)
                continue;
            break;
        }
        // An empty map or recording is a file of no bytes (and an empty vector may have no data pointer).
        const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // fclose comes first in the condition so that the file is closed even after a failed
        // write. Its result counts too, because buffered bytes may reach the disk only then.
        if (std::fclose(file) == 0 && written)
            return path;
        // A file cut short would read back as a different one.
        std::remove(path.c_str());
        Trace("Could not write all of " + path + "; the file was removed.", 2);
        return {};
    }
    Trace("Could not create a new " + extension + " file in " + folder + "; nothing was written.", 2);
    return {};
}

} // namespace Vesk
