// Feeds arbitrary bytes to the audio readers: the first byte picks the reader (bank document, WAV or OGG
// sound, GUID list), the rest is the file. Bad input is refused with a result code, never a crash, a hang
// or a leak.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "audio/AudioSystem.hpp"
#include "core/EventSystem.hpp"
#include "platform/sound/BankFile.hpp"
#include "platform/sound/SoundDecoder.hpp"

namespace
{

namespace fs = std::filesystem;

struct Setup
{
    Setup()
    {
        root = (fs::temp_directory_path() / ("emberlow_audio_fuzz_" + std::to_string(::getpid()))).string() + "/";
        fs::create_directories(root + "Kolt_Assets/Audio_Assets/Build/Desktop");
        bus.Init();
        // The readers' error lines would drown the fuzzer's output.
        std::cerr.setstate(std::ios::failbit);
        std::cout.setstate(std::ios::failbit);
    }
    std::string root;
    Vesk::EventSystem bus;
};

Setup& TheSetup()
{
    static Setup* setup = new Setup;
    return *setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    Setup& setup = TheSetup();
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3)
    {
    case 0:
    {
        Vesk::SoundLayer::BankDefinition bank;
        std::string why;
        Vesk::SoundLayer::BankFile::Parse(body, bank, &why);
        break;
    }
    case 1:
    {
        Vesk::SoundLayer::SampleData samples;
        Vesk::SoundLayer::SoundDecoder::DecodeMemory(data + 1, size - 1, samples);
        break;
    }
    default:
    {
        std::ofstream(setup.root + "Kolt_Assets/Audio_Assets/Build/GUIDs.txt", std::ios::binary | std::ios::trunc)
            << body;
        Vesk::AudioSystem audio(Vesk::AudioSystem::Settings{setup.root, true});
        audio.Init();
        audio.Shutdown();
        break;
    }
    }
    setup.bus.Update(0.0f);
    return 0;
}
