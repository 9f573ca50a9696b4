// A GL fixture for the renderer: the real engine (full-screen 1920 by 1080 under Xvfb) with a scene
// buffer of the test's own, which the fixture updates and draws in the game logic system's place each
// frame, a trace catcher on the engine's bus, and objects built from inline JSON through the real
// component registry.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/EventSystem.hpp"
#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "support/GlHarness.hpp"
#include "support/TraceCatcher.hpp"

namespace Vesk::Test
{

class RenderFixture : public EngineFixture
{
protected:
    // The engine on a pack whose scenes are all empty (so the shipped scenes' objects never mix in), its
    // first load finished (a load is collected by the first frame after it started, whatever the
    // machine's speed), the test's scene shown and a trace catcher listening.
    void SetUp() override;
    void TearDown() override;

    static EventSystem& Bus();

    // An object from its full form, attached and started in the test's scene (its sprites' sources are
    // built by the attach). Owned by the scene.
    GameObject* Spawn(const nlohmann::json& fullForm);

    // Reads a scene's archetype and level files from folder with the real scene reader and shows that
    // scene (in files) instead of the test's own.
    void ShowSceneFiles(const std::string& folder, const char* archetypes, const char* level);

    // One frame in the engine's order, with the test's scene updated and drawn where the game logic
    // system would do it.
    void Step() { StepScene(""); }
    // The same, reading the back buffer before the swap (saved as a screenshot when named).
    Image StepWithReadback(const std::string& screenshot = "") { return StepScene(screenshot, true); }
    // Steps n frames, reading back the last one.
    Image StepFrames(int n, const std::string& screenshot = "");

    // The renderer's own complaints among the traces: missing images, meshes, programs or uniforms,
    // unknown names, incomplete framebuffers.
    std::vector<std::string> RendererTraces() const;

    // The average brightness (0 to 255) of a rectangle of pixels.
    static double Brightness(const Image& image, int x0, int y0, int x1, int y1);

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
    Image StepScene(const std::string& screenshot, bool read = false);
};

// A sprite's full form: a Transform at (x, y) of w by h and one sprite member.
nlohmann::json SpriteObject(const std::string& name, float x, float y, float w, float h,
                            const std::string& spriteType, const nlohmann::json& sprite);

// A "SpriteShape" member: a square of one colour in a layer.
nlohmann::json Shape(const std::string& layer, int precedence, std::array<float, 4> rgba,
                     const std::string& shader = "Color");

// A "SpriteSheet" member: one frame of a sheet texture in a layer.
nlohmann::json Sheet(const std::string& layer, int precedence, const std::string& texture, unsigned rows,
                     unsigned columns, unsigned frame);

// Pixel channels as ints for readable comparisons.
std::array<int, 3> Rgb(const Image& image, int x, int y);

} // namespace Vesk::Test
