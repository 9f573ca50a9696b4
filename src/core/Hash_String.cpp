#include "core/Hash_String.hpp"

#include <forward_list>
#include <mutex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "core/JsonReaders.hpp"
#include "core/MessageData.hpp"

namespace Vesk
{
namespace
{

constexpr std::uint32_t HashSeed = EmptyTextHash;

std::uint32_t HashBytes(std::string_view text) noexcept
{
    std::uint32_t h = HashSeed;
    for (char c : text)
    {
        // Bytes are taken as signed chars, so 0xC3 contributes 0xFFFFFFC3.
        h = (h ^ static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)))) * HashSeed;
    }
    return h;
}

// One entry per hash: the first text seen, then any colliding texts (kept so that names made from
// them still point at stable storage).
struct HashEntry
{
    std::string first;
    std::forward_list<std::string> others;
};

struct HashTable
{
    std::mutex lock;
    std::unordered_map<std::uint32_t, HashEntry> entries;
};

// Never destroyed: names are made before main and may be used during static destruction.
HashTable& Table()
{
    static HashTable* table = new HashTable;
    return *table;
}

const std::string& EmptyText()
{
    static const std::string* empty = new std::string;
    return *empty;
}

// A per-thread cache of names already in the table, so that hashing a known name takes no lock. Only
// first texts are cached (they never change once stored); colliding texts always take the locked path,
// which reports them. Four ways per set, one cache line each, the most recent first: a level's thousands
// of object names then stay cached from one load to the next.
struct CacheSlot
{
    std::uint32_t hash = 0;
    const std::string* text = nullptr;
};
constexpr std::size_t CacheWays = 4;
struct alignas(64) CacheSet
{
    CacheSlot slots[CacheWays];

    // Puts the entry first, dropping the least recent one.
    void Remember(std::size_t way, CacheSlot entry)
    {
        for (; way > 0; --way)
            slots[way] = slots[way - 1];
        slots[0] = entry;
    }
};
constexpr std::size_t CacheSets = 2048;
thread_local CacheSet cache[CacheSets];

// The locked path: finds or records the text under its hash, reports a collision.
[[gnu::noinline]] void InternSlow(std::uint32_t h, std::string_view text, const std::string** stored, CacheSet& set)
{
    std::string collidedWith;
    {
        HashTable& table = Table();
        std::lock_guard<std::mutex> guard(table.lock);
        auto [it, inserted] = table.entries.try_emplace(h);
        HashEntry& entry = it->second;
        if (inserted)
            entry.first.assign(text);
        if (entry.first == text)
        {
            *stored = &entry.first;
            set.Remember(CacheWays - 1, {h, &entry.first});
            return;
        }
        const std::string* other = nullptr;
        for (const std::string& candidate : entry.others)
        {
            if (candidate == text)
            {
                other = &candidate;
                break;
            }
        }
        if (!other)
            other = &entry.others.emplace_front(text);
        *stored = other;
        collidedWith = entry.first;
    }
    Trace("Collision detected between: " + std::string(text) + " and: " + collidedWith, 2);
}

// Hashes and records the text; answers the hash and the table's copy of the text.
inline std::uint32_t Intern(std::string_view text, const std::string** stored)
{
    const std::uint32_t h = HashBytes(text);
    CacheSet& set = cache[h & (CacheSets - 1)];
    for (std::size_t way = 0; way < CacheWays; ++way)
    {
        const CacheSlot slot = set.slots[way];
        if (slot.text && slot.hash == h && *slot.text == text) [[likely]]
        {
            if (way > 0)
                set.Remember(way, slot);
            *stored = slot.text;
            return h;
        }
    }
    InternSlow(h, text, stored, set);
    return h;
}

} // namespace

Hash_String::Hash_String() noexcept : text_(&EmptyText()), hash_(0) {}

Hash_String::Hash_String(std::string_view text) { hash_ = Intern(text, &text_); }

Hash_String::Hash_String(const std::string& text) : Hash_String(std::string_view(text)) {}

Hash_String::Hash_String(const char* text) : Hash_String(std::string_view(text ? text : "")) {}

std::uint32_t Hash_String::ComputeHash(std::string_view text)
{
    const std::string* stored = nullptr;
    return Intern(text, &stored);
}

std::uint32_t Hash_String::PrefetchEntry(std::string_view text) noexcept
{
    const std::uint32_t h = HashBytes(text);
    __builtin_prefetch(&cache[h & (CacheSets - 1)]);
    return h;
}

void Hash_String::PrefetchText(std::uint32_t hash) noexcept
{
    for (const CacheSlot& slot : cache[hash & (CacheSets - 1)].slots)
    {
        if (slot.text && slot.hash == hash)
        {
            __builtin_prefetch(slot.text);
            return;
        }
    }
}

bool ReadHashString(const nlohmann::json& object, const std::string& key, Hash_String& out)
{
    const nlohmann::json* member = FindMember(object, key);
    if (!member)
        return false;
    // A string is hashed where the document holds it; anything else throws get<std::string>'s error.
    out = member->is_string() ? Hash_String(member->get_ref<const std::string&>())
                              : Hash_String(member->get<std::string>());
    return true;
}

} // namespace Vesk
