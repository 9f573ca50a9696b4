/*
 * Records key input by game frame and plays it back on the matching frames. Both classes hook into
 * the input system's polling on construction and unhook on destruction, with their own address as
 * the hook's owner. ReplayFrameCounts is the gate they share, so recording and playback skip the
 * same kind of frames.
 */
#include "editor/ReplayFeed.hpp"

#include "core/GameLogicSystem.hpp"
#include "core/InputSystem.hpp"
#include "core/System.hpp"
#include "core/WindowSystem.hpp"

namespace Vesk
{

bool ReplayFrameCounts()
{
    Engine* engine = EngineInstance();
    auto* logic = engine ? dynamic_cast<GameLogicSystem*>(engine->At(SystemPlace::GameLogic)) : nullptr;
    if (!logic)
        return true;
    static const Hash_String none("None");
    return !(logic->Scenes().Current() == none) && !logic->Serial().LoadPending();
}

ReplayFeed::ReplayFeed(std::vector<InputFrame> framesOldestFirst) : frames_(std::move(framesOldestFirst))
{
    InputSystem::AddPollingHook(this, &ReplayFeed::AfterPolling);
}

// Delegates to the other constructor, so an unreadable file gives an empty recording whose feed is
// done at once.
ReplayFeed::ReplayFeed(const std::string& path)
    : ReplayFeed([&] {
          auto replay = ReadReplayFile(path);
          return replay ? std::move(replay->frames) : std::vector<InputFrame>{};
      }())
{
}

ReplayFeed::~ReplayFeed() { InputSystem::RemovePollingHooks(this); }

void ReplayFeed::AfterPolling(void* owner)
{
    auto* feed = static_cast<ReplayFeed*>(owner);
    if (feed->Done() || !ReplayFrameCounts())
        return;
    // A recorded frame without records still uses up one counted frame, which keeps the gaps
    // between key events.
    for (const InputRecord& record : feed->frames_[feed->played_])
        InputSystem::OnKey(WindowHandle(), record.key, 0, record.action, record.mods);
    ++feed->played_;
}

ReplayRecorder::ReplayRecorder(std::string folder) : logger_(std::move(folder))
{
    InputSystem::AddPollingHook(this, &ReplayRecorder::AfterPolling);
}

ReplayRecorder::~ReplayRecorder() { InputSystem::RemovePollingHooks(this); }

const std::vector<InputFrame>& ReplayRecorder::Frames() const { return logger_.recordedFrames; }

std::string ReplayRecorder::Save()
{
    logger_.Files();
    return logger_.Save();
}

void ReplayRecorder::AfterPolling(void* owner)
{
    auto* self = static_cast<ReplayRecorder*>(owner);
    // Events polled before the first polling the recorder saw are not part of the run it records.
    if (!self->started_)
    {
        self->started_ = true;
        self->logger_.recording = true;
    }
    const bool counts = ReplayFrameCounts();
    // A run of uncounted pollings opens a single waiting frame. For counted, uncounted, uncounted,
    // counted, EndFrame is called at the first and second polling only; the third adds nothing,
    // and the fourth takes over the waiting frame.
    if (counts && self->holding_)
        self->holding_ = false; // the waiting frame becomes this frame's
    else if (counts || !self->holding_)
    {
        // The frame for what this polling reported, delivered at the next bus update.
        self->logger_.EndFrame();
        self->holding_ = !counts;
    }
}

} // namespace Vesk
