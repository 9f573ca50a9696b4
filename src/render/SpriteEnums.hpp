#pragma once

#include <string>

#include "core/Conversion.hpp"

namespace Vesk
{

// Draw layers, drawn in value order; HUD is drawn in screen units.
enum class DrawLayer
{
    Background = 0,
    Midground = 1,
    Foreground = 2,
    HUD = 3
};

enum class SpriteMeshType
{
    None = 0, // has no text
    Point = 1,
    Line = 2,
    Triangle = 3,
    Square = 4,
    Circle = 5
};

enum class SpriteShaderType
{
    Color = 0,
    Texture = 1,
    ParticleColor = 2,
    ParticleTexture = 3
};

// Text and value conversions; an unknown text or value traces at level 1 and answers the default (HUD,
// Square, Color).
DrawLayer LayerEnum(std::string text);
std::string LayerString(DrawLayer value);
SpriteMeshType MeshTypeEnum(std::string text);
std::string MeshTypeString(SpriteMeshType value);
SpriteShaderType ShaderTypeEnum(std::string text);
std::string ShaderTypeString(SpriteShaderType value);

using DrawLayerConversion = Conversion<std::string, DrawLayer, LayerEnum, LayerString>;
using MeshTypeConversion = Conversion<std::string, SpriteMeshType, MeshTypeEnum, MeshTypeString>;
using ShaderTypeConversion = Conversion<std::string, SpriteShaderType, ShaderTypeEnum, ShaderTypeString>;

} // namespace Vesk
