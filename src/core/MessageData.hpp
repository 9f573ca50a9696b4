#pragma once

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "core/AudioCommand.hpp"
#include "core/Hash_String.hpp"

namespace Vesk
{

class Component;
class GameObject;
class Sprite;

// The bus's message type ids. Ids 1, 2, 3, 4, 10, 12 and 14 belong to no class (nothing produces 4,
// which the graphics system still listens to).
namespace MessageType
{
enum : int
{
    Trace = 0,
    ComponentAttach = 5,
    CamShake = 6,
    CamOptions = 7,
    PlayerEvent = 8,
    Pause = 9,
    Input = 11,
    Audio = 13,
    Scene = 15,
    Mouse = 16,
    ComponentHandle = 17,
    ComponentHandleSprite = 18,
    EnemyEvent = 19,
    WebEvent = 20,
    Count = 21
};
} // namespace MessageType

// Base of every message. Created on the heap by its sender; from the moment it is posted or sent it
// belongs to the bus, which destroys it (through this base) after delivery.
class MessageData
{
public:
    explicit MessageData(int type) : type(type) {}
    virtual ~MessageData() = default;
    MessageData(const MessageData&) = delete;
    MessageData& operator=(const MessageData&) = delete;

    // Queues the message for the next bus update. Safe on any thread.
    virtual void Post();
    // Delivers the message at once on the calling thread (under the bus delivery lock), then destroys
    // it. Before the bus is initialised it writes "EventSystem pointer was not initialized!" to the
    // error stream and only destroys the message.
    virtual void Send();

    const int type;
};

// Type 0. Nothing in the game listens to traces; tests catch them.
class TraceMessageData : public MessageData
{
public:
    TraceMessageData(std::string text, int level)
        : MessageData(MessageType::Trace), text(std::move(text)), level(level)
    {
    }
    std::string text;
    int level; // 1 error, 2 warning, 3 info
};

// Type 5: a component to attach (the graphics system files sprites from it).
class ComponentAttachMessageData : public MessageData
{
public:
    explicit ComponentAttachMessageData(Component* component)
        : MessageData(MessageType::ComponentAttach), component(component)
    {
    }
    Component* component;
};

// Type 6: a shake amount to add to the camera's current shake.
class CamShakeMessageData : public MessageData
{
public:
    explicit CamShakeMessageData(float amount) : MessageData(MessageType::CamShake), amount(amount) {}
    float amount;
};

// Type 7: camera options in five groups; a group whose use flag is false is ignored by the camera.
class CamOptionsMessageData : public MessageData
{
public:
    CamOptionsMessageData() : MessageData(MessageType::CamOptions) {}
    bool usePosition = false;
    float positionX = 0.0f, positionY = 0.0f;
    bool useZoom = false;
    float zoomMin = 0.0f, zoomMax = 0.0f;
    bool useBorder = false;
    float borderLeft = 0.0f, borderRight = 0.0f, borderBottom = 0.0f, borderTop = 0.0f;
    bool useSpeed = false;
    float speed = 0.0f;
    bool useHeight = false;
    float viewHeight = 0.0f;
};

// Type 8: the player's facts of one update, posted by the player every update (read one frame later).
class PlayerEventData : public MessageData
{
public:
    PlayerEventData(float x, float y, bool torchLit, GameObject* litTorch, bool onGround)
        : MessageData(MessageType::PlayerEvent), x(x), y(y), torchLit(torchLit), litTorch(litTorch), onGround(onGround)
    {
    }
    float x, y;          // the world position of the player's Transform
    bool torchLit;       // the lantern swing lit an open torch this update
    GameObject* litTorch; // that torch; meaningful only with torchLit (not owned, may be gone by delivery)
    bool onGround;       // the player stood on a body this update
};

// Type 9: the pause state of the frame, posted by the main loop at the start of every frame.
class PauseMessageData : public MessageData
{
public:
    explicit PauseMessageData(bool paused) : MessageData(MessageType::Pause), paused(paused) {}
    bool paused;
};

// Type 11: one key action as GLFW reports it.
class InputMessageData : public MessageData
{
public:
    InputMessageData(int key, int action, int mods)
        : MessageData(MessageType::Input), key(key), action(action), mods(mods)
    {
    }
    int key, action, mods;
};

// Type 13: one audio command, executed by the audio system while it is sent.
class AudioMessageData : public MessageData
{
public:
    AudioMessageData() : MessageData(MessageType::Audio) {}
    int command = 0;
    std::string eventPath;
    float value = 0.0f;
    int spare = 0; // carried, read by no command
    std::string parameterName;
    int channel = -1;
    void* result = nullptr; // commands that answer a question write through it
    glm::vec3 position{0.0f};
    std::string instanceName;
};

// Type 15: the name of the next scene (or "Restart", "Quit", "LOADING_END").
class SceneMessageData : public MessageData
{
public:
    explicit SceneMessageData(const Hash_String& scene)
        : MessageData(MessageType::Scene), name(scene.str()), hash(scene.Hash())
    {
    }
    std::string name;
    std::uint32_t hash;
};

// Type 16: the cursor position in window pixels.
class MouseMessageData : public MessageData
{
public:
    MouseMessageData(float x, float y) : MessageData(MessageType::Mouse), x(x), y(y) {}
    float x, y;
};

// Type 17: a component registering itself for this frame (bodies, colliders, lights, camera targets).
class ComponentHandleMessageData : public MessageData
{
public:
    explicit ComponentHandleMessageData(Component* component)
        : MessageData(MessageType::ComponentHandle), component(component)
    {
    }
    Component* component;
};

// Type 18: a sprite registering itself for this frame's draw.
class ComponentHandleMessageDataSprite : public MessageData
{
public:
    explicit ComponentHandleMessageDataSprite(Sprite* sprite)
        : MessageData(MessageType::ComponentHandleSprite), sprite(sprite)
    {
    }
    Sprite* sprite;
};

// Type 19: whether an enemy hit the player this frame.
class EnemyEventData : public MessageData
{
public:
    explicit EnemyEventData(bool playerHit) : MessageData(MessageType::EnemyEvent), playerHit(playerHit) {}
    bool playerHit;
};

// Type 20: whether a web burnt this frame.
class WebEventData : public MessageData
{
public:
    explicit WebEventData(bool webBurnt) : MessageData(MessageType::WebEvent), webBurnt(webBurnt) {}
    bool webBurnt;
};

// Sends a trace at once (level 1 error, 2 warning, 3 info). Safe on any thread.
void Trace(std::string text, int level);
// Posts a trace for the next bus update. Safe on any thread.
void PostTrace(std::string text, int level);

// Builds an audio command (one of AudioCommand's names) and sends it, so it has been executed when this
// returns. Callers pass empty texts, 0, a null pointer and the zero position for what a command does not use.
void SendAudio(int command, const std::string& eventPath = "", float value = -1.0f, int spare = 0,
               const std::string& parameterName = "", void* result = nullptr, glm::vec3 position = glm::vec3(0.0f),
               const std::string& instanceName = "");

// Posts a scene request for the next bus update.
void RequestScene(const Hash_String& scene);

} // namespace Vesk
