#pragma once

#include "core/Cause.hpp"

namespace Vesk
{

class MessageData;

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
class CauseOnKeyPress : public Cause
{
public:
    CauseOnKeyPress();
    // Own values copied, countdown 0, not fired; listens for keys.
    CauseOnKeyPress(const CauseOnKeyPress& other);
    // Own values read from the object; listens for keys.
    CauseOnKeyPress(const CauseOnKeyPress& prototype, const nlohmann::json& object);

    static const Hash_String& TypeName();
    // 0 "Any", 1 "KeyPrompt".
    static const std::string* PropertyNames(int key);
    // The GLFW key code a "KeyPrompt" value answers to; 0 (no key) outside 16..19 and 32..122.
    static int KeyOfPrompt(int prompt);

    Component* CreateFromJson(const nlohmann::json& object) const override
    {
        return new CauseOnKeyPress(*this, object);
    }
    Component* Clone() const override { return new CauseOnKeyPress(*this); }
    NamedJson Serialize() const override { return Typed(Cause::Serialize()); }
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        return Typed(Cause::SerializeRelative(archetype));
    }
    const PropertyVariables* OwnProperties() const override { return &own; }
    void Start() override { countdown = *timer; }
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}

    // Same object, or equal own and base values.
    bool EqualsAll(const CauseOnKeyPress& other) const
    {
        return &other == this || (own.Equals(other.own) && properties.Equals(other.properties));
    }
    bool NotEqualsAll(const CauseOnKeyPress& other) const { return !EqualsAll(other); }

    // The bus callback for message type 11; owner is the cause.
    static void OnKeyMessage(MessageData* message, void* owner);

    PropertyVariables own;
    bool* any;
    int* keyPrompt;
    float countdown = 0.0f;

private:
    void BindValues();
    void HandleKey(int key, int action);
};

} // namespace Vesk
