#pragma once

#include "core/Effect.hpp"

namespace Vesk
{

enum class SetTranslationKey
{
    Name,
    X,
    Y
};

// "SetTranslation": puts the object named "Name" in the owner's scene at ("X", "Y"): its first
// "Transform" gets that live position (relative to its parent when it has one) and is marked dirty; the
// Transform's "X" and "Y" properties are left as they are. Nothing without such an object or a Transform.
// "Timer", "DoOnce" and `activated` are not used; its panel is empty. Main thread only (built on the
// loading task).
class SetTranslation : public ComponentBase<SetTranslation, Effect, SetTranslationKey>
{
public:
    SetTranslation() : ComponentBase(TypeName()) {}
    SetTranslation(const SetTranslation& other) : ComponentBase(other) {}
    SetTranslation(const SetTranslation& prototype, const nlohmann::json& object) : ComponentBase(prototype, object)
    {
    }

    static const Hash_String& TypeName();
    // "Name" "", "X" 0, "Y" 0.
    static const PropertyTable<SetTranslationKey>& Table();

    void Activate() override;

    Bound<Hash_String> objectName = Bind<Hash_String>(SetTranslationKey::Name);
    Bound<float> x = Bind<float>(SetTranslationKey::X);
    Bound<float> y = Bind<float>(SetTranslationKey::Y);
};

} // namespace Vesk
