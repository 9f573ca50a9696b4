#pragma once

#include <memory>
#include <set>
#include <utility>

#include "behaviours/Behavior.hpp"
#include "behaviours/ObjectRef.hpp"
#include "core/ComponentBase.hpp"

namespace Vesk
{

class Light;
class MessageData;

enum class ShadowKey
{
    Distance,
    LightValue,
    Timer,
    AnimationSpeed,
    VolumeAdjuster
};

// The shadow: a darkness that stays open and harmless while the player's lantern burns, and slowly closes
// once the lantern has been out for "Timer" seconds and the lights within "Distance" of the player add up
// to less than "LightValue" of "Strength". When its close has run to the end the player dies. Light turns
// it back, continuing from the pose it is in (its two clips, "Shdw_Anim_Close" and "Shdw_Anim_Open", are
// each 30 seconds long and each the other played backwards). While it threatens, the whispers
// ("event:/SFX/enemy/Whispers", parameter "Whispers_of_death" within 0 to 0.5) swell by dt /
// "VolumeAdjuster" an update, and fade as fast when it backs off.
//
// It learns which lights exist from their registrations of the frame (message type 17). The scene must
// hold "Olvi", "Camera" and "Flame" (the lantern, whose first "Behavior" component is its FlameBehavior);
// they are looked up in the shown scene, again in every update until found. The object is expected to
// carry a Transform, a SpriteSpine with an AnimationSpine and this. Main thread only, once started.
class ShadowBehavior : public ComponentBase<ShadowBehavior, Behavior, ShadowKey>
{
public:
    // The defaults of the table, open, silent, a full countdown, no light, no references (every
    // constructor).
    ShadowBehavior() : ComponentBase(TypeName()) {}
    ShadowBehavior(const ShadowBehavior& other) : ComponentBase(other) {}
    ShadowBehavior(const ShadowBehavior& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    // "ShadowBehavior".
    static const Hash_String& TypeName();
    // "Distance" 1, "LightValue" 1, "Timer" 1 (seconds), "AnimationSpeed" 1, "VolumeAdjuster" 15 (seconds
    // for the whispers to change by 1).
    static const PropertyTable<ShadowKey>& Table();

    // The own properties that differ from the archetype's over every base property ("Enabled" always).
    NamedJson SerializeRelative(const Component& archetype) const override { return RelativeWithFullBase(archetype); }
    // Listens to the lights (once), finds "Olvi", "Camera" and "Flame" in the shown scene, and opens.
    void Start() override;
    // The whispers, then the light check while the lantern is out, then the frame's lights are forgotten.
    void Update(float dt) override;
    // "<index>. ShadowBehavior": the five numbers, editing copies shared by every shadow.
    void EditorWindow(unsigned index) override;

    // Listener of ComponentHandleMessageData (type 17): a registering Light is counted this frame.
    static void OnLightMessage(MessageData* message, void* owner);
    // Starts closing (or opening) from the pose the shadow is in: the other clip at 30 - t while one plays
    // at t; at rest the close starts at 0 and the open is at once complete (time 30).
    void SetClosed(bool closed);
    // After the player's death: open at once, silent, a full countdown.
    void Reset();

    // Whether the references found at start are all there.
    bool Found() const;

    Bound<float> distance = Bind<float>(ShadowKey::Distance);
    Bound<float> lightValue = Bind<float>(ShadowKey::LightValue);
    Bound<float> timer = Bind<float>(ShadowKey::Timer);
    Bound<float> animationSpeed = Bind<float>(ShadowKey::AnimationSpeed);
    Bound<float> volumeAdjuster = Bind<float>(ShadowKey::VolumeAdjuster);

    std::set<std::pair<std::shared_ptr<bool>, const Light*>> lights; // this frame's, by owner's alive flag
    ObjectRef player; // "Olvi"
    ObjectRef camera; // "Camera"
    ObjectRef flame;  // "Flame"
    float countdown = *timer;
    int closedState = 0; // 1 while closing or closed
    float whisperVolume = 0.0f;
    int whisperPlaying = 0; // the audio system's answer
    bool listening = false;

private:
    // Whether the lights near the player add up to less than "LightValue".
    bool TooDark() const;
    // Whether the close has run to its end.
    bool CloseRanOut() const;
    // The player dies; the shadow springs open and falls silent.
    void Kill();
};

} // namespace Vesk
