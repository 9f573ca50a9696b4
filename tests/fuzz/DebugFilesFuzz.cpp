// Feeds arbitrary bytes to the debug tools' file readers: the first byte picks the reader (heat map or
// input recording, decoded from memory or loaded from a file by the logger that reads it), the rest is the
// file. A file of any size is read only up to its end: whole records are kept, the rest is refused with a
// trace. What was read must write back to the same records.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSetup.hpp"
#include "editor/DebugFiles.hpp"
#include "editor/HeatMapLogger.hpp"
#include "editor/InputLogger.hpp"

namespace
{

Vesk::Fuzz::FuzzSetup& TheSetup()
{
    static auto* setup = new Vesk::Fuzz::FuzzSetup("debug_files_fuzz", true);
    return *setup;
}

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

void HeatMap(const std::uint8_t* data, std::size_t size)
{
    const std::vector<glm::vec2> samples = Vesk::DecodeHeatMap(data, size, "input");
    Check(samples.size() == size / 8);
    const std::vector<std::uint8_t> written = Vesk::EncodeHeatMap(samples);
    Check(written.size() == size / 8 * 8);
    for (std::size_t i = 0; i < written.size(); ++i)
        Check(written[i] == data[i]);
}

void Replay(const std::uint8_t* data, std::size_t size)
{
    const Vesk::DecodedReplay read = Vesk::DecodeReplay(data, size, "input");
    std::size_t records = 0;
    for (const Vesk::InputFrame& frame : read.frames)
        records += frame.size();
    Check(records * 12 + read.frames.size() * 4 <= size + (read.ended ? 0 : 4));
    const std::vector<std::uint8_t> written = Vesk::EncodeReplay(read.frames);
    const Vesk::DecodedReplay again = Vesk::DecodeReplay(written.data(), written.size(), "written");
    Check(again.ended && again.frames == read.frames);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    Vesk::Fuzz::FuzzSetup& setup = TheSetup();
    // An exact copy on the heap, so that a read past the end is caught.
    const std::vector<std::uint8_t> body(data + 1, data + size);
    switch (data[0] % 4)
    {
    case 0:
        HeatMap(body.data(), body.size());
        break;
    case 1:
        Replay(body.data(), body.size());
        break;
    case 2:
    {
        setup.Write("Input.HeatMap", body.data(), body.size());
        Vesk::HeatMapLogger logger(setup.Folder());
        logger.Load(setup.Folder() + "Input.HeatMap");
        Check(logger.samples.size() == body.size() / 8 && logger.markers.size() == logger.samples.size());
        break;
    }
    default:
    {
        setup.Write("Input.replay", body.data(), body.size());
        Vesk::InputLogger logger(setup.Folder());
        logger.Load(setup.Folder() + "Input.replay");
        Check(!logger.playbackFrames.empty());
        break;
    }
    }
    setup.Deliver(); // frees what the readers posted and the markers
    return 0;
}
