/*
 * Holds the process-wide engine pointer, null until a caller sets it.
 */
#include "core/System.hpp"

namespace Vesk
{

Engine*& EngineInstance()
{
    static Engine* engine = nullptr;
    return engine;
}

} // namespace Vesk
