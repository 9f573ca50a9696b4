#pragma once

#include <memory>

#include "core/SceneBuffer.hpp"
#include "core/SerialSystem.hpp"
#include "support/BusFixture.hpp"

namespace Vesk::Test
{

// The data folder of the scene fixtures, relative to the repository root (the tests' working folder).
inline constexpr const char* FixtureData = "tests/fixtures/scenes/Data_Assets/";

// A live bus, two scene buffers and a serial system reading the fixture data folder.
class SceneFixture : public BusFixture
{
protected:
    void SetUp() override
    {
        BusFixture::SetUp();
        buffers = std::make_unique<SceneBuffers>();
        serial = std::make_unique<SerialSystem>(*buffers, FixtureData);
    }
    void TearDown() override
    {
        serial.reset();
        buffers.reset();
        BusFixture::TearDown();
    }

    // Loads an archetype file and a level file into the back buffer, the way the loading task does.
    SceneBuffer& Load(const char* archetypes, const char* level)
    {
        serial->LoadFile(archetypes, SerialSystem::Archetypes);
        serial->LoadFile(level, SerialSystem::Level);
        return buffers->Back();
    }

    std::unique_ptr<SceneBuffers> buffers;
    std::unique_ptr<SerialSystem> serial;
};

} // namespace Vesk::Test
