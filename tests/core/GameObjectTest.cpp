/*
 * Checks how objects and their components are made, started, updated, drawn, copied, written to
 * JSON and destroyed, together with transforms and the scene buffer. The tests share a fixture
 * whose bus moves on with Deliver(), so what is posted or deferred, such as the attach message or
 * the deletion of a replaced component, shows only after that call. Objects passed to
 * objects.Add() are destroyed with the fixture, while those accepted by a SceneBuffer are left to
 * it. The serialisation tests go round in a circle: an archetype is read from its full form, a
 * level object is made from it, its differences are written against that archetype and then read
 * back.
 */
#include <gtest/gtest.h>

#include "behaviours/RespawnBehavior.hpp"
#include "core/GameObject.hpp"
#include "core/PropertyVector.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "physics/TileMapCollider.hpp"
#include "render/SpriteSheet.hpp"
#include "support/BusFixture.hpp"
#include "support/ProbeComponent.hpp"
#include "support/Recorders.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
using Vesk::Test::ProbeComponent;

// Owns objects made in a test and destroys them at the end.
struct Objects
{
    // Whatever is in the list gets Destroy() here, so an object that a test destroys itself or
    // hands to a buffer must not be added, or it would be destroyed twice.
    ~Objects()
    {
        for (GameObject* object : made)
            object->Destroy();
    }
    // Returns the pointer it was given, so a creation can be wrapped in the call. If a constructor
    // in the argument throws, this body never runs and the list stays as it was.
    GameObject* Add(GameObject* object)
    {
        made.push_back(object);
        return object;
    }
    std::vector<GameObject*> made;
};

// A component whose view test answers what the test says, in any family.
class ViewProbe : public ProbeComponent
{
public:
    ViewProbe(const char* family, const char* type, bool inView) : ProbeComponent(family, type), inView(inView) {}
    bool IsInView(Transform*) override { return inView; }
    bool inView;
};

class GameObjectTest : public Vesk::Test::BusFixture
{
protected:
    // A member of the derived fixture goes before the members of its base, so the objects are
    // destroyed while the base part still exists, but after TearDown() has run.
    Objects objects;
    GameObject* Make() { return objects.Add(new GameObject); }
};

// The cases pin which rule wins. An override is enough even without a transform; without an
// override a transform is required. An emitter out of view hides the object although its shape is
// in view. A collider in view rescues a spine that is out of view, but not a sheet.
TEST_F(GameObjectTest, VisibilityRules)
{
    struct Case
    {
        const char* what;
        bool override, transform;
        std::vector<std::tuple<const char*, const char*, bool>> parts; // family, type, in view
        bool visible;
    };
    const Case cases[] = {
        {"override without transform", true, false, {}, true},
        {"transform only", false, true, {}, false},
        {"no transform", false, false, {{"Sprite", "SpriteSheet", true}}, false},
        {"sheet in view", false, true, {{"Sprite", "SpriteSheet", true}}, true},
        {"spine out of view, collider in view", false, true,
         {{"Sprite", "SpriteSpine", false}, {"Collider", "Rectangle", true}}, true},
        {"sheet out of view, collider in view", false, true,
         {{"Sprite", "SpriteSheet", false}, {"Collider", "Rectangle", true}}, false},
        {"emitter decides alone", false, true, {{"Sprite", "SpriteShape", true}, {"Emitter", "Emitter", false}}, false},
        {"collider only", false, true, {{"Collider", "Rectangle", true}}, true},
    };
    for (const Case& c : cases)
    {
        GameObject* object = Make();
        object->SetOverride(c.override);
        if (c.transform)
            object->AddComponent(new Transform);
        for (const auto& [family, type, inView] : c.parts)
            object->AddComponent(new ViewProbe(family, type, inView));
        // Called directly, so the object needs neither Start() nor a time step for its rules to be
        // worked out.
        object->UpdateVisibility();
        EXPECT_EQ(object->visible, c.visible) << c.what;
    }
}

TEST_F(GameObjectTest, UpdateAndDrawOnlyStartedVisibleEnabled)
{
    GameObject* object = Make();
    object->SetOverride(true);
    auto* on = new ProbeComponent;
    auto* off = new ProbeComponent;
    off->SetEnabled(false);
    // The list is filled by hand because AddComponent() would start both probes at once, the
    // disabled one included, and the test needs them unstarted. The owners must then be set by
    // hand too.
    object->components = {on, off};
    on->SetOwner(object);
    off->SetOwner(object);

    object->Update(1.0f / 30);
    EXPECT_EQ(on->updates, 0); // not started
    object->Start();
    EXPECT_EQ(on->starts, 1);
    EXPECT_EQ(off->starts, 0);
    object->Update(0.00005f); // below the smallest step: visibility only
    EXPECT_TRUE(object->visible);
    EXPECT_EQ(on->updates, 0);
    // A step of 0.0001 already counts, so the limit lies above 0.00005 and no higher than 0.0001.
    object->Update(0.0001f);
    object->Draw();
    EXPECT_EQ(on->updates, 1);
    EXPECT_EQ(on->draws, 1);
    EXPECT_EQ(off->updates + off->draws, 0);
    object->started = false; // hidden by a menu or an effect
    object->Update(1.0f / 30);
    object->Draw();
    EXPECT_EQ(on->updates, 1);
    EXPECT_EQ(on->draws, 1);
}

TEST_F(GameObjectTest, AddingComponents)
{
    // The list gets the sink's address as owner and hands it back to Hear() as the void pointer,
    // so the sink must stay in place while it is registered.
    struct AttachSink
    {
        int heard = 0;
        ListenerList listeners{this};
        static void Hear(MessageData*, void* owner) { ++static_cast<AttachSink*>(owner)->heard; }
    } sink;
    sink.listeners.Listen(MessageType::ComponentAttach, &AttachSink::Hear);
    Deliver();

    GameObject* archetype = Make();
    // Must be set before AddComponent(): on an archetype the component gets its owner but is not
    // started, whereas on the live object below it is started at once.
    archetype->archetype = true;
    auto* quiet = new ProbeComponent;
    archetype->AddComponent(quiet);
    EXPECT_EQ(quiet->GetOwner(), archetype);
    EXPECT_EQ(quiet->starts, 0);

    GameObject* live = Make();
    auto* disabled = new ProbeComponent;
    disabled->SetEnabled(false);
    live->AddComponent(disabled);
    EXPECT_EQ(disabled->starts, 1); // started whatever its enabled value
    EXPECT_EQ(sink.heard, 0);       // the attach message is posted
    Deliver();
    EXPECT_EQ(sink.heard, 1);

    // A null component adds nothing and leaves a trace. Deliver() runs before the trace is looked
    // for, so the check holds whether the trace is sent or posted.
    live->AddComponent(nullptr);
    Deliver();
    EXPECT_TRUE(traces->Contains("Component added pointed to NULL.", 2));
    EXPECT_EQ(live->components.size(), 1u);

    live->AttachComponents(); // sent at once, one per component
    // The count goes from 1 to 2 with no Deliver() in between, which is what sets this call apart
    // from AddComponent().
    EXPECT_EQ(sink.heard, 2);
    EXPECT_TRUE(live->started);
}

TEST_F(GameObjectTest, ReplacedComponentLivesUntilTheNextBusUpdate)
{
    struct Watched : ProbeComponent
    {
        explicit Watched(bool* gone) : gone(gone) {}
        // Writing through the pointer on destruction lets the test learn of the deletion without
        // touching the deleted component.
        ~Watched() override { *gone = true; }
        bool* gone;
    };
    bool gone = false;
    GameObject* live = Make();
    live->AddComponent(new Watched(&gone));

    // Lives on the stack, which works because ReplaceComponent() takes a clone and leaves this one
    // to the caller. It has the same default family and type as the watched component, so the
    // clone takes that one's place and the list stays at one entry.
    ProbeComponent replacement;
    replacement.Speed() = 7.0f;
    live->ReplaceComponent(&replacement);
    ASSERT_EQ(live->components.size(), 1u);
    EXPECT_EQ(static_cast<ProbeComponent*>(live->components[0])->Speed(), 7.0f);
    EXPECT_NE(live->components[0], &replacement); // a clone goes in
    EXPECT_FALSE(gone);                           // queued messages may still name the old one
    Deliver();
    EXPECT_TRUE(gone);
}

TEST_F(GameObjectTest, CopiesNameTheirArchetype)
{
    GameObject* torch = Make();
    torch->archetype = true;
    torch->SetName("Torch");
    torch->SetArchetypeName("");
    torch->AddComponent(new Transform);
    GameObject* copy = objects.Add(new GameObject(*torch));
    EXPECT_TRUE(copy->ArchetypeName() == "Torch");
    // A copy starts with none of the three flags, even though the source is an archetype. It also
    // gets an id and components of its own, whose owner is the copy and not the torch.
    EXPECT_FALSE(copy->archetype || copy->started || copy->visible);
    EXPECT_NE(copy->id, torch->id);
    ASSERT_EQ(copy->components.size(), 1u);
    EXPECT_EQ(copy->components[0]->GetOwner(), copy);
    copy->SetName("Torch7");
    // The source is now called "Torch7" but is no archetype itself, so the archetype name it
    // carries, "Torch", is passed on instead of its own name.
    GameObject* copyOfCopy = objects.Add(new GameObject(*copy));
    EXPECT_TRUE(copyOfCopy->ArchetypeName() == "Torch");
}

TEST_F(GameObjectTest, WeakHandlesSeeDestruction)
{
    GameObject* object = new GameObject;
    // Copying the shared pointer keeps the flag alive after the object is gone, so it can be asked
    // without touching the object. The object is not given to the list, as the test destroys it
    // itself.
    std::shared_ptr<bool> handle = object->alive;
    EXPECT_TRUE(*handle);
    object->Destroy();
    EXPECT_FALSE(*handle);
}

// An archetype as the full-form reader makes it.
GameObject* Archetype(const json& form) { return new GameObject(form); }

TEST_F(GameObjectTest, FullFormOrdersComponentsByTypeHash)
{
    GameObject* archetype = objects.Add(Archetype(
        json{{"Name", "Crate"}, {"Transform", {{"X", 3}}}, {"Rectangle", json::object()}, {"SpriteSheet", json::object()}}));
    std::vector<std::string> types;
    for (const Component* component : archetype->components)
        types.push_back(component->GetTypeName().str());
    EXPECT_EQ(types, (std::vector<std::string>{"Rectangle", "SpriteSheet", "Transform"}));
    GameObject* loose = objects.Add(Archetype(json{{"Name", "Odd"}, {"NoSuchComponent", json::object()}}));
    EXPECT_TRUE(loose->components.empty()); // members naming no registered type are ignored
    json written;
    archetype->SerializeFull(written);
    // X was read as the integer 3. The JSON library compares integers and floats by value, so this
    // holds for either kind of number.
    EXPECT_EQ(written["Transform"]["X"], json(3.0));
    EXPECT_EQ(written["Name"], json("Crate"));
    // On a json that is not const, the index operator inserts null for a missing key, so this
    // passes both when the member is absent and when it is written as null.
    EXPECT_TRUE(written["EditorType"].is_null());
}

TEST_F(GameObjectTest, SeveralComponentsOfOneTypeRoundTrip)
{
    // Several components of one type share one key, with an array in place of the single object
    // used elsewhere. Each entry makes one Transform, in array order.
    GameObject* archetype =
        objects.Add(Archetype(json{{"Name", "Twin"}, {"Transform", {{{"X", 1}}, {{"X", 2}}}}}));
    ASSERT_EQ(archetype->components.size(), 2u);
    json full;
    archetype->SerializeFull(full);
    EXPECT_EQ(full["Transform"].size(), 2u);
    GameObject* reread = objects.Add(Archetype(full));
    EXPECT_EQ(*static_cast<Transform*>(reread->components[1])->x, 2.0f);

    // Level objects: the second one's difference is written in its place and read back there.
    GameObject* level = objects.Add(new GameObject(*archetype, json{{"Name", "A"}}));
    *static_cast<Transform*>(level->components[1])->x = 9.0f;
    const json diff = level->Serialize(archetype);
    // The array keeps one place for each component, since position is what pairs them up on
    // reading. Null means no difference, so the first keeps X 1 from the archetype and the second
    // gets 9. Leaving the null out would give the 9 to the wrong one.
    EXPECT_EQ(diff["Transform"], (json{nullptr, {{"X", 9.0}}}));
    GameObject* back = objects.Add(new GameObject(*archetype, diff));
    EXPECT_EQ(*static_cast<Transform*>(back->components[0])->x, 1.0f);
    EXPECT_EQ(*static_cast<Transform*>(back->components[1])->x, 9.0f);
}

// An unchanged Transform is left out of the written form, while an unchanged behaviour is written
// as null, so a missing key and a null are different outputs here.
TEST_F(GameObjectTest, OverrideFormWritesDifferencesAndReadsThemBack)
{
    GameObject* archetype = objects.Add(Archetype(json{{"Name", "Player"},
                                                       {"Archetype", ""},
                                                       {"EditorType", {{{"Type", "Character"}}}},
                                                       {"Transform", {{"Width", 96}}},
                                                       {"RespawnBehavior", json::object()}}));
    GameObject* olvi = objects.Add(new GameObject(*archetype, json{{"Name", "Olvi"}, {"Archetype", "Wrong"}}));
    EXPECT_TRUE(olvi->ArchetypeName() == "Player"); // whatever the file said

    // Only the name, the archetype and the (unchanged) behaviour are written.
    EXPECT_EQ(olvi->Serialize(archetype), (json{{"Name", "Olvi"}, {"Archetype", "Player"}, {"RespawnBehavior", nullptr}}));

    *olvi->GetComponent<Transform>()->x = 12.0f;
    auto* tags = olvi->properties.Get<PropertyVector<Property<Hash_String>>>(GameObjectKey::EditorType);
    tags->Append()->value = Hash_String("Hero");
    const json written = olvi->Serialize(archetype);
    // A component gives only its changed members, here X alone. The tag list is written whole once
    // it differs, with the inherited "Character" in front of the new "Hero".
    EXPECT_EQ(written["Transform"], (json{{"X", 12.0}}));
    EXPECT_EQ(written["EditorType"], (json{{{"Type", "Character"}}, {{"Type", "Hero"}}}));

    GameObject* back = objects.Add(new GameObject(*archetype, written));
    EXPECT_EQ(*back->GetComponent<Transform>()->x, 12.0f);
    // The width is not in the written form, so 96 can only come from the archetype.
    EXPECT_EQ(*back->GetComponent<Transform>()->width, 96.0f);
    EXPECT_EQ(back->GetTags(), (std::vector<Hash_String>{Hash_String("Character"), Hash_String("Hero")}));
    // Writing the reread object must give the same JSON, or each save and load would add or lose
    // differences.
    EXPECT_EQ(back->Serialize(archetype), written);
}

TEST_F(GameObjectTest, ComponentsTheArchetypeLacksSurvive)
{
    GameObject* archetype = objects.Add(Archetype(json{{"Name", "Plain"}, {"Transform", json::object()}}));
    GameObject* level = objects.Add(new GameObject(*archetype, json{{"Name", "Fancy"}}));
    level->AddComponent(new SpriteSheet);
    level->AddComponent(new RespawnBehavior);
    // The archetype has neither of the two added components, so they have no counterpart to be
    // compared with. They must be written even with nothing changed in them, or reading would lose
    // them.
    const json written = level->Serialize(archetype);
    EXPECT_TRUE(written.contains("SpriteSheet"));
    EXPECT_TRUE(written.contains("RespawnBehavior"));
    GameObject* back = objects.Add(new GameObject(*archetype, written));
    EXPECT_NE(back->GetComponent<SpriteSheet>(), nullptr);
    EXPECT_NE(back->GetComponent<RespawnBehavior>(), nullptr);
    EXPECT_EQ(back->Serialize(archetype), written);
}

// When the constructor throws, Add() is never entered and the test holds no pointer to clean up
// with. Construction itself has to release the components made so far.
TEST_F(GameObjectTest, ReadersAreExceptionSafe)
{
    GameObject* archetype = objects.Add(Archetype(json{{"Name", "Plain"}, {"Transform", json::object()}}));
    // Under AddressSanitizer a leaked component or listener of a half-built object shows up here.
    EXPECT_THROW(objects.Add(Archetype(json{{"Name", "Bad"}, {"Transform", {{"X", "left"}}}})), json::type_error);
    // The transform is valid here and the property is not, so this covers a failure outside the
    // components. The next case fails inside a component that the archetype already has.
    EXPECT_THROW(objects.Add(new GameObject(*archetype, json{{"Transform", {{"Width", 2}}}, {"Tag", 4}})),
                 json::type_error);
    EXPECT_THROW(objects.Add(new GameObject(*archetype, json{{"Transform", {{"Rotation", "x"}}}})), json::type_error);
}

TEST_F(GameObjectTest, TransformMatrices)
{
    Transform transform;
    EXPECT_EQ(glm::mat4(1.0f), *reinterpret_cast<const glm::mat4*>(transform.UpdateMatrix()));
    // Half the diagonal of a 1 by 1 box: sqrt(1 + 1) / 2 = sqrt(0.5), about 0.707.
    EXPECT_FLOAT_EQ(transform.boundingRadius, std::sqrt(0.5f));

    *transform.x = 10;
    *transform.y = 20;
    // A field of its own beside x and y, so the same point is given to both.
    transform.position = {10, 20};
    *transform.width = 2;
    *transform.height = 3;
    *transform.rotation = 3.14159265f / 2;
    // The matrix is indexed by column, then row. With width 2, height 3 and a quarter turn, the
    // first column is 2 * (cos, sin) = (0, 2) and the second 3 * (-sin, cos) = (-3, 0). The
    // tolerance takes up the rounding of the angle.
    transform.UpdateMatrix();
    EXPECT_NEAR(transform.matrix[0][0], 0.0f, 1e-6);
    EXPECT_NEAR(transform.matrix[0][1], 2.0f, 1e-6);
    EXPECT_NEAR(transform.matrix[1][0], -3.0f, 1e-6);
    EXPECT_EQ(transform.WorldPosition(), glm::vec2(10, 20));
    *transform.width = 6;
    *transform.height = 8;
    // Works from width and height without a matrix update: sqrt(36 + 64) / 2 = 5.
    transform.ComputeBoundingRadius();
    EXPECT_FLOAT_EQ(transform.boundingRadius, 5.0f);
}

// Angles end up from 0 up to, but not including, 360: -30 becomes 330, and whole turns in either
// direction become 0.
TEST(TransformInspector, RotationFieldWraps)
{
    struct Case
    {
        float typed, kept;
    };
    for (const Case& c : {Case{-30, 330}, Case{720, 0}, Case{359.9f, 359.9f}, Case{360, 0}, Case{-720, 0}, Case{45, 45}})
        EXPECT_NEAR(Transform::WrapDegrees(c.typed), c.kept, 1e-3) << c.typed;
}

TEST_F(GameObjectTest, ChildFollowsItsParent)
{
    GameObject* parent = Make();
    auto* parentTransform = new Transform;
    parent->AddComponent(parentTransform);
    parentTransform->position = {100, 0};
    *parentTransform->rotation = 3.14159265f / 2;
    // Named before SetParent(), after which the child's parentName holds this name.
    parent->SetName("Olvi");

    Transform child;
    *child.x = 40;
    child.SetParent(parent);
    // The child's position is (0, 0) although its x holds 40.
    EXPECT_EQ(child.position, glm::vec2(0, 0));
    EXPECT_TRUE(*child.parentName == "Olvi");
    child.boneOffset = {5, 0};
    // The bone offset turns with the parent: (5, 0) after a quarter turn is (0, 5), and added to
    // the parent at (100, 0) it gives (100, 5).
    child.UpdateMatrix();
    EXPECT_NEAR(child.WorldPosition().x, 100.0f, 1e-4);
    EXPECT_NEAR(child.WorldPosition().y, 5.0f, 1e-4);
    parentTransform->position = {200, 0}; // nothing marks the child, and still it follows
    // The test updates only the child, so this call has to take in the parent's new position by
    // itself.
    child.UpdateMatrix();
    EXPECT_NEAR(child.WorldPosition().x, 200.0f, 1e-4);
}

TEST_F(GameObjectTest, MoveBackClearsTheMotionRecord)
{
    Transform transform;
    transform.previousPosition = {3, 4, 0};
    transform.position = {5, 4};
    transform.moved = true;
    transform.step = {2, 0, 0};
    // The position (5, 4) differs from the previous (3, 4), so the record stays. Once both agree,
    // the next update clears the flag and the step.
    transform.UpdateMatrix();
    EXPECT_TRUE(transform.moved);
    transform.position = {3, 4};
    transform.UpdateMatrix();
    EXPECT_FALSE(transform.moved);
    EXPECT_EQ(transform.step, glm::vec3(0.0f));
}

TEST_F(GameObjectTest, TransformStartFindsItsParentInTheBuffer)
{
    SceneBuffer buffer;
    auto* lantern = new GameObject;
    lantern->SetName("Lantern");
    buffer.AddObject(lantern, false);
    auto* holder = new GameObject;
    holder->SetName("Holder");
    auto* transform = new Transform;
    // Put straight into the list so that it is not started yet: Start() looks the parent up by
    // parentName, which is set only afterwards.
    holder->components.push_back(transform);
    transform->SetOwner(holder);
    *transform->parentName = Hash_String("Lantern");
    buffer.AddObject(holder, false);
    transform->Start();
    EXPECT_EQ(transform->LiveParent(), lantern);

    auto* unnamedParent = new GameObject;
    unnamedParent->components.push_back(new Transform);
    GameObject* loose = Make();
    auto* looseTransform = new Transform;
    loose->components.push_back(looseTransform);
    looseTransform->SetOwner(loose);
    loose->sceneBuffer = &buffer;
    looseTransform->Start(); // no parent name: no parent, even if unnamed objects were around
    EXPECT_EQ(looseTransform->LiveParent(), nullptr);
    unnamedParent->Destroy();
    // The buffer is a local and goes when the test body ends, before the fixture destroys this
    // object, so the pointer must not be left in it.
    loose->sceneBuffer = nullptr;
}

TEST_F(GameObjectTest, SceneBufferLookupsAndPause)
{
    Vesk::Test::AudioRecorder audio;
    SceneBuffer buffer;
    for (const char* name : {"Torch", "Web", "Torch"})
    {
        auto* object = new GameObject;
        object->SetName(name);
        if (std::string(name) == "Web")
            object->properties.Get<Property<Hash_String>>(GameObjectKey::Tag)->value = Hash_String("Pause");
        EXPECT_TRUE(buffer.AddObject(object, false));
    }
    auto* unnamed = new GameObject;
    EXPECT_FALSE(buffer.AddObject(unnamed, false)); // stays with the caller
    unnamed->Destroy();
    EXPECT_EQ(buffer.FindAllByName("Torch").size(), 2u);
    // Two objects share the name, and the one added first is returned.
    EXPECT_EQ(buffer.FindByName("Torch"), buffer.objects[0]);
    EXPECT_EQ(buffer.FindAllByTag(buffer.pauseTag).size(), 1u);
    EXPECT_EQ(buffer.FindByName("Nobody"), nullptr);
    EXPECT_TRUE(buffer.FindAllByName("Nobody").empty());
    Deliver();
    // Both lookups above miss, yet the trace is expected once, not twice.
    EXPECT_EQ(traces->Count("Could not find any objects with Nobody name."), 1);

    buffer.Activate();
    buffer.Activate(); // one registration, however often
    for (bool paused : {true, true, false, false, true})
    {
        (new PauseMessageData(paused))->Post();
        Deliver();
    }
    using Command = Vesk::Test::AudioRecorder::Command;
    // Five messages give four commands: a repeated pause is sent again, while a repeated resume is
    // dropped. A second registration from the double Activate() would show here as extra commands.
    const Command pause{18, "event:/SFX/enemy/Whispers", -1.0f}, resume{19, "event:/SFX/enemy/Whispers", -1.0f};
    EXPECT_EQ(audio.commands, (std::vector<Command>{pause, pause, resume, pause}));

    buffer.Clear();
    GameObject* next = Make();
    // Clear() starts the ids again from 0, so an id is no unique name across a Clear().
    EXPECT_EQ(next->id, 0u);
}

} // namespace
} // namespace Vesk
