// The collider family: prototypes, JSON forms, the rectangle and circle tests, view tests and the
// dispatch of contacts to behaviours.
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "core/CameraView.hpp"
#include "core/ComponentRegistry.hpp"
#include "physics/CircleCollider.hpp"
#include "physics/RectangleCollider.hpp"
#include "physics/TileMapCollider.hpp"
#include "support/PhysicsWorld.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
using Vesk::Test::HeardContact;

// Checks colliders directly, without running a physics step: they are built from JSON or by the
// fixture's helpers, then asked for hits, visibility or contact delivery. Positions are centres,
// so overlap and view limits follow from half sizes. The contact tests fill a collider's list by
// hand and read what the listeners wrote to the fixture's log. The view tests change a camera's
// values between two questions, while the last test needs no camera to be installed.
class ColliderTest : public Vesk::Test::PhysicsWorld
{
};

// Find goes by the shape's text, while GetName gives the family name Collider for all three
// shapes, so only GetTypeName, GetShape and WriteName tell the prototypes apart.
TEST_F(ColliderTest, EachShapeFilesOnePrototypeUnderItsText)
{
    const std::vector<std::pair<const char*, ColliderShape>> shapes{
        {"Circle", ColliderShape::Circle}, {"Rectangle", ColliderShape::Rectangle}, {"TileMap", ColliderShape::TileMap}};
    for (const auto& [text, value] : shapes)
    {
        auto* prototype = dynamic_cast<Collider*>(ComponentRegistry::Global().Find(Hash_String(text)));
        ASSERT_NE(prototype, nullptr) << text;
        EXPECT_EQ(prototype->GetName(), "Collider");
        EXPECT_EQ(prototype->GetTypeName(), text);
        EXPECT_EQ(prototype->GetShape().value, value);
        EXPECT_EQ(prototype->GetShape().text, text);
        EXPECT_EQ(prototype->Layer(), 0u);
        std::ostringstream name;
        prototype->WriteName(name);
        EXPECT_EQ(name.str(), text);
    }
    // The loader's own tile-map colliders do not replace the prototype.
    Component* before = ComponentRegistry::Global().Find(Hash_String("TileMap"));
    TileMapCollider loaderMade;
    EXPECT_EQ(ComponentRegistry::Global().Find(Hash_String("TileMap")), before);
}

TEST_F(ColliderTest, JsonFormsHoldLayerAndTheShapesOwnValues)
{
    // Each of the four values differs from the prototype's, so the relative form below has to hold
    // them all, Enabled included.
    std::unique_ptr<Component> rectangle(CreateComponent(
        Hash_String("Rectangle"), json::parse(R"({"Width": 3, "Height": 4, "Layer": 2, "Enabled": false})")));
    const NamedJson written = rectangle->Serialize();
    EXPECT_EQ(written.name, "Rectangle");
    EXPECT_EQ(written.value, json::parse(R"({"Enabled": false, "Height": 4.0, "Layer": 2, "Width": 3.0})"));

    const Component* prototype = ComponentRegistry::Global().Find(Hash_String("Rectangle"));
    // Only Height differs from the prototype here, so the relative form is that one key; measured
    // against itself, the component leaves nothing to write.
    std::unique_ptr<Component> tall(CreateComponent(Hash_String("Rectangle"), {{"Height", 4.0f}}));
    EXPECT_EQ(tall->SerializeRelative(*prototype).value, json::parse(R"({"Height": 4.0})"));
    EXPECT_EQ(rectangle->SerializeRelative(*prototype).value,
              json::parse(R"({"Enabled": false, "Height": 4.0, "Layer": 2, "Width": 3.0})"));
    EXPECT_TRUE(tall->SerializeRelative(*tall).value.empty());

    std::unique_ptr<Component> circle(CreateComponent(Hash_String("Circle"), {{"Radius", 7.5f}, {"Layer", 1}}));
    EXPECT_EQ(circle->Serialize().value, json::parse(R"({"Enabled": true, "Layer": 1, "Radius": 7.5})"));
    std::unique_ptr<Component> copy(circle->Clone());
    EXPECT_EQ(*dynamic_cast<CircleCollider*>(copy.get())->radius, 7.5f);
    EXPECT_EQ(dynamic_cast<Collider*>(copy.get())->Layer(), 1u);
}

// nlohmann::json keeps object keys sorted, so Circle precedes Rectangle however the text is
// written. Asking for the rectangle gives null although the JSON names one, so this lookup cannot
// be used to reach a second collider.
TEST_F(ColliderTest, AnObjectWhoseFirstColliderIsACircleHasNoRectangleCollider)
{
    GameObject* object = Make("Both", 0, 0, json::parse(R"({"Circle": {"Radius": 2}, "Rectangle": {"Width": 4}})"));
    EXPECT_EQ(object->GetComponent<RectangleCollider>(), nullptr);
    EXPECT_NE(object->GetComponent<CircleCollider>(), nullptr);
}

// Collide and Detect on a circle each leave one trace and return no hit. The count of 2 is taken
// before the rectangle is asked, so it covers just those two calls.
TEST_F(ColliderTest, CirclesReportNothingAndTrace)
{
    GameObject* circleObject = Make("Circle", 0, 0, {{"Circle", {{"Radius", 5.0f}}}});
    GameObject* box = Box("Box", 0, 0, 10, 10, "Static", 0);
    auto* circle = dynamic_cast<CircleCollider*>(ColliderOf(circleObject));
    auto* rectangle = dynamic_cast<RectangleCollider*>(ColliderOf(box));

    const CollisionData collided = circle->Collide(rectangle, BodyOf(box), TransformOf(box));
    EXPECT_FALSE(collided.result.hit);
    EXPECT_EQ(collided.self, nullptr);
    EXPECT_EQ(collided.other, nullptr);
    EXPECT_FALSE(circle->Detect(rectangle, BodyOf(box)).result.hit);
    EXPECT_EQ(traces->Count("Collide: Circle collider is not yet implemented!"), 2);

    // A circle as the moving side: a rectangle reports no hit either.
    EXPECT_FALSE(rectangle->Collide(circle, nullptr, TransformOf(circleObject)).result.hit);
    // The circle's object has no rigid body, hence the null body argument.
    EXPECT_FALSE(rectangle->Detect(circle, nullptr).result.hit);
}

// The half widths add up to 10 + 5 = 15, and the offset of 3 on each axis is well inside that. As
// the target has no body, time, slide and all five fractions stay 1, even though the mover has a
// previous position to sweep from.
TEST_F(ColliderTest, ARectangleWithoutABodyIsAHitWithEveryFractionOne)
{
    GameObject* trigger = Box("Trigger", 0, 0, 20, 20, "", 0);
    GameObject* mover = Box("Mover", 3, 3, 10, 10, "Dynamic", 1);
    TransformOf(mover)->previousPosition = {3, 6, 0};
    auto* target = dynamic_cast<RectangleCollider*>(ColliderOf(trigger));
    const CollisionData data = target->Collide(ColliderOf(mover), BodyOf(mover), TransformOf(mover));
    EXPECT_TRUE(data.result.hit);
    EXPECT_EQ(data.self, trigger);
    EXPECT_EQ(data.other, mover);
    EXPECT_EQ(data.result.fraction, (std::array<float, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(data.result.time, 1.0f);
    EXPECT_EQ(data.result.slide, 1.0f);

    const CollisionData detected = target->Detect(ColliderOf(mover), BodyOf(mover));
    EXPECT_TRUE(detected.result.hit);
    // An offset of 30 is past the 15 at which the boxes touch. Detect is given no transform, so it
    // has to find the mover's new position by itself.
    TransformOf(mover)->position = {30, 3};
    EXPECT_FALSE(target->Detect(ColliderOf(mover), BodyOf(mover)).result.hit);
}

// Contacts are the outer loop and behaviours the inner one: A goes to first and then second before
// B is delivered. Two contacts times two enabled listeners give four log entries.
TEST_F(ColliderTest, ContactsReachEveryEnabledBehaviourInListOrder)
{
    GameObject* object = Box("Receiver", 0, 0, 10, 10, "Static", 0);
    GameObject* a = Box("A", 0, 0, 1, 1, "", 0);
    GameObject* b = Box("B", 0, 0, 1, 1, "", 0);
    Listen(object, "first");
    Listen(object, "off")->SetEnabled(false);
    Listen(object, "second");
    Collider* collider = ColliderOf(object);
    collider->contacts = {{object, a, ContactSide::Top, a->alive}, {object, b, ContactSide::Left, b->alive}};

    collider->DispatchContacts();
    ASSERT_EQ(log.size(), 4u);
    const std::vector<std::pair<std::string, GameObject*>> expected{
        {"first", a}, {"second", a}, {"first", b}, {"second", b}};
    for (std::size_t i = 0; i < log.size(); ++i)
    {
        EXPECT_EQ(log[i].behaviour, expected[i].first) << i;
        EXPECT_EQ(log[i].other, expected[i].second) << i;
        EXPECT_EQ(log[i].self, object);
    }
    EXPECT_EQ(log[0].side, ContactSide::Top);
    EXPECT_EQ(log[2].side, ContactSide::Left);
    EXPECT_EQ(collider->contacts.size(), 2u) << "the list is kept";
}

// A contact can outlive the object it names. The destroyed object's entry is still in the list
// when dispatch starts, so it has to be passed over by its alive state, and the listener hears
// only of Stays.
TEST_F(ColliderTest, ContactsWithADestroyedObjectAreSkipped)
{
    GameObject* object = Box("Receiver", 0, 0, 10, 10, "Static", 0);
    GameObject* gone = Box("Gone", 0, 0, 1, 1, "", 0);
    GameObject* stays = Box("Stays", 0, 0, 1, 1, "", 0);
    Listen(object, "listener");
    Collider* collider = ColliderOf(object);
    collider->contacts = {{object, gone, ContactSide::Top, gone->alive},
                          {object, stays, ContactSide::Top, stays->alive}};
    // Taken out of the fixture's list first, so that later walks over objects do not meet a
    // destroyed one.
    std::erase(objects, gone);
    gone->Destroy();

    EXPECT_FALSE(collider->contacts[0].OtherAlive());
    EXPECT_TRUE(collider->contacts[1].OtherAlive());
    collider->DispatchContacts();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].other, stays);
}

// A camera at a fixed place for the view tests.
class FixedCamera : public CameraView
{
public:
    glm::vec3 Position() const override { return position; }
    glm::vec2 ShakeOffset() const override { return shake; }
    float CullingRadius() const override { return radius; }
    glm::mat4 ViewProjection() const override { return viewProjection; }

    glm::vec3 position{0.0f};
    glm::vec2 shake{0.0f};
    float radius = 100.0f;
    // A view 200 by 100 world units wide around the origin.
    glm::mat4 viewProjection = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f / 200.0f, 2.0f / 100.0f, 1.0f));
};

class ColliderViewTest : public ColliderTest
{
protected:
    void SetUp() override
    {
        ColliderTest::SetUp();
        // Installed by address, so a change to the camera's fields counts from the next IsInView
        // call without installing it again.
        SetCameraView(&camera);
    }
    bool InView(GameObject* object) { return ColliderOf(object)->IsInView(TransformOf(object)); }

    FixedCamera camera;
};

TEST_F(ColliderViewTest, RectangleWithinItsHalfDiagonalPlusTheCullingRadius)
{
    // Half diagonal of 60 by 80 is 50: in view up to 150 from the camera.
    GameObject* box = Box("Box", 150, 0, 60, 80, "", 0);
    EXPECT_TRUE(InView(box));
    TransformOf(box)->position = {150.01f, 0};
    TransformOf(box)->dirty = true;
    EXPECT_FALSE(InView(box));

    // The centre moves to x = 0.02, leaving 150.01 - 0.02 = 149.99, just inside the limit.
    camera.shake = {0.02f, 0};
    EXPECT_TRUE(InView(box)) << "the shake moves the camera centre";
    camera.shake = {0, 0};
    TransformOf(box)->position = {145, 0};
    EXPECT_TRUE(InView(box));
    camera.position = {0, 0, 40};
    EXPECT_FALSE(InView(box)) << "the camera's depth counts: sqrt(145^2 + 40^2) > 150";

    // Width and Height 0: in view only within the culling radius itself.
    camera.position = {0, 0, 0};
    GameObject* point = Box("Point", 100, 0, 0, 0, "", 0);
    EXPECT_TRUE(InView(point));
    TransformOf(point)->position = {100.01f, 0};
    EXPECT_FALSE(InView(point));

    // It decides the object's visibility when there is no sprite.
    TransformOf(point)->position = {0, 0};
    point->Update(Dt);
    EXPECT_TRUE(point->visible);
    TransformOf(point)->position = {500, 0};
    point->Update(Dt);
    EXPECT_FALSE(point->visible);
}

// The circle is judged by its position after the view matrix, and its radius is added there
// without being scaled from world units.
TEST_F(ColliderViewTest, CircleInsideTheViewOrWithinItsRadiusOfIt)
{
    GameObject* circle = Make("Circle", 0, 0, {{"Circle", {{"Radius", 0.5f}}}});
    EXPECT_TRUE(InView(circle));
    // x = 250 maps to 2.5: outside the square, but within sqrt(2) + 2 * 0.5 of the centre.
    TransformOf(circle)->position = {240, 0};
    // 240 * 2 / 200 = 2.4, just under the limit of sqrt(2) + 2 * 0.5, about 2.414; the 250 tried
    // next maps to 2.5 and is out.
    EXPECT_TRUE(InView(circle));
    TransformOf(circle)->position = {250, 0};
    EXPECT_FALSE(InView(circle));
    // The square's own edge is not inside it.
    *dynamic_cast<CircleCollider*>(ColliderOf(circle))->radius = 0.0f;
    TransformOf(circle)->position = {100, 0};
    EXPECT_TRUE(InView(circle)) << "1 is within sqrt(2)";
    TransformOf(circle)->position = {150, 0};
    // 150 maps to 1.5, and with no radius the limit is sqrt(2), about 1.414.
    EXPECT_FALSE(InView(circle));
}

TEST_F(ColliderTest, WithoutACameraEveryColliderIsInView)
{
    // An installed camera would put these far objects out of view, so the test stops here rather
    // than fail for the wrong reason.
    ASSERT_EQ(GetCameraView(), nullptr);
    GameObject* box = Box("Far", 1e6f, 1e6f, 1, 1, "", 0);
    GameObject* circle = Make("Circle", 1e6f, 0, {{"Circle", {{"Radius", 0.0f}}}});
    EXPECT_TRUE(ColliderOf(box)->IsInView(TransformOf(box)));
    EXPECT_TRUE(ColliderOf(circle)->IsInView(TransformOf(circle)));
    // A null transform is out of view even with no camera to measure against.
    EXPECT_FALSE(ColliderOf(box)->IsInView(nullptr));
}

} // namespace
} // namespace Vesk
