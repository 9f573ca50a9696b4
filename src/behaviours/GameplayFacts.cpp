/*
 * Holds process-wide gameplay state behind accessors that build it on first use. The objects are
 * never deleted, so references to them stay valid even during program shutdown.
 */
#include "behaviours/GameplayFacts.hpp"

#include <map>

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

namespace
{

// Instances named so far, by event path.
std::map<std::string, int>& SoundInstanceCounts()
{
    static auto* counts = new std::map<std::string, int>;
    return *counts;
}

} // namespace

std::string NumberedSoundInstance(const std::string& eventPath)
{
    // A path seen for the first time starts at 0, so "event:/A" yields "event:/A0", then
    // "event:/A1".
    return eventPath + std::to_string(SoundInstanceCounts()[eventPath]++);
}

int& WormSoundPlaying()
{
    static auto* playing = new int(0);
    return *playing;
}

void ResetGameplayFacts()
{
    WormSoundPlaying() = 0;
    SoundInstanceCounts().clear();
    // Assigning in place keeps earlier references valid.
    PlayerFacts() = PlayerFrameFacts{};
    LanternRequests() = LanternFacts{};
    FallMemory() = FallFacts{};
}

} // namespace Vesk
