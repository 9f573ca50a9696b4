#pragma once

#include <cstddef>
#include <string>

#include "core/EventSystem.hpp"

namespace Vesk::Fuzz
{

// What a fuzz target over the engine's readers sets up once per process and keeps: a scratch folder of
// its own for the files an input becomes, and a live bus, so that what a reader traces or posts is
// delivered and freed after every input.
class FuzzSetup
{
public:
    // Makes <temp>/emberlow_<name>_<pid>/ and initialises the bus. Quiet silences std::cout and
    // std::cerr: the readers' error lines would drown the fuzzer's own output.
    FuzzSetup(const std::string& name, bool quiet);

    // The scratch folder, ending with '/'.
    const std::string& Folder() const { return folder_; }
    // The path of a file under tests/fixtures, found from the fuzz program's own place in the build
    // folder (so the working directory does not matter).
    static std::string Fixture(const std::string& relative);
    // Writes the bytes as the file at the path under the scratch folder, replacing what was there.
    void Write(const std::string& path, const void* data, std::size_t size) const;
    // One bus update: delivers and frees what the last input posted.
    void Deliver() { bus_.Update(0.0f); }

private:
    std::string folder_;
    EventSystem bus_;
};

} // namespace Vesk::Fuzz
