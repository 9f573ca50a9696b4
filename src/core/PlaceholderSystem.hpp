#pragma once

#include <string>
#include <utility>

#include "core/System.hpp"

namespace Vesk
{

// Stands in the place of a system the engine does not have yet, so every place of the engine's list is
// filled and reached as usual. It does nothing; its name says which system it stands for.
class PlaceholderSystem final : public System
{
public:
    explicit PlaceholderSystem(std::string standsFor) : standsFor_(std::move(standsFor)) {}

    void Init() override {}
    void Update(float) override {}
    void Shutdown() override {}

    const std::string& StandsFor() const { return standsFor_; }

private:
    std::string standsFor_;
};

} // namespace Vesk
