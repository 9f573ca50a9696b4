#include "support/RenderFixture.hpp"

#include <chrono>

#include <GLFW/glfw3.h>

#include "app/MainLoop.hpp"
#include "core/CurrentScene.hpp"
#include "core/GameLogicSystem.hpp"
#include "core/SerialSystem.hpp"
#include "core/System.hpp"
#include "core/WindowSystem.hpp"

namespace Vesk::Test
{

void RenderFixture::SetUp()
{
    // The renderer's tests draw scenes of their own: the game's scene flow runs on a pack whose scenes
    // are all empty, so the shipped scenes' objects never mix in.
    dataFolder = "./tests/fixtures/blankPack/";
    EngineFixture::SetUp();
    if (!engineBuilt)
        return;
    scene = std::make_unique<SceneBuffer>();
    shown = scene.get();
    SetShownSceneSource([this] { return static_cast<const SceneBuffer*>(shown); });
    // The game's own scene flow runs too. A frame collects its loads only once their task has finished,
    // so they take the same frames on every machine (each frame draws the camera's shake numbers).
    auto* logic = static_cast<GameLogicSystem*>(EngineInstance()->At(SystemPlace::GameLogic));
    logic->Serial().pollWait = std::chrono::minutes(5);
    // The graphics system's registrations (and the debug manager's attach messages) take effect at the
    // first bus update.
    Frame();
    // Let the first load (and the camera section it sends from the loading task) finish before a test
    // sets anything up.
    for (int i = 0; i < 300 && (logic->Scenes().Current() == "None" || logic->Serial().LoadPending()); ++i)
        Frame();
    traces = std::make_unique<TraceCatcher>(Bus());
}

void RenderFixture::TearDown()
{
    if (engineBuilt)
    {
        traces.reset();
        shown = nullptr;
        scene.reset();
        files.Front().Clear();
        files.Front().ClearArchetypes();
    }
    EngineFixture::TearDown();
}

EventSystem& RenderFixture::Bus() { return *static_cast<EventSystem*>(EngineInstance()->At(SystemPlace::Event)); }

GameObject* RenderFixture::Spawn(const nlohmann::json& fullForm)
{
    auto* archetype = new GameObject(fullForm);
    scene->archetypes.push_back(archetype);
    auto* object = new GameObject(*archetype);
    if (!scene->AddObject(object, false))
    {
        object->Destroy();
        return nullptr;
    }
    object->AttachComponents();
    for (Component* component : object->components)
    {
        if (component->IsEnabled())
            component->Start();
    }
    return object;
}

void RenderFixture::ShowSceneFiles(const std::string& folder, const char* archetypes, const char* level)
{
    SerialSystem serial(files, folder);
    serial.LoadFile(Hash_String(archetypes), SerialSystem::Archetypes);
    serial.LoadFile(Hash_String(level), SerialSystem::Level);
    files.Back().Activate();
    files.Swap();
    shown = &files.Front();
}

Image RenderFixture::StepFrames(int n, const std::string& screenshot)
{
    for (int i = 1; i < n; ++i)
        Step();
    return StepWithReadback(screenshot);
}

std::vector<std::string> RenderFixture::RendererTraces() const
{
    std::vector<std::string> found;
    for (const auto& trace : traces->Traces())
    {
        for (const char* start : {"Could not find requested Texture", "Could not find requested Mesh",
                                  "Could not find requested Shader", "Uniform variable", "Texture File String",
                                  "Source ", "No corresponding", "CheckBuff"})
            if (trace.text.rfind(start, 0) == 0)
                found.push_back(trace.text);
    }
    return found;
}

double RenderFixture::Brightness(const Image& image, int x0, int y0, int x1, int y1)
{
    double sum = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const auto p = image.At(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    return sum / ((x1 - x0) * (y1 - y0));
}

Image RenderFixture::StepScene(const std::string& screenshot, bool read)
{
    const float step = static_cast<float>(FramePeriod);
    StepSystems(step);
    for (std::size_t i = 0; i < shown->objects.size(); ++i)
    {
        shown->objects[i]->Update(step);
        shown->objects[i]->Draw();
    }
    DrawFrame();
    Image image;
    if (read)
    {
        int width = 0, height = 0;
        glfwGetFramebufferSize(WindowHandle(), &width, &height);
        image = ReadBackBuffer(width, height);
        if (!screenshot.empty())
            SaveScreenshot(image, screenshot);
    }
    PresentFrame();
    return image;
}

nlohmann::json SpriteObject(const std::string& name, float x, float y, float w, float h,
                            const std::string& spriteType, const nlohmann::json& sprite)
{
    return {{"Name", name},
            {"EditorType", nlohmann::json::array()},
            {"Transform", {{"X", x}, {"Y", y}, {"Width", w}, {"Height", h}}},
            {spriteType, sprite}};
}

nlohmann::json Shape(const std::string& layer, int precedence, std::array<float, 4> rgba, const std::string& shader)
{
    return {{"LayerType", layer},
            {"LayerPrecedence", precedence},
            {"Shader", shader},
            {"Mesh", "Square"},
            {"Flip", {{"X", false}, {"Y", false}}},
            {"Color", {{"R", rgba[0]}, {"G", rgba[1]}, {"B", rgba[2]}, {"A", rgba[3]}}}};
}

nlohmann::json Sheet(const std::string& layer, int precedence, const std::string& texture, unsigned rows,
                     unsigned columns, unsigned frame)
{
    return {{"LayerType", layer}, {"LayerPrecedence", precedence}, {"Shader", "Texture"},
            {"Mesh", "Square"},   {"Flip", {{"X", false}, {"Y", false}}},
            {"Texture", texture}, {"Rows", rows}, {"Columns", columns}, {"Frame", frame}};
}

std::array<int, 3> Rgb(const Image& image, int x, int y)
{
    const auto p = image.At(x, y);
    return {p[0], p[1], p[2]};
}

} // namespace Vesk::Test
