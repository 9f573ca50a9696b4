#pragma once

#include <functional>
#include <string>

namespace Vesk
{

// Where the engine learns the name of the scene being played (the window's focus handler pauses only in
// scenes whose name contains "Level"). The game logic system installs the source when it is created.
using SceneNameSource = std::function<std::string()>;

// Replaces the source; an empty function removes it. Main thread only.
void SetCurrentSceneNameSource(SceneNameSource source);

// The current scene's name, or the empty text while no source is installed. Main thread only.
std::string CurrentSceneName();

} // namespace Vesk
