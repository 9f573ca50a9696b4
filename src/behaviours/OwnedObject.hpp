#pragma once

#include "core/GameObject.hpp"

namespace Vesk
{

// An object a behaviour owns outside every scene buffer (a helper it updates and draws itself), destroyed
// with its holder or when another takes its place. Not copyable: a copied behaviour makes its own helpers.
// Main thread only.
class OwnedObject
{
public:
    OwnedObject() = default;
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;
    ~OwnedObject() { Reset(); }

    // Destroys the object held (if any) and holds the given one from now on.
    void Reset(GameObject* object = nullptr)
    {
        if (object_ && object_ != object)
            object_->Destroy();
        object_ = object;
    }
    GameObject* Get() const { return object_; }
    GameObject* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    GameObject* object_ = nullptr;
};

} // namespace Vesk
