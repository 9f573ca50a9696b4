// The player of the shipped splash screen: its level entry's ActionLogic starts the looping idle
// animation on the shipped skeleton at start, read and written as a level does.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/spine/Spine.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteSpine.hpp"
#include "support/TriggerWorld.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

class SplashPlayerTest : public Vesk::Test::TriggerWorld
{
};

TEST_F(SplashPlayerTest, StartsTheIdleLoopAtStart)
{
    // Reads a shipped scene file's list and answers its element named "SplashPlayer".
    auto named = [](const char* file, const char* list) {
        std::ifstream in(std::string("./Kolt_Assets/Data_Assets/") + file);
        json document = json::parse(in);
        for (const json& element : document[list])
            if (element.value("Name", "") == "SplashPlayer")
                return element;
        return json();
    };
    const json form = named("SplashScreenArch.json", "Archetypes");
    const json entry = named("SplashScreen.json", "Scene");
    ASSERT_TRUE(form.is_object());
    ASSERT_TRUE(entry.is_object());
    auto* archetype = new GameObject(form);
    objects.push_back(archetype);
    auto* player = new GameObject(*archetype, entry);
    objects.push_back(player);
    ASSERT_EQ(player->GetComponentsByName(ActionLogic::Family()).size(), 1u);
    EXPECT_EQ(player->Serialize(archetype)["ActionLogic"], entry["ActionLogic"]);

    auto* sprite = player->GetComponent<SpriteSpine>();
    ASSERT_NE(sprite, nullptr);
    sprite->SpineSource()->Reload(); // what the attach's rebuild does, without the program
    player->Start();
    auto track = [&] { return spAnimationState_getCurrent(sprite->SpineSource()->state, 0); };
    EXPECT_EQ(track(), nullptr);
    int passes = 0;
    spTrackEntry* last = nullptr;
    for (int frame = 0; frame < 120; ++frame) // 4 s: the 1.6 s idle starts again twice
    {
        player->Update(Vesk::Test::Step);
        sprite->SpineSource()->Pose();
        ASSERT_NE(track(), nullptr) << "frame " << frame;
        EXPECT_STREQ(track()->animation->name, "G1_Anim_IdleL_01");
        EXPECT_TRUE(track()->loop);
        if (track() != last)
        {
            ++passes;
            last = track();
        }
    }
    EXPECT_EQ(passes, 3);
}

} // namespace
} // namespace Vesk
