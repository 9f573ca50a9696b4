/*
 * Turns the player's events into position samples, each shown by a marker object, and moves the
 * samples to and from files. An event passes from the static listener to the countdown, and when
 * that has run out a sample and its marker are added together. Clearing and loading first save a
 * map marked unsaved. Markers are held here by plain pointers, so this code must also draw,
 * restyle and release them.
 */
#include "editor/HeatMapLogger.hpp"

#include "core/EventSystem.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/Transform.hpp"
#include "render/SpriteShape.hpp"

namespace Vesk
{
namespace
{

// The bounding radius is recomputed after both sizes are written, since it depends on them, and
// the matrix is marked stale.
void SizeTransform(Transform& transform, glm::vec2 size)
{
    *transform.width = size.x;
    *transform.height = size.y;
    transform.ComputeBoundingRadius();
    transform.dirty = true;
}

// Looks the sprite up by its family rather than its concrete class; the result can be null, so
// callers test it.
Sprite* MarkerSprite(const GameObject& marker) { return static_cast<Sprite*>(marker.FindComponent(Sprite::Family())); }

} // namespace

HeatMapLogger::HeatMapLogger(std::string folder) : folder(std::move(folder))
{
    listeners_.Listen(MessageType::PlayerEvent, &HeatMapLogger::Hear);
}

HeatMapLogger::~HeatMapLogger() { DropMarkers(); }

void HeatMapLogger::Hear(MessageData* message, void* owner)
{
    // The window listens from before main in every program with the editor, where any code may post a
    // bare message of this type.
    if (auto* event = dynamic_cast<PlayerEventData*>(message); event && owner)
        static_cast<HeatMapLogger*>(owner)->OnPlayerEvent(*event);
}

void HeatMapLogger::OnPlayerEvent(const PlayerEventData& event)
{
    if (!enabled || !recording)
        return;
    // With skips at 10, event 1 is sampled and sets the countdown to 10, events 2 to 11 bring it
    // down to 0, and event 12 is sampled.
    if (countdown <= 0)
    {
        countdown = skips;
        AddSample(event.x, event.y);
    }
    else
    {
        --countdown;
    }
}

void HeatMapLogger::AddSample(float x, float y)
{
    auto* marker = new GameObject;
    markers.push_back(marker);
    auto* transform = new Transform;
    auto* sprite = new SpriteShape;
    marker->AddComponent(transform);
    marker->AddComponent(sprite);
    marker->AttachComponents();

    *transform->x = x;
    *transform->y = y;
    transform->position = {x, y};
    // A new marker takes the current size and colour at once, so ApplyStyle has to touch markers
    // only when a setting changes.
    SizeTransform(*transform, markerSize);

    *sprite->layer = DrawLayerConversion("Foreground");
    *sprite->precedence = 20;
    *sprite->shader = ShaderTypeConversion("Color");
    sprite->dirty = true;
    *sprite->objectLight = 1.0f;
    sprite->SetColor(sampleColor);

    samples.emplace_back(x, y);
    marker->SetOverride(true);
}

void HeatMapLogger::ToggleRecording()
{
    if (recording)
    {
        recording = false;
        return;
    }
    recording = true;
    unsaved = true;
}

std::string HeatMapLogger::Save()
{
    recording = false;
    unsaved = false;
    return WriteNumberedFile(folder, HeatMapStem, HeatMapExtension, fileCount, EncodeHeatMap(samples));
}

void HeatMapLogger::Clear()
{
    recording = false;
    // Saving has to come before the samples are dropped, because it encodes them from the same
    // vector.
    if (unsaved)
        Save();
    DropMarkers();
    samples.clear();
}

void HeatMapLogger::Load(const std::string& path)
{
    // This runs before the file is read, so the old map is gone even when the new one cannot be
    // opened.
    Clear();
    recording = false;
    const auto bytes = ReadWholeFile(path);
    if (!bytes)
        return;
    // AddSample leaves the unsaved flag alone, so a map that was only loaded is not written again
    // by the next Clear.
    for (const glm::vec2& sample : DecodeHeatMap(bytes->data(), bytes->size(), path))
        AddSample(sample.x, sample.y);
}

std::vector<std::string> HeatMapLogger::Files()
{
    return ListToolFiles(folder, HeatMapExtension, fileCount);
}

void HeatMapLogger::ApplyStyle()
{
    // The applied values remember what the markers last received, which spares a pass over all of
    // them while nothing has changed.
    if (sampleColor != appliedColor)
    {
        for (GameObject* marker : markers)
        {
            if (Sprite* sprite = MarkerSprite(*marker))
                sprite->SetColor(sampleColor);
        }
        appliedColor = sampleColor;
    }
    if (markerSize != appliedSize)
    {
        for (GameObject* marker : markers)
        {
            if (auto* transform = marker->GetComponent<Transform>())
                SizeTransform(*transform, markerSize);
        }
        appliedSize = markerSize;
    }
}

void HeatMapLogger::DrawMarkers(float dt)
{
    for (GameObject* marker : markers)
    {
        if (Sprite* sprite = MarkerSprite(*marker))
        {
            sprite->Update(dt);
            sprite->Draw();
        }
    }
}

void HeatMapLogger::Reset(std::string newFolder)
{
    // A bus shut down since then (a test's) took the registration with it.
    listeners_.Clear();
    listeners_.Listen(MessageType::PlayerEvent, &HeatMapLogger::Hear);
    // Markers are dropped directly instead of through Clear, which could write a file.
    DropMarkers();
    samples.clear();
    skips = 10;
    countdown = 0;
    // Setting the wanted and applied values together leaves ApplyStyle nothing to do after a
    // reset.
    sampleColor = appliedColor = {1.0f, 0.0f, 0.0f, 0.1f};
    markerSize = appliedSize = {10.0f, 10.0f};
    fileCount = 0;
    enabled = recording = unsaved = false;
    folder = std::move(newFolder);
}

void HeatMapLogger::DropMarkers()
{
    // A marker's sprite may have posted its registration or attachment this frame.
    for (GameObject* marker : markers)
        EventSystem::DeleteAfterNextUpdate(marker, [](void* object) { static_cast<GameObject*>(object)->Destroy(); });
    markers.clear();
}

} // namespace Vesk
