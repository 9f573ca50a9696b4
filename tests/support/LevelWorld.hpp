#pragma once

#include <string>

#include "core/SceneBuffer.hpp"
#include "physics/PhysicsSystem.hpp"
#include "support/BusFixture.hpp"

namespace Vesk::Test
{

// A fixture level loaded by the serial system into the front of two scene buffers and run the way the
// engine runs it, with a real physics step. Derived fixtures call Load from SetUp.
class LevelWorld : public BusFixture
{
protected:
    void TearDown() override;

    // Loads the archetype file, then the level file, of the folder, shows the level and activates it.
    void Load(const std::string& folder, const char* archetypeFile, const char* levelFile);
    // One engine frame: pause state, bus delivery, physics step, then every object's update and draw.
    void Frame();

    SceneBuffer& Shown() { return buffers.Front(); }

    SceneBuffers buffers;
    PhysicsSystem physics;
};

} // namespace Vesk::Test
