#pragma once

#include "core/Cause.hpp"

namespace Vesk
{

class AnimationSequence;
class AnimationSpine;

// "OnAnimationEnd": fires at every check that finds the owner's animation at its end: its
// AnimationSequence on the last frame, or its AnimationSpine with no animation playing (or without a
// skeletal sprite). Checks happen at the updates that find the countdown below zero; without "DoOnce"
// each check reloads it from "Timer" (-1: a check at every update), with "DoOnce" it is left below zero
// after the first interval, so it checks at every update from then on. "Timer" exactly 0 never checks.
// Keeps no fired state. The animation components are the owner's first "Animation" component, taken at
// Start. Main thread only (built on the loading task).
class CauseOnAnimationEnd : public ComponentBase<CauseOnAnimationEnd, Cause>
{
public:
    CauseOnAnimationEnd() : ComponentBase(TypeName()) {}
    // Countdown 0 and no animation until its own Start.
    CauseOnAnimationEnd(const CauseOnAnimationEnd& other) : ComponentBase(other) {}
    CauseOnAnimationEnd(const CauseOnAnimationEnd& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object)
    {
    }

    static const Hash_String& TypeName();

    void Start() override;
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}

    float countdown = 0.0f;
    AnimationSequence* sequence = nullptr; // the owner's, not owned
    AnimationSpine* spine = nullptr;       // the owner's, not owned
};

} // namespace Vesk
