// Feeds arbitrary bytes to the audio readers: the first byte picks the reader (bank document, WAV or OGG
// sound, GUID list), the rest is the file. Bad input is refused with a result code, never a crash, a hang
// or a leak.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSetup.hpp"
#include "audio/AudioSystem.hpp"
#include "platform/sound/BankFile.hpp"
#include "platform/sound/SoundDecoder.hpp"

namespace
{

// The scratch folder is the asset root of an audio pack that has only the GUID list an input becomes.
Vesk::Fuzz::FuzzSetup& TheSetup()
{
    static auto* setup = [] {
        auto* made = new Vesk::Fuzz::FuzzSetup("audio_fuzz", true);
        std::filesystem::create_directories(made->Folder() + "Kolt_Assets/Audio_Assets/Build/Desktop");
        return made;
    }();
    return *setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    Vesk::Fuzz::FuzzSetup& setup = TheSetup();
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
        setup.Write("Kolt_Assets/Audio_Assets/Build/GUIDs.txt", body.data(), body.size());
        Vesk::AudioSystem audio(Vesk::AudioSystem::Settings{setup.Folder(), true});
        audio.Init();
        audio.Shutdown();
        break;
    }
    }
    setup.Deliver();
    return 0;
}
