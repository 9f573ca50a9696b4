/*
 * Builds a data folder for a small world, starts the real engine on it with some systems replaced,
 * and runs it frame by frame under a test's control. The replaced systems are made by a plain
 * function and cannot be handed the harness, so both sides meet in one process-wide WorldState,
 * which Start fills before the engine is created. Each frame steps the systems first and draws
 * second, and then moves the frame number on. Messages heard on the bus are copied into the
 * harness's public records for the test to inspect.
 */
#include "support/WorldHarness.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include <GLFW/glfw3.h>

#include "audio/AudioSystem.hpp"
#include "behaviours/GameplayFacts.hpp"
#include "behaviours/MenuKeys.hpp"
#include "core/CurrentScene.hpp"
#include "core/EventSystem.hpp"
#include "app/InitEngine.hpp"
#include "core/InputSystem.hpp"
#include "core/MessageData.hpp"
#include "core/Transform.hpp"
#include "app/MainLoop.hpp"
#include "core/PlaceholderSystem.hpp"
#include "core/SerialSystem.hpp"
#include "app/SystemFactory.hpp"
#include "core/WindowSystem.hpp"
#include "physics/RigidBody.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerCamera.hpp"
#include "render/SpriteSpine.hpp"
#include "support/ProcessState.hpp"
#include "triggers/GameFunctionState.hpp"

namespace Vesk::Test
{
namespace
{

using json = nlohmann::json;

// A key event waiting for its frame. The harness scripts action 1 for a press and 0 for a release,
// which are GLFW's own values.
struct ScriptedKey
{
    int frame;
    int key;
    int action;
    int mods;
};

// What the stand-in systems share with the harness (one harness at a time).
struct WorldState
{
    std::string dataFolder;
    std::vector<ScriptedKey> keys;
    int frame = 0; // the frame being run
    bool window = false;
};

WorldState& World()
{
    // The state is allocated once and not freed, so it stays usable however late in the process a
    // harness is torn down.
    static WorldState* state = new WorldState;
    return *state;
}

// The graphics place without GL: the camera manager alone (so shakes, options, following and view
// culling work as in the game), and skeletons loaded at attachment and posed for every skeletal sprite
// that registered for drawing, which is what fills their Spine events.
class HeadlessGraphics final : public System
{
public:
    void Init() override
    {
        CreateGraphicsManagers();
        CameraManager()->Init();
        listeners.Listen(MessageType::ComponentAttach, &HeadlessGraphics::OnMessage);
        listeners.Listen(MessageType::ComponentHandleSprite, &HeadlessGraphics::OnMessage);
    }
    void Update(float dt) override { CameraManager()->Update(dt); }
    void Shutdown() override
    {
        std::vector<Manager*>& managers = GraphicsManagers();
        // The camera manager is shut down before the loop deletes the managers, itself among them.
        // Emptying the shared list afterwards keeps the next engine start from finding dangling
        // pointers in it.
        if (ManagerCamera* camera = CameraManager())
            camera->Shutdown();
        for (Manager* manager : managers)
            delete manager;
        managers.clear();
        drawn_.clear();
    }

    // The draw pass: every skeleton registered since the last one, posed once.
    void Draw()
    {
        for (const Drawn& entry : drawn_)
        {
            // The object may have gone between registering and this pass, so the sprite pointer is
            // followed only after the flag says it is alive. The entry shares ownership of the
            // flag, which therefore can be read even when the object cannot.
            if (entry.alive && *entry.alive)
                entry.sprite->SpineSource()->Pose();
        }
        drawn_.clear();
    }

private:
    struct Drawn
    {
        SpriteSpine* sprite;
        std::shared_ptr<bool> alive;
    };

    // Messages carry components of every kind. The type name is compared before the cast, and
    // anything else, null included, gives null.
    static SpriteSpine* AsSpine(Component* component)
    {
        return component && component->GetTypeName() == SpriteSpine::TypeName() ? static_cast<SpriteSpine*>(component)
                                                                                : nullptr;
    }

    static void OnMessage(MessageData* message, void* owner)
    {
        auto* self = static_cast<HeadlessGraphics*>(owner);
        if (message->type == MessageType::ComponentAttach)
        {
            if (SpriteSpine* spine = AsSpine(static_cast<ComponentAttachMessageData*>(message)->component))
            {
                // Loading happens here and not at the first pose, so the skeleton is ready for the
                // first update after the attach. Clearing dirty marks it as already up to date.
                spine->SpineSource()->Reload();
                spine->dirty = false;
            }
            return;
        }
        SpriteSpine* spine = AsSpine(static_cast<ComponentHandleMessageDataSprite*>(message)->sprite);
        // A sprite without an owner has no alive flag to share, so it is not queued.
        if (spine && spine->GetOwner())
            self->drawn_.push_back({spine, spine->GetOwner()->alive});
    }

    std::vector<Drawn> drawn_;
};

// The input place: the real input system, whose polling is followed by the keys scripted for the frame,
// as GLFW would report them from inside the polling.
class ScriptedInput final : public System
{
public:
    void Init() override { input_.Init(); }
    void Update(float dt) override
    {
        input_.Update(dt);
        std::vector<ScriptedKey>& keys = World().keys;
        const int now = World().frame;
        std::vector<ScriptedKey> due;
        // Due keys are taken out of the script before any of them is delivered, so each goes out
        // once and a handler that scripts another key cannot disturb the loop. At frame 5 a key
        // for frame 5 or earlier is due, and one for frame 6 stays.
        std::erase_if(keys, [&](const ScriptedKey& key) {
            if (key.frame > now)
                return false;
            due.push_back(key);
            return true;
        });
        for (const ScriptedKey& key : due)
            InputSystem::OnKey(nullptr, key.key, 0, key.action, key.mods);
    }
    void Shutdown() override { input_.Shutdown(); }

private:
    InputSystem input_;
};

// Chooses the system for one place in the engine. InitEngine takes it as a bare function pointer,
// so the window choice and the data folder come from World(), which must be set before the engine
// starts. Input is scripted and audio gets the same settings in both modes; only the window,
// graphics and editor places depend on the output.
System* CreateWorldSystem(int place)
{
    switch (place)
    {
    case SystemPlace::Window:
        return World().window ? CreateSystem(place) : new PlaceholderSystem("WindowSystem");
    case SystemPlace::Graphics:
        return World().window ? CreateSystem(place) : new HeadlessGraphics;
    case SystemPlace::Input:
        return new ScriptedInput;
    case SystemPlace::GameLogic:
        return CreateGameLogicSystem(World().dataFolder);
    case SystemPlace::Audio:
        return new AudioSystem(AudioSystem::Settings{"", true});
    case SystemPlace::Editor:
        return World().window ? CreateSystem(place) : new PlaceholderSystem("SystemEditor");
    default:
        return CreateSystem(place);
    }
}

// The height equals that of the 1080-pixel window, so one world unit covers one pixel until
// something zooms. The zoom limits of 200 and 10000 leave room on both sides of it.
json PlainCamera()
{
    return {{"Border", {{"Bottom", -10000.0}, {"Left", -10000.0}, {"Right", 10000.0}, {"Top", 10000.0}}},
            {"Height", 1080.0},
            {"MaxShake", 0.01},
            {"Position", {{"X", 0.0}, {"Y", 0.0}}},
            {"ShakeDrain", 0.01},
            {"Smoothfactor", 0.5},
            {"Speed", 100.0},
            {"Zoom", {{"Max", 10000.0}, {"Min", 200.0}}}};
}

json PlainLightLevels()
{
    return {{"Ambient", 1.0},  {"Bloom", false},        {"BloomCuttoff", 1.2}, {"BlurPasses", 2},
            {"Downsampling", 4.0}, {"Exposure", 1.0}, {"Gamma", 1.3}};
}

void WriteJson(const std::filesystem::path& path, const json& document)
{
    std::ofstream file(path);
    file << document.dump(2);
}

// Writes a complete data folder for one world and returns its path with a closing slash, the same
// form a fixture folder is given in. A level that is not an object counts as empty, and sections
// it does have are kept as they are.
std::string MakeScratchFolder(const json& archetypes, const json& level, const std::string& sceneName)
{
    // The process id separates test programs running side by side, and the counter separates
    // harnesses within one program, so no two share a folder.
    static std::atomic<int> counter{0};
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
        ("emberlow-world-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder);

    json world = level.is_object() ? level : json::object();
    if (!world.contains("Camera"))
        world["Camera"] = PlainCamera();
    if (!world.contains("LightLevels"))
        world["LightLevels"] = PlainLightLevels();
    if (!world.contains("Scene"))
        world["Scene"] = json::array();
    const json empty{{"Camera", PlainCamera()}, {"LightLevels", PlainLightLevels()}, {"Scene", json::array()}};
    const json noArchetypes{{"Archetypes", json::array()}};

    json files = json::array({{{"Name", "Game_Loading"}, {"File", "Loading.json"}, {"Archetypes", "LoadingArch.json"}}});
    // When the tested scene is the splash screen itself, the empty one is left out of the list,
    // since the name would otherwise appear twice.
    if (sceneName != "Game_SplashScreen")
        files.push_back({{"Name", "Game_SplashScreen"}, {"File", "Splash.json"}, {"Archetypes", "SplashArch.json"}});
    files.push_back({{"Name", sceneName}, {"File", "World.json"}, {"Archetypes", "WorldArch.json"}});
    WriteJson(folder / "Scenes.json", {{"Files", files}});
    WriteJson(folder / "Loading.json", empty);
    WriteJson(folder / "LoadingArch.json", noArchetypes);
    WriteJson(folder / "Splash.json", empty);
    WriteJson(folder / "SplashArch.json", noArchetypes);
    WriteJson(folder / "World.json", world);
    // A bare array is wrapped in an "Archetypes" document; anything else is written unchanged as
    // the whole document.
    WriteJson(folder / "WorldArch.json",
              archetypes.is_array() ? json{{"Archetypes", archetypes}} : archetypes);
    return folder.string() + "/";
}

} // namespace

WorldHarness::WorldHarness(const json& archetypes, const json& level, std::string sceneName, Output output)
{
    scratch_ = MakeScratchFolder(archetypes, level, sceneName);
    Start(scratch_, sceneName, output);
}

WorldHarness::WorldHarness(const Folder& folder, std::string sceneName, Output output)
{
    // The scratch path stays empty here, which is what keeps the destructor from deleting the
    // fixture folder.
    Start(folder.path, sceneName, output);
}

WorldHarness::~WorldHarness()
{
    // The recorders and listeners are dropped before the engine shuts down, so nothing sent during
    // the shutdown reaches a half-destroyed harness.
    traces.reset();
    cameraOptions.reset();
    listeners_.Clear();
    const bool window = World().window;
    ShutdownEngine();
    if (window)
    {
        // The connection ConnectToDisplay made, should no window system have taken it over; then let the
        // server finish tearing the window down before the next harness or test connects.
        glfwTerminate();
        WaitForDisplay();
    }
    SetCurrentSceneNameSource({});
    World().keys.clear();
    if (!scratch_.empty())
    {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
    }
}

// Brings the engine up and runs it until the wanted scene is shown. The order matters: leftovers
// of an earlier world are cleared first, World() is filled before InitEngine asks for systems, and
// the listeners are registered before anything can be sent by the new engine.
void WorldHarness::Start(const std::string& folder, const std::string& sceneName, Output output)
{
    EventSystem::DiscardPosted();
    EventSystem::DiscardPendingObjectListeners();
    ResetGameplayFacts();
    ResetGameFunctionState();
    MenuCooldown() = 0.0f;
    AllowFixtureAssetFolders();
    SeedRandomDraws();
    World() = WorldState{folder, {}, 0, output == Output::Window};

    listeners_.Listen(MessageType::Audio, &WorldHarness::Hear);
    listeners_.Listen(MessageType::CamShake, &WorldHarness::Hear);
    listeners_.Listen(MessageType::PlayerEvent, &WorldHarness::Hear);
    cameraOptions = std::make_unique<CameraOptionsRecorder>();
    if (World().window)
        ConnectToDisplay();
    // On failure ready stays false and traces stays null, so a test has to check ready before it
    // uses the world.
    if (!InitEngine(&CreateWorldSystem))
        return;
    // A frame collects a load only once its task has finished, so a load takes the same frames on every
    // machine: the frames run while it loads draw random numbers (the camera's shake) and age what the
    // shown scene holds.
    Logic().Serial().pollWait = std::chrono::minutes(5);
    // The X server moves the focus whenever another client on the display opens a window, and losing it
    // pauses a level: the window keeps the focus it was made with, and a test that wants a focus change
    // makes it through WindowSystem::OnFocus.
    if (WindowHandle())
    {
        glfwSetWindowFocusCallback(WindowHandle(), nullptr);
        KeepWindowOnFocusLoss();
    }
    // The recorders' registrations become active with the first bus update; run it now so that the
    // loading scene's and the world's start-up is heard.
    EventSystem::Instance()->Update(0.0f);
    traces = std::make_unique<TraceCatcher>(*EventSystem::Instance());

    const Hash_String splash("Game_SplashScreen");
    const Hash_String scene(sceneName);
    GameLogicSystem& logic = Logic();
    // The name alone is not enough: a scene counts as shown only when no load is pending either.
    const auto shows = [&](const Hash_String& name) {
        return logic.Scenes().Current() == name && !logic.Serial().LoadPending();
    };
    // The engine first finds its own way to the splash screen. If another scene is wanted, it is
    // then requested and gets up to 600 frames of its own. Running out of frames is not an error
    // here; the loop ends and ready comes out false.
    for (int i = 0; i < 600 && !shows(splash) && !shows(scene); ++i)
        Frame();
    if (!(scene == splash))
    {
        RequestScene(scene);
        for (int i = 0; i < 600 && !shows(scene); ++i)
            Frame();
    }
    ready = shows(scene);
    // Start-up frames were counted too. Both counters go back to 0 together, because keys are
    // scripted against the harness's number and delivered against the one in World().
    frame = 0;
    World().frame = 0;
}

void WorldHarness::Frame()
{
    StepSystems(static_cast<float>(FramePeriod));
    Draw(nullptr, "");
}

Image WorldHarness::FrameWithReadback(const std::string& screenshotName)
{
    // Without a window nothing fills the image, so it is returned as constructed.
    Image image;
    StepSystems(static_cast<float>(FramePeriod));
    Draw(&image, screenshotName);
    return image;
}

// Finishes a frame after the systems have stepped. The type of the graphics system decides the
// mode: the headless one poses its skeletons, and the real one draws and presents. The readback
// sits between drawing and presenting because the back buffer's content is undefined after a swap.
void WorldHarness::Draw(Image* readback, const std::string& screenshotName)
{
    if (Engine* engine = EngineInstance())
    {
        if (auto* graphics = dynamic_cast<HeadlessGraphics*>(engine->At(SystemPlace::Graphics)))
            graphics->Draw();
        else if (WindowHandle())
        {
            DrawFrame();
            if (readback)
            {
                int width = 0, height = 0;
                glfwGetFramebufferSize(WindowHandle(), &width, &height);
                *readback = ReadBackBuffer(width, height);
                // The window shows no alpha; blending leaves some in the back buffer, which a saved image
                // would show as a haze.
                for (std::size_t i = 3; i < readback->rgba.size(); i += 4)
                    readback->rgba[i] = 255;
                if (!screenshotName.empty())
                    SaveScreenshot(*readback, screenshotName);
            }
            PresentFrame();
        }
    }
    // The number moves on only after the whole frame, so during polling World().frame is still the
    // number of the frame being run, and between frames it names the next one.
    ++frame;
    World().frame = frame;
}

void WorldHarness::Frames(int n)
{
    for (int i = 0; i < n; ++i)
        Frame();
}

void WorldHarness::Press(int key, int mods) { At(frame, key, 1, mods); }

void WorldHarness::Release(int key) { At(frame, key, 0, 0); }

void WorldHarness::At(int at, int key, int action, int mods)
{
    // A frame already past is raised to the next one to run: with frame at 10, a key asked for at
    // 3 goes out in frame 10.
    World().keys.push_back({std::max(at, frame), key, action, mods});
}

// Called at frame 10 with 3 frames, the press is due in frame 10 and the release in frame 13, so
// the updates of frames 10, 11 and 12 see the key down.
void WorldHarness::Hold(int key, int frames)
{
    Press(key);
    At(frame + frames, key, 0, 0);
}

void WorldHarness::PlacePlayer(float x, float y)
{
    auto* transform = Get<Transform>("Olvi");
    if (!transform)
        return;
    transform->position = {x, y};
    transform->dirty = true;
    if (auto* body = Get<RigidBody>("Olvi"))
    {
        *body->velocityX = 0.0f;
        *body->velocityY = 0.0f;
    }
    // The camera is sent to height 0 and not to y: for a player placed at (200, -93) it goes to
    // (200, 0).
    auto* options = new CamOptionsMessageData;
    options->usePosition = true;
    options->positionX = x;
    options->positionY = 0.0f;
    options->Send();
}

std::pair<int, int> WorldHarness::OnScreen(glm::vec2 world)
{
    // World y grows upwards and rows grow downwards, hence the minus. With the camera at the
    // origin and a view height of 1080, the point (100, 50) lands on (1060, 490); at height 540
    // the scale is 2 and it lands on (1160, 440).
    const glm::vec3 camera = CameraManager()->ViewCentre();
    const float scale = 1080.0f / CameraManager()->Height();
    return {static_cast<int>(960.0f + (world.x - camera.x) * scale),
            static_cast<int>(540.0f - (world.y - camera.y) * scale)};
}

GameObject* WorldHarness::Find(const char* name) const { return Logic().FrontBuffer().FindByName(Hash_String(name)); }

// Needs a started engine. The cast holds because CreateWorldSystem fills this place from
// CreateGameLogicSystem in both modes.
GameLogicSystem& WorldHarness::Logic() const
{
    return *static_cast<GameLogicSystem*>(EngineInstance()->At(SystemPlace::GameLogic));
}

int WorldHarness::AudioCount(int command, const std::string& name) const
{
    return static_cast<int>(std::count_if(audio.begin(), audio.end(), [&](const HeardAudio& heard) {
        return heard.command == command && heard.name == name;
    }));
}

// Works only after a successful start, since the trace catcher does not exist before that.
void WorldHarness::ClearRecords()
{
    audio.clear();
    shakes.clear();
    playerEvents.clear();
    cameraOptions->options.clear();
    traces->Clear();
}

// Copies the fields out of each message, so the records do not depend on the message afterwards.
// The lit torch is kept as a bare pointer, which is good only as long as that object lives.
void WorldHarness::Hear(MessageData* message, void* owner)
{
    auto* self = static_cast<WorldHarness*>(owner);
    switch (message->type)
    {
    case MessageType::Audio:
    {
        auto* heard = static_cast<AudioMessageData*>(message);
        self->audio.push_back(
            {heard->command, heard->eventPath, heard->value, heard->spare, heard->parameterName, heard->position,
             heard->instanceName});
        break;
    }
    case MessageType::CamShake:
        self->shakes.push_back(static_cast<CamShakeMessageData*>(message)->amount);
        break;
    case MessageType::PlayerEvent:
    {
        auto* event = static_cast<PlayerEventData*>(message);
        self->playerEvents.push_back({event->x, event->y, event->torchLit, event->litTorch, event->onGround});
        break;
    }
    default:
        break;
    }
}

} // namespace Vesk::Test
