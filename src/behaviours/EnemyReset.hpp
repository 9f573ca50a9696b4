#pragma once

#include <vector>

namespace Vesk
{

class Behavior;

// How a death puts the enemies back. Each enemy behaviour class files the reset of its kind from a static
// initialiser in its own source file, saying how the respawn finds its objects and where in the order of
// resets it comes; the game's order is the spiders (0: objects tagged "Spider" that have a Transform), the
// worms (1: named "Worm"), the shadow walls (2: "Shadow Wall") and the shadows (3: "Shadow"):
//     const bool spiderResetFiled = RegisterEnemyReset({0, true, "Spider", "SpiderBehavior", true,
//         [](Behavior& b) { static_cast<SpiderBehavior&>(b).Reset(); }});
// At the teleport the respawn calls each filed reset, in order, on the first "Behavior" component of each
// object found, when that component's type name is the one filed (others are skipped). A reset sets the
// enemy's state directly, without the exit of the state it leaves. Filed before main, read on the main
// thread.
struct EnemyReset
{
    int order;
    bool byTag;           // found by "Tag" (else by "Name")
    const char* key;      // the tag or name
    const char* typeName; // the class its first "Behavior" component must be
    bool needsTransform;  // objects without a Transform are skipped
    void (*reset)(Behavior& enemy);
};

// Files the reset unless one for the same type name is filed already (the first stays); answers whether
// it was filed.
bool RegisterEnemyReset(const EnemyReset& reset);
// Every filed reset, by ascending order (equal orders in filing order).
const std::vector<EnemyReset>& EnemyResets();

} // namespace Vesk
