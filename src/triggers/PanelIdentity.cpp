/*
 * Hands out instance numbers from one process-wide atomic counter, starting at 1.
 */
#include "triggers/PanelIdentity.hpp"

#include <atomic>

namespace Vesk
{

std::uint64_t PanelIdentity::Next()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

} // namespace Vesk
