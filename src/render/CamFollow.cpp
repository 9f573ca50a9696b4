/*
 * Registers the camera target's prototype with its property defaults and, on each update while
 * enabled, sends a message that carries the component itself, so the receiver can read its size
 * and weight.
 */
#include "render/CamFollow.hpp"

#include "core/ComponentRegistry.hpp"
#include "core/MessageData.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, CamFollow> camFollowPrototype;

} // namespace

const Hash_String& CamFollow::Family()
{
    static const Hash_String family("CamFollow");
    return family;
}

const PropertyTable<CamFollowKey>& CamFollow::Table()
{
    static const PropertyTable<CamFollowKey> table{
        Field(CamFollowKey::Size, "Size", 100.0f),
        Field(CamFollowKey::Weight, "Weight", 1.0f),
    };
    return table;
}

void CamFollow::Update(float)
{
    if (IsEnabled())
        (new ComponentHandleMessageData(this))->Send();
}

} // namespace Vesk
