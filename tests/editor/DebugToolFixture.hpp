// Scratch folders (with a live bus of the test's own) for the debug tools' files, and byte builders for
// the little-endian file formats. Header-only: test areas compile their *Test.cpp files alone.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/BusFixture.hpp"

namespace Vesk::Test
{

using Bytes = std::vector<std::uint8_t>;

// The little-endian bytes of 32-bit ints and floats, in order.
inline Bytes Ints(std::initializer_list<std::int32_t> values)
{
    Bytes bytes;
    for (std::int32_t value : values)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
    return bytes;
}

inline Bytes Floats(std::initializer_list<float> values)
{
    Bytes bytes;
    for (float value : values)
    {
        const auto word = std::bit_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    }
    return bytes;
}

// A scratch folder of its own, removed with everything in it at the end.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        static int counter = 0;
        root = std::filesystem::temp_directory_path() /
            ("emberlow-debugtools-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        folder = root.string() + "/";
    }
    ~ScratchFolder() { std::filesystem::remove_all(root); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    void Write(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream out(folder + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Bytes Read(const std::string& name) const
    {
        std::ifstream in(folder + name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder + name); }
    // The names of the folder's files, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path root;
    std::string folder; // ends with '/'
};

// A live bus of the test's own and a scratch folder.
class DebugToolFixture : public BusFixture, public ScratchFolder
{
};

} // namespace Vesk::Test
