// The four particle origins: spawn positions with and without a transform, attached and not, resets,
// JSON forms and kind changes.
#include <cmath>

#include <gtest/gtest.h>

#include "core/Transform.hpp"
#include "render/ParticleOrigin.hpp"
#include "support/ParticleWorld.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// Builds origins from JSON and asks them for spawn points, either bare or against a transform at
// (100, 50) of size 40 by 20. Attached origins measure in fractions of the object, so 0.5 in X
// means 20 units, while detached ones add world units to its centre. Spawn points are random, so
// the tests draw many times and check bounds, or shrink the shape to one point.
class ParticleOriginTest : public Vesk::Test::ParticleWorld
{
protected:
    // Picks the first registered kind whose name is a member of the object, so the registry's
    // order settles objects that name several. The caller owns the result, which is null when no
    // kind matches.
    static ParticleOrigin* Read(const json& object)
    {
        for (const auto& [kind, prototype] : ParticleOriginRegistry::Global().Entries())
        {
            if (object.contains(kind.str()))
                return prototype->CreateFromJson(object);
        }
        return nullptr;
    }

    // A transform at (100, 50) of 40 by 20, turned by the rotation.
    Transform* Placed(float rotation = 0.0f)
    {
        GameObject* object = Object(100.0f, 50.0f, 40.0f, 20.0f, {}, rotation);
        return object->GetComponent<Transform>();
    }
};

// The order is part of the behaviour and not a detail: whoever takes the first match in the
// registry prefers a rectangle to a circle, a line or a point.
TEST_F(ParticleOriginTest, TheRegistryWalksTheKindsInHashOrder)
{
    std::vector<std::string> names;
    for (const auto& [kind, prototype] : ParticleOriginRegistry::Global().Entries())
        names.push_back(kind.str());
    EXPECT_EQ(names, (std::vector<std::string>{"OriginRectangle", "OriginCircle", "OriginLine", "OriginPoint"}));
}

// Each case is checked as a box for three placements. For the point (0.25, -0.5), attached gives
// 100 + 0.25 * 40 = 110 and 50 - 0.5 * 20 = 40, detached gives (100.25, 49.5), and without a
// transform the point comes back as it is.
TEST_F(ParticleOriginTest, SpawnPositionsByKindAndPlacement)
{
    struct Case
    {
        json origin;
        glm::vec2 none, attached, world; // min corner of the expected box (max = min + extent)
        glm::vec2 extentNone, extentAttached, extentWorld;
    };
    const Case cases[] = {
        // point: exactly the point
        {{{"OriginPoint", {{"X", 0.25}, {"Y", -0.5}}}}, {0.25f, -0.5f}, {110.0f, 40.0f}, {100.25f, 49.5f}, {}, {}, {}},
        // line from the end (0.5, 0.5) to (-0.5, -0.5)
        {{{"OriginLine", {{"X", -0.5}, {"Y", -0.5}, {"EndX", 0.5}, {"EndY", 0.5}}}},
         {-0.5f, -0.5f}, {80.0f, 40.0f}, {99.5f, 49.5f}, {1, 1}, {40, 20}, {1, 1}},
        // rectangle of 1 by 1 around (0, 0)
        {{{"OriginRectangle", {{"X", 0.0}, {"Y", 0.0}, {"Width", 1.0}, {"Height", 1.0}}}},
         {-0.5f, -0.5f}, {80.0f, 40.0f}, {99.5f, 49.5f}, {1, 1}, {40, 20}, {1, 1}},
    };
    Transform* transform = Placed();
    for (const Case& c : cases)
    {
        for (bool attached : {true, false})
        {
            json object = c.origin;
            object["Attached"] = attached;
            std::unique_ptr<ParticleOrigin> origin(Read(object));
            ASSERT_NE(origin, nullptr);
            // Repeated because a single random draw could land inside the box by luck. For the
            // line this proves the bounds only, not that the points lie on it.
            for (int i = 0; i < 50; ++i)
            {
                const glm::vec2 low = attached ? c.attached : c.world;
                const glm::vec2 extent = attached ? c.extentAttached : c.extentWorld;
                const glm::vec2 at = origin->SpawnPosition(transform);
                EXPECT_GE(at.x, low.x - 1e-3f) << c.origin.dump() << attached;
                EXPECT_LE(at.x, low.x + extent.x + 1e-3f) << c.origin.dump() << attached;
                EXPECT_GE(at.y, low.y - 1e-3f);
                EXPECT_LE(at.y, low.y + extent.y + 1e-3f);
                const glm::vec2 local = origin->SpawnPosition(nullptr);
                EXPECT_GE(local.x, c.none.x - 1e-6f);
                EXPECT_LE(local.x, c.none.x + c.extentNone.x + 1e-6f);
            }
        }
    }
}

// A width and height of 0 reduce the rectangle to one point. Its offset is 0.5 * 40 = 20 along X,
// which the quarter turn maps to 20 along Y, giving (100, 70); scaling therefore comes before
// rotating.
TEST_F(ParticleOriginTest, AnAttachedRectangleFollowsTheObjectsRotation)
{
    Transform* transform = Placed(static_cast<float>(3.14159265358979323846 / 2.0));
    std::unique_ptr<ParticleOrigin> origin(
        Read({{"OriginRectangle", {{"X", 0.5}, {"Y", 0.0}, {"Width", 0.0}, {"Height", 0.0}}}, {"Attached", true}}));
    const glm::vec2 at = origin->SpawnPosition(transform);
    EXPECT_NEAR(at.x, 100.0f, 1e-3f) << "the right edge of a quarter-turned 40-wide object is above its centre";
    EXPECT_NEAR(at.y, 70.0f, 1e-3f);
}

// Unlike the other kinds, an attached circle does not scale its position: X = 5 lands at 105 and
// not at 100 + 5 * 40 = 300. Only the radius is scaled, 0.5 * 40 = 20.
TEST_F(ParticleOriginTest, TheCircleAddsItsPositionInWorldUnitsAndDrawsAPixelDistance)
{
    std::unique_ptr<ParticleOrigin> loose(
        Read({{"OriginCircle", {{"X", 5.0}, {"Y", 0.0}, {"Radius", 11.0}}}, {"Attached", false}}));
    std::unique_ptr<ParticleOrigin> attached(
        Read({{"OriginCircle", {{"X", 5.0}, {"Y", 0.0}, {"Radius", 0.5}}}, {"Attached", true}}));
    Transform* transform = Placed();
    for (int i = 0; i < 100; ++i)
    {
        const glm::vec2 free = loose->SpawnPosition(transform) - glm::vec2(105.0f, 50.0f);
        EXPECT_LE(glm::length(free), 10.0f + 1e-3f) << "distance up to Radius - 1";
        const glm::vec2 local = loose->SpawnPosition(nullptr);
        EXPECT_LE(glm::length(local), 10.0f + 1e-3f) << "without a transform the position is not added";
        const glm::vec2 held = attached->SpawnPosition(transform) - glm::vec2(105.0f, 50.0f);
        EXPECT_LT(glm::length(held), 20.0f + 1e-3f) << "attached: up to Radius times the object's width";
    }
}

// Values meant as world units would be huge once read as fractions of the object, so attaching
// replaces the shape with one that fits it. A caller who wants another attached shape must set it
// after SetAttached(true).
TEST_F(ParticleOriginTest, AttachingResetsTheShapeToTheObjectsUnitSpace)
{
    struct Case
    {
        const char* kind;
        glm::vec2 position, end, size;
        float radius;
    };
    const Case cases[] = {{"OriginPoint", {0, 0}, {0, 0}, {1, 1}, 0.0f},
                          {"OriginLine", {-0.5f, -0.5f}, {0.5f, 0.5f}, {1, 1}, 0.0f},
                          {"OriginCircle", {0, 0}, {0, 0}, {1, 1}, 0.5f},
                          {"OriginRectangle", {0, 0}, {0, 0}, {1, 1}, 0.0f}};
    for (const Case& c : cases)
    {
        std::unique_ptr<ParticleOrigin> origin(ParticleOriginRegistry::Global().Find(Hash_String(c.kind))->Clone());
        // Every setter is called on every kind, including those that do not use the value, so the
        // reset is seen to cover all fields.
        origin->SetPosition(7, 8);
        origin->SetEnd(3, 3);
        origin->SetRadius(9);
        origin->SetSize(4, 4);
        // Detaching first makes the later call a real change from false to true.
        origin->SetAttached(false);
        EXPECT_EQ(origin->X(), 7.0f) << c.kind << ": detaching only stores the flag";
        origin->SetAttached(true);
        EXPECT_TRUE(origin->Attached());
        EXPECT_EQ(glm::vec2(origin->X(), origin->Y()), c.position) << c.kind;
        EXPECT_EQ(origin->GetEnd(), c.end) << c.kind;
        EXPECT_EQ(origin->GetSize(), c.size) << c.kind;
        EXPECT_EQ(origin->GetRadius(), c.radius) << c.kind;
    }
}

// With a null reference WriteJson writes everything; with one it adds only what differs and leaves
// the target empty when nothing does.
TEST_F(ParticleOriginTest, OriginsWriteTheirShapeUnderTheirKindAndOnlyDifferencesAgainstAReference)
{
    std::unique_ptr<ParticleOrigin> line(
        Read({{"OriginLine", {{"X", 1.0}, {"Y", 2.0}, {"EndX", 3.0}, {"EndY", 4.0}}}, {"Attached", false}}));
    json full;
    line->WriteJson(full, nullptr);
    EXPECT_EQ(full, json({{"OriginLine", {{"X", 1.0}, {"Y", 2.0}, {"EndX", 3.0}, {"EndY", 4.0}}}, {"Attached", false}}));

    std::unique_ptr<ParticleOrigin> same(line->Clone());
    json none = json::object();
    same->WriteJson(none, line.get());
    EXPECT_TRUE(none.empty()) << none.dump();
    // Only EndX changes, from 3 to 9, yet EndY appears in the diff as well: the two ends are
    // compared and written as a pair.
    same->SetEnd(9, 4);
    json diff = json::object();
    same->WriteJson(diff, line.get());
    EXPECT_EQ(diff, json({{"OriginLine", {{"EndX", 9.0}, {"EndY", 4.0}}}}));

    std::unique_ptr<ParticleOrigin> circle(ParticleOriginRegistry::Global().Find(ParticleOrigin::CircleName())->CloneFrom(*line));
    EXPECT_EQ(circle->X(), 1.0f) << "CloneFrom keeps the position and Attached";
    EXPECT_FALSE(circle->Attached());
    EXPECT_EQ(circle->GetRadius(), 0.5f) << "and gives the kind's default shape";
    // X, Y and Attached equal the line's and are left out. The radius is written even at its
    // default, since a line gives a reader nothing to take it from.
    json other = json::object();
    circle->WriteJson(other, line.get());
    EXPECT_EQ(other, json({{"OriginCircle", {{"Radius", 0.5}}}})) << "the shape in full against another kind";

    std::unique_ptr<ParticleOrigin> reread(Read(full));
    EXPECT_EQ(reread->GetEnd(), glm::vec2(3.0f, 4.0f));
    // The line serves as template and has kept its own end (3, 4), because the earlier SetEnd went
    // to a clone.
    std::unique_ptr<ParticleOrigin> partial(line->CreateFromJson({{"OriginLine", {{"EndX", -1.0}}}}));
    EXPECT_EQ(partial->GetEnd(), glm::vec2(-1.0f, 4.0f)) << "absent members keep the template's values";
    EXPECT_FALSE(partial->Attached());
}

// The line is named first in the JSON but the rectangle wins, so first means the registry's order.
// An unknown name is passed over at reading and ignored by SetOrigin, which means a manager is
// never left without an origin here.
TEST_F(ParticleOriginTest, AManagerTakesTheFirstKindNamedInItsJsonOrAPointByDefault)
{
    Emitter* both = MakeEmitter(Vesk::Test::ShapeEmitter(
        json::object(), {{"OriginLine", {{"X", 0.0}, {"Y", 0.0}}}, {"OriginRectangle", {{"X", 0.0}, {"Y", 0.0}}}}));
    EXPECT_EQ(both->manager->origin->GetName(), ParticleOrigin::RectangleName());
    Emitter* none = MakeEmitter(Vesk::Test::ShapeEmitter(json::object(), {{"OriginBlob", json::object()}}));
    EXPECT_EQ(none->manager->origin->GetName(), ParticleOrigin::PointName());
    EXPECT_TRUE(none->manager->origin->Attached());
    none->manager->SetOrigin(Hash_String("OriginSquiggle"));
    EXPECT_EQ(none->manager->origin->GetName(), ParticleOrigin::PointName()) << "unknown kinds change nothing";
    none->manager->SetOrigin(ParticleOrigin::LineName());
    EXPECT_EQ(none->manager->origin->GetName(), ParticleOrigin::LineName());
    delete both;
    delete none;
}

} // namespace
} // namespace Vesk
