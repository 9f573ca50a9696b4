#pragma once

#include "core/Effect.hpp"

namespace Vesk
{

// "Emit": makes the owner's Emitter emit a burst at once (Emitter::Emit: enabled, idle particles at the
// origin, one burst). Nothing without an owner or an Emitter. No own keys; "Timer", "DoOnce" and
// `activated` are unused. Main thread only (built on the loading task).
class Emit : public Effect
{
public:
    Emit() : Effect(TypeName()) {}
    Emit(const Emit& other) : Effect(other) {}
    Emit(const Emit& prototype, const nlohmann::json& object) : Effect(prototype.typeName, object) {}

    static const Hash_String& TypeName();

    Component* CreateFromJson(const nlohmann::json& object) const override { return new Emit(*this, object); }
    Component* Clone() const override { return new Emit(*this); }
    NamedJson Serialize() const override { return Typed(Effect::Serialize()); }
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        return Typed(Effect::SerializeRelative(archetype));
    }
    void Start() override {}
    void Update(float) override {}
    void Draw() override {}
    void SpareHook() override {}
    void Activate() override;
};

} // namespace Vesk
