/*
 * Builds and runs the list of graphics managers and routes sprite messages to them. Init sets the
 * GL state, registers the message handler and then creates the managers; Update and Shutdown walk
 * the same list in place order. A sprite passes through OnSpriteMessage in two ways: attaching
 * enables its draw-order entry and builds its source, and each later registration files it with
 * the sprite-layer manager. The list is process-wide state, and its being empty is what marks the
 * system as not running.
 */
#include "render/GraphicsSystem.hpp"

#include <GL/glew.h>

#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/Transform.hpp"
#include "render/ManagerCamera.hpp"
#include "render/ManagerDebug.hpp"
#include "render/ManagerLighting.hpp"
#include "render/ManagerMesh.hpp"
#include "render/ManagerShader.hpp"
#include "render/ManagerSpriteLayers.hpp"
#include "render/ManagerTexture.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{
namespace
{

// Adapts the handler to the listener's callback signature; the handler's 0 or -1 result is dropped
// here.
void SpriteMessageCallback(MessageData* message, void*) { GraphicsSystem::OnSpriteMessage(message); }

} // namespace

std::vector<Manager*>& GraphicsManagers()
{
    // Allocated once and not deleted, so the list itself stays valid even while other statics are
    // being destroyed at exit.
    static auto* managers = new std::vector<Manager*>;
    return *managers;
}

// The push order must match ManagerPlace, because the typed accessors cast by place without a
// check. It appends, so the list should be empty beforehand.
void CreateGraphicsManagers()
{
    std::vector<Manager*>& managers = GraphicsManagers();
    managers.push_back(new ManagerLighting);
    managers.push_back(new ManagerShader);
    managers.push_back(new ManagerTexture);
    managers.push_back(new ManagerMesh);
    managers.push_back(new ManagerCamera);
    managers.push_back(new ManagerSpriteLayers);
    managers.push_back(new ManagerDebug);
}

Manager* GraphicsManager(int place)
{
    const std::vector<Manager*>& managers = GraphicsManagers();
    return place >= 0 && place < static_cast<int>(managers.size()) ? managers[place] : nullptr;
}

ManagerLighting* LightingManager() { return static_cast<ManagerLighting*>(GraphicsManager(ManagerPlace::Lighting)); }
ManagerCamera* CameraManager() { return static_cast<ManagerCamera*>(GraphicsManager(ManagerPlace::Camera)); }
ManagerSpriteLayers* SpriteLayersManager()
{
    return static_cast<ManagerSpriteLayers*>(GraphicsManager(ManagerPlace::SpriteLayers));
}
ManagerDebug* DebugManager() { return static_cast<ManagerDebug*>(GraphicsManager(ManagerPlace::Debug)); }

GraphicsSystem*& GraphicsSystemInstance()
{
    static GraphicsSystem* instance = nullptr;
    return instance;
}

GraphicsSystem::GraphicsSystem() { GraphicsSystemInstance() = this; }

GraphicsSystem::~GraphicsSystem()
{
    // If a newer system has since taken over the pointer, destroying the older one leaves it
    // alone.
    if (GraphicsSystemInstance() == this)
        GraphicsSystemInstance() = nullptr;
    listeners.Clear();
}

void GraphicsSystem::Init()
{
    // Point smoothing and its hint do not exist in a core context; the calls stay, their errors are
    // ignored like every GL error.
    glPointSize(20.0f);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glLineWidth(3.0f);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // GL can hold several error flags and returns one per call, so the loop drains them all; a
    // later glGetError then does not report errors from this setup.
    while (glGetError() != GL_NO_ERROR)
    {
    }

    // Listening starts before the managers exist; a message arriving in between is ignored by the
    // empty-list test in OnSpriteMessage.
    listeners.Listen(MessageType::ComponentAttach, &SpriteMessageCallback);
    listeners.Listen(4, &SpriteMessageCallback);
    listeners.Listen(MessageType::ComponentHandleSprite, &SpriteMessageCallback);

    // All managers are constructed before the first Init, so one manager's Init can already find
    // the others by place, though those at later places are not initialised yet.
    CreateGraphicsManagers();
    for (Manager* manager : GraphicsManagers())
        manager->Init();
}

void GraphicsSystem::Update(float dt)
{
    for (Manager* manager : GraphicsManagers())
        manager->Update(dt);
}

void GraphicsSystem::Shutdown()
{
    std::vector<Manager*>& managers = GraphicsManagers();
    // Deleted managers keep their slots until the clear below, so a manager's Shutdown must not
    // reach one at an earlier place.
    for (Manager* manager : managers)
    {
        manager->Shutdown();
        delete manager;
    }
    managers.clear();
}

// Both managers are shut down but stay in the list, so their accessors still return them
// afterwards.
void GraphicsSystem::OnLevelChange()
{
    if (Manager* layers = GraphicsManager(ManagerPlace::SpriteLayers))
        layers->Shutdown();
    if (Manager* camera = GraphicsManager(ManagerPlace::Camera))
        camera->Shutdown();
}

int GraphicsSystem::OnSpriteMessage(MessageData* message)
{
    // Covers the time before Init and after Shutdown, and lets the code below use
    // SpriteLayersManager() without a null test.
    if (GraphicsManagers().empty())
        return 0;
    Component* component = nullptr;
    // The type number alone decides the cast, so a sender must pair each type with its matching
    // message class.
    switch (message->type)
    {
    case MessageType::ComponentAttach:
        component = static_cast<ComponentAttachMessageData*>(message)->component;
        break;
    case MessageType::ComponentHandleSprite:
        component = static_cast<ComponentHandleMessageDataSprite*>(message)->sprite;
        break;
    default:
        // Type 4 is listened to but has no sender and no message class of its own.
        return 0;
    }
    if (!component)
        return 0;
    static const Hash_String spriteFamily("Sprite"), emitterFamily("Emitter");
    const Hash_String& family = component->GetName();
    if (family != spriteFamily && family != emitterFamily)
        return 0;
    // The family name does not prove the C++ type, so the cast is checked; an "Emitter" gets
    // through only if it is also a Sprite.
    auto* sprite = dynamic_cast<Sprite*>(component);
    if (!sprite)
    {
        PostTrace("Sprite Component passed as unreadable by ComponentAttachMessage in Graphics System.", 1);
        return -1;
    }

    if (message->type == MessageType::ComponentAttach)
    {
        GameObject* owner = sprite->GetOwner();
        if (!owner || !dynamic_cast<Transform*>(owner->FindComponent(Transform::Family())))
        {
            PostTrace("Could not find Transform Component not through existing Sprite Component.", 1);
            return -1;
        }
        // Attaching only prepares the entry for this layer and precedence; the sprite is not filed
        // for drawing until its registration message. The source is built here whether or not the
        // sprite is dirty.
        SpriteLayersManager()->GetOrder(static_cast<int>(sprite->layer->value), *sprite->precedence).enabled = true;
        sprite->RebuildSource();
        return 0;
    }

    // A changed sprite is rebuilt before it is filed, so the layer manager receives it with its
    // new source.
    if (sprite->dirty)
        sprite->RebuildSource();
    SpriteLayersManager()->AddSprite(sprite);
    return 0;
}

} // namespace Vesk
