#pragma once

#include "core/PrototypeRegistry.hpp"
#include "core/TriggerPart.hpp"

namespace Vesk
{

// The action half of a scripted trigger (a sound, an animation, a fade, a level change, a game function),
// performed by Activate when its cause fires. Like Cause (concrete effects derive through
// ComponentBase<TheEffect, Effect, TheKeys>), with the properties "Timer" and "DoOnce"; effects show no
// inspector panel of their own.
class Effect : public TriggerPart
{
public:
    explicit Effect(const Hash_String& typeName) : TriggerPart(Family(), typeName) {}
    Effect(const Hash_String& typeName, const nlohmann::json& object) : TriggerPart(Family(), typeName, object) {}
    // Properties cloned, the same type name; not activated.
    Effect(const Effect& other) : TriggerPart(other) {}
    // The prototype's type name, then as (typeName, object).
    Effect(const Effect& prototype, const nlohmann::json& object) : TriggerPart(prototype, object) {}

    void EditorWindow(unsigned) override {}
    virtual bool Equals(const Effect& other) const { return SameValues(other); }
    virtual bool NotEquals(const Effect& other) const { return !Equals(other); }
    // Performs the action.
    virtual void Activate() = 0;

    static const Hash_String& Family();

    bool activated = false;
};

using EffectRegistry = PrototypeRegistry<Effect>;

// As CreateCause, except that out is set to null whenever no effect is made (member or "Type" missing,
// type not registered).
bool CreateEffect(const nlohmann::json& object, const std::string& key, Effect*& out);

template <> struct PropertyKind<Effect*> : OwnedTriggerKind<Effect, CreateEffect> {};

} // namespace Vesk
