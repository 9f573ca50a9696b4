#pragma once

#include "core/Cause.hpp"

namespace Vesk
{

// "OnStart": fires once, at its first update (the first frame its object is started and visible and
// its ActionLogic enabled). "DoOnce" is always true, whatever the JSON says; "Timer" is not used.
// Clearing `fired` arms it again (the pause menu's web does so). Main thread only (built on the loading
// task).
class CauseOnStart : public Cause
{
public:
    CauseOnStart() : Cause(TypeName()) {}
    // Not fired, "DoOnce" true.
    CauseOnStart(const CauseOnStart& other) : Cause(other) { *doOnce = true; }
    CauseOnStart(const CauseOnStart& prototype, const nlohmann::json& object) : Cause(prototype.typeName, object)
    {
        *doOnce = true;
    }

    static const Hash_String& TypeName();

    Component* CreateFromJson(const nlohmann::json& object) const override { return new CauseOnStart(*this, object); }
    Component* Clone() const override { return new CauseOnStart(*this); }
    NamedJson Serialize() const override { return Typed(Cause::Serialize()); }
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        return Typed(Cause::SerializeRelative(archetype));
    }
    void Start() override {}
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}
};

} // namespace Vesk
