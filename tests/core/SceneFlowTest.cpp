#include <iostream>

#include <gtest/gtest.h>

#include "core/GameObject.hpp"
#include "core/InputSystem.hpp"
#include "core/PauseKey.hpp"
#include "core/ProgramFlags.hpp"
#include "core/System.hpp"
#include "core/Transform.hpp"
#include "render/CamFollow.hpp"
#include "render/ManagerCamera.hpp"
#include "support/EngineHarness.hpp"
#include "support/ProbeComponent.hpp"
#include "support/StreamCapture.hpp"

namespace Vesk
{
namespace
{

using Command = Vesk::Test::AudioRecorder::Command;
constexpr const char* FlowData = "tests/fixtures/flow/Data_Assets/";
constexpr int Escape = 256;

Vesk::Test::ProbeComponent* Probe(GameObject* object)
{
    return object ? object->GetComponent<Vesk::Test::ProbeComponent>() : nullptr;
}

class SceneFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness = std::make_unique<Vesk::Test::EngineHarness>(FlowData);
        ASSERT_TRUE(harness->started);
    }
    void TearDown() override { harness.reset(); }

    // Frames until the shown buffer holds an object of that name.
    bool Shows(const char* name)
    {
        return harness->FramesUntil([&] { return harness->Shown(name) != nullptr; });
    }
    std::vector<Command> TakeAudio()
    {
        std::vector<Command> commands;
        commands.swap(harness->audio->commands);
        return commands;
    }

    std::unique_ptr<Vesk::Test::EngineHarness> harness;
};

TEST_F(SceneFlowTest, FromTheLoadingSceneToALevelAndOut)
{
    GameLogicSystem& logic = harness->Logic();
    // Start-up loaded the loading scene into the back buffer, not yet started.
    ASSERT_NE(logic.BackBuffer().FindByName("Lantern"), nullptr);
    EXPECT_FALSE(logic.BackBuffer().FindByName("Lantern")->started);
    EXPECT_TRUE(logic.Scenes().Current() == "None");

    // The first frame starts the loading scene, enters the splash screen and shows the loading scene.
    harness->Frame();
    EXPECT_TRUE(logic.Scenes().Current() == "Game_SplashScreen");
    GameObject* lantern = harness->Shown("Lantern");
    ASSERT_NE(lantern, nullptr);
    EXPECT_TRUE(lantern->started);

    ASSERT_TRUE(Shows("Logo"));
    EXPECT_GT(Probe(lantern)->updates, 0); // the loading scene ran during the load
    EXPECT_TRUE(Probe(harness->Shown("Logo"))->starts >= 1);
    EXPECT_EQ(logic.BackBuffer().FindByName("Lantern"), lantern); // back to the back buffer, kept

    // A switch: the request is delivered next frame and acted on at the end of it.
    TakeAudio();
    RequestScene("Game_LevelOne");
    harness->Frame();
    EXPECT_TRUE(logic.Scenes().Current() == "Game_LevelOne");
    EXPECT_EQ(TakeAudio(), (std::vector<Command>{{10, "", -1.0f}}));
    ASSERT_TRUE(Shows("Olvi"));

    // Not paused: "Pause" objects are inert and hidden, "PauseOverride" objects run.
    harness->Frame();
    EXPECT_EQ(Probe(harness->Shown("PauseMenu"))->updates + Probe(harness->Shown("PauseMenu"))->draws, 0);
    EXPECT_GT(Probe(harness->Shown("Clock"))->updates, 0);

    // Escape pauses: pause sound at 0.3, then the whispers pause every paused frame in both buffers.
    TakeAudio();
    harness->Key(Escape, 1);
    harness->Frame(); // the key message is delivered: the pause is requested
    EXPECT_TRUE(PauseRequested());
    EXPECT_FALSE(Paused());
    EXPECT_EQ(TakeAudio(), (std::vector<Command>{{12, "", 0.3f}, {0, "event:/SFX/menu/Pause_menu", -1.0f}}));
    const int olviUpdates = Probe(harness->Shown("Olvi"))->updates;
    const int olviDraws = Probe(harness->Shown("Olvi"))->draws;
    harness->Frame();
    EXPECT_TRUE(Paused());
    const Command whispers{18, "event:/SFX/enemy/Whispers", -1.0f};
    EXPECT_EQ(TakeAudio(), (std::vector<Command>{whispers, whispers}));
    EXPECT_EQ(Probe(harness->Shown("Olvi"))->updates, olviUpdates); // frozen
    EXPECT_EQ(Probe(harness->Shown("Olvi"))->draws, olviDraws + 1); // still drawn
    EXPECT_GT(Probe(harness->Shown("PauseMenu"))->updates, 0);

    // Escape again resumes at full volume; the whispers resume once per buffer.
    harness->Key(Escape, 0);
    harness->Key(Escape, 1);
    harness->Frame();
    EXPECT_FALSE(PauseRequested());
    EXPECT_EQ(TakeAudio(), (std::vector<Command>{whispers, whispers, {12, "", 1.0f}, {0, "event:/SFX/menu/Pause_menu", -1.0f}}));
    harness->Frame();
    const Command resume{19, "event:/SFX/enemy/Whispers", -1.0f};
    EXPECT_EQ(TakeAudio(), (std::vector<Command>{resume, resume}));

    // Restart reloads the level from the archetypes it has and still stops the audio.
    std::shared_ptr<bool> before = harness->Shown("Olvi")->alive;
    RequestScene("Restart");
    harness->Frame();
    EXPECT_TRUE(logic.Scenes().Current() == "Game_LevelOne");
    EXPECT_EQ(TakeAudio(), (std::vector<Command>{{10, "", -1.0f}}));
    ASSERT_TRUE(harness->FramesUntil([&] { return !*before && harness->Shown("Olvi"); }));

    // A scene the list lacks is ignored; "Quit" ends the run after the frame, without a load or a sound.
    RequestScene("Game_Nowhere");
    harness->Frame();
    EXPECT_TRUE(logic.Scenes().Current() == "Game_LevelOne");
    EXPECT_TRUE(harness->traces->Contains(
        "SceneManager: \"Game_Nowhere\" is not in the scene list; the request is ignored.", 1));
    TakeAudio();
    RequestScene("Quit");
    harness->Frame();
    EXPECT_FALSE(Running());
    EXPECT_TRUE(TakeAudio().empty());
}

TEST_F(SceneFlowTest, TheCameraLooksForOlviInTheShownBuffer)
{
    harness->Frame();
    auto* olvi = new GameObject;
    olvi->SetName(Hash_String("Olvi"));
    auto* transform = new Transform;
    transform->position = {500.0f, 0.0f};
    olvi->components.push_back(transform);
    transform->SetOwner(olvi);
    olvi->components.push_back(new CamFollow(olvi));
    ASSERT_TRUE(harness->Logic().FrontBuffer().AddObject(olvi, false));

    ManagerCamera camera;
    camera.Update(1.0f / 30.0f);
    EXPECT_GT(camera.Position().x, 0.0f) << "no registrations: the camera follows the shown scene's Olvi";
}

TEST_F(SceneFlowTest, MessagesOfTheSceneLeftAreDropped)
{
    ASSERT_TRUE(Shows("Logo"));
    struct Sink
    {
        int heard = 0;
        ListenerList listeners{this};
        static void Hear(MessageData*, void* owner) { ++static_cast<Sink*>(owner)->heard; }
        // Posts a message in the frame of the switch, before the switch.
        static void PostOnRequest(MessageData*, void*) { (new CamShakeMessageData(1.0f))->Post(); }
    } sink;
    sink.listeners.Listen(MessageType::CamShake, &Sink::Hear);
    sink.listeners.Listen(MessageType::Scene, &Sink::PostOnRequest);
    harness->Frame();
    RequestScene("Game_LevelOne");
    harness->Frame();
    EXPECT_TRUE(harness->Logic().Scenes().Current() == "Game_LevelOne");
    harness->Frame();
    EXPECT_EQ(sink.heard, 0);
    ASSERT_TRUE(Shows("Olvi"));
    sink.listeners.Clear();
    sink.listeners.Listen(MessageType::CamShake, &Sink::Hear);
    harness->Frame();
    sink.heard = 0;
    (new CamShakeMessageData(1.0f))->Post(); // posted after it
    harness->Frame();
    EXPECT_EQ(sink.heard, 1);
}

TEST_F(SceneFlowTest, RequestsWaitForTheLoadAndTheLatestWins)
{
    harness->Frame(); // splash screen loading
    RequestScene("Game_Broken");
    RequestScene("Game_LevelOne");
    ASSERT_TRUE(Shows("Olvi"));
    EXPECT_TRUE(harness->Logic().Scenes().Current() == "Game_LevelOne");
    EXPECT_EQ(harness->Shown("Logo"), nullptr);
}

TEST_F(SceneFlowTest, ALevelThatThrowsIsShownAsFarAsItWasBuilt)
{
    ASSERT_TRUE(Shows("Logo"));
    Vesk::Test::StreamCapture out(std::cout);
    RequestScene("Game_Broken");
    ASSERT_TRUE(Shows("Olvi"));
    EXPECT_EQ(out.Text(), "CheckThreads: Loading thread threw an error!\n");
    EXPECT_TRUE(harness->traces->Contains("CheckThreads: Loading thread threw an error!", 1));
    EXPECT_EQ(harness->Shown("Never"), nullptr);
    EXPECT_TRUE(harness->Shown("Olvi")->started);
}

TEST_F(SceneFlowTest, DeadObjectsAreRemovedDuringTheWalk)
{
    RequestScene("Game_LevelOne");
    ASSERT_TRUE(Shows("Olvi"));
    std::vector<GameObject*>& objects = harness->Logic().FrontBuffer().objects;
    ASSERT_EQ(objects.size(), 3u); // Olvi, PauseMenu, Clock
    GameObject* clock = objects[2];
    objects[1]->dead = true;
    clock->dead = true;
    const int clockUpdates = Probe(clock)->updates;
    harness->Frame();
    // The last object moved into the first dead one's slot and was handled there once more.
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1], clock);
    EXPECT_EQ(Probe(clock)->updates, clockUpdates + 1);
    harness->Frame();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_TRUE(objects[0]->Name() == "Olvi");
}

TEST(SceneFlowStart, ALoadingSceneThatThrowsIsReportedAndStartUpGoesOn)
{
    Vesk::Test::StreamCapture out(std::cout);
    Vesk::Test::EngineHarness harness("tests/fixtures/flowBrokenLoading/Data_Assets/");
    ASSERT_TRUE(harness.started);
    EXPECT_EQ(out.Text(), "CheckThreads: Loading thread threw an error!\n");
    EXPECT_NE(harness.Logic().BackBuffer().FindByName("Olvi"), nullptr); // what was built before the throw
    RequestScene("Game_SplashScreen");
    EXPECT_TRUE(harness.FramesUntil([&] { return harness.Shown("Logo") != nullptr; }));
}

TEST_F(SceneFlowTest, SavingWhileALoadRunsIsRefused)
{
    harness->Frame();
    ASSERT_TRUE(harness->Logic().Serial().LoadPending());
    harness->Logic().Serial().SaveLevel();
    EXPECT_TRUE(harness->traces->Contains("Serializer: a save was refused while a level is loading.", 1));
}

TEST_F(SceneFlowTest, ResumingFromTheMenuRestoresTheVolume)
{
    RequestScene("Game_LevelOne");
    ASSERT_TRUE(Shows("Olvi"));
    PauseRequested() = true; // the pause menu's own way in
    harness->Frame();
    harness->Frame();
    TakeAudio();
    PauseRequested() = false; // and out (the resume button)
    harness->Frame();
    harness->Frame();
    const std::vector<Command> heard = TakeAudio();
    EXPECT_NE(std::find(heard.begin(), heard.end(), Command{12, "", 1.0f}), heard.end());

    SetMute(true);
    EXPECT_EQ(TakeAudio(), (std::vector<Command>{{12, "", 0.0f}}));
    PauseRequested() = true;
    harness->Frame();
    harness->Frame();
    for (const Command& c : TakeAudio())
        EXPECT_NE(c.command, 12) << "a muted game stays silent";
    SetMute(false);
    EXPECT_EQ(TakeAudio(), (std::vector<Command>{{12, "", 0.3f}}));
}

TEST(SceneFlowThreaded, TwoHundredLoadsInARow)
{
    Vesk::Test::EngineHarness harness(FlowData);
    ASSERT_TRUE(harness.started);
    RequestScene("Game_LevelOne");
    ASSERT_TRUE(harness.FramesUntil([&] { return harness.Shown("Olvi") != nullptr; }));
    for (int load = 0; load < 200; ++load)
    {
        std::shared_ptr<bool> before = harness.Shown("Olvi")->alive;
        RequestScene("Restart");
        ASSERT_TRUE(harness.FramesUntil([&] {
            return !*before && harness.Shown("Olvi") && !harness.Logic().Serial().LoadPending();
        })) << "load " << load;
    }
}

} // namespace
} // namespace Vesk
