#pragma once

#include <string>
#include <vector>

#include "core/Listener.hpp"
#include "editor/DebugFiles.hpp"

namespace Vesk
{

class InputMessageData;
class MessageData;

// Records the key messages the input system sends over the bus (InputMessageData), grouped by frame,
// saves a recording as a numbered replay file in its folder, and plays a replay file back by posting the
// recorded events again, one recorded frame per frame. The input recorder window (InputLoggerWindow) is this
// logger with its controls; it ends a recorded frame and plays one frame in every draw. Without Dear ImGui.
//
// Played events are posted as key messages only: every listener of key messages hears them, but the input
// system's key maps do not change, so code that polls the keyboard does not see them (ReplayFeed plays a
// recording through the input system instead). Main thread only.
class InputLogger
{
public:
    // Listens to key messages (from the next bus update on). `folder` ends with '/'.
    explicit InputLogger(std::string folder = ReplayFolder);
    InputLogger(const InputLogger&) = delete;
    InputLogger& operator=(const InputLogger&) = delete;

    // The listener of key messages (type 11): while recording, the event (key, mods, action) joins the last
    // recorded frame (a first frame is made when there is none). An event with key code -1, a key the input
    // system cannot name, is not recorded: -1 ends a frame in the file.
    void OnInputMessage(const InputMessageData& message);
    // While recording, starts the next recorded frame. Messages are delivered before the editor draws, so
    // a frame ended once per draw holds the events of one game frame.
    void EndFrame();
    // "Finish": stops recording and writes the recorded frames, the newest first, as a new file
    // (WriteNumberedFile from the file count on: an existing file is never replaced); the recorded frames
    // then hold one empty frame. Answers the path, or an empty text when the folder cannot be written (the
    // recording stays).
    std::string Save();
    // Stops recording and makes the file's recording the one to play: a first frame with nothing (or with
    // what follows the last frame end of a file cut short), then the recorded frames from the oldest on. A
    // file that cannot be opened plays one empty frame. Does not start playing.
    void Load(const std::string& path);
    // "Play": starts playing and loads the file.
    void Play(const std::string& path);
    // While playing and frames remain to play: posts one key message per record of the next frame, in
    // order, and drops the frame.
    void PlayFrame();

    // The folder's replay files, sorted by name; the file count takes their number when it is larger.
    std::vector<std::string> Files();
    // Puts the logger back as it was built, with the folder given, and registers its listener again.
    void Reset(std::string newFolder = ReplayFolder);

    bool recording = false;
    bool playing = false;
    std::vector<InputFrame> playbackFrames; // still to play, from the last element backwards
    std::vector<InputFrame> recordedFrames; // the last element collects the current events
    int fileCount = 0;                      // the largest number of replay files seen in the folder
    std::string folder;

private:
    static void Hear(MessageData* message, void* owner);

    ListenerList listeners_{this};
};

} // namespace Vesk
