/*
 * Builds objects straight from component lists, runs their updates by hand and destroys them again
 * after each test. Object records what it makes in the objects list, and TearDown works through
 * that list while the bus is still up.
 */
#include "support/TriggerWorld.hpp"

#include "core/ComponentRegistry.hpp"
#include "core/PrototypeRegistry.hpp"
#include "core/Transform.hpp"

namespace Vesk::Test
{
namespace
{

// Registration runs during static initialisation, so the name can be looked up before a test
// starts.
const RegisterPrototype<Effect, RecordingEffect> recordingEffectPrototype;

} // namespace

void TriggerWorld::TearDown()
{
    for (GameObject* object : objects)
        object->Destroy();
    objects.clear();
    Deliver();
    BusFixture::TearDown();
}

GameObject* TriggerWorld::Object(std::vector<Component*> more, bool start)
{
    auto* object = new GameObject;
    object->SetOverride(true);
    object->SetName("Probe");
    // The Transform goes in front, so it is also started ahead of the components the test passed.
    more.insert(more.begin(), new Transform);
    for (Component* component : more)
        object->components.push_back(component);
    for (Component* component : object->components)
        component->SetOwner(object);
    if (start)
        object->Start();
    objects.push_back(object);
    return object;
}

ActionLogic* TriggerWorld::Logic(const nlohmann::json& element)
{
    return static_cast<ActionLogic*>(CreateComponent(Hash_String("ActionLogic"), element));
}

nlohmann::json TriggerWorld::WithRecorder(const nlohmann::json& causeForm)
{
    return {{"Cause", causeForm}, {"Effect", {{"Type", "RecordingEffect"}}}};
}

void TriggerWorld::Frames(GameObject* object, int n)
{
    for (int i = 0; i < n; ++i)
        object->Update(Step);
}

} // namespace Vesk::Test
