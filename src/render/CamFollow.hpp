#pragma once

#include "core/Component.hpp"

namespace Vesk
{

// Marks its object as a camera target: the view height it asks for ("Size", 100) and its share of the
// follow centre ("Weight", 1). While enabled, every update of its object registers it with the camera at
// once, for the camera's next update.
class CamFollow : public Component
{
public:
    explicit CamFollow(GameObject* owner = nullptr);
    CamFollow(const CamFollow& other);
    CamFollow(const CamFollow& prototype, const nlohmann::json& object);

    static const Hash_String& Family();
    // 0 "Size", 1 "Weight".
    static const std::string* PropertyNames(int key);

    nlohmann::json SerializeDiff(const Component& other) const override;
    Component* CreateFromJson(const nlohmann::json& object) const override { return new CamFollow(*this, object); }
    Component* Clone() const override { return new CamFollow(*this); }
    bool DrawImGui() override;
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        return SerializeRelativeWith(archetype, SerializeDiff(archetype));
    }
    NamedJson Serialize() const override { return SerializeWith(properties); }
    void Start() override {}
    // Sends the registration (a ComponentHandleMessageData naming this component) at once.
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}
    // "Size: " and "Weight: " fields; entered values below 0 become 0.
    void EditorWindow(unsigned index) override;

    PropertyVariables properties;
    float* size;
    float* weight;

private:
    void BindValues();
};

} // namespace Vesk
