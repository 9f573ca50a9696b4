/*
 * Keeps a set of owned properties in one block: an array of key and pointer entries sorted by key,
 * followed, when a copy lays them out, by the properties themselves. Add grows a set one property
 * at a time with the properties on the heap; copying such a set packs them into the block, and
 * copying a packed set moves the whole block at once. The flags laidOut_ and bytewise_ choose
 * between these paths, so any code that changes the block must keep them true. Reading, writing,
 * comparing and drawing then walk the entries in key order.
 */
#include "core/PropertyVariables.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <memory>
#include <new>

namespace Vesk
{

namespace
{

// Entries start the block, so the assertion below makes sure that the properties' alignment is
// enough for them too.
constexpr std::size_t Alignment = PropertyBlockAlignment;
static_assert(alignof(std::pair<int, PropertyParent*>) <= Alignment);

// Rounds up to the next multiple of 8: 20 gives 27 / 8 * 8 = 24, while 0 and 24 stay as they are.
constexpr std::size_t Aligned(std::size_t bytes) { return (bytes + Alignment - 1) / Alignment * Alignment; }

std::byte* Allocate(std::size_t bytes) { return static_cast<std::byte*>(::operator new(bytes)); }

} // namespace

// Stores clones, so the caller keeps its prototypes. Null prototypes and repeated keys are skipped
// before cloning; the first of a repeated key wins.
PropertyVariables::PropertyVariables(std::initializer_list<std::pair<int, const PropertyParent*>> prototypes)
{
    for (const auto& [key, prototype] : prototypes)
    {
        if (prototype && !Find(key))
            Add(key, prototype->Clone());
    }
}

// Takes ownership of the property in every case: a refused one is deleted, so the caller must not
// use its pointer afterwards.
void PropertyVariables::Add(int key, PropertyParent* property)
{
    assert(!bound_ && "a property was added to a set whose values are bound");
    if (bound_ || Find(key))
    {
        // Bound pointers would dangle, and a key keeps its first property.
        Trace("A property was refused by a set that is bound or has its key.", 1);
        delete property;
        return;
    }
    // Sets are built one property at a time only from their declarations; one made by copying first
    // moves its properties out of the block, which is then only its entries, one larger.
    for (std::size_t i = 0; i < count_; ++i)
    {
        PropertyParent* placed = Entries()[i].second;
        if (InBlock(placed))
        {
            // Clone before destroying, as the copy is read from the object in the block. Only the
            // destructor runs, because the memory belongs to the block.
            Entries()[i].second = placed->Clone();
            placed->~PropertyParent();
        }
    }
    std::byte* grown = Allocate((count_ + 1) * sizeof(Entry));
    auto* entries = reinterpret_cast<Entry*>(grown);
    std::size_t at = 0;
    // Finds the insertion place that keeps keys ascending, which FindSorted's binary search needs:
    // adding 5 to keys 2, 4, 7 stops at index 2.
    while (at < count_ && Entries()[at].first < key)
        ++at;
    std::uninitialized_copy(Entries(), Entries() + at, entries);
    new (entries + at) Entry(key, property);
    std::uninitialized_copy(Entries() + at, Entries() + count_, entries + at + 1);
    // Inline storage was handed in by the constructor's caller and is never freed here.
    if (block_ != inline_)
        ::operator delete(block_);
    block_ = grown;
    bytewise_ = 0; // the block holds entries only now
    laidOut_ = false;
    blockSize_ = static_cast<std::uint32_t>((count_ + 1) * sizeof(Entry));
    ++count_;
    // The size a packed copy will need, worked out now so that copying need not ask each property.
    // Kinds answering 0 add nothing, since their copies live on the heap.
    std::size_t copyBytes = Aligned(count_ * sizeof(Entry));
    for (const auto& [k, p] : Properties())
        copyBytes += Aligned(p->CopySize());
    copyBytes_ = static_cast<std::uint32_t>(copyBytes);
}

PropertyVariables::PropertyVariables(const PropertyVariables& other) : PropertyVariables(nullptr, 0, other) {}

PropertyVariables::PropertyVariables(std::byte* storage, std::size_t storageBytes, const PropertyVariables& other)
    : inline_(storage), inlineBytes_(static_cast<std::uint32_t>(storageBytes))
{
    const std::uint32_t count = other.count_;
    if (count == 0)
        return;
    // On a 64-bit build an entry takes 16 bytes, so 40 bytes of storage fit one entry and a
    // property of up to 24 bytes; anything larger goes to the heap.
    block_ = inline_ && other.copyBytes_ <= inlineBytes_ ? inline_ : Allocate(other.copyBytes_);
    blockSize_ = other.copyBytes_;
    copyBytes_ = other.copyBytes_;
    if (other.laidOut_)
        CopyLaidOut(other);
    else
        CopyOneByOne(other);
}

void PropertyVariables::CopyLaidOut(const PropertyVariables& other)
{
    // Every object built from an archetype copies several sets whose properties all lie in their blocks:
    // the block is taken whole (entries and properties), the entries are moved onto this block, and only
    // the properties that do not copy as bytes are made again, over their bytes.
    const std::uint32_t count = other.count_;
    std::memcpy(block_, other.block_, copyBytes_);
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(other.block_);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(block_);
    Entry* const entries = Entries();
    // Keeps each property's offset in the block: with blocks at 1000 and 5000, a property at 1048
    // is now at 5048.
    for (std::uint32_t i = 0; i < count; ++i)
        entries[i].second = reinterpret_cast<PropertyParent*>(reinterpret_cast<std::uintptr_t>(entries[i].second) - from + to);
    // The entries past the 32 marked ones are made one by one.
    const auto madeAgain = [&](std::uint32_t i) { return i >= 32 || !((other.bytewise_ >> i) & 1u); };
    std::uint32_t i = 0;
    try
    {
        // Visits the unmarked entries among the first 32. With count 5 and marks 10110, rest is
        // 01001, giving indexes 0 and 3. A count of 32 or more takes the full mask, because
        // shifting by 32 is undefined.
        for (std::uint32_t rest = ~other.bytewise_ & (count < 32 ? (1u << count) - 1u : ~0u); rest; rest &= rest - 1)
        {
            i = static_cast<std::uint32_t>(std::countr_zero(rest));
            entries[i].second = other.Entries()[i].second->CopyAt(entries[i].second);
        }
        for (i = 32; i < count; ++i)
            entries[i].second = other.Entries()[i].second->CopyAt(entries[i].second);
    }
    catch (...)
    {
        // The entries from the one that threw on hold only the other's bytes: nothing to destroy there.
        for (std::uint32_t j = i; j < count; ++j)
        {
            if (madeAgain(j))
                entries[j].second = nullptr;
        }
        count_ = count;
        DeleteAll();
        throw;
    }
    count_ = count;
    bytewise_ = other.bytewise_;
    laidOut_ = true;
}

void PropertyVariables::CopyOneByOne(const PropertyVariables& other)
{
    // From a set built one property at a time (or holding kinds that cannot be copied in place): the
    // layout is made here, in key order after the entries.
    const std::uint32_t count = other.count_;
    std::byte* next = block_ + Aligned(count * sizeof(Entry));
    std::uint32_t marks = 0;
    bool laidOut = true;
    try
    {
        // count_ itself is the loop counter, so after a throw DeleteAll sees just the finished
        // entries.
        for (; count_ < count; ++count_)
        {
            const auto& [key, property] = other.Entries()[count_];
            const std::size_t size = property->CopySize();
            PropertyParent* copy = size ? property->CopyAt(next) : property->Clone();
            assert((!size || copy == static_cast<void*>(next)) && "a kind copied in place starts with its base");
            if (size && count_ < 32 && copy->CopiesAsBytes())
                marks |= 1u << count_;
            // One heap clone is enough to rule out the block copy, which would leave two sets
            // owning the same object.
            laidOut = laidOut && size != 0;
            next += Aligned(size);
            new (Entries() + count_) Entry(key, copy);
        }
    }
    catch (...)
    {
        DeleteAll();
        throw;
    }
    bytewise_ = marks;
    laidOut_ = laidOut;
}

// Tells how a property must be destroyed: in place when it lies in the block, with delete
// otherwise.
bool PropertyVariables::InBlock(const PropertyParent* property) const
{
    const auto* at = reinterpret_cast<const std::byte*>(property);
    return block_ && at >= block_ && at < block_ + blockSize_;
}

PropertyParent* PropertyVariables::FindSorted(int key) const
{
    const Entry* begin = Entries();
    const Entry* end = begin + count_;
    const Entry* at = std::lower_bound(begin, end, key, [](const Entry& entry, int k) { return entry.first < k; });
    return at != end && at->first == key ? at->second : nullptr;
}

PropertyVariables::PropertyVariables(const PropertyVariables& prototype, const nlohmann::json& object)
    : PropertyVariables(nullptr, 0, prototype, object)
{
}

// A property that answers false is passed over without a trace from the set; one whose member is
// absent keeps the prototype's value. An exception empties the set and goes on to the caller.
PropertyVariables::PropertyVariables(std::byte* storage, std::size_t storageBytes, const PropertyVariables& prototype,
                                     const nlohmann::json& object)
    : PropertyVariables(storage, storageBytes, prototype)
{
    try
    {
        for (const auto& [key, property] : Properties())
            property->Deserialize(object);
    }
    catch (...)
    {
        DeleteAll();
        throw;
    }
}

void PropertyVariables::DeleteAll()
{
    for (const auto& [key, property] : Properties())
    {
        if (!property)
            continue; // a copy that failed before making it
        if (InBlock(property))
            property->~PropertyParent();
        else
            delete property;
    }
    if (block_ != inline_)
        ::operator delete(block_);
    // Resetting everything makes a second call harmless: no entries to visit and a null block to
    // free.
    block_ = nullptr;
    blockSize_ = 0;
    copyBytes_ = 0;
    count_ = 0;
    bytewise_ = 0;
    laidOut_ = false;
}

// A false answer is traced and the rest are still read. An exception ends the loop, leaving
// earlier properties with their new values.
void PropertyVariables::DeserializeAll(const nlohmann::json& object)
{
    for (const auto& [key, property] : Properties())
    {
        if (!property->Deserialize(object))
            Trace("A Property could not be properly deserialized.", 1);
    }
}

// An empty set gives a null JSON value, not an empty object.
nlohmann::json PropertyVariables::SerializeAll() const
{
    nlohmann::json result;
    for (const auto& [key, property] : Properties())
        AddNamedJson(result, property->Serialize());
    return result;
}

// Pairs properties by position without looking at keys, so both sets need the same keys. Writes
// this set's value where the two differ; without differences the result is null.
nlohmann::json PropertyVariables::SerializeDiff(const PropertyVariables& other) const
{
    nlohmann::json result;
    const auto mineAll = Properties(), theirsAll = other.Properties();
    auto mine = mineAll.begin();
    auto theirs = theirsAll.begin();
    for (; mine != mineAll.end() && theirs != theirsAll.end(); ++mine, ++theirs)
    {
        if (mine->second->NotEquals(*theirs->second))
            AddNamedJson(result, mine->second->Serialize());
    }
    return result;
}

bool PropertyVariables::Equals(const PropertyVariables& other) const
{
    if (&other == this)
        return true;
    const auto mineAll = Properties(), theirsAll = other.Properties();
    auto mine = mineAll.begin();
    auto theirs = theirsAll.begin();
    for (; mine != mineAll.end() && theirs != theirsAll.end(); ++mine, ++theirs)
    {
        // NotEquals also answers true for properties of different kinds.
        if (mine->second->NotEquals(*theirs->second))
            return false;
    }
    return true;
}

bool PropertyVariables::DrawAll()
{
    for (const auto& [key, property] : Properties())
    {
        // The first property that answers false ends the drawing. The id -1 makes an array number
        // its elements from 0.
        if (!property->DrawImGui(true, -1))
            return false;
    }
    return true;
}

} // namespace Vesk
