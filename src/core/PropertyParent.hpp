#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "core/BlockPool.hpp"
#include "core/NamedJson.hpp"

namespace Vesk
{

// The abstract base of every reflected value: something that reads itself from the JSON object that
// holds its member, writes itself, draws itself in the editor, copies and compares itself. Owners delete
// properties through this base. Properties are not locked: one thread at a time.
class PropertyParent
{
public:
    virtual ~PropertyParent() = default;

    // Heap properties (prototypes, list elements, kinds a set cannot hold in its block) come from the
    // small-block pools: every object of a level has a few. Placement makes the copies sets hold in
    // their blocks.
    static void* operator new(std::size_t bytes) { return TakeSmall(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { GiveSmall(block, bytes); }
    static void* operator new(std::size_t, void* memory) noexcept { return memory; }
    static void operator delete(void*, void*) noexcept {}

    // Reads the value from the object that holds its member (never the member itself). A member of the
    // wrong JSON type throws the JSON library's type_error and leaves the value unchanged.
    virtual bool Deserialize(const nlohmann::json& object) = 0;
    // The written form; single values answer an unnamed NamedJson {name: value}.
    virtual NamedJson Serialize() const = 0;
    virtual bool DrawImGui(bool showName, std::int8_t id) = 0;
    // A new heap copy, owned by the caller.
    virtual PropertyParent* Clone() const = 0;
    // For sets that keep their properties in one block: the bytes a copy of exactly this kind takes (0 when
    // it cannot be copied in place, as for a kind derived from one that can or one aligned beyond
    // PropertyBlockAlignment), and that copy made at memory (that many bytes, aligned to
    // PropertyBlockAlignment); the caller then destroys it without freeing it.
    // A kind copied in place has this base at its start (CopyAt answers the memory it was given).
    virtual std::size_t CopySize() const { return 0; }
    virtual PropertyParent* CopyAt(void*) const { return nullptr; }
    // Whether the copy CopyAt makes is this property's bytes at the other place: a kind of exactly that
    // class whose members are plain values and pointers at what it does not own (its names), none into
    // itself. A set copies such properties with its block's bytes instead of one by one.
    virtual bool CopiesAsBytes() const { return false; }
    // Copies the value from a different property of exactly the same kind; otherwise does nothing.
    // The name is never copied.
    virtual PropertyParent& Assign(const PropertyParent& other) = 0;
    // The same object is equal; a property of another kind is unequal; otherwise by value (floats
    // ordered-equal, so NaN is unequal to everything but itself as the same object).
    virtual bool Equals(const PropertyParent& other) const = 0;
    virtual bool NotEquals(const PropertyParent& other) const = 0;

    // Shows the label as a line of text and leaves the cursor on the same line for the caller's next
    // widget; answers false. The id does not change what is shown.
    static bool DrawLabel(const std::string& label, std::int8_t id);
    // Shows the heading of a group of values (a sub-object's name) as a line of text.
    static void DrawHeading(const std::string& heading);
};

// The alignment of the properties a set copies into its block: properties hold pointers and small
// scalars, and a block packed to 8 bytes is a quarter smaller than one aligned for any scalar.
inline constexpr std::size_t PropertyBlockAlignment = 8;

// What a kind's CopySize answers: its size when the property is of exactly that kind and packs in a
// block, else 0.
template <class Kind> std::size_t BlockCopySize(const Kind& property)
{
    if constexpr (alignof(Kind) > PropertyBlockAlignment)
        return 0;
    else
        return typeid(property) == typeid(Kind) ? sizeof(Kind) : 0;
}

// What a kind's CopiesAsBytes answers: whether its members copy as bytes (Plain, as the kind declares)
// and the property is of exactly that kind (a derived kind may hold more).
template <class Kind> bool BlockCopiesAsBytes(const Kind& property, bool plain)
{
    return plain && BlockCopySize(property) != 0;
}

// The other property as the caller's own kind when it is a different object of exactly that kind (what
// Assign copies from and Equals compares by value); null otherwise.
template <class Self> const Self* AsSameKind(const Self& self, const PropertyParent& other)
{
    if (&other == static_cast<const PropertyParent*>(&self) || typeid(other) != typeid(self))
        return nullptr;
    return dynamic_cast<const Self*>(&other);
}

// The message of the out_of_range that a missing key of a static key table throws.
inline constexpr const char* InvalidKeyMessage = "invalid map<K, T> key";

// A map look-up that throws std::out_of_range("invalid map<K, T> key") for a missing key.
template <class Map, class Key> auto& CheckedAt(Map& map, const Key& key)
{
    auto it = map.find(key);
    if (it == map.end())
        throw std::out_of_range(InvalidKeyMessage);
    return it->second;
}

} // namespace Vesk
