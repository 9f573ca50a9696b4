#pragma once

#include "core/PrototypeRegistry.hpp"
#include "core/TriggerPart.hpp"

namespace Vesk
{

class Effect;

// The condition half of a scripted trigger: a component that decides when to fire its target effect.
// Concrete causes (timers, key presses, distances, collisions, animation ends, level starts) derive
// through ComponentBase<TheCause, Cause, TheKeys>, pass their TypeName() to these constructors, file one
// prototype in CauseRegistry before main, and read "Timer" and "DoOnce" through the direct references. A cause lives inside the component that owns it (ActionLogic,
// menu buttons), which sets its target.
class Cause : public TriggerPart
{
public:
    // Default properties ("Timer" -1.0, "DoOnce" false), not fired.
    explicit Cause(const Hash_String& typeName) : TriggerPart(Family(), typeName) {}
    // The base part and then the two properties read from the object (absent members keep defaults).
    Cause(const Hash_String& typeName, const nlohmann::json& object) : TriggerPart(Family(), typeName, object) {}
    // Properties cloned, the same type name; no target, not fired.
    Cause(const Cause& other) : TriggerPart(other) {}
    // The prototype's type name, then as (typeName, object).
    Cause(const Cause& prototype, const nlohmann::json& object) : TriggerPart(prototype, object) {}

    // A collapsing header "<index, right-aligned in two characters>. <type>".
    void EditorWindow(unsigned index) override;
    virtual bool Equals(const Cause& other) const { return SameValues(other); }
    virtual bool NotEquals(const Cause& other) const { return !Equals(other); }

    static const Hash_String& Family();

    // Activates the target effect; nothing without one.
    void ActivateTarget();

    Effect* target = nullptr; // not owned
    bool fired = false;
};

using CauseRegistry = PrototypeRegistry<Cause>;

// Builds a cause from the member under key by its "Type". Answers false, leaving out as it was, when the
// member or its "Type" is missing, and when the type is not registered (then with a level-1 trace naming
// it, so one mistyped trigger does not stop the rest of a file from loading). A "Type" that is not a
// string throws the JSON library's type_error. The new cause is owned by the caller and not fired.
bool CreateCause(const nlohmann::json& object, const std::string& key, Cause*& out);

template <> struct PropertyKind<Cause*> : OwnedTriggerKind<Cause, CreateCause> {};

} // namespace Vesk
