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
} // namespace

void SetCurrentSceneNameSource(SceneNameSource source) { Source() = std::move(source); }

std::string CurrentSceneName()
{
    const SceneNameSource& source = Source();
    return source ? source() : std::string();
}

} // namespace Vesk
