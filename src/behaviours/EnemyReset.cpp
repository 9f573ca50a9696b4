/*
 * Keeps the enemy resets sorted while they are filed, so readers can walk the list as it stands.
 */
#include "behaviours/EnemyReset.hpp"

#include <algorithm>
#include <string_view>

namespace Vesk
{
namespace
{

std::vector<EnemyReset>& Resets()
{
    // Built on first use, so static initialisers elsewhere can file in whatever order they run.
    static auto* resets = new std::vector<EnemyReset>;
    return *resets;
}

} // namespace

bool RegisterEnemyReset(const EnemyReset& reset)
{
    if (!reset.reset || !reset.key || !reset.typeName)
        return false;
    std::vector<EnemyReset>& resets = Resets();
    if (std::any_of(resets.begin(), resets.end(),
                    [&](const EnemyReset& filed) { return std::string_view(filed.typeName) == reset.typeName; }))
        return false;
    // upper_bound inserts behind equal orders: a new 1 among 0, 1, 3 lands between 1 and 3.
    resets.insert(std::upper_bound(resets.begin(), resets.end(), reset,
                                   [](const EnemyReset& a, const EnemyReset& b) { return a.order < b.order; }),
                  reset);
    return true;
}

const std::vector<EnemyReset>& EnemyResets() { return Resets(); }

} // namespace Vesk
