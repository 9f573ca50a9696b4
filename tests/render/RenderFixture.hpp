// A GL fixture for the renderer: the real engine (full-screen 1920 by 1080 under Xvfb) with a scene
// buffer of the test's own, which the fixture updates and draws in the game logic system's place each
// frame, a trace catcher on the engine's bus, and objects built from inline JSON through the real
// component registry.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/MainLoop.hpp"
#include "core/CurrentScene.hpp"
#include "core/EventSystem.hpp"
#include "core/GameLogicSystem.hpp"
#include "core/GameObject.hpp"
#include "core/LightingSettings.hpp"
#include "core/SceneBuffer.hpp"
#include "core/SerialSystem.hpp"
#include "core/System.hpp"
#include "core/WindowSystem.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerCamera.hpp"
#include "support/GlHarness.hpp"
#include "support/TraceCatcher.hpp"

namespace Vesk::Test
{

// Xvfb refuses connections for a moment while it tears down the previous test's window (the connect
// fails with EAGAIN: "Failed to open display"), and the engine's window system ends the process when it
// cannot connect. Gives the server a moment, then waits (up to two seconds) until GLFW can connect.
inline void WaitForDisplay()
{
    if (!HaveDisplay())
        return;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        if (glfwInit() == GLFW_TRUE)
        {
            glfwTerminate();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A GL harness window, retried while the display refuses the connection; null without a display or
// when every attempt failed.
inline std::unique_ptr<GlHarness> MakeHarness(int width = 320, int height = 180)
{
    for (int attempt = 0; attempt < 5 && HaveDisplay(); ++attempt)
    {
        WaitForDisplay();
        auto harness = std::make_unique<GlHarness>(width, height);
        if (harness->Ready())
            return harness;
    }
    return nullptr;
}

class RenderFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        // The renderer's tests draw scenes of their own: the game's scene flow runs on a pack whose
        // scenes are all empty, so the shipped scenes' objects never mix in.
        dataFolder = "./tests/fixtures/blankPack/";
        WaitForDisplay();
        EngineFixture::SetUp();
        if (!engineBuilt)
            return;
        scene = std::make_unique<SceneBuffer>();
        shown = scene.get();
        SetShownSceneSource([this] { return static_cast<const SceneBuffer*>(shown); });
        // The graphics system's registrations (and the debug manager's attach messages) take effect at
        // the first bus update.
        Frame();
        // The game's own scene flow runs too: let its first load (and the camera section it sends from
        // the loading task) finish before a test sets anything up.
        auto* logic = static_cast<GameLogicSystem*>(EngineInstance()->At(SystemPlace::GameLogic));
        for (int i = 0; i < 300 && (logic->Scenes().Current() == "None" || logic->Serial().LoadPending()); ++i)
            Frame();
        traces = std::make_unique<TraceCatcher>(Bus());
    }

    void TearDown() override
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
        // Let the server finish tearing the window down before the next test connects.
        WaitForDisplay();
    }

    static EventSystem& Bus() { return *static_cast<EventSystem*>(EngineInstance()->At(SystemPlace::Event)); }

    // An object from its full form, attached and started in the test's scene (its sprites' sources are
    // built by the attach). Owned by the scene.
    GameObject* Spawn(const nlohmann::json& fullForm)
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

    // Reads a scene's archetype and level files from folder with the real scene reader and shows that
    // scene (in files) instead of the test's own.
    void ShowSceneFiles(const std::string& folder, const char* archetypes, const char* level)
    {
        SerialSystem serial(files, folder);
        serial.LoadFile(Hash_String(archetypes), SerialSystem::Archetypes);
        serial.LoadFile(Hash_String(level), SerialSystem::Level);
        files.Back().Activate();
        files.Swap();
        shown = &files.Front();
    }

    // One frame in the engine's order, with the test's scene updated and drawn where the game logic
    // system would do it.
    void Step() { StepScene(""); }
    // The same, reading the back buffer before the swap (saved as a screenshot when named).
    Image StepWithReadback(const std::string& screenshot = "") { return StepScene(screenshot, true); }
    // Steps n frames, reading back the last one.
    Image StepFrames(int n, const std::string& screenshot = "")
    {
        for (int i = 1; i < n; ++i)
            Step();
        return StepWithReadback(screenshot);
    }

    // The renderer's own complaints among the traces: missing images, meshes, programs or uniforms,
    // unknown names, incomplete framebuffers.
    std::vector<std::string> RendererTraces() const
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

    // The average brightness (0 to 255) of a rectangle of pixels.
    static double Brightness(const Image& image, int x0, int y0, int x1, int y1)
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

    // World point (camera at the origin with its start-up height, one unit a pixel) to pixel.
    static std::array<int, 2> ScreenOf(float x, float y)
    {
        return {static_cast<int>(960.0f + x), static_cast<int>(540.0f - y)};
    }

    std::unique_ptr<SceneBuffer> scene;
    // The buffer the fixture updates and draws each frame (the test's own scene unless a test says so).
    SceneBuffer* shown = nullptr;
    // The scene read by ShowSceneFiles (front buffer).
    SceneBuffers files;
    std::unique_ptr<TraceCatcher> traces;

private:
    Image StepScene(const std::string& screenshot, bool read = false)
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
};

// A sprite's full form: a Transform at (x, y) of w by h and one sprite member.
inline nlohmann::json SpriteObject(const std::string& name, float x, float y, float w, float h,
                                   const std::string& spriteType, const nlohmann::json& sprite)
{
    return {{"Name", name},
            {"EditorType", nlohmann::json::array()},
            {"Transform", {{"X", x}, {"Y", y}, {"Width", w}, {"Height", h}}},
            {spriteType, sprite}};
}

inline nlohmann::json Shape(const std::string& layer, int precedence, std::array<float, 4> rgba,
                            const std::string& shader = "Color")
{
    return {{"LayerType", layer},
            {"LayerPrecedence", precedence},
            {"Shader", shader},
            {"Mesh", "Square"},
            {"Flip", {{"X", false}, {"Y", false}}},
            {"Color", {{"R", rgba[0]}, {"G", rgba[1]}, {"B", rgba[2]}, {"A", rgba[3]}}}};
}

inline nlohmann::json Sheet(const std::string& layer, int precedence, const std::string& texture, unsigned rows,
                            unsigned columns, unsigned frame)
{
    return {{"LayerType", layer}, {"LayerPrecedence", precedence}, {"Shader", "Texture"},
            {"Mesh", "Square"},   {"Flip", {{"X", false}, {"Y", false}}},
            {"Texture", texture}, {"Rows", rows}, {"Columns", columns}, {"Frame", frame}};
}

// Pixel channels as ints for readable comparisons.
inline std::array<int, 3> Rgb(const Image& image, int x, int y)
{
    const auto p = image.At(x, y);
    return {p[0], p[1], p[2]};
}

} // namespace Vesk::Test
