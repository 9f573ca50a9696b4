/*
 * Closes a shadow around the player while the lantern is out and too little light is near, and
 * kills once the closing clip has run through. Lights report themselves by message into a list
 * that one Update uses and then empties. The countdown delays the darkness check, closedState
 * tells which clip was last chosen (0 open, 1 closed), and whisperVolume rises in the dark and
 * sinks otherwise. Until player, camera and flame are found, Update retries Start and does nothing
 * else but tend the whispers.
 */
#include "behaviours/ShadowBehavior.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "behaviours/EnemyHelpers.hpp"
#include "behaviours/EnemyReset.hpp"
#include "behaviours/FlameBehavior.hpp"
#include "behaviours/RespawnBehavior.hpp"
#include "behaviours/SpineClip.hpp"
#include "core/AudioCommand.hpp"
#include "core/MessageData.hpp"
#include "core/PrototypeRegistry.hpp"
#include "core/Transform.hpp"
#include "render/AnimationSpine.hpp"
#include "render/Light.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, ShadowBehavior> shadowPrototype;

// Files Reset under the object name "Shadow", which lets a respawn call it without knowing this
// class.
const bool shadowResetFiled = RegisterEnemyReset(
    {3, false, "Shadow", "ShadowBehavior", false, [](Behavior& enemy) { static_cast<ShadowBehavior&>(enemy).Reset(); }});

const char* const Whispers = "event:/SFX/enemy/Whispers";
const char* const OpenClip = "Shdw_Anim_Open";
const char* const CloseClip = "Shdw_Anim_Close";
constexpr float ClipLength = 30.0f; // both clips; each is the other played backwards
constexpr float MaxWhisper = 0.5f;

void SetWhisperParameter(float value)
{
    SendAudio(AudioCommand::SetParameter, Whispers, value, 0, "Whispers_of_death");
}

} // namespace

const Hash_String& ShadowBehavior::TypeName()
{
    static const Hash_String name("ShadowBehavior");
    return name;
}

const PropertyTable<ShadowKey>& ShadowBehavior::Table()
{
    static const PropertyTable<ShadowKey> table{
        Field(ShadowKey::Distance, "Distance", 1.0f),
        Field(ShadowKey::LightValue, "LightValue", 1.0f),
        Field(ShadowKey::Timer, "Timer", 1.0f),
        Field(ShadowKey::AnimationSpeed, "AnimationSpeed", 1.0f),
        Field(ShadowKey::VolumeAdjuster, "VolumeAdjuster", 15.0f),
    };
    return table;
}

void ShadowBehavior::Start()
{
    // Update calls Start again while something is missing, so without the flag the listener would
    // be added each time.
    if (!listening)
    {
        listeners.ListenObject(MessageType::ComponentHandle, &ShadowBehavior::OnLightMessage);
        listening = true;
    }
    player.Reset(FindShown(Hash_String("Olvi")));
    if (!player)
        return;
    camera.Reset(FindShown(Hash_String("Camera")));
    if (!camera)
        return;
    flame.Reset(FindShown(Hash_String("Flame")));
    if (!flame || !flame.Get()->FindComponent(Behavior::Family()))
    {
        // A flame object without a behaviour counts as not found; dropping the reference keeps
        // Found false and the search going.
        flame.Reset();
        return;
    }
    SetClosed(false);
}

bool ShadowBehavior::Found() const { return player && camera && flame; }

void ShadowBehavior::OnLightMessage(MessageData* message, void* owner)
{
    if (message->type != MessageType::ComponentHandle)
        return;
    Component* component = static_cast<ComponentHandleMessageData*>(message)->component;
    if (!component || component->GetTypeName() != Light::Family() || !component->GetOwner())
        return;
    // The family test above is what permits the static cast. The owner's alive flag is stored
    // beside the pointer, so that TooDark can check it before touching the light.
    static_cast<ShadowBehavior*>(owner)->lights.emplace(component->GetOwner()->alive,
                                                        static_cast<const Light*>(component));
}

void ShadowBehavior::SetClosed(bool closed)
{
    auto* animation = GetComponent<AnimationSpine>();
    if (animation)
    {
        // An interrupted clip continues backwards as the other one from the same pose.
        const bool playing = !ClipFinished(animation);
        // A closing clip stopped at 12 continues as the opening one at 30 - 12 = 18, which is the
        // same pose. With no clip playing, closing starts at 0, while opening goes straight to 30,
        // its final pose.
        const float t = playing ? animation->GetAnimationTime() : 0.0f;
        if (closed)
            animation->SetAnimationAtTime(CloseClip, playing ? ClipLength - t : 0.0f);
        else
            animation->SetAnimationAtTime(OpenClip, playing ? ClipLength - t : ClipLength);
    }
    SetSkeletonSpeed(*this, *animationSpeed);
    closedState = closed ? 1 : 0;
}

bool ShadowBehavior::TooDark() const
{
    // The player reference is used without a check, so this may run only after Found answered
    // true.
    auto* playerPlace = player.Get()->GetComponent<Transform>();
    float total = 0.0f;
    if (playerPlace)
    {
        playerPlace->UpdateMatrix();
        for (const auto& [alive, light] : lights)
        {
            auto* lightPlace = *alive ? light->GetComponent<Transform>() : nullptr;
            if (!lightPlace)
                continue;
            lightPlace->UpdateMatrix();
            if (glm::length(lightPlace->WorldPosition() - playerPlace->WorldPosition()) <= *distance)
                total += *light->strength;
        }
    }
    // Strengths add up, and reaching the threshold is enough: with the default of 1, two lights of
    // 0.5 within the distance keep the shadow open. A player without a Transform collects 0.
    return total < *lightValue;
}

bool ShadowBehavior::CloseRanOut() const
{
    auto* animation = GetComponent<AnimationSpine>();
    static const Hash_String open(OpenClip);
    // The name test is needed because a finished opening clip also stands at 30. Without an
    // animation the answer is false, so Update does not go on to Kill.
    return animation && ClipFinished(animation) && animation->GetAnimationName() != open &&
        animation->GetAnimationTime() >= ClipLength;
}

void ShadowBehavior::Kill()
{
    if (auto* animation = GetComponent<AnimationSpine>())
        animation->SetAnimationAtTime(OpenClip, ClipLength);
    if (auto* respawn = FirstBehaviorAs<RespawnBehavior>(player.Get()))
        respawn->Respawn();
    // Together with the opened clip this makes the next dark check start a new closing, instead of
    // killing again in the following update.
    closedState = 0;
    whisperVolume = 0.0f;
}

void ShadowBehavior::Update(float dt)
{
    SendAudio(AudioCommand::IsPlaying, Whispers, -1.0f, 0, "", &whisperPlaying);
    // The answer is written through the pointer and read further down, so the command has to be
    // carried out before SendAudio returns.
    int paused = 0;
    SendAudio(AudioCommand::IsPaused, Whispers, -1.0f, 0, "", &paused);
    whisperVolume = std::clamp(whisperVolume, 0.0f, MaxWhisper);
    // Every shadow drives the one whisper event; the last one updated in a frame sets its parameter.
    if (whisperPlaying)
    {
        SendAudio(AudioCommand::SetEventVolume, Whispers, 10.0f);
        SetWhisperParameter(whisperVolume);
    }
    else
    {
        SendAudio(AudioCommand::PlayEvent, Whispers);
    }

    if (!Found())
        Start();
    if (!Found())
    {
        // Emptied here too, or reports would pile up while the search goes on.
        lights.clear();
        return;
    }
    // The pause holds the whispers where they are.
    const float swell = paused ? 0.0f : dt / *volumeAdjuster;
    auto* lantern = FirstBehaviorAs<FlameBehavior>(flame.Get());
    // Without a FlameBehavior the shadow acts as if the lantern were burning.
    if (lantern && lantern->machine.IsIn(FlameStates::Off::GetInstance()))
    {
        countdown -= dt;
        // The countdown is not reloaded while the lantern stays out: the check runs every update after.
        if (countdown <= 0.0f)
        {
            if (TooDark())
            {
                if (closedState != 1)
                    SetClosed(true);
                else if (CloseRanOut())
                    Kill();
                // With the default adjuster of 15 the volume grows by dt / 15, so going from 0 to
                // the limit of 0.5 takes 7.5 in summed dt. The clamp at the top of the next update
                // trims any excess.
                whisperVolume += swell;
            }
            else
            {
                if (closedState != 0)
                    SetClosed(false);
                whisperVolume -= swell;
            }
        }
    }
    else
    {
        if (closedState != 0)
            SetClosed(false);
        whisperVolume -= swell;
        // Reloaded only after the opening clip has ended: if the lantern goes out again before
        // that, a countdown that had run out lets the darkness check run at once.
        if (ClipFinished(GetComponent<AnimationSpine>()))
            countdown = *timer;
    }
    // A light counts again only after it has sent a new message.
    lights.clear();
}

void ShadowBehavior::Reset()
{
    whisperVolume = 0.0f;
    // Sent at once, so the whispers drop without waiting for the next Update.
    SetWhisperParameter(0.0f);
    countdown = *timer;
    // Placed at the last pose of the opening clip, so the shadow stands open at once instead of
    // playing its way there.
    if (auto* animation = GetComponent<AnimationSpine>())
        animation->SetAnimationAtTime(OpenClip, ClipLength);
    closedState = 0;
}

} // namespace Vesk
