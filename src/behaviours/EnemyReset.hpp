#pragma once

#include "core/Hash_String.hpp"

namespace Vesk
{

class Behavior;

// How a death puts an enemy back. Each enemy behaviour class files the reset of its kind under its type
// name from a static initialiser in its own source file:
//     const bool spiderResetFiled = RegisterEnemyReset("SpiderBehavior", [](Behavior& b) {
//         static_cast<SpiderBehavior&>(b).Reset(); });
// The respawn calls the reset on the first "Behavior" component of each enemy object it finds, when
// that component's type name has one filed; other objects are skipped. A reset sets the enemy's state
// directly, without the exit of the state it leaves. Filed before main, read on the main thread.
using EnemyResetFunction = void (*)(Behavior& enemy);

// Files the reset for the type name unless one is filed already (the first stays); answers whether it
// was filed.
bool RegisterEnemyReset(const Hash_String& typeName, EnemyResetFunction reset);
// The reset filed for the type name, or null.
EnemyResetFunction FindEnemyReset(const Hash_String& typeName);

} // namespace Vesk
