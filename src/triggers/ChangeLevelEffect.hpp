#pragma once

#include "core/Effect.hpp"

namespace Vesk
{

enum class ChangeLevelKey
{
    Level
};

// "ChangeLevel": asks for the scene "Level" (a name of the scene list, "Restart" or "Quit") by sending a
// scene message at once, at every activation: the scene manager has recorded it when Activate returns
// (a later request in the frame replaces it) and switches at the end of this frame's game logic update.
// "Timer", "DoOnce" and `activated` are not used; needs no owner; its panel is empty. Main thread only
// (built on the loading task).
class ChangeLevelEffect : public ComponentBase<ChangeLevelEffect, Effect, ChangeLevelKey>
{
public:
    ChangeLevelEffect() : ComponentBase(TypeName()) {}
    ChangeLevelEffect(const ChangeLevelEffect& other) : ComponentBase(other) {}
    ChangeLevelEffect(const ChangeLevelEffect& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object)
    {
    }

    static const Hash_String& TypeName();
    // "Level" "".
    static const PropertyTable<ChangeLevelKey>& Table();

    void Activate() override;

    Bound<Hash_String> level = Bind<Hash_String>(ChangeLevelKey::Level);
};

} // namespace Vesk
