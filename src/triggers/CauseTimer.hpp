#pragma once

#include "core/Cause.hpp"

namespace Vesk
{

// "Timer": fires on a period. Start loads the countdown from "Timer"; every update that finds it at or
// below zero fires (and, without "DoOnce", reloads it), the updates in between count it down. "Timer"
// -1 or 0 fires at every update; with "DoOnce" only the first firing happens. Main thread only (built on
// the loading task).
class CauseTimer : public ComponentBase<CauseTimer, Cause>
{
public:
    CauseTimer() : ComponentBase(TypeName()) {}
    // Countdown 0 until its own Start.
    CauseTimer(const CauseTimer& other) : ComponentBase(other) {}
    CauseTimer(const CauseTimer& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    static const Hash_String& TypeName();

    void Start() override { countdown = *timer; }
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}

    float countdown = 0.0f;
};

} // namespace Vesk
