#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Small sound fixtures written at test time: folders, text files and WAV tones.
namespace Vesk::Test
{

// A fresh, empty folder for the running test (removed when the object goes), ending with '/'.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("emberlow_") + (info ? info->test_suite_name() : "suite") + "_" +
                           (info ? info->name() : "test") + "_" + std::to_string(::getpid());
        for (char& c : name)
            if (c == '/')
                c = '_';
        path_ = std::filesystem::path(::testing::TempDir()) / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline void PutLE(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A WAV file's bytes: RIFF header, a fmt chunk of the given fields and a data chunk.
inline std::string WavBytes(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                            const std::string& data, std::uint16_t blockAlign = 0)
{
    if (blockAlign == 0)
        blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    std::string out = "RIFF";
    PutLE(out, static_cast<std::uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, format, 2);
    PutLE(out, channels, 2);
    PutLE(out, rate, 4);
    PutLE(out, rate * blockAlign, 4);
    PutLE(out, blockAlign, 2);
    PutLE(out, bits, 2);
    out += "data";
    PutLE(out, static_cast<std::uint32_t>(data.size()), 4);
    out += data;
    return out;
}

// A mono 16-bit sine tone (amplitude 0.8) as WAV bytes.
inline std::string ToneWav(double seconds, double hz = 440.0, std::uint32_t rate = 8000)
{
    std::string data;
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    for (std::size_t i = 0; i < frames; ++i)
    {
        const double v = 0.8 * std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / rate);
        PutLE(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0))), 2);
    }
    return WavBytes(1, 1, rate, 16, data);
}

} // namespace Vesk::Test
