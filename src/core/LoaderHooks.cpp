/*
 * Building the hooks on first call lets static initialisers fill them in any order.
 */
#include "core/LoaderHooks.hpp"

namespace Vesk
{

LoaderHooks& GetLoaderHooks()
{
    static LoaderHooks hooks;
    return hooks;
}

} // namespace Vesk
