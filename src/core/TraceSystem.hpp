#pragma once

#include "core/System.hpp"

namespace Vesk
{

// Holds place 0 of the engine's systems. Nothing in the game listens to traces, so it does nothing.
class TraceSystem final : public System
{
public:
    void Init() override {}
    void Update(float) override {}
    void Shutdown() override {}
};

} // namespace Vesk
