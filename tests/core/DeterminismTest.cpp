// Guards refactorings that must not change what the engine does: the crate fixture level and the shipped
// splash scene (then the first level's pause) are run headless for a few hundred frames, and every
// frame's live transforms, contact sides and audio commands, plus the saved forms of every object, are
// folded into one hash compared with a constant. Object ids, pointers and the random particle draws are left
// out; positions, contacts, sounds and the written JSON are in.
//
// A change meant to alter the simulation updates the constant (the failure prints the new value) in the
// same commit, saying why.
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/PauseKey.hpp"
#include "core/SceneBuffer.hpp"
#include "core/SerialSystem.hpp"
#include "core/Transform.hpp"
#include "physics/Collider.hpp"
#include "support/EngineHarness.hpp"
#include "support/LevelWorld.hpp"
#include "support/Recorders.hpp"

namespace Vesk
{
namespace
{

constexpr int Frames = 300;
// The splash screen goes on to the main menu after six seconds, whose background load takes a varying
// number of frames; its frames are hashed up to five seconds.
constexpr int SplashFrames = 150;

// 64-bit FNV-1a over the values fed in, each with its length so that neighbours cannot run together.
class StateHash
{
public:
    void Bytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
        {
            value_ ^= bytes[i];
            value_ *= 1099511628211ull;
        }
    }
    void Int(std::int64_t number) { Bytes(&number, sizeof number); }
    // By bit pattern: a position that moves by one unit in the last place changes the hash.
    void Float(float number)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &number, sizeof bits);
        Int(bits);
    }
    void Text(const std::string& text)
    {
        Int(static_cast<std::int64_t>(text.size()));
        Bytes(text.data(), text.size());
    }

    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

// One frame's state of the shown objects: names, live transforms and every collider's contacts (the
// other object by name, the side).
void HashObjects(StateHash& hash, const SceneBuffer& buffer)
{
    hash.Int(static_cast<std::int64_t>(buffer.objects.size()));
    for (const GameObject* object : buffer.objects)
    {
        hash.Text(object->Name().str());
        hash.Int(object->visible);
        if (const auto* transform = object->GetComponent<Transform>())
        {
            for (float value : {transform->position.x, transform->position.y, transform->boneOffset.x,
                                transform->boneOffset.y, *transform->rotation, *transform->width,
                                *transform->height, *transform->x, *transform->y})
                hash.Float(value);
        }
        for (const Component* component : object->GetComponentsByName(Collider::Family()))
        {
            const auto* collider = static_cast<const Collider*>(component);
            hash.Int(static_cast<std::int64_t>(collider->contacts.size()));
            for (const ContactInfo& contact : collider->contacts)
            {
                hash.Text(contact.OtherAlive() ? contact.other->Name().str() : std::string("<gone>"));
                hash.Int(contact.side);
            }
        }
    }
}

// The audio commands heard since the last call, then forgotten.
void HashAudio(StateHash& hash, Vesk::Test::AudioRecorder& audio)
{
    hash.Int(static_cast<std::int64_t>(audio.commands.size()));
    for (const auto& command : audio.commands)
    {
        hash.Int(command.command);
        hash.Text(command.eventPath);
        hash.Float(command.value);
    }
    audio.commands.clear();
}

// The full form of every object and its form relative to its archetype, as the editor would save them.
void HashSavedForms(StateHash& hash, const SceneBuffer& buffer)
{
    for (const GameObject* object : buffer.objects)
    {
        hash.Text(object->Serialize(nullptr).dump());
        for (const GameObject* archetype : buffer.archetypes)
        {
            if (archetype->Name() == object->ArchetypeName())
            {
                hash.Text(object->Serialize(archetype).dump());
                break;
            }
        }
    }
}

// The crate level as CrateLevelTest runs it.
class CrateDeterminismTest : public Vesk::Test::LevelWorld
{
protected:
    void SetUp() override
    {
        LevelWorld::SetUp();
        audio = std::make_unique<Vesk::Test::AudioRecorder>();
        Load("tests/physics/fixtures/", "CrateArchetypes.json", "CrateLevel.json");
    }
    void TearDown() override
    {
        audio.reset();
        LevelWorld::TearDown();
    }

    std::unique_ptr<Vesk::Test::AudioRecorder> audio;
};

TEST_F(CrateDeterminismTest, TheCrateLevelRunsTheSameFramesAsAlways)
{
    ASSERT_NE(Shown().FindByName(Hash_String("Crate")), nullptr);
    StateHash hash;
    for (int frame = 0; frame < Frames; ++frame)
    {
        Frame();
        HashObjects(hash, Shown());
        HashAudio(hash, *audio);
    }
    HashSavedForms(hash, Shown());
    EXPECT_EQ(hash.Value(), 0x53f50453cbcb09e2ull) << std::hex << "0x" << hash.Value();
}

// The shipped game from start-up: the loading scene, then the splash screen, hashed from the frame it is
// first shown (how many frames a background load takes varies from run to run); then the first level,
// paused and resumed with Escape, for the sounds of the pause.
TEST(ShippedGameDeterminismTest, TheSplashSceneAndThePauseRunTheSameFramesAsAlways)
{
    constexpr int Escape = 256, Press = 1, Release = 0;
    Vesk::Test::EngineHarness harness(SerialSystem::DataFolder);
    ASSERT_TRUE(harness.started);
    ASSERT_TRUE(harness.FramesUntil([&] { return harness.Shown("SplashPlayer") != nullptr; }));
    StateHash hash;
    HashAudio(hash, *harness.audio);
    for (int frame = 0; frame < SplashFrames; ++frame)
    {
        harness.Frame();
        HashObjects(hash, harness.Logic().FrontBuffer());
        HashAudio(hash, *harness.audio);
    }
    HashSavedForms(hash, harness.Logic().FrontBuffer());

    // The loading scene is shown while the level loads; its frames are not counted.
    RequestScene("Game_LevelOne");
    harness.Frame();
    ASSERT_TRUE(harness.FramesUntil([&] { return harness.Shown("Lantern") != nullptr; }));
    ASSERT_TRUE(harness.FramesUntil([&] { return harness.Shown("Lantern") == nullptr; }));
    HashAudio(hash, *harness.audio);
    for (int press = 0; press < 2; ++press)
    {
        harness.Key(Escape, Press);
        harness.Key(Escape, Release);
        for (int frame = 0; frame < 30; ++frame)
        {
            harness.Frame();
            HashObjects(hash, harness.Logic().FrontBuffer());
            HashAudio(hash, *harness.audio);
        }
    }
    EXPECT_EQ(hash.Value(), 0xeb42cdaae7dbf3bbull) << std::hex << "0x" << hash.Value();
}

} // namespace
} // namespace Vesk
