#pragma once

#include <string>

#include "behaviours/Behavior.hpp"
#include "behaviours/ObjectRef.hpp"
#include "core/ComponentBase.hpp"

namespace Vesk
{

enum class ShadowWallKey
{
    Distance,
    Speed,
    Delay,
    MaxDistance
};

// The shadow wall: a wall of darkness placed "Distance" left of the player, which waits "Delay" seconds,
// then advances to the right at "Speed", is pulled back to "MaxDistance" behind the player whenever it is
// farther from it (on either side), and kills the player on contact, after which it stands for "Delay"
// again. A whispering sound instance of its own ("event:/SFX/enemy/End_Whispers" and a number) follows it.
//
// The object is expected to carry a Transform, a Kinematic RigidBody, a collider on another layer than
// the player's, a SpriteSpine with an AnimationSpine (the dark wall's "Ene_DarkWall_Anim_Idle_01") and
// this. "Olvi" is looked up in the shown scene, again in every update until found. Main thread only, once
// started.
class ShadowWallBehavior : public ComponentBase<ShadowWallBehavior, Behavior, ShadowWallKey>
{
public:
    // The defaults of the table, a full countdown, no player, no sound instance (every constructor).
    ShadowWallBehavior() : ComponentBase(TypeName()) {}
    ShadowWallBehavior(const ShadowWallBehavior& other) : ComponentBase(other) {}
    ShadowWallBehavior(const ShadowWallBehavior& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object)
    {
    }

    // "ShadowWallBehavior".
    static const Hash_String& TypeName();
    // "Distance", "Speed" (units a second), "Delay" (seconds) and "MaxDistance", each 1.
    static const PropertyTable<ShadowWallKey>& Table();

    // The own properties that differ from the archetype's over every base property ("Enabled" always).
    NamedJson SerializeRelative(const Component& archetype) const override { return RelativeWithFullBase(archetype); }
    // Finds "Olvi" in the shown scene; found: stands "Distance" left of it at its own height, plays its
    // clip and (once) creates its sound instance.
    void Start() override;
    // Waits out the countdown, then advances and keeps within "MaxDistance" of the player; the sound
    // follows.
    void Update(float dt) override;
    // Touching "Olvi" kills the player, stops the wall and restarts the countdown.
    void OnCollision(ContactInfo contact) override;
    // "<index>. ShadowWallBehavior": the four numbers, editing copies shared by every wall.
    void EditorWindow(unsigned index) override;

    // After the player's death: "Distance" left of the (respawned) player; the countdown and the velocity
    // stay, so a wall that has just killed waits its "Delay" from the moment of the kill.
    void Reset();

    Bound<float> distance = Bind<float>(ShadowWallKey::Distance);
    Bound<float> speed = Bind<float>(ShadowWallKey::Speed);
    Bound<float> delay = Bind<float>(ShadowWallKey::Delay);
    Bound<float> maxDistance = Bind<float>(ShadowWallKey::MaxDistance);

    ObjectRef player; // "Olvi"
    std::string soundInstance;
    float countdown = *delay;

private:
    // Whether the wall has what it works with: the player, its own Transform and AnimationSpine.
    bool Ready() const;
    // Puts the wall the given distance left of the player, at its own height.
    void PlaceBehindPlayer(float gap);
};

} // namespace Vesk
