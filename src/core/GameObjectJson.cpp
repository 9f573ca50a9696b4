// The two JSON forms of a GameObject: the full form of archetype files and the override form of level
// files (an object's differences from its archetype).
#include <algorithm>
#include <iterator>
#include <map>
#include <span>

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/JsonReaders.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

const Hash_String& ActionLogicName()
{
    static const Hash_String name("ActionLogic");
    return name;
}

const Hash_String& BehaviorFamily()
{
    static const Hash_String name("Behavior");
    return name;
}

bool IsEmptyForm(const json& value)
{
    return value.is_null() || ((value.is_object() || value.is_array()) && value.empty());
}

// The written forms of several components, grouped by type name in order of first appearance: one
// component of a type is written as its form, several as an array of their forms.
class FormGroups
{
public:
    void Add(const Hash_String& type, json form, bool keepEmpty)
    {
        auto [it, inserted] = index_.try_emplace(type.Hash(), groups_.size());
        if (inserted)
            groups_.push_back({type, {}, false});
        Group& group = groups_[it->second];
        group.keep = group.keep || keepEmpty || !IsEmptyForm(form);
        group.forms.push_back(std::move(form));
    }

    // Emplaces every group that has something to say (an existing member is kept).
    void WriteInto(json& document) const
    {
        for (const Group& group : groups_)
        {
            if (!group.keep)
                continue;
            if (group.forms.size() == 1)
                document.emplace(group.type.str(), group.forms.front());
            else
                document.emplace(group.type.str(), json(group.forms));
        }
    }

private:
    struct Group
    {
        Hash_String type;
        std::vector<json> forms;
        bool keep;
    };
    std::map<std::uint32_t, std::size_t> index_;
    std::vector<Group> groups_;
};

// How many components of the type come before the index in a list (the whole list without an index).
std::size_t CountOfType(const ComponentList& components, const Hash_String& type,
                        std::size_t before = static_cast<std::size_t>(-1))
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < components.size() && i < before; ++i)
    {
        if (components[i] && components[i]->GetTypeName() == type)
            ++count;
    }
    return count;
}

// The n-th component of a type name in a list (n counted from 0), or null.
const Component* NthOfType(const ComponentList& components, const Hash_String& type, std::size_t n)
{
    for (const Component* component : components)
    {
        if (component && component->GetTypeName() == type && n-- == 0)
            return component;
    }
    return nullptr;
}

// The form for the n-th component of its type in an override member: the member itself for the first
// when it is not an array, an array's n-th element, or null when the member says nothing about it.
const json* MemberForm(const json& member, std::size_t n)
{
    if (member.is_array())
        return n < member.size() ? &member[n] : nullptr;
    return n == 0 ? &member : nullptr;
}

} // namespace

GameObject::GameObject(const json& fullForm) : GameObject()
{
    archetype = true;
    BuildComponents([&] {
        properties.DeserializeAll(fullForm);
        if (!fullForm.is_object())
            return;
        const auto append = [this](Component* component) {
            if (component)
                components.push_back(component);
            else
                PostTrace("Component added pointed to NULL.", 2);
        };
        for (const auto& [type, prototype] : ComponentRegistry::Global().Entries())
        {
            auto member = fullForm.find(type.str());
            if (member == fullForm.end())
                continue;
            if (member->is_array())
            {
                for (const json& element : *member)
                    append(prototype->CreateFromJson(element));
            }
            else
            {
                append(prototype->CreateFromJson(*member));
            }
        }
        // The components come in registry order: owners are given once the list is complete, so that
        // those finding siblings (a sprite its Transform) find them (see the copy constructor).
        for (Component* component : components)
            component->SetOwner(this);
    });
}

GameObject::GameObject(const GameObject& archetypeObject, const json& overrides)
    : id(NextId()), alive(NewAliveFlag()), properties(archetypeObject.properties, overrides)
{
    if (archetypeObject.ArchetypeName().Hash() == EmptyTextHash)
        *archetypeName = archetypeObject.Name();
    BuildComponents([&] { CopyArchetypeComponents(archetypeObject.components, overrides); });
}

void GameObject::CopyArchetypeComponents(const ComponentList& archetypeComponents, const json& overrides)
{
    DeleteComponents();
    const bool hasMembers = overrides.is_object();
    const bool replaceLogic = FindMember(overrides, ActionLogicName().str()) != nullptr;
    auto append = [&](Component* component) {
        if (component)
            components.push_back(component);
    };

    components.reserve(archetypeComponents.size());
    for (std::size_t index = 0; index < archetypeComponents.size(); ++index)
    {
        const Component* source = archetypeComponents[index];
        if (!source)
            continue;
        const Hash_String& type = source->GetTypeName();
        // Objects hold a handful of components: counting beats keeping a map.
        const std::size_t n = CountOfType(archetypeComponents, type, index);
        if (const json* member = FindMember(overrides, type.str()))
        {
            if (type == ActionLogicName())
                continue;
            const json* form = MemberForm(*member, n);
            append(form ? source->CreateFromJson(*form) : source->Clone());
        }
        else
        {
            append(source->Clone());
        }
    }

    if (hasMembers)
    {
        // Components of types the archetype has fewer of (or none of): made from their prototypes, so a
        // component added to a level object survives saving and loading. They come in the registry's order;
        // the object's members are matched against it (they are far fewer than the registered types).
        using Named = std::pair<const ComponentRegistry::Map::value_type*, const json*>;
        // On the stack for the usual handful; every object of a level passes here.
        Named few[8];
        std::vector<Named> many;
        std::size_t count = 0;
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
        {
            const auto* entry = ComponentRegistry::Global().FindByText(it.key());
            if (!entry)
                continue;
            if (count < std::size(few))
                few[count] = {entry, &it.value()};
            else
            {
                if (many.empty())
                    many.assign(std::begin(few), std::end(few));
                many.emplace_back(entry, &it.value());
            }
            ++count;
        }
        const std::span<Named> named = many.empty() ? std::span<Named>(few, count) : std::span<Named>(many);
        std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first->first < b.first->first; });
        for (const auto& [entry, member] : named)
        {
            const auto& [type, prototype] = *entry;
            if (type == ActionLogicName())
                continue;
            const std::size_t archetypeCount = CountOfType(archetypeComponents, type);
            for (std::size_t n = archetypeCount;; ++n)
            {
                const json* form = MemberForm(*member, n);
                if (!form)
                    break;
                append(prototype->CreateFromJson(*form));
            }
        }
    }

    if (replaceLogic)
    {
        const json& logic = overrides[ActionLogicName().str()];
        Component* prototype = ComponentRegistry::Global().Find(ActionLogicName());
        if (logic.is_array() && prototype)
        {
            for (const json& element : logic)
                append(prototype->CreateFromJson(element));
        }
    }
    // Owners are given once the list is complete (see the copy constructor).
    for (Component* component : components)
        component->SetOwner(this);
}

void GameObject::SerializeFull(json& out) const
{
    out = properties.SerializeAll();
    FormGroups groups;
    for (const Component* component : components)
    {
        NamedJson form = component->Serialize();
        if (form.name.empty())
            continue; // a component that writes nothing (a tile map's collider)
        if (form.name == ActionLogicName())
            out[ActionLogicName().str()].push_back(std::move(form.value));
        else
            groups.Add(form.name, std::move(form.value), true);
    }
    groups.WriteInto(out);
}

json GameObject::Serialize(const GameObject* archetypeObject) const
{
    json document;
    if (!archetypeObject)
    {
        SerializeFull(document);
        return document;
    }
    document = properties.SerializeDiff(archetypeObject->properties);

    for (const Component* component : components)
    {
        if (component->GetName() == ActionLogicName())
            document[ActionLogicName().str()].push_back(component->Serialize().value);
    }

    FormGroups groups;
    std::map<std::uint32_t, std::size_t> seen;
    for (const Component* component : components)
    {
        if (component->GetName() == ActionLogicName())
            continue;
        const Hash_String& type = component->GetTypeName();
        const std::size_t n = seen[type.Hash()]++;
        const Component* match = NthOfType(archetypeObject->components, type, n);
        NamedJson form = match ? component->SerializeRelative(*match) : component->Serialize();
        if (form.name.empty())
            continue;
        // A behaviour the archetype has is written even when nothing differs.
        const bool keepEmpty = match && component->GetName() == BehaviorFamily();
        groups.Add(type, std::move(form.value), keepEmpty);
    }
    groups.WriteInto(document);
    return document;
}

} // namespace Vesk
