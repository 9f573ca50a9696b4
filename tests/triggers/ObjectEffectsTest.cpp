// The fade and the object, component, translation and fuel-level effects in a running world.
#include <gtest/gtest.h>

#include "behaviours/FlameBehavior.hpp"
#include "core/Transform.hpp"
#include "render/Emitter.hpp"
#include "render/Sprite.hpp"
#include "support/TriggerWorld.hpp"
#include "support/WorldHarness.hpp"
#include "triggers/Fade.hpp"
#include "triggers/SetComponentEffect.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
using Vesk::Test::RecordingEffect;
using Vesk::Test::Step;
using Vesk::Test::WorldHarness;

// Worlds built from JSON are stepped one frame at a time, and the tests check the state that each
// effect leaves on the objects. A test describes the object "Thing" with a list of triggers, each
// pairing a cause with an effect, and then either runs frames so that the causes fire or activates
// an effect directly. EffectsOf returns the effects in list order, so the index a test uses is the
// position of the trigger in its JSON. The fuel tests put a lantern and a fuel bar into the same
// world and reach them through FuelWorld.
json Trigger(const json& cause, const json& effect)
{
    return {{"Cause", cause}, {"Effect", effect}};
}
// The doubled braces matter: a list of pairs that start with a string becomes the object {"Type":
// "OnStart"}, while single braces would give a two-element array.
const json OnStart{{"Type", "OnStart"}};
// With no "Timer" value this cause fires in every update, so a counter behind it tells how many
// frames its object lived through.
const json EveryFrame{{"Type", "Timer"}};

// The effects of the first object's triggers, in order.
std::vector<Effect*> EffectsOf(GameObject* object)
{
    std::vector<Effect*> effects;
    // A null object gives an empty list, so a caller that indexes the result needs the object to
    // exist.
    if (object)
    {
        for (Component* logic : object->GetComponentsByName(ActionLogic::Family()))
            effects.push_back(static_cast<ActionLogic*>(logic)->effect);
    }
    return effects;
}

// A world of one always-visible object "Thing" with the given members (its triggers under "ActionLogic"),
// and more archetypes each placed once under its own name.
WorldHarness ThingWorld(const json& members, const json& more = json::array())
{
    // These are defaults. The update below replaces whole values key by key, so a "Transform"
    // among the members would take the place of this one, size included, and not be merged with
    // it.
    json thing{{"Name", "Thing"}, {"Override", true}, {"Transform", {{"Width", 10.0}, {"Height", 10.0}}}};
    thing.update(members);
    // json::array keeps the single object wrapped in a list; plain braces around one json value
    // can be taken as a mere copy of it.
    json archetypes = json::array({thing});
    json scene = json::array({{{"Name", "Thing"}, {"Archetype", "Thing"}}});
    for (const json& archetype : more)
    {
        archetypes.push_back(archetype);
        scene.push_back({{"Name", archetype["Name"]}, {"Archetype", archetype["Name"]}});
    }
    return WorldHarness(archetypes, {{"Scene", scene}});
}

// Looks the sprite up again on each call, so the result is what the latest frame left. "Thing"
// must have been given a "SpriteSheet".
float Alpha(WorldHarness& world)
{
    return world.Get<Sprite>("Thing")->color[3];
}

// Both directions run without a "Time", so the default applies. Frame 15 is at 15/30 s, where the
// alpha should be close to 0.5 either way; frame 6 should give 0.2 fading in and 0.8 fading out.
TEST(FadeEffect, RampsTheAlphaFrameByFrameAndEndsOnItsExactEndValue)
{
    for (bool in : {true, false})
    {
        WorldHarness world =
            ThingWorld({{"SpriteSheet", json::object()},
                        {"ActionLogic", {Trigger(OnStart, {{"Type", "Fade"}, {"In", in}})}}});
        ASSERT_TRUE(world.ready);
        auto* fade = dynamic_cast<Fade*>(EffectsOf(world.Find("Thing"))[0]);
        ASSERT_NE(fade, nullptr);
        int frames = 0;
        float last = in ? 0.0f : 1.0f;
        // The cap keeps a fade that never ends from hanging the test: the count would then be 40
        // and fail the check for 30 below.
        while (frames < 40)
        {
            world.Frame();
            ++frames;
            // The final frame must leave before the ramp check, because it sets the end value
            // instead of following the ramp. It has already been counted.
            if (!fade->Fading())
                break;
            const float gone = static_cast<float>(frames) * Step;
            // The tolerance allows for rounding that builds up over repeated single-precision
            // steps; the end value below is compared exactly.
            EXPECT_NEAR(Alpha(world), in ? gone : 1.0f - gone, 1e-4f) << frames;
            EXPECT_TRUE(in ? Alpha(world) > last : Alpha(world) < last) << frames;
            last = Alpha(world);
        }
        // The update in which "Time" runs out sets the end value exactly and ends the fade.
        EXPECT_EQ(frames, 30) << in; // thirty single-precision steps of 1/30 s take 1 s below 0
        EXPECT_EQ(Alpha(world), in ? 1.0f : 0.0f);
        // Further frames must neither move the alpha nor start the fade again.
        world.Frames(3);
        EXPECT_EQ(Alpha(world), in ? 1.0f : 0.0f);
        EXPECT_FALSE(fade->activated);
    }
}

// No "In" is given, so the default direction applies. A single frame is enough for the fade to be
// over with the alpha at exactly 0.
TEST(FadeEffect, ATimeOfZeroEndsAtOnceWithTheStartValue)
{
    WorldHarness world = ThingWorld({{"SpriteSheet", json::object()},
                                     {"ActionLogic", {Trigger(OnStart, {{"Type", "Fade"}, {"Time", 0.0}})}}});
    ASSERT_TRUE(world.ready);
    world.Frame();
    EXPECT_EQ(Alpha(world), 0.0f);
    EXPECT_FALSE(dynamic_cast<Fade*>(EffectsOf(world.Find("Thing"))[0])->Fading());
}

// The remaining time is still the full 2.0 after a frame, not 2 - 1/30, so nothing counts down
// when there is no sprite to fade.
TEST(FadeEffect, WithoutASpriteAnActivationOnlyResetsTheRemainingTime)
{
    WorldHarness bare = ThingWorld({{"ActionLogic", {Trigger(OnStart, {{"Type", "Fade"}, {"Time", 2.0}})}}});
    ASSERT_TRUE(bare.ready);
    bare.Frame();
    auto* fade = dynamic_cast<Fade*>(EffectsOf(bare.Find("Thing"))[0]);
    EXPECT_FALSE(fade->Fading());
    EXPECT_EQ(fade->remaining, 2.0f);
}

// The first trigger leaves out "Enable", which switches the component off. The third names a
// family that "Thing" was not given, and must pass without touching anything else.
TEST(ObjectEffects, SetComponentSwitchesOnlyTheFirstComponentOfItsFamily)
{
    WorldHarness world = ThingWorld(
        {{"SpriteSheet", json::array({json::object(), json::object()})},
         {"ActionLogic",
          {Trigger(OnStart, {{"Type", "SetComponent"}, {"Component", "Sprite"}}),
           Trigger(OnStart, {{"Type", "SetComponent"}, {"Component", ""}}),
           Trigger(OnStart, {{"Type", "SetComponent"}, {"Component", "Collider"}, {"Enable", true}})}}});
    ASSERT_TRUE(world.ready);
    // The size check comes before the indexing below. The list is in component order, so
    // sprites[0] is the one the effect finds first.
    std::vector<Component*> sprites = world.Find("Thing")->GetComponentsByName(Sprite::Family());
    ASSERT_EQ(sprites.size(), 2u);
    world.Frame();
    EXPECT_FALSE(sprites[0]->IsEnabled());
    EXPECT_TRUE(sprites[1]->IsEnabled());
    // Goes through every component, the triggers themselves included, to show that nothing but the
    // first sprite was switched.
    for (Component* component : world.Find("Thing")->components)
    {
        if (component != sprites[0])
        {
            EXPECT_TRUE(component->IsEnabled()) << component->GetTypeName().str();
        }
    }

    // Switching off twice is harmless. The value is then changed on the live effect, and the next
    // activation follows it, so it is read when the effect is activated and not fixed at load.
    EffectsOf(world.Find("Thing"))[0]->Activate();
    *static_cast<SetComponentEffect*>(EffectsOf(world.Find("Thing"))[0])->enable = true;
    EffectsOf(world.Find("Thing"))[0]->Activate();
    EXPECT_TRUE(sprites[0]->IsEnabled());
}

// The recorder stands before the stopping trigger in the list. Both of its counts reach 3 out of
// six frames, so the frame in which the object is stopped still counts in full.
TEST(ObjectEffects, SetGameObjectStopsItsOwnObjectAndItsTriggers)
{
    WorldHarness world =
        ThingWorld({{"ActionLogic",
                     {Trigger(EveryFrame, {{"Type", "RecordingEffect"}}),
                      Trigger({{"Type", "Timer"}, {"Timer", 0.05}}, {{"Type", "SetGameObject"}})}}});
    ASSERT_TRUE(world.ready);
    auto* counter = static_cast<RecordingEffect*>(EffectsOf(world.Find("Thing"))[0]);
    world.Frames(6);
    // The timer fires in the third frame; the object is not updated from the next one on.
    EXPECT_EQ(counter->activations, 3);
    // The object can still be found: it is stopped by clearing this flag, not removed from the
    // world.
    EXPECT_FALSE(world.Find("Thing")->started);
    EXPECT_EQ(counter->updates, 3);
}

TEST(ObjectEffects, SetTranslationPutsTheNamedObjectAtAnAbsolutePosition)
{
    const json mover{{"Name", "Mover"}, {"Override", true}, {"Transform", {{"X", 400.0}, {"Y", 300.0}}}};
    WorldHarness world = ThingWorld(
        {{"ActionLogic",
          {Trigger(OnStart, {{"Type", "SetTranslation"}, {"Name", "Mover"}, {"X", 100.0}, {"Y", 50.0}}),
           Trigger(OnStart, {{"Type", "SetTranslation"}, {"Name", "Nobody"}, {"X", 7.0}, {"Y", 7.0}})}}},
        json::array({mover}));
    ASSERT_TRUE(world.ready);
    world.Frame();
    auto* transform = world.Get<Transform>("Mover");
    // The matrix is brought up to date by hand, so that the world position read next reflects the
    // new translation.
    transform->UpdateMatrix();
    EXPECT_EQ(transform->WorldPosition(), glm::vec2(100.0f, 50.0f));
    // The x and y values read from the level stay at 400 and 300; the effect moves the object
    // without rewriting them.
    EXPECT_EQ(*transform->x, 400.0f);
    EXPECT_EQ(*transform->y, 300.0f);
    // A name that matches no object must not fall back to the trigger's own object, which would
    // then stand at (7, 7).
    EXPECT_EQ(world.Get<Transform>("Thing")->position, glm::vec2(0.0f, 0.0f));
}

// The lantern "Flame" and the bottom fuel bar with its embers beside a switch "Thing".
const json Lantern{
    {"Name", "Flame"}, {"Override", true}, {"Transform", json::object()}, {"FlameBehavior", json::object()}};
const json BarEmitter{{"ParticleNumber", 4},
                      {"Shader", "ParticleTexture"},
                      {"Texture", {{"Texture", "./Kolt_Assets/Art_Assets/VFX/Embers.png"}, {"Loop", true}}}};
const json Bar{
    {"Name", "FuelBarBottom"}, {"Override", true}, {"Transform", json::object()}, {"Emitter", BarEmitter}};

// Holds the world and looks its parts up on demand. Passing a shorter list as the second argument
// leaves out the lantern or the bar.
struct FuelWorld
{
    explicit FuelWorld(const json& switches, const json& more = json::array({Lantern, Bar}))
        : world(ThingWorld({{"ActionLogic", switches}}, more))
    {
    }
    // Null when the world has no lantern or its behaviour is of another type, so a test can assert
    // on the result before using it.
    FlameBehavior* Flame()
    {
        GameObject* flame = world.Find("Flame");
        return flame ? dynamic_cast<FlameBehavior*>(flame->FindComponent(Behavior::Family())) : nullptr;
    }
    Emitter* Embers() { return world.Get<Emitter>("FuelBarBottom"); }
    // Activates the effect directly, with no cause and no frame in between, so the result can be
    // checked at once. The index must be within the trigger list.
    void Switch(std::size_t index) { EffectsOf(world.Find("Thing"))[index]->Activate(); }

    WorldHarness world;
};

// There is no "Cause" here, so the tests fire the effect themselves through Switch.
json SetFuel(double level, bool on)
{
    return {{"Effect", {{"Type", "SetFuelLevel"}, {"SetFuelLevel", level}, {"LanternOn", on}}}};
}

TEST(FuelLevelEffect, SetsTheGaugeAndSwitchesTheLanternAndItsEmbers)
{
    // Both switches set the same level, so any difference in the gauge afterwards comes from the
    // lantern's own turn-on cost.
    FuelWorld fuel(json::array({SetFuel(60.0, false), SetFuel(60.0, true)}));
    ASSERT_TRUE(fuel.world.ready);
    ASSERT_TRUE(fuel.Flame() && fuel.Embers());
    // The lantern needs this frame to be lit before the switches are tried.
    fuel.world.Frame();
    ASSERT_TRUE(fuel.Flame()->IsLit());

    // Out, though there is fuel.
    fuel.Switch(0);
    EXPECT_EQ(fuel.Flame()->gauge.level, 60.0f);
    EXPECT_FALSE(fuel.Flame()->IsLit());
    EXPECT_FALSE(fuel.Embers()->IsEnabled());

    // Lit again: the level is set first, so leaving Off pays the turn-on cost (20) from it.
    fuel.Switch(1);
    EXPECT_TRUE(fuel.Flame()->IsLit());
    EXPECT_FLOAT_EQ(fuel.Flame()->gauge.level, 40.0f);
    EXPECT_TRUE(fuel.Embers()->IsEnabled());

    // Lit while lit: On is left and entered again, which costs nothing.
    fuel.Switch(1);
    EXPECT_TRUE(fuel.Flame()->IsLit());
    EXPECT_FLOAT_EQ(fuel.Flame()->gauge.level, 60.0f);
}

// The same effect switches the embers off when a lantern exists; here they must stay enabled.
TEST(FuelLevelEffect, WithoutTheLanternNothingHappens)
{
    FuelWorld noLantern(json::array({SetFuel(10.0, false)}), json::array({Bar}));
    ASSERT_TRUE(noLantern.world.ready);
    noLantern.Switch(0);
    EXPECT_TRUE(noLantern.Embers()->IsEnabled());
}

// A missing bar must not stop the effect halfway: the level is set to 10 and the lantern goes out
// all the same.
TEST(FuelLevelEffect, WithoutTheBarOnlyTheLanternChanges)
{
    FuelWorld noBar(json::array({SetFuel(10.0, false)}), json::array({Lantern}));
    ASSERT_TRUE(noBar.world.ready);
    noBar.world.Frame();
    noBar.Switch(0);
    EXPECT_EQ(noBar.Flame()->gauge.level, 10.0f);
    EXPECT_FALSE(noBar.Flame()->IsLit());
}

} // namespace
} // namespace Vesk
