#include "behaviours/GameplayFacts.hpp"

namespace Vesk
{

PlayerFrameFacts& PlayerFacts()
{
    static PlayerFrameFacts* facts = new PlayerFrameFacts;
    return *facts;
}

LanternFacts& LanternRequests()
{
    static LanternFacts* facts = new LanternFacts;
    return *facts;
}

FallFacts& FallMemory()
{
    static FallFacts* facts = new FallFacts;
    return *facts;
}

void ResetGameplayFacts()
{
    PlayerFacts() = PlayerFrameFacts{};
    LanternRequests() = LanternFacts{};
    FallMemory() = FallFacts{};
}

} // namespace Vesk
