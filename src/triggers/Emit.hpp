#pragma once

#include "core/Effect.hpp"

namespace Vesk
{

// "Emit": makes the owner's Emitter emit a burst at once (Emitter::Emit: enabled, idle particles at the
// origin, one burst). Nothing without an owner or an Emitter. No own keys; "Timer", "DoOnce" and
// `activated` are unused. Main thread only (built on the loading task).
class Emit : public ComponentBase<Emit, Effect>
{
public:
    Emit() : ComponentBase(TypeName()) {}
    Emit(const Emit& other) : ComponentBase(other) {}
    Emit(const Emit& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    static const Hash_String& TypeName();

    void Start() override {}
    void Update(float) override {}
    void Draw() override {}
    void SpareHook() override {}
    void Activate() override;
};

} // namespace Vesk
