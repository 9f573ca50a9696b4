#pragma once

#include <memory>

#include "core/GameObject.hpp"

namespace Vesk
{

// A weak hold on another object: the object and a copy of its alive flag, so that a behaviour keeping it
// from one frame to the next never touches an object that has been destroyed since. Main thread only.
class ObjectRef
{
public:
    ObjectRef() = default;
    explicit ObjectRef(GameObject* object) { Reset(object); }

    // Holds the object (null lets go).
    void Reset(GameObject* object = nullptr)
    {
        object_ = object;
        alive_ = object ? object->alive : nullptr;
    }
    // The object while it lives, else null.
    GameObject* Get() const { return object_ && alive_ && *alive_ ? object_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    GameObject* object_ = nullptr;
    std::shared_ptr<bool> alive_;
};

// A weak hold on a component of another object, through a copy of that object's alive flag: once the
// object is gone the handle counts as none. Main thread only.
template <class T> class ComponentRef
{
public:
    // Holds the component (null lets go).
    void Reset(T* component = nullptr)
    {
        component_ = component;
        GameObject* owner = component ? component->GetOwner() : nullptr;
        alive_ = owner ? owner->alive : nullptr;
    }
    // The component while its object lives, else null.
    T* Get() const { return component_ && alive_ && *alive_ ? component_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* component_ = nullptr;
    std::shared_ptr<bool> alive_;
};

} // namespace Vesk
