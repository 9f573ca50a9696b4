/*
 * Moves the player by writing the body's velocity and picks the clips and sounds of each phase. A
 * state change takes effect inside the Execute that asks for it, so the lines after it see what
 * Exit and Enter did. A jump runs through Jump, Fall and FallRecover back to Idle or Walk; the
 * swing starts from Idle and returns there.
 */
#include "behaviours/PlayerStates.hpp"

#include <cmath>

#include "core/AudioCommand.hpp"
#include "behaviours/GameplayFacts.hpp"
#include "behaviours/PlayerBehavior.hpp"
#include "core/MessageData.hpp"
#include "physics/RigidBody.hpp"
#include "render/Emitter.hpp"

namespace Vesk::PlayerStates
{
namespace
{

// The cast is unchecked, so these states may run only on a machine owned by a PlayerBehavior.
PlayerBehavior& Player(Behavior& owner) { return static_cast<PlayerBehavior&>(owner); }

// The body's velocity components; a player without a body reads 0 and writes nothing.
float Vx(PlayerBehavior& player)
{
    RigidBody* body = player.Body();
    return body ? *body->velocityX : 0.0f;
}
float Vy(PlayerBehavior& player)
{
    RigidBody* body = player.Body();
    return body ? *body->velocityY : 0.0f;
}
void SetVx(PlayerBehavior& player, float value)
{
    if (RigidBody* body = player.Body())
        *body->velocityX = value;
}
void SetVy(PlayerBehavior& player, float value)
{
    if (RigidBody* body = player.Body())
        *body->velocityY = value;
}

void StartEvent(const char* event) { SendAudio(AudioCommand::PlayEvent, event); }

bool MoveKeyHeld(PlayerBehavior& player) { return player.Held(player.leftKey) || player.Held(player.rightKey); }

} // namespace

void Idle::Enter(Behavior& owner)
{
    PlayerBehavior& player = Player(owner);
    SetVx(player, 0.0f);
    // The clip is chosen on entry, so the request has to be set before Idle is entered. Execute
    // then returns early, and neither keys nor sinking cut the death clip short.
    if (player.killRequest)
    {
        player.SetPlaybackSpeed(3.0f);
        player.Play("G1_Anim_DeathL_01", false);
        return;
    }
    player.SetPlaybackSpeed(1.0f);
    player.Play("G1_Anim_IdleL_01", true);
}

void Idle::Execute(Behavior& owner)
{
    PlayerBehavior& player = Player(owner);
    if (player.killRequest)
        return;
    // Each test sees what the changes before it did, so one frame may pass through several states.
    if (MoveKeyHeld(player))
        player.machine.ChangeState(Walk::GetInstance());
    if (player.Pressed(player.jumpKey))
        player.machine.ChangeState(Jump::GetInstance());
    if (player.Pressed(player.burnKey))
        player.machine.ChangeState(Burn::GetInstance());
    // A jump begun above has already set the speed to "jump", 675 by default, so a sinking body
    // does not turn the take-off into a fall.
    if (Vy(player) < 0.0f)
        player.machine.ChangeState(Fall::GetInstance());
}

void Walk::Enter(Behavior& owner)
{
    PlayerBehavior& player = Player(owner);
    if (!player.Animation())
        return;
    player.Play("G1_Anim_RunL_01", true);
    player.SetPlaybackSpeed(1.0f);
}

void Walk::Execute(Behavior& owner)
{
    PlayerBehavior& player = Player(owner);
    if (!player.Animation())
        return;
    // The new speed is gathered in x and written last, because a state change on the way may zero
    // the body's speed. If a sinking runner presses jump, Fall's Exit stops the body and the final
    // write restores x.
    float x = Vx(player);
    if (Vy(player) < 0.0f)
        player.machine.ChangeState(Fall::GetInstance());
    if (player.Held(player.rightKey))
    {
        player.FaceLeft(false);
        x = *player.speed;
    }
    if (player.Held(player.leftKey))
    {
        player.FaceLeft(true);
        x = -*player.speed;
    }
    if (!MoveKeyHeld(player))
    {
        player.machine.ChangeState(Idle::GetInstance());
        x = 0.0f;
    }
    if (player.Pressed(player.jumpKey))
        player.machine.ChangeState(Jump::GetInstance());
    SetVx(player, x);
}

void Jump::Enter(Behavior& owner)
{
    PlayerBehavior& player = Player(owner);
    player.SetPlaybackSpeed(1.0f);
    player.Play("G1_Anim_JumpL_01", false);
    StartEvent("event:/SFX/player/jump");
    SetVy(player, *player.jump);
}

void Jump::Execute(Behavior& owner)
{
    PlayerBehavior& player = Player(owner);
    AirControl(player);
    if (Vy(player) < 0.0f)
        player.machine.ChangeState(Fall::GetInstance());
}

void Fall::Enter(Behavior& owner)
{
    PlayerBehavior& player = Player(owner);
    player.SetPlaybackSpeed(1.0f);
    player.Play("G1_Anim_FallL_01", false);
}

void Fall::Execute(Behavior& owner)
{
    PlayerBehavior& player = Player(owner);
    FallFacts& memory = FallMemory();
    if (!memory.taken)
    {
        memory.taken = true;
        memory.lastVelocityY = Vy(player);
    }
    // Steering comes before the landing test, so that a held key does not undo the stop made in
    // Exit.
    AirControl(player);
    // The step that reported the landing has already stopped the body, so the landing is judged by the
    // speed of the update before.
    if (player.onGround)
    {
        // A last speed of -1200 shakes by 1200 / 800 = 1.5, while -999 does not shake.
        if (memory.lastVelocityY <= -1000.0f)
            (new CamShakeMessageData(std::fabs(memory.lastVelocityY) / 800.0f))->Send();
        player.machine.ChangeState(FallRecover::GetInstance());
    }
    // Stored after the landing test: any earlier, it would replace the falling speed with that of
    // the stopped body.
    memory.lastVelocityY = Vy(player);
}

void Fall::Exit(Behavior& owner)
{
    PlayerBehavior& player = Player(owner);
    auto* dust = player.GetComponent<Emitter>();
    // With one of the three missing the landing is skipped, the stop included. This also runs when
    // Walk enters Fall and leaves it for Jump or Idle in the same update.
    if (!player.Animation() || !player.Body() || !dust)
        return;
    SetVx(player, 0.0f);
    if (!PlayerFacts().onOnOffPlatform)
        dust->Emit();
    player.Play("G1_Anim_LandL_01", false);
    player.SetPlaybackSpeed(2.0f);
}

void FallRecover::Enter(Behavior&) { StartEvent("event:/SFX/player/Olvi_landing"); }

void FallRecover::Execute(Behavior& owner)
{
    PlayerBehavior& player = Player(owner);
    // Enter starts no clip; the one awaited here is the landing clip begun by Fall's Exit.
    if (player.ClipPlaying())
    {
        if (MoveKeyHeld(player))
            player.machine.ChangeState(Walk::GetInstance());
        return;
    }
    player.machine.ChangeState(Idle::GetInstance());
}

void Burn::Enter(Behavior& owner)
{
    PlayerBehavior& player = Player(owner);
    player.SetPlaybackSpeed(1.0f);
    player.Play("G1_Anim_SwingL_01", false);
    StartEvent("event:/SFX/player/Swing_torch");
}

void Burn::Execute(Behavior& owner)
{
    PlayerBehavior& player = Player(owner);
    if (!player.Animation())
        return;
    if (!player.ClipPlaying())
        player.machine.ChangeState(Idle::GetInstance());
}

void AirControl(PlayerBehavior& player)
{
    const bool left = player.Held(player.leftKey);
    const bool right = player.Held(player.rightKey);
    if (left && right)
        return;
    const float speed = *player.speed;
    // At a speed of 500, pressing right while facing left turns the player and sets 200. In the
    // next update the key agrees with the facing, but 200 is not 0, so the speed stays. Without a
    // skeleton the player counts as facing right.
    if (player.Skeleton() && player.FacingLeft())
    {
        if (right)
        {
            SetVx(player, 0.4f * speed);
            player.FaceLeft(false);
        }
        else if (left && Vx(player) == 0.0f)
            SetVx(player, -speed);
        return;
    }
    if (left)
    {
        SetVx(player, -0.4f * speed);
        player.FaceLeft(true);
    }
    else if (right && Vx(player) == 0.0f)
        SetVx(player, speed);
}

} // namespace Vesk::PlayerStates
