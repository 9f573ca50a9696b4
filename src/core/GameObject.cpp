#include "core/GameObject.hpp"

#include "core/MessageData.hpp"
#include "core/Property.hpp"
#include "core/PropertyVector.hpp"

namespace Vesk
{
namespace
{

std::atomic<std::uint64_t>& IdCounter()
{
    static std::atomic<std::uint64_t> counter{0};
    return counter;
}

PropertyVariables MakeObjectProperties()
{
    const Property<Hash_String> name(GameObject::PropertyNames(0));
    const Property<Hash_String> tag(GameObject::PropertyNames(1));
    const Property<Hash_String> archetype(GameObject::PropertyNames(2));
    const PropertyVector<Property<Hash_String>> editorType(GameObject::PropertyNames(3),
                                                           Property<Hash_String>(GameObject::PropertyNames(4)));
    const Property<bool> override(GameObject::PropertyNames(5), false);
    return PropertyVariables{{0, &name}, {1, &tag}, {2, &archetype}, {3, &editorType}, {5, &override}};
}

} // namespace

const std::string* GameObject::PropertyNames(int key)
{
    static const PropertyNameTable table{{0, "Name"},       {1, "Tag"},  {2, "Archetype"},
                                         {3, "EditorType"}, {4, "Type"}, {5, "Override"}};
    return table.Get(key);
}

GameObject::GameObject()
    : id(IdCounter()++), alive(std::make_shared<bool>(true)), properties(MakeObjectProperties())
{
}

GameObject::~GameObject() = default;

void GameObject::AddComponent(Component* component)
{
    if (!component)
    {
        PostTrace("Component added pointed to NULL.", 2);
        return;
    }
    components.push_back(component);
    component->SetOwner(this);
}

void GameObject::DeleteComponents()
{
    for (Component* component : components)
        delete component;
    components.clear();
}

void GameObject::Destroy()
{
    DeleteComponents();
    *alive = false;
    delete this;
}

} // namespace Vesk
