/*
 * Runs a level read from fixture files: Load fills a buffer and swaps it to the front, and Frame
 * and TearDown then work on that front buffer.
 */
#include "support/LevelWorld.hpp"

#include "core/GameObject.hpp"
#include "core/SerialSystem.hpp"

namespace Vesk::Test
{

void LevelWorld::Load(const std::string& folder, const char* archetypeFile, const char* levelFile)
{
    physics.Init();
    SerialSystem serial(buffers, folder);
    serial.LoadFile(Hash_String(archetypeFile), SerialSystem::Archetypes);
    serial.LoadFile(Hash_String(levelFile), SerialSystem::Level);
    // The files are read into the back buffer, so the level is not in front to be activated until
    // this swap.
    buffers.Swap();
    buffers.Front().Activate();
    Deliver();
}

void LevelWorld::TearDown()
{
    buffers.Front().Clear();
    buffers.Front().ClearArchetypes();
    physics.Shutdown();
    physics.listeners.Clear();
    BusFixture::TearDown();
}

void LevelWorld::Frame()
{
    constexpr float Step = 1.0f / 30.0f;
    (new PauseMessageData(false))->Post();
    Deliver();
    physics.Update(Step);
    for (GameObject* object : buffers.Front().objects)
    {
        object->Update(Step);
        object->Draw();
    }
}

} // namespace Vesk::Test
