#pragma once

#include <string>
#include <vector>

#include "editor/DebugFiles.hpp"
#include "editor/InputLogger.hpp"

namespace Vesk
{

// Whether the frame being run counts for recordings and replays: a scene is shown and no scene is being
// loaded (also true without an engine or a game logic system). The number of frames a load takes depends
// on the machine and the load; leaving them out keeps a recording's frames on the same game frames
// wherever it is played.
bool ReplayFrameCounts();

// Plays a recording into the input system, frame-exact: from the next input update on, every frame that
// counts (ReplayFrameCounts) reports the records of the recording's next frame, in their order, through
// InputSystem::OnKey during that frame's polling, as the window would have reported them. The key maps
// change, so code that polls the keyboard sees the keys, and every listener of key messages hears them at
// the next bus delivery. Frame k of the recording (0 the oldest) is played in the k-th counted frame after
// the feed was made; frames that do not count get nothing. A recorded Shift+Escape asks the window (if
// there is one) to close, as the key would.
//
// Works wherever the real input system runs its Update: the world harness, the engine harness, the game's
// own loop. Main thread only; the feed stays in place (its polling hook names it).
class ReplayFeed
{
public:
    explicit ReplayFeed(std::vector<InputFrame> framesOldestFirst);
    // The recording of a replay file; nothing to play (traced) when it cannot be opened.
    explicit ReplayFeed(const std::string& path);
    ~ReplayFeed();
    ReplayFeed(const ReplayFeed&) = delete;
    ReplayFeed& operator=(const ReplayFeed&) = delete;

    // Every frame of the recording has been played.
    bool Done() const { return played_ >= frames_.size(); }
    // Frames played so far, and the recording's length in frames.
    int Played() const { return static_cast<int>(played_); }
    int Length() const { return static_cast<int>(frames_.size()); }
    const std::vector<InputFrame>& Frames() const { return frames_; }

private:
    static void AfterPolling(void* owner);

    std::vector<InputFrame> frames_;
    std::size_t played_ = 0;
};

// Records the keys of a run by the frames a ReplayFeed plays them on: from the next input update on,
// each counted frame (ReplayFrameCounts) gets a recorded frame holding the key messages of its polling, so
// a feed made at the same point of the same run posts every event in the frame it came from. Events polled
// while frames do not count (a scene loading) join the next counted frame. Key code -1 is not recorded.
// For a test recording a scripted run and for recording a whole play session (tools/replay). Main thread
// only; the recorder stays in place (its polling hook names it).
class ReplayRecorder
{
public:
    // `folder` (ending with '/') is where Save writes.
    explicit ReplayRecorder(std::string folder = ReplayFolder);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // The frames recorded so far, the oldest first; the last one collects the events still to be delivered.
    const std::vector<InputFrame>& Frames() const;
    // Stops recording and writes what was recorded as a new replay file in the folder, numbered from the
    // number of replay files there on (never replacing one); answers its path, or an empty text when the
    // folder cannot be written.
    std::string Save();

private:
    static void AfterPolling(void* owner);

    InputLogger logger_;
    bool started_ = false;
    bool holding_ = false; // the last polling did not count: its events wait for the next counted frame
};

} // namespace Vesk
