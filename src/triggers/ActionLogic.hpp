#pragma once

#include "core/ComponentBase.hpp"

namespace Vesk
{

class Cause;
class Effect;

enum class ActionLogicKey
{
    Cause,
    Effect
};

// One scripted trigger of an object: it owns one cause and one effect (either may be missing), makes the
// effect the cause's target and passes the component life cycle on to both, the cause first. The cause
// decides in its update (a key-press cause in the bus delivery) whether to activate the effect; an
// effect activated there is updated in the same frame. Objects keep their ActionLogic components in the
// JSON array "ActionLogic"; one element is {"Enabled", "Cause": {"Type", ...}, "Effect": {"Type", ...}}.
//
// Ownership: the halves are deleted with the ActionLogic (cause first). Threads: built on the loading
// task (CreateFromJson, Clone); everything else on the main thread.
class ActionLogic : public ComponentBase<ActionLogic, Component, ActionLogicKey>
{
public:
    // The prototype: no halves.
    ActionLogic();
    // Takes ownership of both (either may be null) and sets the cause's target to the effect.
    ActionLogic(Cause* cause, Effect* effect);
    // Clones of the other's halves, "Enabled" copied, no owner.
    ActionLogic(const ActionLogic& other);
    // "Enabled" and the halves read from one element of an "ActionLogic" array.
    ActionLogic(const ActionLogic& prototype, const nlohmann::json& element);
    // Deletes the cause, then the effect.
    ~ActionLogic() override;

    // "ActionLogic" (family and type name).
    static const Hash_String& Family();
    // "Cause" and "Effect", each a trigger half read by its "Type" (none by default).
    static const PropertyTable<ActionLogicKey>& Table();

    // "Enabled" where it differs: the halves are compared by SerializeRelative.
    nlohmann::json SerializeDiff(const Component& other) const override { return Component::SerializeDiff(other); }
    // Named "ActionLogic": {"Enabled", "Cause", "Effect"}; a missing half or one with an empty form is
    // left out.
    NamedJson Serialize() const override;
    // As Serialize, with "Enabled" only when it differs and each half's form relative to the archetype's
    // half (its full form when the archetype lacks that half).
    NamedJson SerializeRelative(const Component& archetype) const override;
    void Start() override;
    void Update(float dt) override;
    void Draw() override;
    void SpareHook() override;
    void SetOwner(GameObject* newOwner) override;
    // Under the ID of the index: a collapsing header "ActionLogic" holding a combo of the registered
    // cause types ("##Cause"), the cause's panel, a combo of the effect types ("##Effect") and the
    // effect's panel. Picking a type installs a fresh one of it (started, owned by this object) that
    // keeps the old one's "DoOnce" and "Enabled". Needs a Dear ImGui frame.
    void EditorWindow(unsigned index) override;

    // Replace a half with a fresh clone of the prototype filed under the type name, as the panel's combo
    // does; an unknown type changes nothing. Answers whether it was replaced.
    bool PickCause(const Hash_String& type);
    bool PickEffect(const Hash_String& type);

    // The set `properties` is only read from JSON: its values are moved into `cause` and `effect` at once.
    Cause* cause = nullptr;
    Effect* effect = nullptr;

private:
    void TakeHalvesFromProperties();
};

} // namespace Vesk
