#include "behaviours/EnemyReset.hpp"

#include <map>

namespace Vesk
{
namespace
{

std::map<Hash_String, EnemyResetFunction>& Resets()
{
    static auto* resets = new std::map<Hash_String, EnemyResetFunction>;
    return *resets;
}

} // namespace

bool RegisterEnemyReset(const Hash_String& typeName, EnemyResetFunction reset)
{
    return reset && Resets().emplace(typeName, reset).second;
}

EnemyResetFunction FindEnemyReset(const Hash_String& typeName)
{
    auto it = Resets().find(typeName);
    return it == Resets().end() ? nullptr : it->second;
}

} // namespace Vesk
