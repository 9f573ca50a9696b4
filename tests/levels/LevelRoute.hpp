// A player's way through a shipped level, written as steps that press Olvi's keys where she stands
// rather than at fixed frames, so the route holds whatever the loader's timing and the frame the level
// shows. Each step holds or taps keys until its goal is met; the runner counts the deaths on the way.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "behaviours/FlameBehavior.hpp"
#include "behaviours/RespawnBehavior.hpp"
#include "core/Transform.hpp"
#include "support/WorldHarness.hpp"

namespace Vesk::Test
{

namespace Key
{
constexpr int A = 65, D = 68, F = 70, Q = 81, E = 69, Space = 32;
} // namespace Key

struct RouteStep
{
    enum Kind
    {
        RunTo,   // hold the way's key until Olvi's x passes `x` (D rightwards, A leftwards)
        JumpAt,  // run to `x`, tap Space there, keep running until she stands again
        Leap,    // the same rightwards from where she is
        Tap,     // tap `key` once and let `frames` frames pass
        Wait,    // let `frames` frames pass, no key held
        Stand,   // release the run key and wait for the ground, alive
        Await,   // no key held until `until` holds
        Light,   // Q tapped when the lantern is out
    };
    Kind kind;
    float x = 0.0f;
    int key = 0;
    int frames = 0;
    std::function<bool()> until = nullptr;
};

inline RouteStep RunTo(float x) { return {RouteStep::RunTo, x}; }
inline RouteStep Jump(float x) { return {RouteStep::JumpAt, x}; }
inline RouteStep TapKey(int key, int frames = 10) { return {RouteStep::Tap, 0.0f, key, frames}; }
inline RouteStep Pause(int frames) { return {RouteStep::Wait, 0.0f, 0, frames}; }
inline RouteStep Leap() { return {RouteStep::Leap}; }
inline RouteStep Stand() { return {RouteStep::Stand}; }
inline RouteStep Await(std::function<bool()> until) { return {RouteStep::Await, 0.0f, 0, 0, std::move(until)}; }
inline RouteStep LightUp() { return {RouteStep::Light}; }

// Walks a route through the scene the harness shows, one step after the other.
class RouteRunner
{
public:
    explicit RouteRunner(WorldHarness& world) : world_(world) {}

    // Plays the steps until the level is left (its Olvi is no longer shown): true when it was, false when a
    // step ran out of frames first or the steps ended in the level (the failing step is in `stuckAt`).
    bool Play(const std::vector<RouteStep>& steps, int framesPerStep = 900)
    {
        olvi_ = world_.Find("Olvi");
        left_ = false;
        stuckAt = -1;
        for (size_t i = 0; i < steps.size() && !left_; ++i)
        {
            if (!PlayStep(steps[i], framesPerStep) && !left_)
            {
                stuckAt = int(i);
                ReleaseAll();
                return false;
            }
        }
        ReleaseAll();
        if (!left_)
            stuckAt = int(steps.size());
        return left_;
    }

    float X() const
    {
        auto* t = world_.Get<Transform>("Olvi");
        return t ? t->position.x : 0.0f;
    }
    float Y() const
    {
        auto* t = world_.Get<Transform>("Olvi");
        return t ? t->position.y : 0.0f;
    }
    bool OnGround() const
    {
        return !world_.playerEvents.empty() && world_.playerEvents.back().onGround;
    }
    bool Dying() const
    {
        GameObject* olvi = world_.Find("Olvi");
        auto* respawn = olvi ? dynamic_cast<RespawnBehavior*>(olvi->FindComponent(Behavior::Family())) : nullptr;
        return respawn && (respawn->dying || respawn->fadingIn);
    }

    bool LanternLit() const
    {
        GameObject* flame = world_.Find("Flame");
        auto* lantern = flame ? dynamic_cast<FlameBehavior*>(flame->FindComponent(Behavior::Family())) : nullptr;
        return lantern && lantern->IsLit();
    }
    // The x and y of the named object's live position (0 without it).
    float XOf(const char* name) const
    {
        auto* t = world_.Get<Transform>(name);
        return t ? t->position.x : 0.0f;
    }
    float YOf(const char* name) const
    {
        auto* t = world_.Get<Transform>(name);
        return t ? t->position.y : 0.0f;
    }

    int deaths = 0;
    int stuckAt = -1;
    bool trace = false;
    // With a window: the frames whose picture is saved, and under which name.
    std::function<bool(int)> shots;
    std::function<std::string(int)> shotName;

private:
    // One frame, counting each death once as it begins.
    void Frame()
    {
        if (shots && shots(world_.frame))
            world_.FrameWithReadback(shotName(world_.frame));
        else
            world_.Frame();
        // Gone with its scene, or put away by the closing animatic.
        if (world_.Find("Olvi") != olvi_ || !olvi_->started)
            left_ = true;
        if (left_)
            return;
        const bool dying = Dying();
        if (dying && !wasDying_)
            ++deaths;
        wasDying_ = dying;
        if (trace && world_.frame % 15 == 0)
            std::printf("frame %d x %.0f y %.0f ground %d deaths %d\n", world_.frame, X(), Y(), OnGround(), deaths);
    }

    void Hold(int key)
    {
        if (held_ == key)
            return;
        if (held_)
            world_.Release(held_);
        if (key)
            world_.Press(key);
        held_ = key;
    }
    void ReleaseAll() { Hold(0); Frame(); }

    bool PlayStep(const RouteStep& step, int limit)
    {
        switch (step.kind)
        {
        case RouteStep::Leap:
            return PlayStep(Jump(X()), limit);
        case RouteStep::RunTo:
        case RouteStep::JumpAt: {
            const bool rightwards = step.x >= X();
            Hold(rightwards ? Key::D : Key::A);
            int n = 0;
            for (; n < limit && !left_ && (rightwards ? X() < step.x : X() > step.x); ++n)
                Frame();
            if (n == limit)
                return false;
            if (step.kind == RouteStep::RunTo)
                return true;
            world_.Press(Key::Space);
            Frame();
            world_.Release(Key::Space);
            Frame();
            // Up and down again: the landing is where she stands after the jump.
            for (n = 0; n < 10 && OnGround(); ++n)
                Frame();
            for (n = 0; n < limit && !left_ && !OnGround(); ++n)
                Frame();
            return n < limit;
        }
        case RouteStep::Tap:
            // From a stand: a swing is taken only by an Olvi at rest.
            if (held_)
            {
                Hold(0);
                for (int n = 0; n < 3; ++n)
                    Frame();
            }
            world_.Press(step.key);
            Frame();
            world_.Release(step.key);
            for (int n = 0; n < step.frames; ++n)
                Frame();
            return true;
        case RouteStep::Await: {
            Hold(0);
            int n = 0;
            for (; n < limit && !left_ && !step.until(); ++n)
                Frame();
            return n < limit;
        }
        case RouteStep::Light:
            if (!LanternLit())
                return PlayStep(TapKey(Key::Q, 10), limit);
            return true;
        case RouteStep::Wait:
            Hold(0);
            for (int n = 0; n < step.frames && !left_; ++n)
                Frame();
            return true;
        case RouteStep::Stand: {
            Hold(0);
            int n = 0;
            for (; n < limit && !left_ && !(OnGround() && !Dying()); ++n)
                Frame();
            return n < limit;
        }
        }
        return false;
    }

    WorldHarness& world_;
    GameObject* olvi_ = nullptr;
    bool left_ = false;
    int held_ = 0;
    bool wasDying_ = false;
};

} // namespace Vesk::Test
