#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/MessageData.hpp"
#include "core/PropertyParent.hpp"

namespace Vesk
{

// A keyed set of properties owned by one object (a component's settings, an object's name and tags, a
// level section). Keys are the owner's enumerators (see PropertyTable.hpp, which builds the sets of
// classes and addresses them by name); a key keeps its property kind for the set's life, so two sets of
// one owner class pair up key by key. Every property is owned by the set. Once an owner has bound
// pointers into the set, no property may be added.
// Not locked: the loading task fills sets the main thread does not see yet.
class PropertyVariables
{
public:
    PropertyVariables() = default;
    // Clones each prototype under its key; the prototypes stay the caller's. A repeated key keeps the
    // first entry.
    PropertyVariables(std::initializer_list<std::pair<int, const PropertyParent*>> prototypes);
    // A deep copy.
    PropertyVariables(const PropertyVariables& other);
    // A clone of every property of the prototype set, each then read from the object (answers ignored,
    // nothing traced); absent members keep the prototype's values. A JSON type error propagates.
    PropertyVariables(const PropertyVariables& prototype, const nlohmann::json& object);
    PropertyVariables& operator=(const PropertyVariables&) = delete;
    ~PropertyVariables() { DeleteAll(); }

    // Reads every property in key order; one that answers false traces "A Property could not be properly
    // deserialized." (level 1) and the rest are still read. A JSON type error leaves at once: earlier
    // properties hold their new values, later ones keep theirs.
    void DeserializeAll(const nlohmann::json& object);
    // The full written form; null for a set that writes nothing. The lower key wins a shared member.
    nlohmann::json SerializeAll() const;
    // Only the properties that differ from the other set's, paired in key order; null when none differs.
    nlohmann::json SerializeDiff(const PropertyVariables& other) const;
    bool Equals(const PropertyVariables& other) const;
    bool NotEquals(const PropertyVariables& other) const { return !Equals(other); }
    // Draws the properties in key order, stopping at the first that answers false (and answering false).
    bool DrawAll();

    // The property under key as kind P. A missing key throws std::out_of_range("invalid map<K, T> key");
    // the wrong kind traces "Bad dynamic cast from Property Parent." (level 1) and answers null.
    template <class P> P* Get(int key) const
    {
        PropertyParent* property = Find(key);
        if (!property)
            throw std::out_of_range(InvalidKeyMessage);
        auto* typed = dynamic_cast<P*>(property);
        if (!typed)
            Trace("Bad dynamic cast from Property Parent.", 1);
        return typed;
    }

    // The property under key, or null.
    PropertyParent* Find(int key) const
    {
        // The keys of a declared set are 0, 1, 2, ...: the entry at the key's index is the usual answer
        // (every object binds its values through here).
        if (key >= 0 && static_cast<std::uint32_t>(key) < count_ && Entries()[key].first == key)
            return Entries()[key].second;
        return FindSorted(key);
    }
    // Takes ownership of the property and files it under the key, which must be new to the set; only
    // before the set is bound (otherwise the property is deleted with a level-1 trace).
    void Add(int key, PropertyParent* property);
    // From now on the set's properties stay where they are (pointers into them are held).
    void MarkBound() { bound_ = true; }
    // The properties in ascending key order.
    std::span<const std::pair<int, PropertyParent*>> Properties() const { return {Entries(), count_}; }
    // The bytes the block of a copy of this set takes (see below).
    std::size_t CopyBytes() const { return copyBytes_; }

protected:
    // For sets that hold storage of their own (PropertySet): a copy whose block fits in the storage is
    // placed there instead of on the heap. The storage must outlive the set and be aligned for any scalar.
    PropertyVariables(std::byte* storage, std::size_t storageBytes)
        : inline_(storage), inlineBytes_(static_cast<std::uint32_t>(storageBytes))
    {
    }
    PropertyVariables(std::byte* storage, std::size_t storageBytes, const PropertyVariables& other);
    PropertyVariables(std::byte* storage, std::size_t storageBytes, const PropertyVariables& prototype,
                      const nlohmann::json& object);

private:
    using Entry = std::pair<int, PropertyParent*>;

    PropertyParent* FindSorted(int key) const;
    // The two ways of copying the other's properties into this set's new block.
    void CopyLaidOut(const PropertyVariables& other);
    void CopyOneByOne(const PropertyVariables& other);
    void DeleteAll();
    bool InBlock(const PropertyParent* property) const;

    // Sets are small and copied often (every object built from an archetype copies several, and loading
    // a level is bound by the allocator), so a set is one block: its entries, sorted by key, followed by
    // its properties when it was made by copying (those that cannot be copied in place, and those added
    // one by one, are heap objects). The block of a copy that fits the storage its owner gave is kept
    // there (see PropertySet).
    // Every object has a few sets, so the bookkeeping is kept small.
    Entry* Entries() const { return reinterpret_cast<Entry*>(block_); }

    std::byte* inline_ = nullptr;
    std::byte* block_ = nullptr; // starts with the entries
    std::uint32_t inlineBytes_ = 0;
    std::uint32_t blockSize_ = 0;
    std::uint32_t copyBytes_ = 0; // the block a copy takes (the layout depends only on the kinds)
    std::uint32_t count_ = 0;
    // Bit i: the property of entry i lies in the block (which a copy made) and copies as its bytes
    // (PropertyParent::CopiesAsBytes), so a copy of the set takes it with the block's bytes. Only the first
    // 32 entries are marked; the layout, and so the marks, depend only on the kinds.
    std::uint32_t bytewise_ = 0;
    // Made by a copy with every property in the block, each where a copy of this set puts it.
    bool laidOut_ = false;
    bool bound_ = false;
};

} // namespace Vesk
