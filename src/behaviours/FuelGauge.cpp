/*
 * Keeps a fuel level and turns it into the widths and positions of two bars. Width is always
 * derived from the level through LevelWidth, and SizeBar applies it. Pay only changes the level
 * and raises the lag flag; the bars catch up in later Update calls, whereas AddPercent resizes
 * both at once through SetLevel. fullWidth must be set before the first sizing, since it starts at
 * 0.
 */
#include "behaviours/FuelGauge.hpp"

#include <algorithm>
#include <iostream>

#include "core/Transform.hpp"
#include "render/Emitter.hpp"
#include "render/ParticleManager.hpp"

namespace Vesk
{

FuelGauge::FuelGauge(float maxFuel, float drainRate) : level(maxFuel), maximum(maxFuel), drain(drainRate)
{
    // Clamped reads maximum, which is declared after level and so initialised later; hence the
    // clamp sits in the body.
    level = Clamped(level);
}

// The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
float FuelGauge::Clamped(float value) const { return std::clamp(value, 0.0f, std::max(maximum, 0.0f)); }

float FuelGauge::LevelWidth() const { return HoldsFuel() ? level / maximum * fullWidth : 0.0f; }

void FuelGauge::SizeBar(GameObject* bar, float width) const
{
    auto* transform = bar ? bar->GetComponent<Transform>() : nullptr;
    if (!transform)
        return;
    *transform->width = width;
    transform->ComputeBoundingRadius();
    // Only x moves: the live y is the bar's place under its parent, which a world y would push away.
    transform->position.x = -(fullWidth - width) / 2.0f;
    // With fullWidth 50 and width 30, x is -10, so the left edge is -10 - 15 = -25, the same as
    // for the full bar.
    transform->dirty = true;
}

void FuelGauge::SetLevel(float value)
{
    level = value;
    const float width = LevelWidth();
    SizeBar(topBar.Get(), width);
    GameObject* bottom = bottomBar.Get();
    SizeBar(bottom, width);
    if (auto* emitter = bottom ? bottom->GetComponent<Emitter>() : nullptr)
    {
        if (emitter->manager)
            emitter->manager->PlaceAtOrigin();
        std::cout << "\n\n" << width << "\n\n";
    }
}

void FuelGauge::AddPercent(float percent)
{
    // Clamped here because SetLevel stores its value as given.
    level = Clamped(level + percent / 100.0f * maximum);
    SetLevel(level);
}

void FuelGauge::Pay(float percent)
{
    level = Clamped(level - percent / 100.0f * maximum);
    lag = true;
}

void FuelGauge::Update(float dt)
{
    if (draining)
    {
        // The top bar is sized before the drain, so it shows the level this frame began with.
        SizeBar(topBar.Get(), LevelWidth());
        if (HoldsFuel())
            level = std::max(0.0f, level - drain / 100.0f * maximum * dt);
    }
    GameObject* top = topBar.Get();
    GameObject* bottom = bottomBar.Get();
    auto* topTransform = top ? top->GetComponent<Transform>() : nullptr;
    auto* bottomTransform = bottom ? bottom->GetComponent<Transform>() : nullptr;
    if (!topTransform || !bottomTransform)
        return;
    if (!lag)
    {
        SizeBar(bottom, LevelWidth());
        return;
    }
    if (lagTimer > 0.0f)
    {
        lagTimer -= dt;
        return;
    }
    // From width 50 with the top bar steady at 40, this gives 48, 46, 44, 42, 40; at 40 the lag
    // ends and the timer is rearmed for the next loss.
    const float shrunk = *bottomTransform->width - 2.0f;
    SizeBar(bottom, shrunk);
    if (*topTransform->width >= shrunk)
    {
        lag = false;
        lagTimer = lagDelay;
    }
}

void FuelGauge::Fill()
{
    GameObject* top = topBar.Get();
    auto* transform = top ? top->GetComponent<Transform>() : nullptr;
    if (!transform)
        return;
    *transform->width = fullWidth;
    transform->ComputeBoundingRadius();
    transform->position.x = 0.0f;
    transform->dirty = true;
}

} // namespace Vesk
