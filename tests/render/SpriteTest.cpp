// Sprites, their sources' cells and view tests, and the graphics system's sprite messages, without a
// window: the graphics managers are constructed (no GL) and only what a test needs is set up.
#include <cmath>

#include <gtest/gtest.h>

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "core/WindowSystem.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/Manager.hpp"
#include "render/ManagerCamera.hpp"
#include "render/ManagerSpriteLayers.hpp"
#include "render/Mesh.hpp"
#include "render/ShaderProgram.hpp"
#include "render/SourceShape.hpp"
#include "render/SourceSheet.hpp"
#include "render/SpriteShape.hpp"
#include "render/SpriteSheet.hpp"
#include "render/Texture.hpp"
#include "support/BusFixture.hpp"
#include "support/PlacedObject.hpp"
#include "support/ProbeComponent.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// Tests build their scene by hand: DrawableShape makes a sprite that can pass the view test,
// Object puts it beside a Transform and records the object for TearDown. Messages that are posted
// wait for Deliver, while those given to Send act at once, so where a test calls Deliver decides
// what it may expect.
class SpriteTest : public Test::BusFixture
{
protected:
    void SetUp() override
    {
        // The bus has to be up before the managers are made and the camera's Init runs. Deliver
        // comes after Init so that subscriptions made there are in effect when a test sends camera
        // options.
        BusFixture::SetUp();
        CreateGraphicsManagers();
        CameraManager()->Init();
        Deliver();
        // The margin is in clip units: a point sprite projected to 1.3 is within 1.414 and in
        // view, one at 1.5 is not. The parallax test computes its expected edge from this same
        // root.
        ViewCullMargin() = std::sqrt(2.0f);
        // The unit square's corners, as ManagerMesh builds them.
        for (float x : {0.5f, -0.5f})
            for (float y : {0.5f, -0.5f})
                square.positions.emplace_back(x, y, 1.0f);
    }
    void TearDown() override
    {
        // The objects go while the managers and the bus are still there. The manager list is
        // cleared after the deletes because it would otherwise hold dangling pointers.
        for (GameObject* object : objects)
            object->Destroy();
        for (Manager* manager : GraphicsManagers())
            delete manager;
        GraphicsManagers().clear();
        BusFixture::TearDown();
    }

    // An object holding a Transform (x, y, w, h) and then the given components, owner set as loading does.
    GameObject* Object(float x, float y, float w, float h, std::vector<Component*> more)
    {
        GameObject* object = Vesk::Test::PlacedObject(x, y, w, h, std::move(more));
        // From here on TearDown destroys the object, so a test that uses this helper must not
        // destroy it too.
        objects.push_back(object);
        return object;
    }

    // A shape whose source has what drawing needs (a program object and the square's positions).
    SpriteShape* DrawableShape(const std::string& layer, float parallax)
    {
        auto* shape = new SpriteShape;
        *shape->layer = DrawLayerConversion(layer);
        *shape->parallax = parallax;
        // Both pointers aim at members of the fixture, which outlive TearDown, so a source does
        // not hold a dangling program or mesh while its object is being destroyed.
        shape->ShapeSource()->SetShader(&program);
        shape->ShapeSource()->mesh = &square;
        return shape;
    }

    // Objects for TearDown to destroy. A test that makes a GameObject itself either adds it here
    // or destroys it itself, not both.
    std::vector<GameObject*> objects;
    // Default-constructed, without GL. The view test needs a program to be set: setting it to null
    // turns the answer to false.
    ShaderProgram program;
    // Its positions are filled in by SetUp; nothing is uploaded, as the view test works on the
    // positions alone.
    Mesh square{MeshPrimitive::TriangleStrip, "Square"};
};

TEST_F(SpriteTest, AnObjectReadFromItsFullFormGivesItsSpritesTheirTransform)
{
    // The components are read in registry order, which puts some sprite kinds before the Transform.
    for (const char* kind : {"SpriteShape", "SpriteSheet", "Emitter"})
    {
        // This object is not put in the list for TearDown; the loop destroys it at the end of the
        // pass.
        auto* object = new GameObject(
            nlohmann::json{{"Name", "Lamp"}, {kind, {{"LayerType", "Midground"}}}, {"Transform", {{"X", 3.0}}}});
        Deliver();
        auto* transform = object->GetComponent<Transform>();
        Sprite* sprite = nullptr;
        // The three kinds are different classes, so the sprite is found through their common base
        // with a cast and not by its own type.
        for (Component* component : object->components)
            if (!sprite)
                sprite = dynamic_cast<Sprite*>(component);
        ASSERT_NE(transform, nullptr) << kind;
        ASSERT_NE(sprite, nullptr) << kind;
        EXPECT_EQ(sprite->transform, transform) << kind;
        // A count of zero shows that a sprite read before its Transform does not complain on the
        // way; the pointer check alone would not tell.
        EXPECT_EQ(traces->Count("Parent of Sprite Component has no Transform."), 0) << kind;
        object->Destroy();
        Deliver();
    }
}

TEST_F(SpriteTest, SheetCellsCountFromTheTopLeftAndRowsOrColumnsBelowOneCountAsOne)
{
    struct Case
    {
        unsigned frame, rows, columns;
        glm::mat2 scale;
        glm::vec2 offset;
    };
    // Frame 5 of 4 by 4 is column 5 % 4 = 1 and row 5 / 4 = 1 from the top. Texture v grows
    // upwards, so the offset is (1/4, (4 - 1 - 1)/4) = (0.25, 0.5). With 0 rows and 4 columns, the
    // rows count as 1: frame 2 gets x = 2/4 and the full height.
    const Case cases[] = {
        {5, 4, 4, glm::mat2(0.25f, 0, 0, 0.25f), {0.25f, 0.5f}},
        {0, 1, 1, glm::mat2(1.0f), {0.0f, 0.0f}},
        {0, 2, 2, glm::mat2(0.5f, 0, 0, 0.5f), {0.0f, 0.5f}},
        {3, 2, 2, glm::mat2(0.5f, 0, 0, 0.5f), {0.5f, 0.0f}},
        {2, 0, 4, glm::mat2(0.25f, 0, 0, 1.0f), {0.5f, 0.0f}},
        {1, 3, 0, glm::mat2(1.0f, 0, 0, 1.0f / 3.0f), {0.0f, 1.0f / 3.0f}},
    };
    // One sheet serves all the cases, so a SetFrame that left part of the previous scale or offset
    // in place would show in the next case.
    SpriteSheet sheet;
    for (const Case& c : cases)
    {
        sheet.SheetSource()->SetFrame(c.frame, c.rows, c.columns);
        // The zeros off the diagonal are compared as well: a cell is scaled and moved, not turned
        // or sheared.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                EXPECT_FLOAT_EQ(sheet.SheetSource()->scale[i][j], c.scale[i][j]) << c.frame << " " << c.rows << "x" << c.columns;
        EXPECT_FLOAT_EQ(sheet.SheetSource()->offset.x, c.offset.x) << c.frame << " " << c.rows << "x" << c.columns;
        EXPECT_FLOAT_EQ(sheet.SheetSource()->offset.y, c.offset.y) << c.frame << " " << c.rows << "x" << c.columns;
    }
}

TEST_F(SpriteTest, AWorldSpriteIsInViewUpToTheCullingRadiusPlusItsOwnRadius)
{
    // An 800-high 3:4 view has a half diagonal of 500; the sprite's is 25.
    CameraManager()->SetView(800.0f, 0.75f);
    // The view is 600 by 800, so its half diagonal is the root of 300² + 400² = 500. The distances
    // below are worthless with another radius, hence the assertion.
    ASSERT_EQ(CameraManager()->CullingRadius(), 500.0f);
    SpriteShape* shape = DrawableShape("Midground", 0.0f);
    GameObject* object = Object(0, 0, 30, 40, {shape});
    auto* transform = object->GetComponent<Transform>();
    // The limit is 500 + 25 = 525 and belongs to the view: a sprite exactly there is visible, and
    // half a unit further it is not.
    transform->position = {525.0f, 0.0f};
    EXPECT_TRUE(shape->IsInView(transform));
    transform->position = {525.5f, 0.0f};
    EXPECT_FALSE(shape->IsInView(transform));

    // The camera centre includes its position.
    auto* options = new CamOptionsMessageData;
    // With the camera centre at x = 100 the sprite at 525.5 is 425.5 away, well within 525,
    // although the sprite itself has not moved.
    options->usePosition = true;
    options->positionX = 100.0f;
    options->Send();
    EXPECT_TRUE(shape->IsInView(transform));

    // HUD sprites without parallax are always in view; nothing is without a transform or a program.
    *shape->layer = DrawLayerConversion("HUD");
    transform->position = {1e6f, 1e6f};
    EXPECT_TRUE(shape->IsInView(transform));
    EXPECT_FALSE(shape->IsInView(nullptr));
    // The sprite was in view one step earlier, so the missing program is the sole cause of the
    // change.
    shape->ShapeSource()->SetShader(nullptr);
    EXPECT_FALSE(shape->IsInView(transform));
}

TEST_F(SpriteTest, WithParallaxTheViewTestMeasuresTheProjectedMesh)
{
    // Parallax 1 halves offsets from the camera (not sizes); a 500-high 16:9 view spans 888.9 units.
    const float halfWidth = 500.0f * 1.7777778f / 2.0f;
    struct Case
    {
        float clipX;  // where the origin projects
        float width;  // of the sprite, in world units
        bool visible;
    };
    // Origin at x = 2: visible exactly when a vertex lies (2 - sqrt 2) / 2 = 0.2929 away in clip units,
    // which a square of width w reaches at (w / 2) / halfWidth.
    const float edge = (2.0f - std::sqrt(2.0f)) / 2.0f;
    // About 260.3 units. The first two cases lie one percent on either side of it, 262.9 and
    // 257.7, which brackets the edge without depending on rounding at the edge itself.
    const float widthAtEdge = edge * 2.0f * halfWidth;
    const Case cases[] = {
        {2.0f, widthAtEdge * 1.01f, true}, {2.0f, widthAtEdge * 0.99f, false}, {1.3f, 0.001f, true},
        {1.5f, 0.001f, false},              {0.9f, 0.001f, true},               {-1.3f, 0.001f, true},
    };
    for (const Case& c : cases)
    {
        SpriteShape* shape = DrawableShape("Midground", 1.0f);
        // The tiny height keeps the vertices practically on the x axis, so the width alone decides
        // the result.
        GameObject* object = Object(0, 0, c.width, 0.0001f, {shape});
        auto* transform = object->GetComponent<Transform>();
        // The factor 2 makes up for the halving by parallax: for 1.3 the sprite stands at about
        // 1155.6, is drawn as if at 577.8, and 577.8 / 444.4 gives 1.3 again.
        transform->position = {c.clipX * halfWidth * 2.0f, 0.0f};
        EXPECT_EQ(shape->IsInView(transform), c.visible) << c.clipX << " " << c.width;
    }
}

TEST_F(SpriteTest, FlipsMirrorTheMatrixAndHudSpritesUseTheHudMatrix)
{
    SpriteShape* shape = DrawableShape("HUD", 0.0f);
    GameObject* object = Object(96, 54, 10, 10, {shape});
    auto* transform = object->GetComponent<Transform>();
    shape->SetFlipX(true);
    // ComputeMatrix is called on the source directly, so no draw or registration is needed to get
    // a matrix.
    shape->source->ComputeMatrix(transform);
    const glm::mat4& m = shape->source->GetMatrix();
    // The HUD space is 1920 by 1080 with its origin in the middle. The flip sends the right edge
    // to 96 - 5 = 91, so x is 182 / 1920; y is not flipped and gives 54 + 5 = 59, so 118 / 1080.
    EXPECT_FLOAT_EQ((m * glm::vec4(0.5f, 0.0f, 0.0f, 1.0f)).x, (96.0f - 5.0f) * 2.0f / 1920.0f);
    EXPECT_FLOAT_EQ((m * glm::vec4(0.0f, 0.5f, 0.0f, 1.0f)).y, (54.0f + 5.0f) * 2.0f / 1080.0f);
    EXPECT_TRUE(shape->source->computed);
}

TEST_F(SpriteTest, SetColorClampsEachChannelAndTheColorIsWrittenBack)
{
    SpriteShape shape;
    // The four values cover both limits and the range between: too large, negative, left alone,
    // and an alpha that is too large.
    shape.SetColor({1.5f, -0.2f, 0.3f, 2.0f});
    EXPECT_EQ(shape.color, (std::array<float, 4>{1.0f, 0.0f, 0.3f, 1.0f}));
    const json written = shape.Serialize().value;
    // JSON numbers are doubles, and 0.3f widened to double is not the double 0.3. The cast makes
    // the exact comparison hold.
    EXPECT_EQ(written["Color"], (json{{"R", 1.0}, {"G", 0.0}, {"B", static_cast<double>(0.3f)}, {"A", 1.0}}));

    // The component read is a new one that belongs to the caller, so it is deleted below. A float
    // survives the way to double and back unchanged, which allows comparing the colours exactly.
    auto* read = static_cast<SpriteShape*>(shape.CreateFromJson(written));
    EXPECT_EQ(read->color, shape.color);
    delete read;
}

TEST_F(SpriteTest, AShapeWritesEveryPropertyUnderItsTypeName)
{
    SpriteShape shape;
    const NamedJson written = shape.Serialize();
    EXPECT_EQ(written.name.str(), "SpriteShape");
    // The objects are compared as a whole, so a property added to or dropped from Serialize must
    // be changed here too. Being a default shape, it also pins the default values.
    const json expected = {{"Enabled", true},
                           {"LayerType", "Midground"},
                           {"LayerPrecedence", 0},
                           {"Parallax", 0.0},
                           {"ObjectLight", 0.0},
                           {"Shader", "Color"},
                           {"Flip", {{"X", false}, {"Y", false}}},
                           {"Color", {{"R", 1.0}, {"G", 1.0}, {"B", 1.0}, {"A", 1.0}}},
                           {"Mesh", "Square"}};
    EXPECT_EQ(written.value, expected);
    // The registry is searched by the hash of the type name, the same text that Serialize gives as
    // its name for SpriteShape.
    for (const char* type : {"SpriteShape", "SpriteSheet", "CamFollow"})
        EXPECT_NE(ComponentRegistry::Global().Find(Hash_String(type)), nullptr) << type;
}

TEST_F(SpriteTest, UnknownTextsFallBackWithTheirTraces)
{
    SpriteShape prototype;
    auto* read = static_cast<SpriteShape*>(
        prototype.CreateFromJson({{"LayerType", "hud"}, {"Mesh", "Hexagon"}, {"Shader", "Sepia"}}));
    // The layer would be HUD for a matched text as well; the trace below is what proves that "hud"
    // in lower case was not recognised.
    EXPECT_EQ(read->layer->value, DrawLayer::HUD);
    EXPECT_EQ(read->mesh->value, SpriteMeshType::Square);
    EXPECT_EQ(read->shader->value, SpriteShaderType::Color);
    EXPECT_TRUE(traces->Contains("No corresponding Layer found for: \"hud\". Check spelling. Returning HUD as default.", 1));
    EXPECT_TRUE(
        traces->Contains("No corresponding Layer found for: \"Hexagon\". Check spelling. Returning Square as default.", 1));
    EXPECT_TRUE(
        traces->Contains("No corresponding Shader found for: \"Sepia\". Check spelling. Returning Color as default.", 1));
    delete read;

    SpriteSheet sheetPrototype;
    auto* sheet = static_cast<SpriteSheet*>(sheetPrototype.CreateFromJson({{"Texture", "a.png"}, {"Frame", 2}}));
    EXPECT_EQ(sheet->mesh->text, "");
    // Reading keeps the frame as given, without rows or columns beside it. The limit is applied by
    // CommitFrameIndex, which stores 0 for a sheet with no size.
    EXPECT_EQ(sheet->frame, 2u);
    EXPECT_FALSE(sheet->IsInView(nullptr));
    delete sheet;
}

TEST_F(SpriteTest, OnlySpritesWithSomeAlphaRegisterAndAnOwnerWithoutTransformIsTraced)
{
    struct Counter
    {
        int registrations = 0;
    } counter;
    ListenerList listener(&counter);
    // The handler has no captures and gets its counter as the owner pointer, the one passed to the
    // ListenerList. The Deliver that follows puts the subscription into effect before the first
    // Draw.
    listener.Listen(MessageType::ComponentHandleSprite,
                    [](MessageData*, void* owner) { ++static_cast<Counter*>(owner)->registrations; });
    Deliver();

    auto* shape = new SpriteShape;
    Object(0, 0, 1, 1, {shape});
    shape->SetColor({1, 1, 1, 0});
    shape->Draw();
    Deliver();
    // Draw was called and the bus delivered, so zero means that nothing was posted at alpha 0, not
    // that it is still waiting.
    EXPECT_EQ(counter.registrations, 0);
    shape->SetColor({1, 1, 1, 0.01f});
    shape->Draw();
    EXPECT_EQ(counter.registrations, 0) << "posted for the next bus update";
    Deliver();
    EXPECT_EQ(counter.registrations, 1);

    auto* orphan = new SpriteShape;
    // The holder is put together by hand because Object would give it a Transform.
    auto* holder = new GameObject;
    holder->components.push_back(orphan);
    objects.push_back(holder);
    orphan->SetOwner(holder);
    EXPECT_TRUE(traces->Contains("Parent of Sprite Component has no Transform.", 1));
    // SetOwner has already traced the missing Transform once. Clearing makes the count below that
    // of Draw alone.
    traces->Clear();
    orphan->Draw();
    EXPECT_EQ(traces->Count("Parent of Sprite Component has no Transform."), 1) << "looked for again";
    Deliver();
    // The sprite without a Transform still registers; the missing Transform is traced but does not
    // stop Draw.
    EXPECT_EQ(counter.registrations, 2);
}

TEST_F(SpriteTest, TheGraphicsSystemTakesOnlySpritesAndNeedsTheirTransformAtAttach)
{
    // The message goes straight to the graphics system and not over the bus, so its answer can be
    // seen, and the message has to be deleted here.
    auto send = [](int type, Component* component) {
        MessageData* message = type == MessageType::ComponentAttach
                                   ? static_cast<MessageData*>(new ComponentAttachMessageData(component))
                                   : new ComponentHandleMessageDataSprite(dynamic_cast<Sprite*>(component));
        const int answer = GraphicsSystem::OnSpriteMessage(message);
        delete message;
        return answer;
    };

    // The answer depends on the declared type first: a collider is none of the system's business
    // and gives 0. A component that claims to be a Sprite or Emitter but fails the cast to Sprite
    // gives -1.
    Vesk::Test::ProbeComponent collider(Hash_String("Collider"), "Rectangle");
    EXPECT_EQ(send(MessageType::ComponentAttach, &collider), 0);
    Vesk::Test::ProbeComponent fake(Hash_String("Sprite"), "SpriteShape");
    EXPECT_EQ(send(MessageType::ComponentAttach, &fake), -1);
    Vesk::Test::ProbeComponent fakeEmitter(Hash_String("Emitter"), "Emitter");
    EXPECT_EQ(send(MessageType::ComponentAttach, &fakeEmitter), -1);
    // The traces of both refusals are posted, so they can be counted after a Deliver and not
    // before.
    Deliver();
    EXPECT_EQ(traces->Count("Sprite Component passed as unreadable by ComponentAttachMessage in Graphics System."), 2);

    auto* orphan = new SpriteShape;
    *orphan->precedence = 42;
    auto* holder = new GameObject;
    holder->components.push_back(orphan);
    // The owner is assigned directly, past SetOwner and its own search, so the graphics system is
    // the one that looks for the Transform and reports it.
    orphan->owner = holder;
    objects.push_back(holder);
    EXPECT_EQ(send(MessageType::ComponentAttach, orphan), -1);
    Deliver();
    EXPECT_TRUE(traces->Contains("Could not find Transform Component not through existing Sprite Component.", 1));
    // Precedence 42 is used by no other sprite in this test, so an order left disabled shows that
    // the failed attach did not enable it.
    EXPECT_FALSE(SpriteLayersManager()->GetOrder(static_cast<int>(DrawLayer::Midground), 42).enabled);

    // A registration of a sprite that is not dirty is filed as it is, in a disabled order if need be.
    auto* shape = new SpriteShape;
    *shape->precedence = 9;
    Object(0, 0, 1, 1, {shape});
    EXPECT_EQ(send(MessageType::ComponentHandleSprite, shape), 0);
    const LayerOrder& order = SpriteLayersManager()->GetOrder(static_cast<int>(DrawLayer::Midground), 9);
    EXPECT_FALSE(order.enabled);
    // Within an order, sprites are grouped by the name of their shader, here the default one.
    ASSERT_EQ(order.groups.count("Color"), 1u);
    EXPECT_EQ(order.groups.at("Color").size(), 1u);
    EXPECT_EQ(order.groups.at("Color").front().sprite, shape);

    // Without managers every message is ignored.
    std::vector<Manager*> managers;
    // Swapping empties the global list without destroying a manager. The same fake that gave -1
    // above now gives 0. The second swap must be reached, or TearDown would find no managers to
    // delete, so the check between them does not end the test.
    managers.swap(GraphicsManagers());
    EXPECT_EQ(send(MessageType::ComponentAttach, &fake), 0);
    managers.swap(GraphicsManagers());
}

TEST_F(SpriteTest, InspectorEntriesAreKeptInRange)
{
    SpriteSheet sheet;
    *sheet.rows = 4;
    *sheet.columns = 4;
    struct Case
    {
        int entered;
        unsigned stored;
    };
    // Four by four gives cells 0 to 15: 40 and 16 become 15, -3 becomes 0 and 7 stays.
    for (const Case& c : {Case{40, 15}, Case{-3, 0}, Case{7, 7}, Case{16, 15}})
    {
        // Reset in each pass, so the flag seen afterwards comes from this commit and not from an
        // earlier one.
        sheet.dirty = false;
        sheet.CommitFrameIndex(c.entered);
        EXPECT_EQ(sheet.frame, c.stored) << c.entered;
        EXPECT_TRUE(sheet.dirty);
    }
    *sheet.rows = 0; // a sheet read without its size has one cell
    *sheet.columns = 0;
    sheet.CommitFrameIndex(5);
    EXPECT_EQ(sheet.frame, 0u);

    SpriteShape shape;
    struct FloatCase
    {
        float entered, parallax, light;
    };
    // The two properties treat the same entry differently. Light is clamped to 0 to 1. Parallax is
    // not clamped: -2.5 turns into 1, while -1 and 1.7 are kept.
    for (const FloatCase& c : {FloatCase{-2.5f, 1.0f, 0.0f}, FloatCase{-1.0f, -1.0f, 0.0f}, FloatCase{1.7f, 1.7f, 1.0f},
                               FloatCase{0.4f, 0.4f, 0.4f}})
    {
        shape.CommitParallax(c.entered);
        shape.CommitLightFactor(c.entered);
        EXPECT_FLOAT_EQ(*shape.parallax, c.parallax) << c.entered;
        EXPECT_FLOAT_EQ(*shape.objectLight, c.light) << c.entered;
    }
}

} // namespace
} // namespace Vesk
