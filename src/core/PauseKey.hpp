#pragma once

namespace Vesk
{

class MessageData;

// The Escape pause: an engine listener for key messages. In the three level scenes Escape pauses (volume
// 0.3) and resumes (volume 1.0) the game and plays the pause menu sound; elsewhere it does nothing. It
// pauses only while the level has a pause menu to show (an object tagged "Pause" that is not hidden), so
// not during the closing animatic, which hides the rest of the level.
void OnPauseKey(MessageData* message, void* owner);

// An engine listener for the frame's pause message: whenever the pause state changes, however it was
// requested (Escape, the pause menu's buttons, losing the focus), the volume follows it: 0.3 while paused,
// 1.0 while running, 0 while muted.
void OnPauseState(MessageData* message, void* owner);

// Stores Muted and sets the volume: 0 when muted, else 0.3 while paused and 1.0 while running.
void SetMute(bool muted);

// Forgets the volume last sent and the pause state it followed, as at start (1.0, running).
void ResetPauseKey();

// What Escape also runs when it lifts the pause (the pause menu's web animation); set once before main by
// the layer that owns the pause menu, nothing while unset.
void SetPauseResumeHook(void (*hook)());

} // namespace Vesk
