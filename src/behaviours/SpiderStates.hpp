#pragma once

#include <glm/vec2.hpp>

#include "behaviours/State.hpp"

namespace Vesk
{

class Behavior;

// The six states of a SpiderBehavior. Wait is the hidden state every spider begins in; Unburrow brings it
// up; Idle and Chase are its life above ground; Attack is the swipe; Burrow digs it in again. The states
// keep nothing: every value lives in the spider. Positions are Transform world positions; "the player is
// to the left" when player x - spider x <= 0.
namespace SpiderStates
{

// Standing still with "S1_Anim_Idle_01"; to Chase once the player is in the chase band (farther than
// "DistanceToAttack", within "DistanceToChase").
struct Idle : SharedState<Idle>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior&) override {}
};

// Walking towards the player with "S1_Anim_Walk_01" at "Speed" along the direction to the player (so
// slower when the player is higher or lower). Digs in (Burrow) when the tile beyond its bottom corner on
// the player's side is empty or the tile above that corner is solid; to Attack once the player is within
// "DistanceToAttack". A spider standing exactly at the player's position has no direction: it stands and
// keeps its facing.
struct Chase : SharedState<Chase>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior&) override {}
};

// The swipe, "S1_Anim_Attack_03" once (the spider's update kills on its "S1_Event_Attack"); afterwards to
// Burrow when the player is farther than 100, else to Idle.
struct Attack : SharedState<Attack>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior&) override {}
};

// Hidden underground: the skeleton is not drawn. To Unburrow when the player is in the chase band and
// there is a ground path to it. Leaving puts the collider one layer above the player's, where the two
// meet.
struct Wait : SharedState<Wait>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior& owner) override;
};

// Digging in: the dig sound, "S1_Anim_Dig_01" at 1.5 times the speed with the burrow helper's
// "Animation", the collider on the player's layer, the wait timer full. Once the clip is over and the
// timer has run out it looks for a resurfacing spot every update, and goes to Wait there.
struct Burrow : SharedState<Burrow>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior&) override {}
};

// Coming up: a camera shake of 12 to 14, the sound, facing the player, "S1_Anim_Resurface_01" once with
// the unburrow helper's "Animation"; to Chase when the clip is over.
struct Unburrow : SharedState<Unburrow>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior&) override {}
};

// Whether spider and player stand on the same tile row of the remembered tile map with solid tiles all
// the way between their boxes, and the player reported standing on a body in its last report. False
// without a player, a tile map, or a Transform and RectangleCollider on either.
bool HasGroundPathToPlayer(Behavior& owner);
// Whether a box of the spider's collider size around the point covers a solid tile of the tile map (false
// without a tile map or a collider).
bool IsAreaBlocked(Behavior& owner, glm::vec2 point);
// Looks for a place "DistanceToChase" minus half the spider's width left of the player, at the spider's
// height: free of tiles, on ground, on the spider's tile row with ground all the way to the spider, and
// with a ground path to the player. Found: the spider is moved there and the answer is true.
bool FindResurfaceSpot(Behavior& owner);

} // namespace SpiderStates

} // namespace Vesk
