#pragma once

#include <typeinfo>

#include "core/GameObject.hpp"

namespace Vesk::PhysicsLookup
{

// The physics step looks components up for every registration of every frame, so these check the exact
// class first (a pointer comparison) before falling back to a walk of the class hierarchy.

// The component as a T, or null.
template <class T> T* As(Component* component)
{
    if (!component)
        return nullptr;
    if (typeid(*component) == typeid(T))
        return static_cast<T*>(component);
    return dynamic_cast<T*>(component);
}

// The object's first component of T's family as a T, as GameObject::GetComponent answers it.
template <class T> T* First(const GameObject* owner)
{
    if (!owner)
        return nullptr;
    const Hash_String& family = T::Family();
    for (Component* component : owner->components)
    {
        if (component && component->GetName() == family)
            return As<T>(component);
    }
    return nullptr;
}

} // namespace Vesk::PhysicsLookup
