// Feeds arbitrary bytes to the scene file readers: the first byte picks the reader (level file, archetype
// file, scene list), the rest is the file. Malformed files may throw the JSON library's errors (the
// loading task catches them) but must never crash, hang or leak.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSetup.hpp"
#include "core/SceneBuffer.hpp"
#include "core/SceneList.hpp"
#include "core/SerialSystem.hpp"

namespace
{

namespace fs = std::filesystem;

// The scratch folder holds the fixture scene the inputs are read against.
Vesk::Fuzz::FuzzSetup& TheSetup()
{
    static auto* setup = [] {
        auto* made = new Vesk::Fuzz::FuzzSetup("scene_fuzz", false);
        for (const char* name : {"CaveArch.json", "Cave.json"})
            fs::copy_file(std::string("tests/fixtures/scenes/Data_Assets/") + name, made->Folder() + name,
                          fs::copy_options::overwrite_existing);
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
    setup.Write("Input.json", data + 1, size - 1);
    {
        Vesk::SceneBuffers buffers;
        Vesk::SerialSystem serial(buffers, setup.Folder());
        try
        {
            switch (data[0] % 3)
            {
            case 0:
                serial.LoadFile("CaveArch.json", Vesk::SerialSystem::Archetypes);
                serial.LoadFile("Input.json", Vesk::SerialSystem::Level);
                buffers.Swap();
                serial.BuildLevelJson();
                break;
            case 1:
                serial.LoadFile("Input.json", Vesk::SerialSystem::Archetypes);
                serial.LoadFile("Cave.json", Vesk::SerialSystem::Level);
                buffers.Swap();
                serial.BuildArchetypesJson();
                break;
            default:
            {
                Vesk::SceneList list;
                list.Read(setup.Folder() + "Input.json");
                break;
            }
            }
        }
        catch (const std::exception&)
        {
        }
    }
    setup.Deliver(); // frees what the readers posted
    return 0;
}
