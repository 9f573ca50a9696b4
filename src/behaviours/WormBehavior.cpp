/*
 * Drives the worm through Idle and Attack and reports its hits. Each Update tends the companion,
 * runs the state, counts the cooldown down, serves the idle sound, and then measures the range
 * flag and the hit that it posts. The states keep no data of their own: they read and write the
 * worm's flags, cooldown and companion, so the order of steps in Update decides which update's
 * values they see. Reset puts the same flags back after the player's death without rebuilding the
 * companion or the sound.
 */
#include "behaviours/WormBehavior.hpp"

#include <glm/geometric.hpp>

#include "behaviours/EnemyHelpers.hpp"
#include "behaviours/EnemyReset.hpp"
#include "behaviours/GameplayFacts.hpp"
#include "behaviours/SpineClip.hpp"
#include "core/AudioCommand.hpp"
#include "core/CurrentScene.hpp"
#include "core/MessageData.hpp"
#include "core/PrototypeRegistry.hpp"
#include "core/Transform.hpp"
#include "core/Utilities.hpp"
#include "platform/spine/Skeleton.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteSheet.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, WormBehavior> wormPrototype;

// The bool only gives the call a place to run during static initialisation. The reset's cast is
// unchecked, so it must be handed WormBehavior components only.
const bool wormResetFiled = RegisterEnemyReset(
    {1, false, "Worm", "WormBehavior", false, [](Behavior& enemy) { static_cast<WormBehavior&>(enemy).Reset(); }});

const char* const IdleSound = "event:/SFX/enemy/Worm_Idle";

WormBehavior& Worm(Behavior& owner) { return static_cast<WormBehavior&>(owner); }

// The companion's tint in the levels whose ground is not the archetype's colour.
void TintForLevel(Sprite& sprite)
{
    const std::string scene = CurrentSceneName();
    if (scene == "Game_LevelOne")
        sprite.SetColor({0.3f, 0.3f, 1.0f, 1.0f});
    else if (scene == "Game_LevelThree")
        sprite.SetColor({0.75f, 0.1f, 0.1f, 1.0f});
}

} // namespace

const Hash_String& WormBehavior::TypeName()
{
    static const Hash_String name("WormBehavior");
    return name;
}

const PropertyTable<WormKey>& WormBehavior::Table()
{
    static const PropertyTable<WormKey> table{
        Field(WormKey::DistanceAttack, "DistanceAttack", 100.0f),
        Field(WormKey::AttackCooldown, "AttackCooldown", 4.0f),
        Field(WormKey::DangerZone, "DangerZone", 300.0f),
        Field(WormKey::CamShakeMin, "CamShakeMin", 10.0f),
        Field(WormKey::CamShakeMax, "CamShakeMax", 12.0f),
        Field(WormKey::TimerBased, "TimerBased", false),
    };
    return table;
}

void WormBehavior::Start()
{
    // Idle::Enter runs before the companion exists, which is why SpawnCompanion starts the
    // companion's "Idle" sequence itself.
    machine.SetInitial(WormStates::Idle::GetInstance());
    player.Reset(FindPlayer());
    SpawnCompanion();
    soundInstance = NumberedSoundInstance(IdleSound);
    SendAudio(AudioCommand::CreateNamedInstance, IdleSound, -1.0f, 0, "", nullptr, glm::vec3(0.0f), soundInstance);
}

void WormBehavior::Update(float dt)
{
    if (companion)
    {
        AlignToParentBottom(owner, companion.Get());
        companion->Update(dt);
    }
    else
    {
        // Tried again on every update until the archetype can be copied.
        SpawnCompanion();
    }
    // Runs before inRange is measured below, so Idle decides on the range found in the previous
    // update.
    machine.Update();
    // An untimed worm's cooldown stays full until its first lunge, while a timed one counts from
    // the start and so waits a whole cooldown before lunging.
    if ((hasAttacked || *timerBased) && cooldown > 0.0f)
        cooldown -= dt;

    // Once any worm has heard that its sound plays, every worm only moves its own instance.
    int& soundPlaying = WormSoundPlaying();
    if (soundPlaying != 0)
    {
        auto* placed = GetComponent<Transform>();
        const glm::vec2 at = placed ? placed->position : glm::vec2(0.0f);
        SendAudio(AudioCommand::SetEvent3D, soundInstance, -1.0f, 0, "", nullptr, glm::vec3(at, 0.0f));
    }
    else
    {
        SendAudio(AudioCommand::PlayEvent, soundInstance);
        SendAudio(AudioCommand::IsPlaying, soundInstance, -1.0f, 0, "", &soundPlaying);
    }

    // A missing player measures -1, which counts as in range.
    inRange = DistanceToPlayer() <= *distanceAttack;
    if (machine.IsIn(WormStates::Attack::GetInstance()))
    {
        // Without the bone there is nothing to hit with: a missing distance is no hit.
        const float reach = BoneDistanceToPlayer("W1_Hitreg");
        // The lower bound keeps out the -1 of a failed measurement, which would otherwise pass as
        // very close: with a DangerZone of 300, a reach of 250 hits and -1 does not.
        if (reach >= 0.0f && reach <= *dangerZone)
        {
            // The lunge freezes on the blow.
            SetSkeletonSpeed(*this, 0.0f);
            hit = true;
        }
    }
    (new EnemyEventData(hit))->Post();
    // Cleared after each report, so a hit is posted again only if the bone is still within reach
    // in the next update.
    hit = false;
}

void WormBehavior::Draw()
{
    if (companion)
        companion->Draw();
}

void WormBehavior::SpawnCompanion()
{
    static const Hash_String archetypeName("Unburrow");
    GameObject* copy = CopyShownArchetype(archetypeName);
    if (!copy)
        return;
    companion.Reset(copy);
    if (auto* placed = copy->GetComponent<Transform>())
    {
        placed->SetParent(owner);
        AlignToParentBottom(owner, copy);
    }
    // The SpriteSheet is used without a null check, so this relies on TakeSkeletonLayer returning
    // true only for a copy that has one.
    if (owner && TakeSkeletonLayer(*copy, *owner))
        TintForLevel(*copy->GetComponent<SpriteSheet>());
    StartHelper(*copy);
    // Starting outside a scene buffer puts the transform back at the archetype's place.
    AlignToParentBottom(owner, copy);
    PlaySequence(copy, "Idle");
}

float WormBehavior::DistanceToPlayer() const { return DistanceTo(player.Get()); }

float WormBehavior::BoneDistanceToPlayer(const std::string& boneName) const
{
    auto* animation = GetComponent<AnimationSpine>();
    const spBone* bone = animation ? animation->FindBone(boneName) : nullptr;
    GameObject* target = player.Get();
    auto* theirs = target ? target->GetComponent<Transform>() : nullptr;
    auto* mine = GetComponent<Transform>();
    if (!bone || !theirs || !mine)
        return -1.0f;
    mine->UpdateMatrix();
    theirs->UpdateMatrix();
    // The bone's offset is added as it stands, without the worm's scale or rotation. For a worm at
    // (100, 0), a bone at (0, 150) and a player at (100, 50), the point is (100, 150) and the
    // distance 100.
    const glm::vec2 point = mine->WorldPosition() + glm::vec2(bone->worldX, bone->worldY);
    return glm::length(point - theirs->WorldPosition());
}

void WormBehavior::Reset()
{
    inRange = hasAttacked = hit = false;
    // Going straight to Idle skips Attack::Exit, which normally refills the cooldown, so it is
    // refilled here. With hasAttacked clear, an untimed worm may lunge at once again.
    cooldown = *attackCooldown;
    machine.SetInitial(WormStates::Idle::GetInstance());
}

namespace WormStates
{

void Idle::Enter(Behavior& owner)
{
    WormBehavior& worm = Worm(owner);
    PlayClip(worm.GetComponent<AnimationSpine>(), "W1_Anim_Idle_01", true);
    PlaySequence(worm.companion.Get(), "Idle");
}

void Idle::Execute(Behavior& owner)
{
    WormBehavior& worm = Worm(owner);
    // A timed worm looks at neither the range nor the side the player is on.
    if (*worm.timerBased)
    {
        if (worm.cooldown <= 0.0f)
            worm.machine.ChangeState(Attack::GetInstance());
        return;
    }
    if (!worm.inRange)
        return;
    // No direction (no player, or the player exactly on the worm): no attack.
    const std::optional<float> direction = DirectionX(worm.GetOwner(), worm.player.Get());
    // After a lunge the cooldown has to run out first: from 4 with a dt of 0.5, eight subtractions
    // reach 0, and the test passes in the update after that.
    if (direction && *direction <= 0.0f && (!worm.hasAttacked || worm.cooldown <= 0.0f))
        worm.machine.ChangeState(Attack::GetInstance());
}

void Attack::Enter(Behavior& owner)
{
    WormBehavior& worm = Worm(owner);
    // Lets Update count the cooldown from now on, even during the lunge; Exit refills it, so the
    // pause still runs from the lunge's end.
    worm.hasAttacked = true;
    (new CamShakeMessageData(RandomRange(*worm.camShakeMin, *worm.camShakeMax, true)))->Send();
    PlayClip(worm.GetComponent<AnimationSpine>(), "W1_Anim_Atk_01", false);
    SendAudio(AudioCommand::PlayEvent, "event:/SFX/enemy/Worm_attack");
}

void Attack::Execute(Behavior& owner)
{
    WormBehavior& worm = Worm(owner);
    auto* animation = worm.GetComponent<AnimationSpine>();
    if (!animation)
        return;
    static const Hash_String emerge("W1_Event_Emerge");
    GameObject* dirt = worm.companion.Get();
    if (HasSpineEvent(*animation, emerge))
        PlaySequence(dirt, "Animation");
    // Ends the burst after one run. The test does not ask which sequence is playing, so "Idle" is
    // also started anew at its own last frame.
    if (SequenceAtLastFrame(dirt))
        PlaySequence(dirt, "Idle");
    if (ClipFinished(animation))
        worm.machine.ChangeState(Idle::GetInstance());
}

void Attack::Exit(Behavior& owner)
{
    WormBehavior& worm = Worm(owner);
    worm.cooldown = *worm.attackCooldown;
}

} // namespace WormStates

} // namespace Vesk
