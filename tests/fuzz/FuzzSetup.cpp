/*
 * Prepares the scratch folder and bus that fuzz inputs go through. Write relies on the folder the
 * constructor made, while Fixture needs no instance.
 */
#include "FuzzSetup.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>

#include <unistd.h>

namespace Vesk::Fuzz
{

FuzzSetup::FuzzSetup(const std::string& name, bool quiet)
{
    namespace fs = std::filesystem;
    // The process id keeps fuzzers running in parallel out of each other's files.
    folder_ = (fs::temp_directory_path() / ("emberlow_" + name + "_" + std::to_string(::getpid()))).string() + "/";
    fs::create_directories(folder_);
    bus_.Init();
    if (quiet)
    {
        // With failbit set, later output is dropped until the state is cleared.
        std::cerr.setstate(std::ios::failbit);
        std::cout.setstate(std::ios::failbit);
    }
}

std::string FuzzSetup::Fixture(const std::string& relative)
{
    namespace fs = std::filesystem;
    const fs::path program = fs::read_symlink("/proc/self/exe");
    return (program.parent_path() / EMBERLOW_FIXTURES_FROM_BINARY / relative).lexically_normal().string();
}

void FuzzSetup::Write(const std::string& path, const void* data, std::size_t size) const
{
    // Opening a stream creates no folders, so subfolders must already exist.
    std::ofstream out(folder_ + path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace Vesk::Fuzz
