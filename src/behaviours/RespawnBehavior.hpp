#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "behaviours/Behavior.hpp"
#include "behaviours/ObjectRef.hpp"
#include "core/ComponentBase.hpp"

namespace Vesk
{

class CamFollow;
class PlayerBehavior;
class RigidBody;
class Transform;

enum class RespawnKey
{
    Respawn,
    FallSpeed
};

// Death and respawn, on the player object beside its PlayerBehavior (and before it, so that it is the
// object's first "Behavior" component, which is how the kill request, shadows and shadow walls find it).
// A death (leaving the level bounds, touching a kill zone "Respawn", an enemy's hit, a shadow) freezes
// the player, fades the HUD object "FadeBox" to black, moves the player to the last checkpoint, refuels
// and lights the lantern, resets the enemies and fades back in once the player stands on ground.
// Touching an object "Checkpoint" records the respawn point and stops the checkpoint.
//
// Without a fade box (or without a SpriteShape on it) a death skips both fades: the teleport comes in the
// next update and the player is handed back at once. Main thread only, once started.
class RespawnBehavior : public ComponentBase<RespawnBehavior, Behavior, RespawnKey>
{
public:
    // The defaults of the table, no owner, run-time members clear (every constructor); a copy keeps the
    // level bounds.
    RespawnBehavior() : ComponentBase(TypeName()) {}
    RespawnBehavior(const RespawnBehavior& other) : ComponentBase(other), levelBounds(other.levelBounds) {}
    RespawnBehavior(const RespawnBehavior& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object), levelBounds(prototype.levelBounds)
    {
    }

    // "RespawnBehavior".
    static const Hash_String& TypeName();
    // "Respawn" {"X" 0, "Y" 0}, "FallSpeed" 50: kept in the object's JSON, read by no behaviour (the
    // respawn point comes from the camera at start).
    static const PropertyTable<RespawnKey>& Table();

    // Stores the owner and caches its Transform, RigidBody, first PlayerBehavior and CamFollow; traces
    // "Parent of Respawn Component has either no Transform or no Rigid Body." (level 1) when either of
    // the first two is missing. A null owner changes nothing.
    void SetOwner(GameObject* newOwner) override;
    // Finds "FadeBox"; the respawn point is the camera's view centre (or the player's position when that
    // is the origin) and the level bounds the camera's borders.
    void Start() override;
    // The bounds test, the fade-out with the teleport at black, the fade-in on ground.
    void Update(float dt) override;
    // Kill zones ("Respawn") start a death; a live "Checkpoint" becomes the respawn point and stops.
    void OnCollision(ContactInfo contact) override;

    // Starts a death (again during a death: the gasp restarts, the rest stays as the first call set it).
    void Respawn();
    // Puts the enemies of the owner's scene back through the resets the enemy classes file
    // (EnemyReset.hpp): the spiders, the worms, the shadow walls, then the shadows.
    void ResetEnemies();

    void SetLevelBounds(float left, float right, float bottom, float top) { levelBounds = {left, right, bottom, top}; }

    Bound<float> respawnX = Bind<float>(RespawnKey::Respawn); // the pair's first value
    Bound<float> respawnY = Bind(RespawnKey::Respawn, &PropertyPair<float, float>::second);
    Bound<float> fallSpeed = Bind<float>(RespawnKey::FallSpeed);

    bool respawnFacingLeft = false; // written by the flowers
    std::array<float, 4> levelBounds{0.0f, 0.0f, 0.0f, 0.0f}; // left, right, bottom, top
    bool dying = false;
    bool fadingIn = false;
    glm::vec2 deathPoint{0.0f};
    glm::vec3 respawnPoint{*respawnX, *respawnY, 0.0f};
    Transform* transform = nullptr;
    RigidBody* body = nullptr;
    ObjectRef fadeBox;
    PlayerBehavior* controller = nullptr;
    CamFollow* cameraTarget = nullptr;

private:
    // The moment the screen is black: the player is placed at the respawn point with the lantern lit.
    void Teleport();
    // Fades the fade box by delta (clamped); answers the alpha after, or -1 without a fade box sprite.
    float FadeBy(float delta);
};

// Gives every RespawnBehavior of the object the level bounds (left, right, bottom, top).
void GiveLevelBounds(GameObject& object, const std::array<float, 4>& bounds);

} // namespace Vesk
