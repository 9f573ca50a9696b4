#pragma once

#include "core/System.hpp"

namespace Vesk
{

// Holds place 10 of the engine's systems, the last updated and the first shut down; it does nothing.
class SystemUI final : public System
{
public:
    void Init() override {}
    void Update(float) override {}
    void Shutdown() override {}
};

} // namespace Vesk
