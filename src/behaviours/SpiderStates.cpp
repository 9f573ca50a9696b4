/*
 * Runs the spider's cycle of lying hidden, surfacing, walking, swiping and digging in again. Each
 * function casts the owner to the spider, reads its flags, clips and tile map, and asks the
 * spider's machine for the next state. From Wait the path goes through Unburrow to Chase, which
 * ends in Attack or Burrow; Attack leads to Idle or Burrow, and Burrow back to Wait.
 * FindResurfaceSpot moves the dug-in spider near the player, and HasGroundPathToPlayer must still
 * hold before Wait lets it rise.
 */
#include "behaviours/SpiderStates.hpp"

#include <optional>

#include "behaviours/EnemyHelpers.hpp"
#include "behaviours/SpiderBehavior.hpp"
#include "core/AudioCommand.hpp"
#include "core/MessageData.hpp"
#include "core/Transform.hpp"
#include "core/Utilities.hpp"
#include "physics/RectangleCollider.hpp"
#include "physics/RigidBody.hpp"
#include "physics/TileMapCollider.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteSpine.hpp"

namespace Vesk::SpiderStates
{
namespace
{

using Cell = TileMapCollider::Cell;

constexpr float AttackReach = 100.0f; // the player farther than this after a swipe makes the spider dig in

// The cast is unchecked, so these states may only be run by the machine of a SpiderBehavior.
SpiderBehavior& Spider(Behavior& owner) { return static_cast<SpiderBehavior&>(owner); }

// The object's world position (its matrix brought up to date), or nothing without a Transform.
std::optional<glm::vec2> WorldPosition(const GameObject* object)
{
    auto* placed = object ? object->GetComponent<Transform>() : nullptr;
    if (!placed)
        return std::nullopt;
    placed->UpdateMatrix();
    return placed->WorldPosition();
}

// Equal x counts as left; so does a player that cannot be placed.
bool PlayerToLeft(const SpiderBehavior& spider)
{
    const std::optional<glm::vec2> mine = WorldPosition(spider.GetOwner());
    const std::optional<glm::vec2> theirs = WorldPosition(spider.player.Get());
    return !mine || !theirs || theirs->x - mine->x <= 0.0f;
}

// The four corner cells of the object's collider box on the tile map, from its world position.
std::optional<std::array<Cell, 4>> BoxCells(const TileMapCollider& map, const GameObject* object)
{
    auto* box = object ? object->GetComponent<RectangleCollider>() : nullptr;
    const std::optional<glm::vec2> at = WorldPosition(object);
    if (!box || !at)
        return std::nullopt;
    return map.TileBounds(*at, box->Size());
}

// Indexes into the array from TileBounds, so the values must match the order in which it returns
// the corners.
enum Corner
{
    BottomLeft = 0,
    BottomRight = 1
};

// Whether every tile of the row from the first column up to (not including) the last is solid.
bool SolidRun(const TileMapCollider& map, int row, int firstColumn, int endColumn)
{
    // With columns 5 and 8 this looks at 5, 6 and 7. When the first column is not below the end,
    // as with boxes that share a column, no tile is looked at and the answer is true.
    for (int column = firstColumn; column < endColumn; ++column)
    {
        if (!map.IsSolid({column, row}))
            return false;
    }
    return true;
}

void SetSpriteShown(SpiderBehavior& spider, bool shown)
{
    if (SpriteSpine* skeleton = SkeletonOf(spider))
        skeleton->SetEnabled(shown);
}

void SetLayer(SpiderBehavior& spider, unsigned layer)
{
    if (RectangleCollider* box = spider.Box())
        box->SetLayer(layer);
}

} // namespace

void Idle::Enter(Behavior& owner)
{
    SpiderBehavior& spider = Spider(owner);
    if (!spider.Animation() || !spider.Body())
        return;
    spider.SetVelocityX(0.0f);
    spider.Play("S1_Anim_Idle_01", true, 1.0f);
}

void Idle::Execute(Behavior& owner)
{
    SpiderBehavior& spider = Spider(owner);
    if (spider.chase)
        spider.machine.ChangeState(Chase::GetInstance());
}

void Chase::Enter(Behavior& owner) { Spider(owner).Play("S1_Anim_Walk_01", true, 1.0f); }

void Chase::Execute(Behavior& owner)
{
    SpiderBehavior& spider = Spider(owner);
    const TileMapCollider* map = spider.TileMap();
    const std::optional<std::array<Cell, 4>> cells = map ? BoxCells(*map, spider.GetOwner()) : std::nullopt;
    if (cells)
    {
        const bool left = PlayerToLeft(spider);
        // The bottom corner's cell belongs to the ground row, and row numbers grow downwards. With
        // the player to the left and the corner at column 5, row 10, ahead is column 4, row 10,
        // which must be solid to walk on, and above is column 5, row 9, where a solid tile is a
        // wall.
        const Cell& corner = (*cells)[left ? BottomLeft : BottomRight];
        const Cell ahead{left ? corner.column - 1 : corner.column + 1, corner.row};
        const Cell above{corner.column, corner.row - 1};
        if (!map->IsSolid(ahead) || map->IsSolid(above))
        {
            // The return keeps the rest of this update from giving the spider a walking velocity
            // again or replacing Burrow with Attack.
            spider.machine.ChangeState(Burrow::GetInstance());
            return;
        }
    }
    if (spider.GetComponent<Transform>())
    {
        const std::optional<float> direction = DirectionX(spider.GetOwner(), spider.player.Get());
        if (direction)
        {
            if (SpriteSpine* skeleton = SkeletonOf(spider))
                skeleton->SetFlipX(*direction <= 0.0f);
            spider.SetVelocityX(*direction * *spider.speed);
        }
        else
        {
            spider.SetVelocityX(0.0f);
        }
    }
    if (spider.attack)
        spider.machine.ChangeState(Attack::GetInstance());
}

void Attack::Enter(Behavior& owner)
{
    SpiderBehavior& spider = Spider(owner);
    if (!spider.Animation() || !spider.Body())
        return;
    spider.SetVelocityX(0.0f);
    spider.Play("S1_Anim_Attack_03", false, 1.0f);
}

void Attack::Execute(Behavior& owner)
{
    SpiderBehavior& spider = Spider(owner);
    AnimationSpine* animation = spider.Animation();
    // The next state is chosen only after the swipe has ended. Without an AnimationSpine this
    // state never leaves by itself.
    if (!animation || animation->IsPlaying())
        return;
    // A distance of exactly 100 still leads to Idle.
    if (spider.DistanceTo(spider.player.Get()) > AttackReach)
        spider.machine.ChangeState(Burrow::GetInstance());
    else
        spider.machine.ChangeState(Idle::GetInstance());
}

void Wait::Enter(Behavior& owner)
{
    SpiderBehavior& spider = Spider(owner);
    if (!SkeletonOf(spider) || !spider.Body())
        return;
    SetSpriteShown(spider, true);
    spider.SetVelocityX(0.0f);
}

void Wait::Execute(Behavior& owner)
{
    SpiderBehavior& spider = Spider(owner);
    // Enter leaves the skeleton enabled, so this call is what hides it; Unburrow::Enter shows it
    // again.
    SetSpriteShown(spider, false);
    if (spider.chase && HasGroundPathToPlayer(spider))
        spider.machine.ChangeState(Unburrow::GetInstance());
}

void Wait::Exit(Behavior& owner)
{
    SpiderBehavior& spider = Spider(owner);
    RectangleCollider* playerBox = spider.PlayerBox();
    // Ends the sharing of the player's layer that Burrow set up: with the player on layer 3 the
    // spider goes to layer 4. If either collider is missing, the layer stays as it was.
    if (spider.Box() && playerBox)
        SetLayer(spider, playerBox->Layer() + 1);
}

void Burrow::Enter(Behavior& owner)
{
    SpiderBehavior& spider = Spider(owner);
    SendAudio(AudioCommand::PlayEvent, "event:/SFX/enemy/Spider_burrow");
    if (RectangleCollider* playerBox = spider.PlayerBox())
        SetLayer(spider, playerBox->Layer());
    if (spider.Animation() && spider.Body())
    {
        // Refilled for this dig because Execute waits for it to run out; a spent timer from the
        // last dig would let the spider look for a spot as soon as the clip ended.
        spider.waitTimer = *spider.waitTime;
        spider.SetVelocityX(0.0f);
        spider.Play("S1_Anim_Dig_01", false, 1.5f);
    }
    PlaySequence(spider.burrow.Get(), "Animation");
}

void Burrow::Execute(Behavior& owner)
{
    SpiderBehavior& spider = Spider(owner);
    AnimationSpine* animation = spider.Animation();
    if (!animation || animation->IsPlaying())
        return;
    PlaySequence(spider.burrow.Get(), "Idle");
    if (!spider.player.Get())
        return;
    if (RectangleCollider* playerBox = spider.PlayerBox())
        SetLayer(spider, playerBox->Layer());
    // The timer has to be tested first, because FindResurfaceSpot moves the spider when it
    // succeeds. While it finds nothing, Burrow stays current and tries again on the next update.
    if (spider.waitTimer <= 0.0f && FindResurfaceSpot(spider))
        spider.machine.ChangeState(Wait::GetInstance());
}

void Unburrow::Enter(Behavior& owner)
{
    SpiderBehavior& spider = Spider(owner);
    (new CamShakeMessageData(RandomRange(12.0f, 14.0f, true)))->Send();
    SendAudio(AudioCommand::PlayEvent, "event:/SFX/enemy/Spider_burrow_out");
    SpriteSpine* skeleton = SkeletonOf(spider);
    if (skeleton && spider.GetComponent<Transform>())
    {
        // Straight above or below the player there is no side to face: the facing stays.
        if (const std::optional<float> direction = DirectionX(spider.GetOwner(), spider.player.Get()))
        {
            if (*direction <= 0.0f && !skeleton->GetFlipX())
                skeleton->SetFlipX(true);
            else if (*direction > 0.0f && skeleton->GetFlipX())
                skeleton->SetFlipX(false);
        }
    }
    if (spider.Animation() && spider.Body() && skeleton)
    {
        spider.SetVelocityX(0.0f);
        SetSpriteShown(spider, true);
        spider.Play("S1_Anim_Resurface_01", false, 1.0f);
    }
    PlaySequence(spider.unburrow.Get(), "Animation");
}

void Unburrow::Execute(Behavior& owner)
{
    SpiderBehavior& spider = Spider(owner);
    if (SequenceAtLastFrame(spider.unburrow.Get()))
        PlaySequence(spider.unburrow.Get(), "Idle");
    AnimationSpine* animation = spider.Animation();
    if (animation && !animation->IsPlaying())
        spider.machine.ChangeState(Chase::GetInstance());
}

bool HasGroundPathToPlayer(Behavior& owner)
{
    SpiderBehavior& spider = Spider(owner);
    const TileMapCollider* map = spider.TileMap();
    GameObject* player = spider.player.Get();
    if (!map || !player)
        return false;
    const std::optional<std::array<Cell, 4>> mine = BoxCells(*map, spider.GetOwner());
    const std::optional<std::array<Cell, 4>> theirs = BoxCells(*map, player);
    if (!mine || !theirs)
        return false;
    // Both optionals hold a value here, since BoxCells returns cells only when WorldPosition
    // succeeded for the same object. Ordering the boxes by x lets one scan serve both cases, from
    // the left box's right corner to the right box's left corner.
    const bool spiderFirst = WorldPosition(spider.GetOwner())->x < WorldPosition(player)->x;
    const std::array<Cell, 4>& left = spiderFirst ? *mine : *theirs;
    const std::array<Cell, 4>& right = spiderFirst ? *theirs : *mine;
    const int row = left[BottomRight].row;
    if (row != right[BottomLeft].row)
        return false;
    if (!SolidRun(*map, row, left[BottomRight].column, right[BottomLeft].column))
        return false;
    return spider.onGround;
}

bool IsAreaBlocked(Behavior& owner, glm::vec2 point)
{
    SpiderBehavior& spider = Spider(owner);
    const TileMapCollider* map = spider.TileMap();
    const RectangleCollider* box = spider.Box();
    if (!map || !box)
        return false;
    // The tiles are unpacked row first, while a Cell is built column first, so the two are swapped
    // for IsSolid.
    for (const auto& [row, column] : map->TilesInArea(point, box->Size()))
    {
        if (map->IsSolid({column, row}))
            return true;
    }
    return false;
}

bool FindResurfaceSpot(Behavior& owner)
{
    SpiderBehavior& spider = Spider(owner);
    const TileMapCollider* map = spider.TileMap();
    const RectangleCollider* box = spider.Box();
    auto* placed = spider.GetComponent<Transform>();
    const std::optional<glm::vec2> mine = WorldPosition(spider.GetOwner());
    const std::optional<glm::vec2> theirs = WorldPosition(spider.player.Get());
    if (!map || !box || !placed || !mine || !theirs)
        return false;
    const glm::vec2 size = box->Size();
    // With the player at x 1000, a chase distance of 600 and a width of 100, the spot is at x 450:
    // 550 from the player, so horizontally within the chase distance.
    const glm::vec2 spot{theirs->x - *spider.distanceToChase + 0.5f * size.x, mine->y};
    const std::array<Cell, 4> here = map->TileBounds(*mine, size);
    const std::array<Cell, 4> there = map->TileBounds(spot, size);
    if (IsAreaBlocked(spider, spot) || !HasGroundPathToPlayer(spider))
        return false;
    // The bottom corners stand for the ground: they must be solid although the box's area was just
    // required to hold no solid tile.
    if (!map->IsSolid(there[BottomLeft]) || !map->IsSolid(there[BottomRight]))
        return false;
    const int row = there[BottomLeft].row;
    if (row != here[BottomLeft].row)
        return false;
    if (!SolidRun(*map, row, there[BottomLeft].column, here[BottomRight].column))
        return false;
    // The move comes after every test, so a false answer leaves the spider where it was.
    placed->position = spot;
    placed->dirty = true;
    return true;
}

} // namespace Vesk::SpiderStates
