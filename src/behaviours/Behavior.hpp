#pragma once

#include "core/Component.hpp"
#include "core/ContactReceiver.hpp"

namespace Vesk
{

// The base of the gameplay behaviours: family "Behavior", with the concrete class name as the type name.
// A behaviour derives through ComponentBase<TheBehavior, Behavior, TheKeys> and passes its TypeName() to
// the constructor; a behaviour the archetype has is written to level files even when nothing differs.
// Most behaviours write "Enabled" into their relative form whether it differs or not: those override
// SerializeRelative with RelativeWithFullBase (the base's own relative form, used by RespawnBehavior,
// writes it only when it differs).
//
// A behaviour is always in view; it draws nothing. Stateful behaviours own a StateMachine (State.hpp)
// whose first state they set in their start. Main thread only, once its object is live.
class Behavior : public Component, public ContactReceiver
{
public:
    explicit Behavior(const Hash_String& typeName) : Component(Family()), typeName(typeName) {}
    Behavior(const Behavior& other) : Component(other), typeName(other.typeName) {}
    Behavior(const Behavior& prototype, const nlohmann::json& object)
        : Component(prototype, object), typeName(prototype.typeName)
    {
    }

    static const Hash_String& Family()
    {
        static const Hash_String family("Behavior");
        return family;
    }

    const Hash_String& GetTypeName() const override { return typeName; }
    // One contact of this frame's physics step on the owner's collider, called by
    // Collider::DispatchContacts on the main thread for each enabled behaviour, before the behaviours'
    // own updates. The contact's other object is alive during the call; the default does nothing.
    void OnCollision(ContactInfo contact) override { (void)contact; }
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        return SerializeRelativeWith(archetype, SerializeDiff(archetype));
    }
    NamedJson Serialize() const override { return NamedJson(typeName, Component::Serialize().value); }
    bool IsInView(Transform*) override { return true; }
    void Draw() override {}
    void SpareHook() override {}

    // The distance between the world positions of the owner and the other object (both matrices brought
    // up to date); -1 without an owner, without the other object, or when either has no Transform.
    float DistanceTo(GameObject* other) const;
    // The first object named "Olvi" among the objects of the owner's scene buffer (not its archetypes),
    // whatever its flags; null without an owner, a buffer or such an object.
    GameObject* FindPlayer() const;
    // The two buttons of an inspector panel that apply this behaviour to its archetype (" APPLY TO\n
    // ARCHETYPE") or to the archetype and then every object by restarting the level ("APPLY TO\n  ALL"),
    // each behind a confirmation popup. Needs a Dear ImGui frame.
    void DrawApplyButtons();

    Hash_String typeName;

protected:
    // The relative form of a behaviour that always writes "Enabled": its own differences from the
    // archetype's behaviour over every base property.
    NamedJson RelativeWithFullBase(const Component& archetype) const
    {
        return NamedJson(typeName, MergeJson(SerializeDiff(archetype), Component::Serialize().value));
    }
};

} // namespace Vesk
