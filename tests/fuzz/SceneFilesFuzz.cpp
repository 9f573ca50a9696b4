// Feeds arbitrary bytes to the scene file readers: the first byte picks the reader (level file, archetype
// file, scene list), the rest is the file. Exceptions are caught only where the game catches them: a
// level or archetype file may end its load with an error (the loading task catches it), the documents
// built from what loaded and the scene list reader must not throw at all. Nothing may crash, hang or
// leak.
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
        auto* made = new Vesk::Fuzz::FuzzSetup("scene_fuzz", true);
        for (const char* name : {"CaveArch.json", "Cave.json"})
            fs::copy_file(Vesk::Fuzz::FuzzSetup::Fixture(std::string("scenes/Data_Assets/") + name),
                          made->Folder() + name, fs::copy_options::overwrite_existing);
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
        // The loading task's handler.
        auto load = [&](const char* archetypes, const char* level) {
            try
            {
                serial.LoadFile(archetypes, Vesk::SerialSystem::Archetypes);
                serial.LoadFile(level, Vesk::SerialSystem::Level);
            }
            catch (const std::exception&)
            {
            }
        };
        switch (data[0] % 3)
        {
        case 0:
            load("CaveArch.json", "Input.json");
            buffers.Swap();
            serial.BuildLevelJson();
            break;
        case 1:
            load("Input.json", "Cave.json");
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
    setup.Deliver(); // frees what the readers posted
    return 0;
}
