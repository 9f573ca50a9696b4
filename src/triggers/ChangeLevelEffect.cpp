/*
 * Registers an effect that turns each activation into one scene message carrying the current value
 * of "Level".
 */
#include "triggers/ChangeLevelEffect.hpp"

#include "core/MessageData.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Effect, ChangeLevelEffect> changeLevelPrototype;

} // namespace

const Hash_String& ChangeLevelEffect::TypeName()
{
    static const Hash_String type("ChangeLevel");
    return type;
}

const PropertyTable<ChangeLevelKey>& ChangeLevelEffect::Table()
{
    static const PropertyTable<ChangeLevelKey> table{Field(ChangeLevelKey::Level, "Level", Hash_String(""))};
    return table;
}

// The name is read at activation, and no pointer to the message is kept here after Send.
void ChangeLevelEffect::Activate() { (new SceneMessageData(*level))->Send(); }

} // namespace Vesk
