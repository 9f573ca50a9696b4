#pragma once

#include "core/NamedJson.hpp"
#include "core/PropertyTable.hpp"

namespace Vesk
{

enum class CameraKey
{
    Position,
    Zoom,
    LeftRight,
    BottomTop,
    Speed,
    ShakeDrain,
    MaxShake,
    Smoothfactor,
    Height
};

// A scene buffer's "Camera" section: position, zoom range, borders, speed, the three shake values and
// the view height, with a use flag per group sent to the camera (position, zoom, border, speed, height).
// Flags are set when a level gives the group and never cleared, so values carry over from level to level.
class CameraSettings
{
public:
    CameraSettings();
    CameraSettings(const CameraSettings&) = delete;
    CameraSettings& operator=(const CameraSettings&) = delete;

    // The members of the "Camera" section: "Position" {"X" 0, "Y" 0}, "Zoom" {"Min" 200, "Max" 10000},
    // "Border" {"Left" -960, "Right" 960} and {"Bottom" -540, "Top" 540}, "Speed" 50, "ShakeDrain" 0.02,
    // "MaxShake" 100, "Smoothfactor" 0.2, "Height" 500.
    static const PropertyTable<CameraKey>& Table();

    // Sends the five groups with their use flags to the camera at once.
    void SendOptions() const;

    float& PositionX() const { return *positionX; }
    float& PositionY() const { return *positionY; }
    float& ZoomMin() const { return *zoomMin; }
    float& ZoomMax() const { return *zoomMax; }
    float& BorderLeft() const { return *borderLeft; }
    float& BorderRight() const { return *borderRight; }
    float& BorderBottom() const { return *borderBottom; }
    float& BorderTop() const { return *borderTop; }
    float& Speed() const { return *speed; }
    float& ShakeDrain() const { return *shakeDrain; }
    float& MaxShake() const { return *maxShake; }
    float& Smoothfactor() const { return *smoothfactor; }
    float& Height() const { return *height; }

    PropertySet<CameraKey> properties{Table()};
    bool usePosition = false;
    bool useZoom = false;
    bool useBorder = false;
    bool useSpeed = false;
    bool useHeight = false;

private:
    using FloatPair = PropertyPair<float, float>;
    Bound<float> positionX = properties.Bind<float>(CameraKey::Position);
    Bound<float> positionY = properties.Bind(CameraKey::Position, &FloatPair::second);
    Bound<float> zoomMin = properties.Bind<float>(CameraKey::Zoom);
    Bound<float> zoomMax = properties.Bind(CameraKey::Zoom, &FloatPair::second);
    Bound<float> borderLeft = properties.Bind<float>(CameraKey::LeftRight);
    Bound<float> borderRight = properties.Bind(CameraKey::LeftRight, &FloatPair::second);
    Bound<float> borderBottom = properties.Bind<float>(CameraKey::BottomTop);
    Bound<float> borderTop = properties.Bind(CameraKey::BottomTop, &FloatPair::second);
    Bound<float> speed = properties.Bind<float>(CameraKey::Speed);
    Bound<float> shakeDrain = properties.Bind<float>(CameraKey::ShakeDrain);
    Bound<float> maxShake = properties.Bind<float>(CameraKey::MaxShake);
    Bound<float> smoothfactor = properties.Bind<float>(CameraKey::Smoothfactor);
    Bound<float> height = properties.Bind<float>(CameraKey::Height);
};

// Reads the level document's "Camera" section into the settings (missing members keep their values),
// applies the shake values and sends the options to the camera; a level without the section changes
// nothing and sends nothing.
void ReadCameraSettings(CameraSettings& settings, const nlohmann::json& level);
// "Camera": the used groups, the three shake values, and "Height" when used.
NamedJson WriteCameraSettings(const CameraSettings& settings);

} // namespace Vesk
