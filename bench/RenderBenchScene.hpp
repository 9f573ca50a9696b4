// The engine under Xvfb with a scene of textured sprites, shared by the render benchmarks. The scene is
// updated and drawn here in the game logic system's place each frame.
#pragma once

#include <cstdlib>
#include <string>

#include <GL/glew.h>
#include <nlohmann/json.hpp>

#include "app/InitEngine.hpp"
#include "app/MainLoop.hpp"
#include "app/SystemFactory.hpp"
#include "core/CurrentScene.hpp"
#include "core/GameLogicSystem.hpp"
#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "core/System.hpp"
#include "core/Transform.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerCamera.hpp"
#include "render/SpriteSheet.hpp"

namespace Vesk::Bench
{

constexpr int Columns = 50;
constexpr int Rows = 40;
constexpr int SpriteCount = Columns * Rows;
constexpr float SpriteSize = 48.0f;
const std::string SheetPath = "./Kolt_Assets/Art_Assets/Stone_Tiles.png";

// The engine (full screen at the display's size) with SpriteCount sheet sprites of one texture in one
// layer, order and shader group, in a grid covering the screen. Built once per process.
class RenderScene
{
public:
    static RenderScene& Get()
    {
        static RenderScene* scene = new RenderScene;
        return *scene;
    }

    // A whole engine frame up to the finished image (not presented).
    void EngineFrame()
    {
        const float step = static_cast<float>(FramePeriod);
        StepSystems(step);
        for (GameObject* object : scene.objects)
        {
            object->Update(step);
            object->Draw();
        }
        DrawFrame();
    }

    SceneBuffer scene;

private:
    RenderScene()
    {
        if (!std::getenv("DISPLAY"))
        {
            std::fprintf(stderr, "needs an X display: run under xvfb-run -a -s \"-screen 0 1920x1080x24\"\n");
            std::exit(1);
        }
        // The game's scene flow runs on the tests' blank pack: no shipped objects or lights are drawn
        // besides the benchmark's own sprites.
        InitEngine([](int place) {
            return place == SystemPlace::GameLogic ? CreateGameLogicSystem("./tests/fixtures/blankPack/")
                                                   : CreateSystem(place);
        });
        // The graphics system's registrations take effect, and the first scene load (which sends its
        // level's lighting and camera sections) is collected before anything is set or measured.
        auto* logic = static_cast<GameLogicSystem*>(EngineInstance()->At(SystemPlace::GameLogic));
        for (int i = 0; i < 300 && (i < 1 || logic->Scenes().Current() == "None" || logic->Serial().LoadPending()); ++i)
            RunFrame(static_cast<float>(FramePeriod));
        SetShownSceneSource([this] { return static_cast<const SceneBuffer*>(&scene); });

        // Lit, as the sprites of a level are: every fragment reads the light map.
        const nlohmann::json sprite = {{"LayerType", "Midground"}, {"LayerPrecedence", 0}, {"Shader", "Texture"},
                                       {"ObjectLight", 1.0},
                                       {"Mesh", "Square"},         {"Flip", {{"X", false}, {"Y", false}}},
                                       {"Color", {{"R", 1.0}, {"G", 1.0}, {"B", 1.0}, {"A", 1.0}}},
                                       {"Texture", SheetPath},    {"Rows", 2}, {"Columns", 2}, {"Frame", 0}};
        auto* archetype = new GameObject(nlohmann::json{{"Name", "Tile"},
                                                        {"EditorType", nlohmann::json::array()},
                                                        {"Transform", {{"Width", SpriteSize}, {"Height", SpriteSize}}},
                                                        {"SpriteSheet", sprite}});
        scene.archetypes.push_back(archetype);
        // The camera starts 1080 units high (the display's height): one unit a pixel.
        const float stepX = 1920.0f / Columns, stepY = 1080.0f / Rows;
        for (int i = 0; i < SpriteCount; ++i)
        {
            auto* object = new GameObject(*archetype);
            auto* transform = object->GetComponent<Transform>();
            transform->position = {-960.0f + stepX * (0.5f + static_cast<float>(i % Columns)),
                                   -540.0f + stepY * (0.5f + static_cast<float>(i / Columns))};
            object->GetComponent<SpriteSheet>()->frame = static_cast<unsigned>(i % 4);
            scene.AddObject(object, false);
            object->AttachComponents();
            for (Component* component : object->components)
                component->Start();
        }
        // Two frames: the sprites register, then they are drawn.
        EngineFrame();
        EngineFrame();
        glFinish();
    }
};

} // namespace Vesk::Bench
