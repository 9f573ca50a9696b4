#pragma once

#include "core/Cause.hpp"

namespace Vesk
{

class MessageData;

enum class KeyPressKey
{
    Any,
    KeyPrompt
};

// "OnKeyPress": fires when a key is pressed, during the bus delivery of its InputMessageData. Own keys
// "Any" (any key, false) and "KeyPrompt" (the key code, 32: the space bar; 16 to 19 stand for the up,
// down, left and right arrows). Presses count only while the owner object is started, the cause has not
// latched (with "DoOnce" the first firing latches it) and the countdown is at or below zero: Start loads
// it from "Timer"; without "DoOnce" it is reloaded whenever it has fallen below zero, so with a "Timer"
// above zero presses count in one delivery per period. Releases and repeats never fire; modifiers, the
// ActionLogic's "Enabled", visibility and the pause are not looked at.
//
// Threads: instances made from JSON or cloned register their bus listener while constructed (possibly on
// the loading task; the bus's pending list takes it); everything else runs on the main thread. The
// prototype registers nothing.
class CauseOnKeyPress : public ComponentBase<CauseOnKeyPress, Cause, KeyPressKey>
{
public:
    CauseOnKeyPress();
    // Own values copied, countdown 0, not fired; listens for keys.
    CauseOnKeyPress(const CauseOnKeyPress& other);
    // Own values read from the object; listens for keys.
    CauseOnKeyPress(const CauseOnKeyPress& prototype, const nlohmann::json& object);

    static const Hash_String& TypeName();
    // "Any" false, "KeyPrompt" 32.
    static const PropertyTable<KeyPressKey>& Table();
    // The GLFW key code a "KeyPrompt" value answers to; 0 (no key) outside 16..19 and 32..122.
    static int KeyOfPrompt(int prompt);

    void Start() override { countdown = *timer; }
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}

    // Same object, or equal own and base values.
    bool EqualsAll(const CauseOnKeyPress& other) const
    {
        return &other == this ||
               (properties.Equals(other.properties) && TriggerPart::properties.Equals(other.TriggerPart::properties));
    }
    bool NotEqualsAll(const CauseOnKeyPress& other) const { return !EqualsAll(other); }

    // The bus callback for message type 11; owner is the cause.
    static void OnKeyMessage(MessageData* message, void* owner);

    Bound<bool> any = Bind<bool>(KeyPressKey::Any);
    Bound<int> keyPrompt = Bind<int>(KeyPressKey::KeyPrompt);
    float countdown = 0.0f;

private:
    void HandleKey(int key, int action);
};

} // namespace Vesk
