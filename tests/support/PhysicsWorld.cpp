/*
 * Drives a physics world by hand: objects are built from JSON or tile drawings, kept in one list
 * and updated after each physics step. They register with the physics system through messages, so
 * what their updates post in one frame is delivered at the start of the next. Steps hides this
 * delay by running one extra frame first. TearDown destroys the listed objects while the physics
 * system is still up.
 */
#include "support/PhysicsWorld.hpp"

#include "core/ComponentRegistry.hpp"
#include "core/EventSystem.hpp"
#include "physics/TileMapCollider.hpp"
#include "physics/TileMapColliderBuilder.hpp"

namespace Vesk::Test
{

void PhysicsWorld::SetUp()
{
    BusFixture::SetUp();
    physics.Init();
    Deliver(); // the registrations become active
}

void PhysicsWorld::TearDown()
{
    for (GameObject* object : objects)
        object->Destroy();
    objects.clear();
    physics.Shutdown();
    physics.listeners.Clear();
    EventSystem::DiscardPosted();
    BusFixture::TearDown();
}

GameObject* PhysicsWorld::Make(const std::string& name, float x, float y, const nlohmann::json& components)
{
    auto* object = new GameObject;
    object->SetName(Hash_String(name));
    object->AddComponent(CreateComponent(Hash_String("Transform"), {{"X", x}, {"Y", y}}));
    // nlohmann::json keeps object members sorted by key, so components are added in alphabetical
    // order: Rectangle comes before RigidBody however the test wrote them.
    for (auto it = components.begin(); it != components.end(); ++it)
    {
        Component* component = CreateComponent(Hash_String(it.key()), it.value());
        EXPECT_NE(component, nullptr) << it.key();
        object->AddComponent(component);
    }
    object->Start();
    objects.push_back(object);
    return object;
}

GameObject* PhysicsWorld::Box(const std::string& name, float x, float y, float w, float h, const std::string& type,
                              unsigned layer, float vx, float vy)
{
    auto* object = Make(name, x, y, nlohmann::json::object());
    // Make has already started the object with just its Transform; the body is added before the
    // rectangle.
    if (!type.empty())
        object->AddComponent(CreateComponent(
            Hash_String("RigidBody"), {{"Type", type}, {"Velocity", {{"X", vx}, {"Y", vy}}}}));
    object->AddComponent(
        CreateComponent(Hash_String("Rectangle"), {{"Width", w}, {"Height", h}, {"Layer", layer}}));
    return object;
}

GameObject* PhysicsWorld::TileMap(const std::vector<std::string>& rows, float tileWidth, float tileHeight,
                                  glm::vec2 origin)
{
    std::vector<int> tiles;
    for (const std::string& row : rows)
        for (char c : row)
            tiles.push_back(c == '#' ? 1 : 0);
    auto* collider = new TileMapCollider;
    collider->tileWidth = tileWidth;
    collider->tileHeight = tileHeight;
    collider->worldToGrid[0][0] = 1.0f / tileWidth;
    // The minus sign makes grid rows grow as world y falls, matching drawings whose first row is
    // the top: with a tileHeight of 2, going 4 down in y adds 2 rows.
    collider->worldToGrid[1][1] = -1.0f / tileHeight;
    collider->gridOrigin = origin;
    // The first row sets the column count, so the other rows must be as wide; an empty drawing
    // throws from at.
    collider->bitRows = BuildBitRows(tiles, static_cast<int>(rows.at(0).size()));
    collider->rowCount = static_cast<int>(collider->bitRows.size());
    collider->columnCount = static_cast<int>(rows.at(0).size());

    auto* object = new GameObject;
    object->SetName(Hash_String("TileMap"));
    object->SetOverride(true);
    object->AddComponent(CreateComponent(Hash_String("Transform"), nlohmann::json::object()));
    object->AddComponent(collider);
    object->AddComponent(CreateComponent(Hash_String("RigidBody"), nlohmann::json::object()));
    object->Start();
    objects.push_back(object);
    return object;
}

RecordingBehavior* PhysicsWorld::Listen(GameObject* object, const std::string& label)
{
    auto* behaviour = new RecordingBehavior(label, &log);
    object->AddComponent(behaviour);
    return behaviour;
}

void PhysicsWorld::UpdateObjects()
{
    for (GameObject* object : objects)
    {
        object->Update(Dt);
        object->Draw();
    }
}

void PhysicsWorld::Frame()
{
    (new PauseMessageData(paused))->Post();
    Deliver();
    physics.Update(Dt);
    UpdateObjects();
}

void PhysicsWorld::Steps(int n)
{
    // On a new world Steps(3) runs four frames and a second Steps(3) runs three. Frame does not
    // set primed, so calling it first does not save the extra frame.
    if (!primed)
    {
        primed = true;
        Frame();
    }
    for (int i = 0; i < n; ++i)
        Frame();
}

} // namespace Vesk::Test
