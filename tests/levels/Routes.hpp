// The ways through the three shipped levels that the playthrough takes: each level from its start to its
// way out, burning the webs, swinging at the first torch and passing each enemy as a player who knows the
// level would.
#pragma once

#include <vector>

#include "levels/LevelRoute.hpp"

namespace Vesk::Test
{

inline std::vector<RouteStep> LevelOneRoute()
{
    return {RunTo(1664), Jump(1800), Jump(2900), RunTo(3680), TapKey(Key::F, 30), RunTo(5400), TapKey(Key::F, 30),
            RunTo(7350), TapKey(Key::F, 30), Jump(8050), Jump(8430), Jump(8810), Jump(9200), Jump(9800),
            RunTo(12380), Jump(12400), Jump(13390), Jump(13900), Jump(14450), Jump(16370),
            Jump(16750), Jump(17130), Jump(17520), RunTo(17990), TapKey(Key::F, 30), RunTo(19000)};
}

// The moving platform's x, for the steps that wait for it.
inline std::vector<RouteStep> LevelTwoRoute(const RouteRunner& route)
{
    return {Jump(1940), Jump(2450), Jump(2960), RunTo(3940), Pause(45), Jump(4950), RunTo(6050),
            Await([&] { return route.XOf("MovingPlatform") < 6300; }), Leap(), Stand(),
            Await([&] { return route.XOf("MovingPlatform") > 7250; }), Leap(), RunTo(9300), LightUp(), Jump(9500),
            Jump(10000), Jump(10500), RunTo(11200), Pause(30), RunTo(12500),
            Await([&] { return route.YOf("Lift") < -300.0f; }), Await([&] { return route.YOf("Lift") > -260.0f; }),
            Leap(), Stand(), Await([&] { return route.YOf("Lift") > 150.0f; }), Leap(), RunTo(14000), Jump(14800), Jump(15310), Jump(15820),
            RunTo(17000)};
}

inline std::vector<RouteStep> LevelThreeRoute()
{
    return {Jump(1620), Jump(3300), RunTo(4500), RunTo(5200), LightUp(), Jump(5530), Jump(6040), Jump(6550),
            Jump(7420), Jump(7800), Jump(8190), Jump(8580), RunTo(9290), TapKey(Key::F, 30), RunTo(9956), Pause(45),
            RunTo(11700), Jump(12280), Jump(13130), Jump(14700), Jump(15440), Jump(15950), Jump(16500), Jump(18030),
            RunTo(19800)};
}

} // namespace Vesk::Test
