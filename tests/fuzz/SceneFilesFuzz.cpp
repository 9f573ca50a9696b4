// Feeds arbitrary bytes to the scene file readers: the first byte picks the reader (level file, archetype
// file, scene list), the rest is the file. Malformed files may throw the JSON library's errors (the
// loading task catches them) but must never crash, hang or leak.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/EventSystem.hpp"
#include "core/SceneBuffer.hpp"
#include "core/SceneList.hpp"
#include "core/SerialSystem.hpp"

namespace
{

namespace fs = std::filesystem;

struct Setup
{
    Setup()
    {
        folder = (fs::temp_directory_path() / ("emberlow_fuzz_" + std::to_string(::getpid()))).string() + "/";
        fs::create_directories(folder);
        for (const char* name : {"CaveArch.json", "Cave.json"})
            fs::copy_file(std::string("tests/fixtures/scenes/Data_Assets/") + name, folder + name,
                          fs::copy_options::overwrite_existing);
        bus.Init();
    }
    std::string folder;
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
    {
        std::ofstream out(setup.folder + "Input.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    {
        Vesk::SceneBuffers buffers;
        Vesk::SerialSystem serial(buffers, setup.folder);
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
                list.Read(setup.folder + "Input.json");
                break;
            }
            }
        }
        catch (const std::exception&)
        {
        }
    }
    setup.bus.Update(0.0f); // frees what the readers posted
    return 0;
}
