/*
 * Runs a game function chosen by name from level data, and ties the lifetime of its instances to
 * the state those functions share. Activation looks the name up in the table and calls the entry
 * directly. Construction, start and destruction only invalidate cached state, which the game
 * functions rebuild when they next need it.
 */
#include "triggers/ExecuteFunction.hpp"

#include "core/MessageData.hpp"
#include "triggers/GameFunctionState.hpp"
#include "triggers/GameFunctions.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Effect, ExecuteFunction> executeFunctionPrototype;

// An atomic store, because constructors and the destructor may run on the loading task while the
// main thread reads the flag.
void ForgetTutorialLayout() { GameFunctionsState().tutorialLaidOut.store(false); }

} // namespace

const Hash_String& ExecuteFunction::TypeName()
{
    static const Hash_String type("ExecuteFunction");
    return type;
}

const PropertyTable<ExecuteFunctionKey>& ExecuteFunction::Table()
{
    static const PropertyTable<ExecuteFunctionKey> table{
        Field(ExecuteFunctionKey::Function, "Function", Hash_String("")),
    };
    return table;
}

ExecuteFunction::ExecuteFunction() : ComponentBase(TypeName()) { ForgetTutorialLayout(); }

ExecuteFunction::ExecuteFunction(const ExecuteFunction& other) : ComponentBase(other) { ForgetTutorialLayout(); }

ExecuteFunction::ExecuteFunction(const ExecuteFunction& prototype, const nlohmann::json& object)
    : ComponentBase(prototype, object)
{
    ForgetTutorialLayout();
}

ExecuteFunction::~ExecuteFunction()
{
    ForgetTutorialLayout();
    static const Hash_String gammaUp("GammaUp");
    static const Hash_String gammaDown("GammaDown");
    // The property is still readable here, since members are destroyed after the destructor body.
    // The call only raises a request; the cache itself is emptied on its next access.
    if (*function == gammaUp || *function == gammaDown)
        GameFunctionsState().DropBrightnessCache();
}

void ExecuteFunction::Start() { ForgetTutorialLayout(); }

void ExecuteFunction::Activate()
{
    // Leaves before the lookup so that an unset name does not produce the trace below.
    if (function->empty())
        return;
    const auto& table = GameFunctionTable();
    const auto found = table.find(*function);
    if (found == table.end())
    {
        Trace("ExecuteFunction: no game function is named \"" + function->str() + "\"; nothing is called.", 2);
        return;
    }
    found->second();
}

} // namespace Vesk
