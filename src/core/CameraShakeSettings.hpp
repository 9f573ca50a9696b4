#pragma once

#include "core/SharedRecord.hpp"

namespace Vesk
{

// The camera-shake tuning: how fast a shake drains, how much of it blends in per frame and its maximum;
// a level's "Camera" section sets them.
struct CameraShakeSettings : SharedRecord<CameraShakeSettings>
{
    float drain = 0.01f;
    float blend = 0.5f;
    float maximum = 0.01f;
};

} // namespace Vesk
