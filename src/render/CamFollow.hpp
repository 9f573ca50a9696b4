#pragma once

#include "core/ComponentBase.hpp"

namespace Vesk
{

enum class CamFollowKey
{
    Size,
    Weight
};

// Marks its object as a camera target: the view height it asks for ("Size", 100) and its share of the
// follow centre ("Weight", 1). While enabled, every update of its object registers it with the camera at
// once, for the camera's next update.
class CamFollow : public ComponentBase<CamFollow, Component, CamFollowKey>
{
public:
    explicit CamFollow(GameObject* owner = nullptr) : ComponentBase(Family(), owner) {}
    CamFollow(const CamFollow& other) : ComponentBase(other) {}
    CamFollow(const CamFollow& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    static const Hash_String& Family();
    // "Size" 100, "Weight" 1.
    static const PropertyTable<CamFollowKey>& Table();

    void Start() override {}
    // Sends the registration (a ComponentHandleMessageData naming this component) at once.
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}
    // "Size: " and "Weight: " fields; entered values below 0 become 0.
    void EditorWindow(unsigned index) override;

    Bound<float> size = Bind<float>(CamFollowKey::Size);
    Bound<float> weight = Bind<float>(CamFollowKey::Weight);
};

} // namespace Vesk
