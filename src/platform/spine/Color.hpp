#pragma once

namespace Vesk
{

// An RGBA colour of the skeletal runtime, each channel 0 to 1 (white by default).
struct spColor
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

} // namespace Vesk
