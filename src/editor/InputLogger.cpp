#include "editor/InputLogger.hpp"

#include "core/MessageData.hpp"

namespace Vesk
{

InputLogger::InputLogger(std::string folder) : folder(std::move(folder))
{
    listeners_.Listen(MessageType::Input, &InputLogger::Hear);
}

void InputLogger::Hear(MessageData* message, void* owner)
{
    // The windows listen from before main in every program with the editor, where any code may post a
    // bare message of this type.
    if (auto* input = dynamic_cast<InputMessageData*>(message); input && owner)
        static_cast<InputLogger*>(owner)->OnInputMessage(*input);
}

void InputLogger::OnInputMessage(const InputMessageData& message)
{
    if (!recording || message.key == FrameEnd)
        return;
    if (recordedFrames.empty())
        recordedFrames.emplace_back();
    recordedFrames.back().push_back({message.key, message.mods, message.action});
}

void InputLogger::EndFrame()
{
    if (recording)
        recordedFrames.emplace_back();
}

std::string InputLogger::Save()
{
    recording = false;
    const std::string path = WriteNumberedFile(folder, ReplayStem, ReplayExtension, fileCount, EncodeReplay(recordedFrames));
    if (!path.empty())
        recordedFrames.assign(1, InputFrame{});
    return path;
}

void InputLogger::Load(const std::string& path)
{
    recording = false;
    playbackFrames.assign(1, InputFrame{});
    const auto replay = ReadReplayFile(path);
    if (!replay)
        return;
    // Played from the back: the newest frame first in the vector, and last the frame played at once, which
    // holds nothing unless the file was cut short inside its oldest frame.
    playbackFrames.assign(replay->frames.rbegin(), replay->frames.rend());
    if (replay->ended)
        playbackFrames.emplace_back();
}

void InputLogger::Play(const std::string& path)
{
    playing = true;
    Load(path);
}

void InputLogger::PlayFrame()
{
    if (!playing || playbackFrames.empty())
        return;
    for (const InputRecord& record : playbackFrames.back())
        (new InputMessageData(record.key, record.action, record.mods))->Post();
    playbackFrames.pop_back();
}

std::vector<std::string> InputLogger::Files()
{
    return ListToolFiles(folder, ReplayExtension, fileCount);
}

void InputLogger::Reset(std::string newFolder)
{
    // A bus shut down since then (a test's) took the registration with it.
    listeners_.Clear();
    listeners_.Listen(MessageType::Input, &InputLogger::Hear);
    recording = playing = false;
    playbackFrames.clear();
    recordedFrames.clear();
    fileCount = 0;
    folder = std::move(newFolder);
}

} // namespace Vesk
