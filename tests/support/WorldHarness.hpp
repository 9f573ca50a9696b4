#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "core/GameLogicSystem.hpp"
#include "core/GameObject.hpp"
#include "core/Listener.hpp"
#include "support/GlHarness.hpp"
#include "support/Recorders.hpp"
#include "support/TraceCatcher.hpp"

namespace Vesk::Test
{

// One audio command as the audio system received it.
struct HeardAudio
{
    int command;
    std::string name; // event or snapshot path, instance name or sound path
    float value;
    int spare; // the integer the message carries (the stop request's fade flag)
    std::string parameter;
    glm::vec3 position;
    std::string instance;
};

// One PlayerEventData as it was delivered.
struct HeardPlayerEvent
{
    float x, y;
    bool torchLit;
    GameObject* litTorch;
    bool onGround;
};

// A running game world without a window, for gameplay behaviours: the scene is read through the real
// registries and the real level loader (on its task, started while the loading scene is still shown, as
// in the game, but collected by the first frame's poll after it started, whatever the machine's speed),
// and frames run the way the main loop runs them, with the fixed step: bus delivery, the
// camera's update, the physics step with its contacts, key polling, the object updates, audio; then a
// draw pass that poses the skeletons whose sprites registered, so their Spine events reach the next
// update as in the game. GL work is left out (no sources are built for sheets, shapes and particles).
//
// Keys are scripted by frame and reach the engine as the window's key callback would, during the input
// system's polling of that frame. Audio commands, camera shakes, camera options, player events and traces
// are recorded from the moment the harness is built.
//
// With Output::Window the same world runs in the game's own window under Xvfb with the real graphics and
// editor systems, drawn and presented every frame like the main loop does (the test must skip without a
// display, HaveDisplay). The window does not hear the X server's focus changes (other clients on the
// display take the focus), so a level pauses only when the test asks for it, and it never iconifies.
//
// The random generators start from the tests' fixed seed when the harness is built, so a world runs the
// same way in every run.
//
// One harness at a time; it resets the process-wide gameplay facts, the game function state and the menu
// cooldown when built.
class WorldHarness
{
public:
    // A world from inline documents: the archetype array (or the whole {"Archetypes": [...]} document)
    // and the level document ({"Camera", "LightLevels", "Scene"}); a missing "Camera" or "LightLevels"
    // section gets a plain one (camera at the origin, view height 1080, borders at +-10000). They are
    // written into a scratch data folder beside an empty loading scene and an empty splash screen, and the
    // world is shown as the scene `sceneName` (a level name unless a test needs another).
    enum class Output
    {
        Headless,
        Window
    };
    WorldHarness(const nlohmann::json& archetypes, const nlohmann::json& level, std::string sceneName = "Game_LevelOne",
                 Output output = Output::Headless);
    // A world from a fixture data folder (ending in '/') whose scene list holds "Game_Loading",
    // "Game_SplashScreen" and sceneName.
    struct Folder
    {
        std::string path;
    };
    WorldHarness(const Folder& folder, std::string sceneName, Output output = Output::Headless);
    // Shuts the engine down and removes the scratch folder.
    ~WorldHarness();
    WorldHarness(const WorldHarness&) = delete;
    WorldHarness& operator=(const WorldHarness&) = delete;

    // Whether the engine started and the scene is shown.
    bool ready = false;

    // One frame. Frames counts the frames run since the scene was shown.
    void Frame();
    // With a window: one frame whose back buffer is read (and saved under the name when one is given)
    // before it is presented.
    Image FrameWithReadback(const std::string& screenshotName = "");
    void Frames(int n);
    // Frames until the condition holds (checked before each frame, at most limit frames).
    template <class Condition> bool FramesUntil(Condition condition, int limit = 600)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (condition())
                return true;
            Frame();
        }
        return condition();
    }
    int frame = 0;

    // Keys. Each event is delivered during the polling of the frame it is scripted for: Press and Release
    // in the next frame, At in frame number `at` (an earlier one: the next frame).
    void Press(int key, int mods = 0);
    void Release(int key);
    void At(int at, int key, int action, int mods = 0);
    // Presses the key in the next frame and releases it `frames` frames later, so it is held for exactly
    // that many updates.
    void Hold(int key, int frames);

    // Puts "Olvi" at rest at (x, y) (her body's velocity cleared when she has one) and the camera over x,
    // as a respawn would; nothing without her.
    void PlacePlayer(float x, float y = -93.0f);

    // Where a world point shows in the game's 1920 by 1080 window (top row 0), from the camera's view.
    static std::pair<int, int> OnScreen(glm::vec2 world);

    // The shown buffer's first object of that name, or null.
    GameObject* Find(const char* name) const;
    // The object's first component of T's family as a T, or null (also without the object).
    template <class T> T* Get(const char* name) const
    {
        GameObject* object = Find(name);
        return object ? object->GetComponent<T>() : nullptr;
    }
    GameLogicSystem& Logic() const;

    // How many recorded audio commands have this command number and name.
    int AudioCount(int command, const std::string& name) const;
    // Start-event requests (command 0) of that event.
    int Started(const std::string& event) const { return AudioCount(0, event); }
    // Empties every record.
    void ClearRecords();

    std::vector<HeardAudio> audio;
    std::vector<float> shakes;
    std::vector<HeardPlayerEvent> playerEvents;
    std::unique_ptr<CameraOptionsRecorder> cameraOptions;
    std::unique_ptr<TraceCatcher> traces;

private:
    void Start(const std::string& folder, const std::string& sceneName, Output output);
    void Draw(Image* readback, const std::string& screenshotName);
    static void Hear(MessageData* message, void* owner);

    std::string scratch_;
    ListenerList listeners_{this};
};

} // namespace Vesk::Test
