/*
 * Moves a scene's camera values between a level's JSON, the property set that stores them and the
 * camera. ReadCameraSettings fills the properties and use flags from a level, copies the shake
 * values into CameraShakeSettings and ends with SendOptions, which sends five groups as one
 * message. WriteCameraSettings goes the other way, with the flags deciding which groups are
 * written. Both directions look properties up by CameraKey in one table, so names and defaults are
 * set in a single place.
 */
#include "core/CameraSettings.hpp"

#include "core/CameraShakeSettings.hpp"
#include "core/JsonReaders.hpp"
#include "core/MessageData.hpp"

namespace Vesk
{
namespace
{

// The level document's member holding the settings.
const char* const CameraSection = "Camera";

} // namespace

const PropertyTable<CameraKey>& CameraSettings::Table()
{
    // LeftRight and BottomTop share the name "Border", so one JSON member feeds two pairs, told
    // apart by the names of their values.
    static const PropertyTable<CameraKey> table{
        FieldPair(CameraKey::Position, "Position", "X", 0.0f, "Y", 0.0f),
        FieldPair(CameraKey::Zoom, "Zoom", "Min", 200.0f, "Max", 10000.0f),
        FieldPair(CameraKey::LeftRight, "Border", "Left", -960.0f, "Right", 960.0f),
        FieldPair(CameraKey::BottomTop, "Border", "Bottom", -540.0f, "Top", 540.0f),
        Field(CameraKey::Speed, "Speed", 50.0f),
        Field(CameraKey::ShakeDrain, "ShakeDrain", 0.02f),
        Field(CameraKey::MaxShake, "MaxShake", 100.0f),
        Field(CameraKey::Smoothfactor, "Smoothfactor", 0.2f),
        Field(CameraKey::Height, "Height", 500.0f),
    };
    return table;
}

// The references behind the accessors are bound by member initialisers that call properties.Bind,
// so properties must stay declared before them.
CameraSettings::CameraSettings() = default;

void CameraSettings::SendOptions() const
{
    // Values of unused groups are sent too, marked by their false flag. The message is filled
    // completely before Send and is neither touched nor deleted here afterwards.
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
    if (!GetSubsection(level, CameraSection, camera))
        return;
    const PropertyTable<CameraKey>& table = CameraSettings::Table();
    auto has = [&](CameraKey key) { return camera.is_object() && camera.contains(table.Name(key)); };
    auto read = [&](CameraKey key) { settings.properties.Get<PropertyParent>(key)->Deserialize(camera); };
    if (has(CameraKey::Position))
    {
        settings.usePosition = true;
        read(CameraKey::Position);
    }
    if (has(CameraKey::Zoom))
    {
        settings.useZoom = true;
        read(CameraKey::Zoom);
    }
    // The test finds "Border" by LeftRight's name, which is BottomTop's as well, so it covers both
    // pairs.
    if (has(CameraKey::LeftRight))
    {
        settings.useBorder = true;
        read(CameraKey::LeftRight);
        read(CameraKey::BottomTop);
    }
    if (has(CameraKey::Speed))
    {
        settings.useSpeed = true;
        read(CameraKey::Speed);
    }
    for (CameraKey key : {CameraKey::ShakeDrain, CameraKey::MaxShake, CameraKey::Smoothfactor, CameraKey::Height})
    {
        if (has(key))
            read(key);
    }
    // Set even when the section has no "Height", so the stored value is used: {"Speed": 80} read
    // into fresh settings sends speed 80 and height 500, and sets drain 0.02, maximum 100 and
    // blend 0.2.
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
    // Each group is written as its property writes itself; the two border pairs share one member.
    auto written = [&](CameraKey key) { return settings.properties.Get<PropertyParent>(key)->Serialize(); };
    nlohmann::json camera = nlohmann::json::object();
    if (settings.usePosition)
        AddNamedJson(camera, written(CameraKey::Position));
    if (settings.useZoom)
        AddNamedJson(camera, written(CameraKey::Zoom));
    if (settings.useBorder)
    {
        // Merged before being added, so that "Border" is one object holding Left, Right, Bottom
        // and Top.
        const NamedJson leftRight = written(CameraKey::LeftRight);
        AddNamedJson(camera, NamedJson(leftRight.name, MergeJson(leftRight.value, written(CameraKey::BottomTop).value)));
    }
    if (settings.useSpeed)
        AddNamedJson(camera, written(CameraKey::Speed));
    if (settings.useHeight)
        AddNamedJson(camera, written(CameraKey::Height));
    for (CameraKey key : {CameraKey::ShakeDrain, CameraKey::MaxShake, CameraKey::Smoothfactor})
        AddNamedJson(camera, written(key));
    return NamedJson(Hash_String(CameraSection), std::move(camera));
}

} // namespace Vesk
