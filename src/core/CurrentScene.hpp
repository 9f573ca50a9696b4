#pragma once

#include <functional>
#include <string>

namespace Vesk
{

class SceneBuffer;

// Where the engine learns the name of the scene being played (the window's focus handler pauses only in
// scenes whose name contains "Level"). The game logic system installs the source when it is created.
using SceneNameSource = std::function<std::string()>;

// Replaces the source; an empty function removes it. Main thread only.
void SetCurrentSceneNameSource(SceneNameSource source);

// The current scene's name, or the empty text while no source is installed. Main thread only.
std::string CurrentSceneName();

// Where the engine finds the scene buffer being shown (the camera looks up its default target there).
// The game logic system installs the source; an empty function (the default) means there is no shown
// scene. Main thread only.
using ShownSceneSource = std::function<const SceneBuffer*()>;
void SetShownSceneSource(ShownSceneSource source);

// The shown scene buffer, or null while no source is installed.
const SceneBuffer* ShownSceneBuffer();

} // namespace Vesk
