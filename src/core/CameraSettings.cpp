#include "core/CameraSettings.hpp"

#include "core/CameraShakeSettings.hpp"
#include "core/JsonReaders.hpp"
#include "core/MessageData.hpp"

namespace Vesk
{
namespace
{

PropertyVariables MakeCameraProperties()
{
    auto name = [](int key) { return CameraSettings::PropertyNames(key); };
    const PropertyPair<float, float> position(0.0f, name(2), 0.0f, name(3), name(1));
    const PropertyPair<float, float> zoom(200.0f, name(5), 10000.0f, name(6), name(4));
    const PropertyPair<float, float> leftRight(-960.0f, name(8), 960.0f, name(9), name(7));
    const PropertyPair<float, float> bottomTop(-540.0f, name(10), 540.0f, name(11), name(7));
    const Property<float> speed(name(12), 50.0f);
    const Property<float> drain(name(13), 0.02f);
    const Property<float> maxShake(name(14), 100.0f);
    const Property<float> smooth(name(15), 0.2f);
    const Property<float> height(name(16), 500.0f);
    return PropertyVariables{{0, &position}, {1, &zoom},     {2, &leftRight}, {3, &bottomTop}, {4, &speed},
                             {5, &drain},    {6, &maxShake}, {7, &smooth},    {8, &height}};
}

} // namespace

const std::string* CameraSettings::PropertyNames(int key)
{
    static const PropertyNameTable table{
        {0, "Camera"}, {1, "Position"}, {2, "X"},       {3, "Y"},           {4, "Zoom"},          {5, "Min"},
        {6, "Max"},    {7, "Border"},   {8, "Left"},    {9, "Right"},       {10, "Bottom"},       {11, "Top"},
        {12, "Speed"}, {13, "ShakeDrain"}, {14, "MaxShake"}, {15, "Smoothfactor"}, {16, "Height"}};
    return table.Get(key);
}

CameraSettings::CameraSettings() : properties(MakeCameraProperties()) {}

void CameraSettings::SendOptions() const
{
    auto* options = new CamOptionsMessageData;
    options->usePosition = usePosition;
    options->positionX = PositionX();
    options->positionY = PositionY();
    options->useZoom = useZoom;
    options->zoomMin = ZoomMin();
    options->zoomMax = ZoomMax();
    options->useBorder = useBorder;
    options->borderLeft = BorderLeft();
    options->borderRight = BorderRight();
    options->borderBottom = BorderBottom();
    options->borderTop = BorderTop();
    options->useSpeed = useSpeed;
    options->speed = Speed();
    options->useHeight = useHeight;
    options->viewHeight = Height();
    options->Send();
}

void ReadCameraSettings(CameraSettings& settings, const nlohmann::json& level)
{
    nlohmann::json camera;
    if (!GetSubsection(level, *CameraSettings::PropertyNames(0), camera))
        return;
    auto has = [&](int nameKey) { return camera.is_object() && camera.contains(*CameraSettings::PropertyNames(nameKey)); };
    auto read = [&](int key) { settings.properties.Find(key)->Deserialize(camera); };
    if (has(1))
    {
        settings.usePosition = true;
        read(0);
    }
    if (has(4))
    {
        settings.useZoom = true;
        read(1);
    }
    if (has(7))
    {
        settings.useBorder = true;
        read(2);
        read(3);
    }
    if (has(12))
    {
        settings.useSpeed = true;
        read(4);
    }
    for (int key = 5; key <= 8; ++key)
    {
        if (has(key + 8))
            read(key);
    }
    settings.useHeight = true;
    CameraShakeSettings::Change([&](CameraShakeSettings& shake) {
        shake.drain = settings.ShakeDrain();
        shake.maximum = settings.MaxShake();
        shake.blend = settings.Smoothfactor();
    });
    settings.SendOptions();
}

NamedJson WriteCameraSettings(const CameraSettings& settings)
{
    const CameraSettings& values = settings;
    auto name = [](int key) -> const std::string& { return *CameraSettings::PropertyNames(key); };
    nlohmann::json camera = nlohmann::json::object();
    if (settings.usePosition)
        camera[name(1)] = {{name(2), values.PositionX()}, {name(3), values.PositionY()}};
    if (settings.useZoom)
        camera[name(4)] = {{name(5), values.ZoomMin()}, {name(6), values.ZoomMax()}};
    if (settings.useBorder)
        camera[name(7)] = {{name(8), values.BorderLeft()},
                           {name(9), values.BorderRight()},
                           {name(10), values.BorderBottom()},
                           {name(11), values.BorderTop()}};
    if (settings.useSpeed)
        camera[name(12)] = values.Speed();
    if (settings.useHeight)
        camera[name(16)] = values.Height();
    camera[name(13)] = values.ShakeDrain();
    camera[name(14)] = values.MaxShake();
    camera[name(15)] = values.Smoothfactor();
    return NamedJson(Hash_String(name(0)), std::move(camera));
}

} // namespace Vesk
