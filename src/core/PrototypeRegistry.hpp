#pragma once

#include <map>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "core/Hash_String.hpp"

namespace Vesk
{

// Key policies: the name a registry files a prototype under.
// The type name (components, causes, effects, particle managers).
struct ByTypeName
{
    template <class T> static Hash_String Of(const T& prototype) { return prototype.GetTypeName(); }
};
// The name (particle origins and behaviours).
struct ByName
{
    template <class T> static Hash_String Of(const T& prototype) { return prototype.GetName(); }
};

// One prototype per concrete class of a family (components, causes, effects, particle managers, origins
// and behaviours), by the name its key policy gives, in ascending unsigned hash order. The map does not
// own its prototypes; they live until the process ends.
//
// Each process-wide registry is filled by static initialisers before main, on one thread; afterwards it
// is only read (registering a name again changes nothing), so the loading task reads it without a lock.
template <class T, class KeyPolicy = ByTypeName> class PrototypeRegistry
{
public:
    using Map = std::map<Hash_String, T*>;

    // The process-wide registry of T, created on first use.
    static PrototypeRegistry& Global()
    {
        static PrototypeRegistry* registry = new PrototypeRegistry;
        return *registry;
    }

    // Files the prototype under its name unless that name is present (the first registration wins).
    // Answers whether it was filed.
    bool Register(T* prototype)
    {
        if (!prototype)
            return false;
        auto [entry, filed] = prototypes_.emplace(KeyPolicy::Of(*prototype), prototype);
        if (filed)
            byText_.emplace(entry->first.str(), &*entry);
        return filed;
    }

    // The prototype filed under the name, or null when no class registered it.
    T* Find(const Hash_String& typeName) const
    {
        auto it = prototypes_.find(typeName);
        return it == prototypes_.end() ? nullptr : it->second;
    }

    // The entry filed under exactly this text (a text that only shares its hash does not match), or null.
    const typename Map::value_type* FindByText(std::string_view text) const
    {
        auto it = byText_.find(text);
        return it == byText_.end() ? nullptr : it->second;
    }

    const Map& Entries() const { return prototypes_; }

private:
    Map prototypes_;
    // The texts are the names' own (stable) texts.
    std::unordered_map<std::string_view, const typename Map::value_type*> byText_;
};

// Files one heap prototype of T in the registry of Base from a static initialiser:
//     static const RegisterPrototype<Component, Transform> transformPrototype;
template <class Base, class T> struct RegisterPrototype
{
    RegisterPrototype() { PrototypeRegistry<Base>::Global().Register(new T); }
};

} // namespace Vesk
