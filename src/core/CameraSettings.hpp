#pragma once

#include "core/NamedJson.hpp"
#include "core/PropertyPair.hpp"
#include "core/PropertyVariables.hpp"

namespace Vesk
{

// A scene buffer's "Camera" section: position, zoom range, borders, speed, the three shake values and
// the view height, with a use flag per group sent to the camera (position, zoom, border, speed, height).
// Flags are set when a level gives the group and never cleared, so values carry over from level to level.
class CameraSettings
{
public:
    CameraSettings();
    CameraSettings(const CameraSettings&) = delete;
    CameraSettings& operator=(const CameraSettings&) = delete;

    // 0 "Camera", 1 "Position", 2 "X", 3 "Y", 4 "Zoom", 5 "Min", 6 "Max", 7 "Border", 8 "Left", 9 "Right",
    // 10 "Bottom", 11 "Top", 12 "Speed", 13 "ShakeDrain", 14 "MaxShake", 15 "Smoothfactor", 16 "Height".
    static const std::string* PropertyNames(int key);

    // Sends the five groups with their use flags to the camera at once.
    void SendOptions() const;

    float& PositionX() const { return Pair(0)->first; }
    float& PositionY() const { return Pair(0)->second; }
    float& ZoomMin() const { return Pair(1)->first; }
    float& ZoomMax() const { return Pair(1)->second; }
    float& BorderLeft() const { return Pair(2)->first; }
    float& BorderRight() const { return Pair(2)->second; }
    float& BorderBottom() const { return Pair(3)->first; }
    float& BorderTop() const { return Pair(3)->second; }
    float& Speed() const { return Value(4); }
    float& ShakeDrain() const { return Value(5); }
    float& MaxShake() const { return Value(6); }
    float& Smoothfactor() const { return Value(7); }
    float& Height() const { return Value(8); }

    PropertyVariables properties;
    bool usePosition = false;
    bool useZoom = false;
    bool useBorder = false;
    bool useSpeed = false;
    bool useHeight = false;

private:
    PropertyPair<float, float>* Pair(int key) const { return properties.Get<PropertyPair<float, float>>(key); }
    float& Value(int key) const { return properties.Get<Property<float>>(key)->value; }
};

// Reads the level document's "Camera" section into the settings (missing members keep their values),
// applies the shake values and sends the options to the camera; a level without the section changes
// nothing and sends nothing.
void ReadCameraSettings(CameraSettings& settings, const nlohmann::json& level);
// "Camera": the used groups, the three shake values, and "Height" when used.
NamedJson WriteCameraSettings(const CameraSettings& settings);

} // namespace Vesk
