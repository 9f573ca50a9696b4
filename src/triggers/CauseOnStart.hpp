#pragma once

#include "core/Cause.hpp"

namespace Vesk
{

// "OnStart": fires once, at its first update (the first frame its object is started and visible and
// its ActionLogic enabled). "DoOnce" is always true, whatever the JSON says; "Timer" is not used.
// Clearing `fired` arms it again (the pause menu's web does so). Main thread only (built on the loading
// task).
class CauseOnStart : public ComponentBase<CauseOnStart, Cause>
{
public:
    CauseOnStart() : ComponentBase(TypeName()) {}
    // Not fired, "DoOnce" true.
    CauseOnStart(const CauseOnStart& other) : ComponentBase(other) { *doOnce = true; }
    CauseOnStart(const CauseOnStart& prototype, const nlohmann::json& object) : ComponentBase(prototype, object)
    {
        *doOnce = true;
    }

    static const Hash_String& TypeName();

    void Start() override {}
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}
};

} // namespace Vesk
