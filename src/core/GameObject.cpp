/*
 * Builds, copies, runs and frees an object together with the components it owns. Start or
 * AttachComponents sets the started flag, without which Update and Draw do nothing. Update settles
 * the visible flag, and Draw relies on that result. Destroy ends the object by deleting its
 * components, turning the shared alive flag false for its holders and freeing the memory.
 */
#include "core/GameObject.hpp"

#include <cmath>

#include "core/EventSystem.hpp"
#include "core/MessageData.hpp"
#include "core/Transform.hpp"

namespace Vesk
{
namespace
{

// Atomic because the loading task also creates objects, away from the main thread.
std::atomic<std::uint64_t>& IdCounter()
{
    static std::atomic<std::uint64_t> counter{0};
    return counter;
}

} // namespace

const PropertyTable<GameObjectKey>& GameObject::Table()
{
    static const PropertyTable<GameObjectKey> table{
        Field<Hash_String>(GameObjectKey::Name, "Name"),
        Field<Hash_String>(GameObjectKey::Tag, "Tag"),
        Field<Hash_String>(GameObjectKey::Archetype, "Archetype"),
        FieldList<Property<Hash_String>>(GameObjectKey::EditorType, "EditorType", "Type"),
        Field(GameObjectKey::Override, "Override", false),
    };
    return table;
}

// Ids repeat after a reset, so an id tells apart only objects made since the last one.
void GameObject::ResetIdCounter() { IdCounter() = 0; }

std::uint64_t GameObject::NextId() { return IdCounter()++; }

// The flag has its own shared block, so holders can still read it after the object is freed.
std::shared_ptr<bool> GameObject::NewAliveFlag() { return std::allocate_shared<bool>(PoolAllocator<bool>(), true); }

GameObject::GameObject() : id(NextId()), alive(NewAliveFlag()) {}

// The bound members use their default initialisers, so they point into this object's own property
// set and not the other's.
GameObject::GameObject(const GameObject& other)
    : id(NextId()), alive(NewAliveFlag()), properties(other.properties)
{
    // Copying an archetype named "Crate" gives "Crate" as the archetype name; copying a level
    // object keeps the name it already carries.
    if (other.ArchetypeName().Hash() == EmptyTextHash)
        *archetypeName = other.Name();
    // The destructor deletes no components, so a throw from Clone relies on BuildComponents to
    // delete the clones made so far.
    BuildComponents([&] {
        components.reserve(other.components.size());
        for (const Component* component : other.components)
        {
            if (component)
                components.push_back(component->Clone());
        }
        // Owners are given once the list is complete, so components that find their siblings (a sprite
        // its Transform) find them wherever they stand in the list.
        for (Component* component : components)
            component->SetOwner(this);
    });
}

GameObject::~GameObject() = default;

void GameObject::Start()
{
    started = true;
    for (Component* component : components)
    {
        if (component->IsEnabled())
            component->Start();
    }
}

void GameObject::AttachComponents()
{
    started = true;
    // An archetype is only a pattern for copies, so its components are not announced.
    if (archetype)
        return;
    for (Component* component : components)
        (new ComponentAttachMessageData(component))->Send();
}

void GameObject::AddComponent(Component* component)
{
    if (!component)
    {
        PostTrace("Component added pointed to NULL.", 2);
        return;
    }
    components.push_back(component);
    component->SetOwner(this);
    if (archetype)
        return;
    (new ComponentAttachMessageData(component))->Post();
    component->Start();
}

void GameObject::ReplaceComponent(const Component* component)
{
    if (!component)
        return;
    for (auto it = components.begin(); it != components.end(); ++it)
    {
        Component* old = *it;
        if (old->GetName() == component->GetName() && old->GetTypeName() == component->GetTypeName())
        {
            // Erasing invalidates the iterator, so the loop must end after this match. Without a
            // match, the clone is simply added.
            components.erase(it);
            EventSystem::DeleteAfterNextUpdate(old, [](void* retired) { delete static_cast<Component*>(retired); });
            break;
        }
    }
    AddComponent(component->Clone());
}

void GameObject::DeleteComponents()
{
    for (Component* component : components)
        delete component;
    components.clear();
}

// The components go first, while their owner still exists. Nothing may touch the object after the
// last line, and the caller must drop its pointer.
void GameObject::Destroy()
{
    DeleteComponents();
    *alive = false;
    delete this;
}

void GameObject::UpdateVisibility()
{
    if (Override())
    {
        visible = true;
        return;
    }
    visible = false;
    auto* transform = dynamic_cast<Transform*>(FindComponent(Transform::Family()));
    if (!transform)
        return;
    static const Hash_String emitterFamily("Emitter"), spriteFamily("Sprite"), colliderFamily("Collider");
    static const Hash_String spineType("SpriteSpine");
    // An emitter decides alone: when it is out of view, the sprite and the collider are not asked.
    if (Component* emitter = FindComponent(emitterFamily))
    {
        visible = emitter->IsInView(transform);
        return;
    }
    if (Component* sprite = FindComponent(spriteFamily))
    {
        visible = sprite->IsInView(transform);
        // Only a "SpriteSpine" out of view goes on to the collider; the answer of other sprites is
        // final.
        if (visible || sprite->GetTypeName() != spineType)
            return;
    }
    if (Component* collider = FindComponent(colliderFamily))
        visible = collider->IsInView(transform);
}

void GameObject::Update(float dt)
{
    if (!started)
        return;
    // Visibility is settled before the step is tested, so a step of 0 still refreshes what Draw
    // will use.
    UpdateVisibility();
    if (!visible || std::fabs(dt) < 0.0001f)
        return;
    // Indexes survive a reallocation when a component adds another. With 3 components and one
    // added during the pass, the loop still stops after 3; the second test covers a list that
    // shrinks.
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count && i < components.size(); ++i)
    {
        if (components[i]->IsEnabled())
            components[i]->Update(dt);
    }
}

void GameObject::Draw()
{
    if (!visible || !started)
        return;
    // The count is fixed as in Update, so a component added while drawing waits for the next pass.
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count && i < components.size(); ++i)
    {
        if (components[i]->IsEnabled())
            components[i]->Draw();
    }
}

std::vector<Hash_String> GameObject::GetTags() const
{
    std::vector<Hash_String> tags;
    for (const auto* entry : properties.Get<PropertyVector<Property<Hash_String>>>(GameObjectKey::EditorType)->elements)
        tags.push_back(entry->value);
    return tags;
}

} // namespace Vesk
