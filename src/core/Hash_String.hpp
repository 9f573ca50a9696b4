#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Vesk
{

// The engine's name type: a text together with a 32-bit hash of it, computed once when the text is set.
// Names compare, look up and order by hash alone; copies never hash again.
//
// Every text ever hashed is kept in one process-wide table (the first text for each hash wins); a
// Hash_String points at the table's copy of its text, so copying one is two word copies. When a second,
// different text produces a hash that is already taken, a level-2 trace "Collision detected between: "
// + new text + " and: " + stored text is sent (after the table lock is released) and both names compare
// equal. The table is guarded by its own mutex, so names may be made on any thread; a single
// Hash_String value must not be written on one thread while another reads it.
// The hash of the empty text (and the hash's start value).
inline constexpr std::uint32_t EmptyTextHash = 0x84222325u;

class Hash_String
{
public:
    // Empty text and hash 0, which is not the hash of the empty text.
    Hash_String() noexcept;
    Hash_String(const std::string& text);
    Hash_String(const char* text);
    Hash_String(std::string_view text);

    Hash_String(const Hash_String&) noexcept = default;
    Hash_String& operator=(const Hash_String&) noexcept = default;

    // Hashes the text and records it in the table (see above).
    static std::uint32_t ComputeHash(std::string_view text);
    // For names made by the thousand (a tile map's tiles): brings what making a name of a text reads into
    // the cache ahead of making it, in two steps some names apart. PrefetchEntry asks for the calling
    // thread's cache entry of the text's hash and answers the hash; PrefetchText, once that entry has come,
    // asks for the table's copy of the text it holds. Neither records or changes anything.
    static std::uint32_t PrefetchEntry(std::string_view text) noexcept;
    static void PrefetchText(std::uint32_t hash) noexcept;

    std::uint32_t Hash() const noexcept { return hash_; }
    const std::string& str() const noexcept { return *text_; }
    const char* c_str() const noexcept { return text_->c_str(); }
    bool empty() const noexcept { return text_->empty(); }
    operator const std::string&() const noexcept { return *text_; }

    bool operator==(const Hash_String& other) const noexcept { return hash_ == other.hash_; }
    bool operator!=(const Hash_String& other) const noexcept { return hash_ != other.hash_; }
    // Hashes the C string (recording it) and compares the hashes.
    bool operator==(const char* text) const { return hash_ == ComputeHash(text); }
    bool operator!=(const char* text) const { return hash_ != ComputeHash(text); }
    bool operator!=(const std::string& text) const { return hash_ != ComputeHash(text); }
    // Ordering by the unsigned hash; the text plays no part.
    bool operator<(const Hash_String& other) const noexcept { return hash_ < other.hash_; }

private:
    const std::string* text_;
    std::uint32_t hash_;
};

// If the JSON object has a member named key, sets out to its string value, hashed, and returns true;
// otherwise leaves out untouched and returns false. A member that is not a string throws the JSON
// library's type_error 302 ("type must be string, but is ...").
bool ReadHashString(const nlohmann::json& object, const std::string& key, Hash_String& out);

} // namespace Vesk

template <> struct std::hash<Vesk::Hash_String>
{
    std::size_t operator()(const Vesk::Hash_String& name) const noexcept { return name.Hash(); }
};
