#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Dsp.hpp"

namespace Vesk::AudioGen
{

struct ParameterRecipe
{
    std::string name;
    float minimum, maximum, defaultValue;
    std::vector<std::pair<float, float>> gainCurve;
};

// One event of the game's bank and how its sound is made.
struct SoundRecipe
{
    std::string path;
    std::function<Signal(Random&)> make; // a loop's signal is exactly one pass
    bool loop = false;
    float gain = 1.0f;
    float fadeOut = 0.05f;
    bool is3D = false;
    float minDistance = 1.0f;
    float maxDistance = 1000.0f;
    std::vector<ParameterRecipe> parameters;
};

// Every event of the game, in the order of the GUID list.
std::vector<SoundRecipe> GameSounds();

} // namespace Vesk::AudioGen
