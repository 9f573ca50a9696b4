#include "core/PropertyVariables.hpp"

#include <algorithm>
#include <cassert>
#include <memory>
#include <new>

namespace Vesk
{

namespace
{

constexpr std::size_t Alignment = PropertyBlockAlignment;
static_assert(alignof(std::pair<int, PropertyParent*>) <= Alignment);

constexpr std::size_t Aligned(std::size_t bytes) { return (bytes + Alignment - 1) / Alignment * Alignment; }

std::byte* Allocate(std::size_t bytes) { return static_cast<std::byte*>(::operator new(bytes)); }

} // namespace

PropertyVariables::PropertyVariables(std::initializer_list<std::pair<int, const PropertyParent*>> prototypes)
{
    for (const auto& [key, prototype] : prototypes)
    {
        if (prototype && !Find(key))
            Add(key, prototype->Clone());
    }
}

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
            Entries()[i].second = placed->Clone();
            placed->~PropertyParent();
        }
    }
    std::byte* grown = Allocate((count_ + 1) * sizeof(Entry));
    auto* entries = reinterpret_cast<Entry*>(grown);
    std::size_t at = 0;
    while (at < count_ && Entries()[at].first < key)
        ++at;
    std::uninitialized_copy(Entries(), Entries() + at, entries);
    new (entries + at) Entry(key, property);
    std::uninitialized_copy(Entries() + at, Entries() + count_, entries + at + 1);
    if (block_ != inline_)
        ::operator delete(block_);
    block_ = grown;
    blockSize_ = static_cast<std::uint32_t>((count_ + 1) * sizeof(Entry));
    ++count_;
    std::size_t copyBytes = Aligned(count_ * sizeof(Entry));
    for (const auto& [k, p] : Properties())
        copyBytes += Aligned(p->CopySize());
    copyBytes_ = static_cast<std::uint32_t>(copyBytes);
}

PropertyVariables::PropertyVariables(const PropertyVariables& other) : PropertyVariables(nullptr, 0, other) {}

PropertyVariables::PropertyVariables(std::byte* storage, std::size_t storageBytes, const PropertyVariables& other)
    : inline_(storage), inlineBytes_(static_cast<std::uint32_t>(storageBytes))
{
    if (other.count_ == 0)
        return;
    const std::size_t entryBytes = Aligned(other.count_ * sizeof(Entry));
    block_ = inline_ && other.copyBytes_ <= inlineBytes_ ? inline_ : Allocate(other.copyBytes_);
    blockSize_ = other.copyBytes_;
    copyBytes_ = other.copyBytes_;
    std::byte* next = block_ + entryBytes;
    try
    {
        for (const auto& [key, property] : other.Properties())
        {
            PropertyParent* copy;
            if (other.InBlock(property))
            {
                // A block laid out by a copy: this one is laid out alike (its properties fit where the
                // other's are), so the kind need not be asked for its size.
                copy = property->CopyAt(block_ + (reinterpret_cast<const std::byte*>(property) - other.block_));
            }
            else
            {
                const std::size_t size = property->CopySize();
                copy = size ? property->CopyAt(next) : property->Clone();
                next += Aligned(size);
            }
            new (Entries() + count_) Entry(key, copy);
            ++count_;
        }
    }
    catch (...)
    {
        DeleteAll();
        throw;
    }
}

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
        if (InBlock(property))
            property->~PropertyParent();
        else
            delete property;
    }
    if (block_ != inline_)
        ::operator delete(block_);
    block_ = nullptr;
    blockSize_ = 0;
    copyBytes_ = 0;
    count_ = 0;
}

void PropertyVariables::DeserializeAll(const nlohmann::json& object)
{
    for (const auto& [key, property] : Properties())
    {
        if (!property->Deserialize(object))
            Trace("A Property could not be properly deserialized.", 1);
    }
}

nlohmann::json PropertyVariables::SerializeAll() const
{
    nlohmann::json result;
    for (const auto& [key, property] : Properties())
        AddNamedJson(result, property->Serialize());
    return result;
}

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
        if (mine->second->NotEquals(*theirs->second))
            return false;
    }
    return true;
}

bool PropertyVariables::DrawAll()
{
    for (const auto& [key, property] : Properties())
    {
        if (!property->DrawImGui(true, -1))
            return false;
    }
    return true;
}

} // namespace Vesk
