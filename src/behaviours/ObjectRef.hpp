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

} // namespace Vesk
