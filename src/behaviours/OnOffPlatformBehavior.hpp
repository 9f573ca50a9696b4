#pragma once

#include "behaviours/Behavior.hpp"
#include "behaviours/ObjectRef.hpp"
#include "core/ComponentBase.hpp"

namespace Vesk
{

class AnimationSpine;
class FlameBehavior;
class SpriteSpine;

enum class OnOffPlatformKey
{
    On
};

// A platform that comes and goes with the lantern's light. With "On" set it is open (solid) while the
// lantern burns and the platform lies strictly inside the lantern's "LightRadius", closed otherwise; with
// "On" clear the other way round. Opening and closing switch its collider, its ActionLogic components and
// its sprite's light factor, play the skeleton's transition clip ("OOPlat_Anim_Open_01",
// "OOPlat_Anim_Close_01", then the idle loop "OOPlat_Anim_IdleOpen_01" / "OOPlat_Anim_IdleClosed_01") and
// a sound. The lantern is the object "Flame" riding on "Olvi"; while there is none the platform keeps
// looking for it and does nothing else. The object carries the tag "OnOff" (the player's footsteps).
// Main thread only.
class OnOffPlatformBehavior : public ComponentBase<OnOffPlatformBehavior, Behavior, OnOffPlatformKey>
{
public:
    static constexpr int Open = 0;
    static constexpr int Closed = 1;

    // The defaults of the table, nothing found, state Closed (every constructor).
    OnOffPlatformBehavior() : ComponentBase(TypeName()) {}
    OnOffPlatformBehavior(const OnOffPlatformBehavior& other) : ComponentBase(other) {}
    OnOffPlatformBehavior(const OnOffPlatformBehavior& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object)
    {
    }

    // "OnOffPlatformBehavior".
    static const Hash_String& TypeName();
    // "On" true.
    static const PropertyTable<OnOffPlatformKey>& Table();

    // Only the base properties are compared, so both written forms carry "On" whatever it is.
    nlohmann::json SerializeDiff(const Component& other) const override { return Component::SerializeDiff(other); }
    NamedJson SerializeRelative(const Component&) const override { return Serialize(); }
    // Finds the lantern and the own collider and skeleton, and shows the idle clip "On" names (the state
    // stays Closed; the first update with a lantern decides).
    void Start() override;
    // Follows the lantern's light (looking for the lantern again first while there is none).
    void Update(float dt) override;
    // "<index>. Behavior": the "On" checkbox.
    void EditorWindow(unsigned index) override;

    // The transition to Open or Closed (any other value does nothing): the transition clip, the
    // collider, the ActionLogic components, the sprite's light factor, the state and the sound.
    void SetOpen(int target);
    // Enables or disables every "ActionLogic" component of the object.
    void SetActionLogicsActive(bool active);
    // Once no transition clip plays any more: the idle loop of the state (closed: also unflipped).
    void SettleOpen();
    void SettleClosed();

    SpriteSpine* Skeleton() const;

    Bound<bool> on = Bind<bool>(OnOffPlatformKey::On);

    int state = Closed;
    ObjectRef flame;                 // "Flame" on "Olvi"
    FlameBehavior* lantern = nullptr; // the flame's first "Behavior" component (valid while flame is)
    Component* collider = nullptr;    // the own first "Collider"
    AnimationSpine* animation = nullptr;

private:
    // The lantern's Transform while the lantern lives, or null.
    Transform* LanternTransform() const;
};

} // namespace Vesk
