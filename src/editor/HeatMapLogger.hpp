#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/Listener.hpp"
#include "editor/DebugFiles.hpp"

namespace Vesk
{

class GameObject;
class MessageData;
class PlayerEventData;

// Records where the player goes: while enabled and recording it samples the position the player reports
// in its per-frame PlayerEventData, keeps every sample with a marker object (a small translucent square,
// always visible), and saves the samples to numbered heat-map files in its folder, which it lists and loads
// again to show them. The heat-map window (HeatMapLoggerWindow) is this logger with its controls; the
// logger itself draws nothing but its markers and needs no Dear ImGui.
//
// Markers belong to the logger, not to any scene buffer; they live until Clear or Load (or the logger's
// end) and are deleted after the next bus update, once no message queued for them can name them.
// Main thread only.
class HeatMapLogger
{
public:
    // Listens to the player's events (from the next bus update on). `folder` ends with '/'.
    explicit HeatMapLogger(std::string folder = HeatMapFolder);
    // Lets go of the markers without saving.
    ~HeatMapLogger();
    HeatMapLogger(const HeatMapLogger&) = delete;
    HeatMapLogger& operator=(const HeatMapLogger&) = delete;

    // The listener of PlayerEventData (type 8): while enabled and recording, the first event after the
    // countdown has run out is sampled and the countdown starts again at skips, so every (skips + 1)-th
    // event is sampled. The countdown carries over from one recording to the next.
    void OnPlayerEvent(const PlayerEventData& event);
    // Appends the sample and its marker: a started object with "Override" set, a Transform at the sample
    // with the current marker size, and a SpriteShape in the "Foreground" layer at precedence 20 with the
    // "Color" shader, light factor 1 and the current sample colour.
    void AddSample(float x, float y);
    // "Record:": stops recording, or starts it and marks the map unsaved.
    void ToggleRecording();
    // Stops recording and writes the samples as a new file (WriteNumberedFile from the file count on: an
    // existing file is never replaced); answers its path, or an empty text when the folder cannot be
    // written (the samples stay). The map counts as saved either way.
    std::string Save();
    // Stops recording, saves first when the map is unsaved, then removes every marker and sample.
    void Clear();
    // Clear, then the samples of the file at the path (every whole record; nothing when it cannot be
    // opened). A loaded map is not unsaved.
    void Load(const std::string& path);

    // The folder's heat-map files, sorted by name; the file count takes their number when it is larger.
    std::vector<std::string> Files();
    // While the markers differ from the sample colour or the marker size, restyles all of them at once.
    void ApplyStyle();
    // Updates and draws every marker's sprite (its registration for the next draw pass).
    void DrawMarkers(float dt);
    // Puts the logger back as it was built (markers dropped, nothing saved), with the folder given, and
    // registers its listener again.
    void Reset(std::string newFolder = HeatMapFolder);

    int skips = 10;            // "Skips: ", events skipped between two samples
    int countdown = 0;         // events still to skip before the next sample
    std::vector<glm::vec2> samples;
    std::vector<GameObject*> markers;
    std::array<float, 4> sampleColor{1.0f, 0.0f, 0.0f, 0.1f};
    std::array<float, 4> appliedColor{1.0f, 0.0f, 0.0f, 0.1f};
    glm::vec2 markerSize{10.0f, 10.0f};
    glm::vec2 appliedSize{10.0f, 10.0f};
    int fileCount = 0;         // the largest number of heat-map files seen in the folder
    bool enabled = false;
    bool recording = false;
    bool unsaved = false;
    std::string folder;

private:
    static void Hear(MessageData* message, void* owner);
    void DropMarkers();

    ListenerList listeners_{this};
};

} // namespace Vesk
