// The player's states on a bare player object (no physics, no scene): steering in the air, the landing's
// camera shake, the chains of changes one update may take, and the clips they play.
#include <gtest/gtest.h>

#include "behaviours/GameplayFacts.hpp"
#include "behaviours/PlayerBehavior.hpp"
#include "behaviours/PlayerStates.hpp"
#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/InputSystem.hpp"
#include "physics/RigidBody.hpp"
#include "platform/spine/Spine.hpp"
#include "render/AnimationSpine.hpp"
#include "render/Emitter.hpp"
#include "render/SpriteSpine.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
constexpr int A = 65, D = 68, Space = 32;

class PlayerStatesTest : public Vesk::Test::BusFixture
{
protected:
    void SetUp() override
    {
        BusFixture::SetUp();
        ResetGameplayFacts();
        input.Init();
        shakeListener.Listen(MessageType::CamShake, &PlayerStatesTest::HearShake);
        Deliver();

        object = new GameObject;
        object->SetName(Hash_String("Olvi"));
        const json parts{{"Transform", json::object()},
                         {"RigidBody", {{"Type", "Dynamic"}}},
                         {"SpriteSpine",
                          {{"SpineAtlas", "./Kolt_Assets/Art_Assets/Olvi.txt"},
                           {"SpineJSON", "./Kolt_Assets/Art_Assets/Olvi.json"},
                           {"Scalar", 1.0},
                           {"Shader", "Texture"}}},
                         {"AnimationSpine", json::object()},
                         {"Emitter", {{"Enabled", false}, {"Shape", json::object()}}},
                         {"PlayerBehavior", json::object()}};
        for (const char* type : {"Transform", "RigidBody", "SpriteSpine", "AnimationSpine", "Emitter", "PlayerBehavior"})
            object->components.push_back(CreateComponent(Hash_String(type), parts[type]));
        for (Component* component : object->components)
            component->SetOwner(object);
        object->GetComponent<SpriteSpine>()->SpineSource()->Reload();
        object->Start();
        player = dynamic_cast<PlayerBehavior*>(object->components.back());
        body = object->GetComponent<RigidBody>();
        dust = object->GetComponent<Emitter>();
        ASSERT_TRUE(player && body && dust && player->Skeleton());
    }
    void TearDown() override
    {
        for (int key : {A, D, Space})
            InputSystem::OnKey(nullptr, key, 0, 0, 0);
        object->Destroy();
        shakeListener.Clear();
        BusFixture::TearDown();
    }

    static void HearShake(MessageData* message, void* owner)
    {
        static_cast<PlayerStatesTest*>(owner)->shakes.push_back(static_cast<CamShakeMessageData*>(message)->amount);
    }

    // A new frame's key state: what was down stays down but no longer counts as pressed.
    void NextFrame() { input.Update(1.0f / 30.0f); }
    static void Down(int key) { InputSystem::OnKey(nullptr, key, 0, 1, 0); }
    void Set(State* state) { player->machine.SetInitial(state); }
    template <class S> bool In() const { return player->machine.IsIn(S::GetInstance()); }
    const Hash_String& Clip() const { return player->Animation()->GetAnimationName(); }
    spTrackEntry* Track() const { return spAnimationState_getCurrent(player->Skeleton()->SpineSource()->state, 0); }

    InputSystem input;
    GameObject* object = nullptr;
    PlayerBehavior* player = nullptr;
    RigidBody* body = nullptr;
    Emitter* dust = nullptr;
    std::vector<float> shakes;
    ListenerList shakeListener{this};
};

TEST_F(PlayerStatesTest, InTheAirAKeyAgainstTheFacingTurnsAndAKeyAlongItOnlyStartsFromRest)
{
    struct Case
    {
        bool facingLeft;
        float vx;
        std::vector<int> keys;
        float expectedVx;
        bool expectedLeft;
    };
    const Case cases[] = {
        {false, 0.0f, {A}, -200.0f, true},     {false, 0.0f, {D}, 500.0f, false},
        {false, 120.0f, {D}, 120.0f, false},   {true, 0.0f, {D}, 200.0f, false},
        {true, 0.0f, {A}, -500.0f, true},      {true, -120.0f, {A}, -120.0f, true},
        {false, 120.0f, {A, D}, 120.0f, false}, {true, 30.0f, {}, 30.0f, true},
    };
    for (const Case& c : cases)
    {
        player->FaceLeft(c.facingLeft);
        *body->velocityX = c.vx;
        for (int key : c.keys)
            Down(key);
        PlayerStates::AirControl(*player);
        EXPECT_EQ(*body->velocityX, c.expectedVx) << c.facingLeft << " " << c.vx << " " << c.keys.size();
        EXPECT_EQ(player->FacingLeft(), c.expectedLeft);
        // Holding on changes nothing more.
        PlayerStates::AirControl(*player);
        EXPECT_EQ(*body->velocityX, c.expectedVx);
        for (int key : {A, D})
            InputSystem::OnKey(nullptr, key, 0, 0, 0);
    }
}

TEST_F(PlayerStatesTest, ALandingFromMinus1000OrFasterShakesTheCamera)
{
    struct Case
    {
        float lastVy;
        float shake; // 0: none
    };
    for (const Case& c : {Case{-1000.0f, 1.25f}, Case{-999.0f, 0.0f}, Case{-1600.0f, 2.0f}, Case{-20.0f, 0.0f}})
    {
        shakes.clear();
        Set(PlayerStates::Fall::GetInstance());
        FallMemory() = {true, c.lastVy};
        player->onGround = true;
        player->machine.Update();
        EXPECT_TRUE(In<PlayerStates::FallRecover>());
        if (c.shake == 0.0f)
            EXPECT_TRUE(shakes.empty()) << c.lastVy;
        else
            EXPECT_EQ(shakes, std::vector<float>{c.shake}) << c.lastVy;
    }
}

TEST_F(PlayerStatesTest, TheFirstFallingUpdateTakesItsSpeedFromTheBody)
{
    Set(PlayerStates::Fall::GetInstance());
    *body->velocityY = -1200.0f;
    player->onGround = true; // landed in the very first falling update of the run
    player->machine.Update();
    EXPECT_EQ(shakes, std::vector<float>{1.5f});
}

TEST_F(PlayerStatesTest, OnAnOnOffPlatformTheLandingRaisesNoDust)
{
    for (bool platform : {false, true})
    {
        dust->SetEnabled(false);
        Set(PlayerStates::Fall::GetInstance());
        *body->velocityX = 300.0f;
        PlayerFacts().onOnOffPlatform = platform;
        player->onGround = true;
        player->machine.Update();
        EXPECT_EQ(dust->IsEnabled(), !platform);
        EXPECT_EQ(*body->velocityX, 0.0f);
        EXPECT_TRUE(Clip() == "G1_Anim_LandL_01");
        EXPECT_FALSE(Track()->loop);
    }
}

TEST_F(PlayerStatesTest, OneUpdatePassesThroughEveryChangeItTakes)
{
    // Idle with a move key held and the jump pressed: Walk, then Jump.
    Down(D);
    Down(Space);
    player->machine.Update();
    EXPECT_TRUE(In<PlayerStates::Jump>());
    EXPECT_EQ(*body->velocityY, 675.0f);

    // Walking off an edge with no key held: Fall (its exit raises the dust and plays the landing), Idle.
    InputSystem::OnKey(nullptr, D, 0, 0, 0);
    InputSystem::OnKey(nullptr, Space, 0, 0, 0);
    NextFrame();
    Set(PlayerStates::Walk::GetInstance());
    *body->velocityY = -10.0f;
    player->machine.Update();
    EXPECT_TRUE(In<PlayerStates::Idle>());
    EXPECT_TRUE(dust->IsEnabled());
    EXPECT_EQ(player->machine.previous, PlayerStates::Fall::GetInstance());
}

TEST_F(PlayerStatesTest, DuringTheLandingAJumpIsIgnoredAndAMoveKeyCutsItShort)
{
    Set(PlayerStates::FallRecover::GetInstance());
    player->Play("G1_Anim_LandL_01", false);
    Down(Space);
    player->machine.Update();
    EXPECT_TRUE(In<PlayerStates::FallRecover>());
    Down(A);
    player->machine.Update();
    EXPECT_TRUE(In<PlayerStates::Walk>());
}

TEST_F(PlayerStatesTest, AKillRequestPlaysTheDeathClipFastAndOnceAndHoldsIdle)
{
    player->killRequest = true;
    player->machine.ChangeState(PlayerStates::Idle::GetInstance());
    EXPECT_TRUE(Clip() == "G1_Anim_DeathL_01");
    EXPECT_FALSE(Track()->loop);
    EXPECT_EQ(player->Skeleton()->SpineSource()->timeScale, 3.0f);
    Down(D);
    *body->velocityY = -50.0f;
    player->machine.Update();
    EXPECT_TRUE(In<PlayerStates::Idle>()) << "a dying player takes no keys and does not fall into Fall";
}

} // namespace
} // namespace Vesk
