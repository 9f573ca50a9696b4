#pragma once

#include "core/Effect.hpp"

namespace Vesk
{

enum class ExecuteFunctionKey
{
    Function
};

// "ExecuteFunction": calls the game function named "Function" (an entry of GameFunctionTable) at every
// activation, synchronously. An empty name does nothing; for a name the table lacks nothing is called and a
// level-2 trace names it. "Timer", "DoOnce" and `activated` are not used; needs no owner; its panel is
// empty. Menu buttons own one as their press effect.
//
// Lifecycle hooks on the game functions' state: every constructor, Start and the destructor clear the
// tutorial's laid-out flag (so a scene loaded, restarted or left lays the tutorial out again); destroying
// one that names "GammaUp" or "GammaDown" empties the brightness cache. Constructors and the destructor
// may run on the level-loading task; everything else on the main thread.
class ExecuteFunction : public ComponentBase<ExecuteFunction, Effect, ExecuteFunctionKey>
{
public:
    ExecuteFunction();
    ExecuteFunction(const ExecuteFunction& other);
    ExecuteFunction(const ExecuteFunction& prototype, const nlohmann::json& object);
    ~ExecuteFunction() override;

    static const Hash_String& TypeName();
    // "Function" "".
    static const PropertyTable<ExecuteFunctionKey>& Table();

    void Start() override;
    void Activate() override;

    Bound<Hash_String> function = Bind<Hash_String>(ExecuteFunctionKey::Function);
};

} // namespace Vesk
