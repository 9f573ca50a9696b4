/*
 * Keeps the two replaceable callbacks through which engine code asks for the current scene. Each
 * is created on first use and never deleted, so it can still be called during static destruction.
 */
#include "core/CurrentScene.hpp"

namespace Vesk
{
namespace
{
SceneNameSource& Source()
{
    static SceneNameSource* source = new SceneNameSource;
    return *source;
}

ShownSceneSource& ShownSource()
{
    static auto* source = new ShownSceneSource;
    return *source;
}
} // namespace

void SetCurrentSceneNameSource(SceneNameSource source) { Source() = std::move(source); }

std::string CurrentSceneName()
{
    const SceneNameSource& source = Source();
    // Calling an empty std::function would throw.
    return source ? source() : std::string();
}

void SetShownSceneSource(ShownSceneSource source) { ShownSource() = std::move(source); }

const SceneBuffer* ShownSceneBuffer()
{
    const ShownSceneSource& source = ShownSource();
    return source ? source() : nullptr;
}

} // namespace Vesk
