#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Vesk
{

// The files of the editor's debug tools: heat maps (where the player went) and input recordings (the
// keys of a run, by frame). Both are raw little-endian binary without a header. Readers take any bytes:
// what does not make a whole record at the end is left out with a trace, and nothing is read past the end.

inline constexpr const char* HeatMapFolder = "./Kolt_Assets/HeatMaps/";
inline constexpr const char* HeatMapStem = "Heat_";
inline constexpr const char* HeatMapExtension = ".HeatMap";
inline constexpr const char* ReplayFolder = "./Kolt_Assets/Replays/";
inline constexpr const char* ReplayStem = "Recording_";
inline constexpr const char* ReplayExtension = ".replay";

// A heat map: one record of two 32-bit IEEE floats (x, y in world units) per sample, in sample order.
std::vector<std::uint8_t> EncodeHeatMap(const std::vector<glm::vec2>& samples);
// The samples of every whole 8-byte record; trailing bytes that make no whole record are traced (level
// 2, naming `name`) and ignored.
std::vector<glm::vec2> DecodeHeatMap(const std::uint8_t* data, std::size_t size, const std::string& name);

// One key event as the input system reported it.
struct InputRecord
{
    std::int32_t key, mods, action;
    bool operator==(const InputRecord&) const = default;
};
// The key events one frame delivered, in arrival order.
using InputFrame = std::vector<InputRecord>;

// The frame end of a recording. Key code -1 (a key the input system cannot name) shares the value, which is
// why the recorder never records such an event.
inline constexpr std::int32_t FrameEnd = -1;

// A recording read back: its frames, the oldest first.
struct DecodedReplay
{
    std::vector<InputFrame> frames;
    // Whether the file ended with a frame end, as every file the recorder writes does (an empty file
    // counts as ended). A file cut short ends inside its oldest frame, which is then the first frame.
    bool ended = true;
};

// A recording: a sequence of 32-bit signed ints, for each frame from the newest to the oldest its records
// (key, mods, action, 12 bytes each) and then the frame end -1. Every frame, an empty one too, has its end.
std::vector<std::uint8_t> EncodeReplay(const std::vector<InputFrame>& framesOldestFirst);
// The inverse of EncodeReplay. A trailing incomplete int or record and a file that ends inside a frame are
// traced (level 2, naming `name`); the incomplete part is ignored, what came before it is kept.
DecodedReplay DecodeReplay(const std::uint8_t* data, std::size_t size, const std::string& name);

// The whole file, or nothing when it cannot be opened (OpenReadFile).
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path);
// ReadWholeFile and DecodeReplay; nothing (traced, level 2) when the file cannot be opened.
std::optional<DecodedReplay> ReadReplayFile(const std::string& path);

// The folder's files ending with the extension, sorted by name; `count` takes their number when it is
// larger (a tool's file count only grows).
std::vector<std::string> ListToolFiles(const std::string& folder, const std::string& extension, int& count);

// Writes the bytes as a new file folder + stem + n + extension, n in decimal the smallest number at or
// above `first` (at least 0) whose file does not exist yet. The file is created exclusively: an existing
// file, also one made by someone else meanwhile, is never overwritten. Answers the path written, or an
// empty text when the folder cannot be written to (traced, level 2, nothing written).
std::string WriteNumberedFile(const std::string& folder, const std::string& stem, const std::string& extension,
                              int first, const std::vector<std::uint8_t>& bytes);

} // namespace Vesk
