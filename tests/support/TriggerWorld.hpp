// Triggers on objects of the test's own, without a window: a recording effect and a fixture that makes
// started, always-visible objects and runs their updates at the fixed step.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Cause.hpp"
#include "core/Effect.hpp"
#include "core/GameObject.hpp"
#include "support/BusFixture.hpp"
#include "triggers/ActionLogic.hpp"

namespace Vesk::Test
{

// An effect that counts its activations and updates and writes both, in order, into a log. Registered
// as "RecordingEffect", so test data may name it.
class RecordingEffect : public Effect
{
public:
    RecordingEffect() : Effect("RecordingEffect") {}
    RecordingEffect(const RecordingEffect& other) : Effect(other) {}
    RecordingEffect(const RecordingEffect& prototype, const nlohmann::json& object) : Effect(prototype.typeName, object)
    {
    }
    Component* CreateFromJson(const nlohmann::json& object) const override { return new RecordingEffect(*this, object); }
    Component* Clone() const override { return new RecordingEffect(*this); }
    NamedJson Serialize() const override { return Typed(Effect::Serialize()); }
    void Start() override { Log("start"); }
    void Update(float) override
    {
        ++updates;
        Log("update");
    }
    void Draw() override {}
    void SpareHook() override {}
    void Activate() override
    {
        ++activations;
        Log("activate");
    }
    void Log(const char* what)
    {
        if (log)
            log->push_back(what);
    }

    int activations = 0;
    int updates = 0;
    std::vector<std::string>* log = nullptr;
};

constexpr float Step = 1.0f / 30.0f;

class TriggerWorld : public BusFixture
{
protected:
    void TearDown() override;

    // A started object with "Override" (always visible) holding a Transform and the components, owners
    // given once the list is complete, as loading does. Started means every enabled component started.
    GameObject* Object(std::vector<Component*> more, bool start = true);

    // An ActionLogic read from one "ActionLogic" element through the registered prototype.
    static ActionLogic* Logic(const nlohmann::json& element);
    // An element pairing a cause form with the recording effect.
    static nlohmann::json WithRecorder(const nlohmann::json& causeForm);
    static RecordingEffect* Recorder(ActionLogic* logic) { return dynamic_cast<RecordingEffect*>(logic->effect); }

    // Frames of the object: its update at the fixed step.
    static void Frames(GameObject* object, int n);

    std::vector<GameObject*> objects;
};

} // namespace Vesk::Test
