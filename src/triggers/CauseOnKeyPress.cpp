/*
 * Turns key messages from the bus into activations. The static callback recovers the cause and
 * HandleKey filters the press, while Update only moves the countdown that HandleKey reads. Firing
 * thus happens during message delivery, not in Update.
 */
#include "triggers/CauseOnKeyPress.hpp"

#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/PropertyParent.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Cause, CauseOnKeyPress> keyPressPrototype;

// The GLFW action code for a press; a release is 0 and a repeat is 2.
constexpr int Press = 1;

} // namespace

const Hash_String& CauseOnKeyPress::TypeName()
{
    static const Hash_String type("OnKeyPress");
    return type;
}

const PropertyTable<KeyPressKey>& CauseOnKeyPress::Table()
{
    static const PropertyTable<KeyPressKey> table{
        Field(KeyPressKey::Any, "Any", false),
        Field(KeyPressKey::KeyPrompt, "KeyPrompt", 32),
    };
    return table;
}

int CauseOnKeyPress::KeyOfPrompt(int prompt)
{
    switch (prompt)
    {
    case 16:
        return 265; // up
    case 17:
        return 264; // down
    case 18:
        return 263; // left
    case 19:
        return 262; // right
    default:
        // Other values pass through unchanged, so 65 answers to the A key, while 10 gives 0 and
        // matches no key.
        return prompt >= 32 && prompt <= 122 ? prompt : 0;
    }
}

// Registers no listener, so the prototype never reacts to keys.
CauseOnKeyPress::CauseOnKeyPress() : ComponentBase(TypeName()) {}

CauseOnKeyPress::CauseOnKeyPress(const CauseOnKeyPress& other) : ComponentBase(other)
{
    listeners.ListenObject(MessageType::Input, &CauseOnKeyPress::OnKeyMessage);
}

CauseOnKeyPress::CauseOnKeyPress(const CauseOnKeyPress& prototype, const nlohmann::json& object)
    : ComponentBase(prototype, object)
{
    listeners.ListenObject(MessageType::Input, &CauseOnKeyPress::OnKeyMessage);
}

void CauseOnKeyPress::Update(float dt)
{
    // With "Timer" 1 and dt 0.4, the countdown goes 0.6, 0.2, -0.2. Presses then count until the
    // next update reloads it.
    if (!*doOnce && countdown < 0.0f)
        countdown = *timer;
    if (countdown > 0.0f)
        countdown -= dt;
}

void CauseOnKeyPress::OnKeyMessage(MessageData* message, void* owner)
{
    if (!message || !owner || message->type != MessageType::Input)
        return;
    auto* input = static_cast<InputMessageData*>(message);
    // The void pointer is cast back to Component first, then down to the cause; going directly to
    // the derived type could give a wrong address.
    static_cast<CauseOnKeyPress*>(static_cast<Component*>(owner))->HandleKey(input->key, input->action);
}

void CauseOnKeyPress::HandleKey(int key, int action)
{
    if (fired || !owner || !owner->started || countdown > 0.0f)
        return;
    if (action != Press)
        return;
    if (!*any && key != KeyOfPrompt(*keyPrompt))
        return;
    // Latched before activating, so another key message delivered during the activation cannot
    // fire it again.
    if (*doOnce)
        fired = true;
    ActivateTarget();
}

} // namespace Vesk
