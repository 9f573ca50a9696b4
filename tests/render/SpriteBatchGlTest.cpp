// The instanced batch: how many draws it issues for what, and which programs it binds.
#include <gtest/gtest.h>

#include "core/Transform.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerShader.hpp"
#include "render/ManagerSpriteLayers.hpp"
#include "render/Sprite.hpp"
#include "support/GlCallLog.hpp"
#include "support/RenderFixture.hpp"

namespace Vesk
{
namespace
{

using Vesk::Test::GlCallLog;
using Vesk::Test::Sheet;
using Vesk::Test::Shape;
using Vesk::Test::SpriteObject;

// Stands in for the skeletal sprite: the batch only needs its type name and its Render.
class SkeletonStandIn : public Sprite
{
public:
    SkeletonStandIn() : Sprite(nullptr) {}
    Component* CreateFromJson(const nlohmann::json&) const override { return new SkeletonStandIn; }
    Component* Clone() const override { return new SkeletonStandIn; }
    bool IsInView(Transform*) override { return true; }
    const Hash_String& GetTypeName() const override
    {
        static const Hash_String type("SpriteSpine");
        return type;
    }
    void Render() override
    {
        if (GlCallLog::Current())
            GlCallLog::Current()->Mark("skeleton");
    }
    void RebuildSource() override { dirty = false; }
};

class SpriteBatchGlTest : public Vesk::Test::RenderFixture
{
protected:
    // Files the sprites for one draw pass of the sprite layers, in order, and runs the pass.
    void DrawLayers(const std::vector<Sprite*>& sprites)
    {
        for (Sprite* sprite : sprites)
            SpriteLayersManager()->AddSprite(sprite);
        SpriteLayersManager()->Draw();
    }

    unsigned ProgramHandle(const char* name) { return ManagerShader::GetShader(Hash_String(name))->Handle(); }
};

TEST_F(SpriteBatchGlTest, TwoHundredFiftyShapesOfOneGroupDrawAsOneHundredOneHundredAndFifty)
{
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 250; ++i)
    {
        GameObject* object = Spawn(SpriteObject("Shape" + std::to_string(i), static_cast<float>(i % 25) * 40.0f - 500.0f,
                                                static_cast<float>(i / 25) * 40.0f - 200.0f, 30, 30, "SpriteShape",
                                                Shape("Midground", 0, {1, 0.5f, 0, 1})));
        sprites.push_back(object->GetComponent<Sprite>());
    }
    Step();
    GlCallLog log;
    DrawLayers(sprites);
    EXPECT_EQ(log.instancedDraws, (std::vector<int>{100, 100, 50}));
    EXPECT_EQ(log.binds, (std::vector<GLuint>{ProgramHandle("ParticleColor")}));
}

TEST_F(SpriteBatchGlTest, GroupsOfOneProgramClassShareTheProgramAndAnotherClassSwitchesItOnce)
{
    std::vector<Sprite*> sprites;
    auto add = [&](const std::string& name, const nlohmann::json& sprite, const char* type) {
        sprites.push_back(Spawn(SpriteObject(name, 0, 0, 10, 10, type, sprite))->GetComponent<Sprite>());
    };
    for (int i = 0; i < 3; ++i)
        add("Color" + std::to_string(i), Shape("Foreground", 4, {1, 1, 1, 1}, "Color"), "SpriteShape");
    for (int i = 0; i < 2; ++i)
        add("Particle" + std::to_string(i), Shape("Foreground", 4, {1, 1, 1, 1}, "ParticleColor"), "SpriteShape");
    for (int i = 0; i < 2; ++i)
        add("Sheet" + std::to_string(i), Sheet("Foreground", 4, "./Kolt_Assets/Debug/Default_Texture.png", 1, 1, 0),
            "SpriteSheet");
    Step();

    GlCallLog log;
    DrawLayers(sprites);
    EXPECT_EQ(log.instancedDraws, (std::vector<int>{3, 2, 2}));
    EXPECT_EQ(log.binds, (std::vector<GLuint>{ProgramHandle("ParticleColor"), ProgramHandle("ParticleTexture")}));
}

TEST_F(SpriteBatchGlTest, MeshOrTextureChangesSplitTheBatchAndSkeletonsInterruptIt)
{
    const std::string texture = "./Kolt_Assets/Debug/Default_Texture.png";
    auto sheet = [&](const std::string& name, const std::string& path) {
        return Spawn(SpriteObject(name, 0, 0, 10, 10, "SpriteSheet", Sheet("Midground", 1, path, 1, 1, 0)))
            ->GetComponent<Sprite>();
    };
    Sprite* a = sheet("A", texture);
    Sprite* b = sheet("B", texture);
    Sprite* c = sheet("C", texture);
    Sprite* other = sheet("Other", "./tests/fixtures/render/NoSuchImage.png");

    auto* holder = new GameObject;
    holder->AddComponent(new Transform);
    auto* skeleton1 = new SkeletonStandIn;
    auto* skeleton2 = new SkeletonStandIn;
    for (SkeletonStandIn* skeleton : {skeleton1, skeleton2})
    {
        *skeleton->shader = ShaderTypeConversion("Texture");
        *skeleton->precedence = 1;
    }
    holder->AddComponent(skeleton1);
    holder->AddComponent(skeleton2);
    holder->SetName(Hash_String("Skeletons"));
    scene->AddObject(holder, false);
    Step();

    GlCallLog log;
    DrawLayers({a, b, skeleton1, skeleton2, c, other});
    // a and b share a call; the first skeleton flushes them, the second adds nothing; c draws alone
    // because the next sheet's texture differs.
    std::vector<std::string> expected{"draw 2", "skeleton", "skeleton"};
    std::vector<std::string> seen;
    for (const std::string& event : log.events)
    {
        if (event.rfind("use", 0) != 0)
            seen.push_back(event);
    }
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 3), expected);
    EXPECT_EQ(seen[3], "draw 1");
    EXPECT_EQ(seen[4], "draw 1");
    EXPECT_EQ(log.instancedDraws.size(), 3u);
}

} // namespace
} // namespace Vesk
