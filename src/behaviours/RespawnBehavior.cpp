/*
 * Runs a death as a sequence spread over several updates. Respawn sets dying and disables the
 * controller, Update then darkens the fade box, and at full black Teleport moves the player and
 * restores the lantern and the enemies. After that fadingIn is set, and Update enables the
 * controller and lightens the box while the player stands on ground. The two flags carry the
 * sequence from one update to the next, and a new death during the fade-in starts it over.
 */
#include "behaviours/RespawnBehavior.hpp"

#include "core/LoaderHooks.hpp"
#include "core/AudioCommand.hpp"
#include "behaviours/EnemyReset.hpp"
#include "behaviours/FlameBehavior.hpp"
#include "behaviours/PlayerBehavior.hpp"
#include "behaviours/PlayerStates.hpp"
#include "core/MessageData.hpp"
#include "core/PrototypeRegistry.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "physics/RigidBody.hpp"
#include "render/AnimationSpine.hpp"
#include "render/CamFollow.hpp"
#include "render/Emitter.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerCamera.hpp"
#include "render/SpriteShape.hpp"
#include "render/SpriteSpine.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, RespawnBehavior> respawnPrototype;

// The bool exists only to make the assignment run while the globals are initialised; the loader
// reaches GiveLevelBounds through this hook.
const bool boundsHooked = [] {
    GetLoaderHooks().giveLevelBounds = &GiveLevelBounds;
    return true;
}();

const char* const MissingParts = "Parent of Respawn Component has either no Transform or no Rigid Body.";

void HoldCameraAt(glm::vec2 point)
{
    auto* options = new CamOptionsMessageData;
    options->usePosition = true;
    options->positionX = point.x;
    options->positionY = point.y;
    options->Send();
}

} // namespace

const Hash_String& RespawnBehavior::TypeName()
{
    static const Hash_String name("RespawnBehavior");
    return name;
}

const PropertyTable<RespawnKey>& RespawnBehavior::Table()
{
    static const PropertyTable<RespawnKey> table{
        FieldPair(RespawnKey::Respawn, "Respawn", "X", 0.0f, "Y", 0.0f),
        Field(RespawnKey::FallSpeed, "FallSpeed", 50.0f),
    };
    return table;
}

void RespawnBehavior::SetOwner(GameObject* newOwner)
{
    if (!newOwner)
        return;
    owner = newOwner;
    transform = owner->GetComponent<Transform>();
    body = owner->GetComponent<RigidBody>();
    cameraTarget = owner->GetComponent<CamFollow>();
    // Cleared first, so that an owner without behaviours does not keep the previous owner's
    // controller. In the loop a failed cast leaves null, so the result is the first PlayerBehavior
    // or null.
    controller = nullptr;
    for (Component* component : owner->GetComponentsByName(Behavior::Family()))
    {
        if ((controller = dynamic_cast<PlayerBehavior*>(component)))
            break;
    }
    if (!transform || !body)
        Trace(MissingParts, 1);
}

void RespawnBehavior::Start()
{
    // Fills the cached pointers again, which picks up components that joined the object after the
    // owner was set.
    SetOwner(owner);
    if (owner && owner->sceneBuffer)
        fadeBox.Reset(owner->sceneBuffer->FindByName(Hash_String("FadeBox")));
    const ManagerCamera* camera = CameraManager();
    respawnPoint = camera ? camera->ViewCentre() : glm::vec3(0.0f);
    // The comparison covers all three components: a view centre of (0, 0, 5) is kept, and only the
    // exact origin gives way to the player's own position.
    if (respawnPoint == glm::vec3(0.0f) && transform)
    {
        transform->UpdateMatrix();
        respawnPoint = glm::vec3(transform->WorldPosition(), 0.0f);
    }
    // Without a camera the bounds the level loader gave stay.
    if (camera)
    {
        const CameraBorders borders = camera->Borders();
        SetLevelBounds(borders.left, borders.right, borders.bottom, borders.top);
    }
}

void RespawnBehavior::OnCollision(ContactInfo contact)
{
    if (!owner || !transform || !contact.OtherAlive())
        return;
    GameObject* other = contact.other;
    static const Hash_String killZone("Respawn"), checkpoint("Checkpoint");
    // A kill zone stays live, unlike a checkpoint, so a later contact with it can start another
    // death.
    if (other->Name() == killZone)
    {
        Respawn();
        return;
    }
    if (other->Name() != checkpoint || other->dead)
        return;
    if (auto* placed = other->GetComponent<Transform>())
        respawnPoint = {*placed->x, *placed->y, 0.0f};
    // A stopped checkpoint is neither updated nor drawn, and its collider no longer registers.
    other->started = false;
}

void RespawnBehavior::Respawn()
{
    if (owner && transform && body)
    {
        dying = true;
        // A death during the fade-in takes over: control is handed back only after the next fade-in.
        fadingIn = false;
        // An enabled controller marks the first call of a death. It is disabled further down, so
        // repeated calls skip this block and the death point stays where the first one put it.
        if (controller && controller->IsEnabled())
        {
            transform->UpdateMatrix();
            deathPoint = transform->WorldPosition();
            if (GameObject* shadow = owner->sceneBuffer ? owner->sceneBuffer->FindByName(Hash_String("Shadow")) : nullptr)
                shadow->started = true;
            body->Freeze();
        }
        // The follower has to rest during the fade-out, while Update holds the camera at the death
        // point; Teleport enables it again.
        if (cameraTarget)
            cameraTarget->SetEnabled(false);
        static const Hash_String player("Olvi");
        if (owner->Name() == player)
            SendAudio(AudioCommand::PlayEvent, "event:/SFX/player/Gasp");
        if (controller)
        {
            // A disabled controller neither hears contacts nor clears its facts: a stale "on ground"
            // from the frame of the death would let the fade lift before the player has landed.
            controller->onGround = false;
            controller->SetEnabled(false);
        }
    }
    else
    {
        Trace(MissingParts, 1);
    }
    // Sent on both paths, even when the missing parts kept the death from starting.
    SendAudio(AudioCommand::StopEvent, "snapshot:/StateFlow");
}

float RespawnBehavior::FadeBy(float delta)
{
    GameObject* box = fadeBox.Get();
    auto* shape = box ? box->GetComponent<SpriteShape>() : nullptr;
    if (!shape)
        return -1.0f;
    std::array<float, 4> colour = shape->color;
    colour[3] += delta;
    shape->SetColor(colour);
    // The colour is read back after SetColor, so the caller gets the clamped alpha: 0.75 + 0.5
    // answers 1, not 1.25. The exact comparisons with 0 and 1 in Update depend on this. A delta of
    // 0 just reads the alpha.
    return shape->color[3];
}

void RespawnBehavior::Update(float dt)
{
    if (!transform || !body)
        return;
    transform->UpdateMatrix();
    const glm::vec2 at = transform->WorldPosition();
    // Each border is its own test: leaving at a corner starts the death twice.
    if (at.x < levelBounds[0])
        Respawn();
    if (at.x > levelBounds[1])
        Respawn();
    if (at.y < levelBounds[2])
        Respawn();
    if (at.y > levelBounds[3])
        Respawn();

    if (dying)
    {
        // Without a fade box there is nothing to wait for.
        const float alpha = FadeBy(0.0f);
        // The alpha is tested before it grows, so black is shown before the move. From 0 with a dt
        // of 0.25 it reaches 1 in the fourth update, and the fifth teleports.
        if (alpha < 0.0f || alpha == 1.0f)
            Teleport();
        else
        {
            HoldCameraAt(deathPoint);
            FadeBy(dt);
            *body->velocityX = 0.0f;
        }
    }

    if (fadingIn && !dying)
    {
        // Enabled before the ground test, because only a controller that hears contacts can set
        // onGround again after Respawn cleared it. While the player is in the air the box keeps
        // its alpha.
        if (controller)
            controller->SetEnabled(true);
        const float alpha = FadeBy(0.0f);
        if (alpha < 0.0f)
            fadingIn = false;
        else if (controller && controller->onGround)
        {
            if (alpha == 0.0f)
                fadingIn = false;
            else
                FadeBy(-dt);
        }
    }
}

void RespawnBehavior::Teleport()
{
    if (controller)
    {
        // The facing is set on the skeleton itself, because the Idle state entered below does not
        // turn the player.
        if (SpriteSpine* skeleton = controller->Skeleton())
            skeleton->SetFlipX(respawnFacingLeft);
    }
    HoldCameraAt(respawnPoint);
    if (cameraTarget)
        cameraTarget->SetEnabled(true);
    SceneBuffer* scene = owner->sceneBuffer;
    if (GameObject* shadow = scene ? scene->FindByName(Hash_String("Shadow")) : nullptr)
        shadow->started = true;
    transform->position = {respawnPoint.x, respawnPoint.y};
    // The position is written directly, so the mark is needed for the matrix to follow. With the
    // old matrix the next bounds test could still see the player outside and start another death.
    transform->dirty = true;
    *body->velocityX = 0.0f;
    *body->velocityY = 0.0f;

    // The lantern is optional: without a controller, a flame object or a FlameBehavior on it, the
    // refuelling is skipped and the rest of the respawn goes on.
    GameObject* lantern = controller ? controller->flame.Get() : nullptr;
    auto* flame = lantern ? dynamic_cast<FlameBehavior*>(lantern->FindComponent(Behavior::Family())) : nullptr;
    if (flame)
    {
        flame->gauge.AddPercent(*flame->respawnPercent);
        GameObject* bar = scene ? scene->FindByName(Hash_String("FuelBarBottom")) : nullptr;
        if (auto* embers = bar ? bar->GetComponent<Emitter>() : nullptr)
            embers->SetEnabled(false);
        flame->machine.ChangeState(FlameStates::On::GetInstance());
    }
    // The player reappears standing, not in the pose and fade of the death clip.
    if (controller)
        controller->machine.ChangeState(PlayerStates::Idle::GetInstance());
    ResetEnemies();
    // Swapping the flags moves Update on to the fade-in within the same call, as its fade-in test
    // follows the fade-out block.
    dying = false;
    fadingIn = true;
}

void RespawnBehavior::ResetEnemies()
{
    if (!owner || !owner->sceneBuffer)
        return;
    const SceneBuffer& scene = *owner->sceneBuffer;
    for (const EnemyReset& kind : EnemyResets())
    {
        const Hash_String key(kind.key);
        const Hash_String typeName(kind.typeName);
        for (GameObject* enemy : kind.byTag ? scene.FindAllByTag(key) : scene.FindAllByName(key))
        {
            auto* behaviour = dynamic_cast<Behavior*>(enemy->FindComponent(Behavior::Family()));
            // The type name must match before the reset runs, because a reset may cast its
            // argument without a check, as the one for shadows does. An object that has the right
            // name or tag but another behaviour is passed over.
            if (!behaviour || behaviour->GetTypeName() != typeName)
                continue;
            if (kind.needsTransform && !enemy->GetComponent<Transform>())
                continue;
            kind.reset(*behaviour);
        }
    }
}

void GiveLevelBounds(GameObject& object, const std::array<float, 4>& bounds)
{
    for (Component* component : object.components)
    {
        // Every object of a level passes here: the family is compared before the cast.
        if (!component || component->GetName() != Behavior::Family())
            continue;
        // The loop does not stop at the first match, so several on one object would all get the
        // bounds.
        if (auto* respawn = dynamic_cast<RespawnBehavior*>(component))
            respawn->SetLevelBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
    }
}

} // namespace Vesk
