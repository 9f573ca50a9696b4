/*
 * Keeps a sequence's settings in a property set and plays through them with plain members. Refresh
 * joins the two: the constructors and the assignment end with it, so name and loop are copies
 * taken at that moment, while frames points at the list inside this object's own set. Advance
 * moves the cursor by elapsed time, and the two getters read the pair under it.
 */
#include "render/Sequence.hpp"

#include "core/JsonReaders.hpp"

namespace Vesk
{

const PropertyTable<SequenceKey>& Sequence::Table()
{
    static const PropertyTable<SequenceKey> table{
        Field(SequenceKey::Name, "Name", Hash_String("")),
        Field(SequenceKey::Loop, "Loop", false),
        {SequenceKey::Array,
         {"Array", "Frame", "Delay"},
         [](const auto& names) { return new FrameList(names[0], Frame(0u, names[1], 0.0f, names[2], nullptr)); }},
    };
    return table;
}

Sequence::Sequence() { Refresh(); }

Sequence::Sequence(const Sequence& other) : properties(other.properties) { Refresh(); }

Sequence::Sequence(const nlohmann::json& object)
{
    properties.DeserializeAll(object);
    Refresh();
}

// Values are assigned into the properties this object already has, and a key it lacks is skipped.
// Assigning a sequence to itself copies nothing but still rewinds it.
Sequence& Sequence::operator=(const Sequence& other)
{
    if (this != &other)
    {
        for (const auto& [key, property] : other.properties.Properties())
        {
            if (PropertyParent* own = properties.Find(key))
                own->Assign(*property);
        }
    }
    Refresh();
    return *this;
}

void Sequence::Refresh()
{
    name = properties.Get<Property<Hash_String>>(SequenceKey::Name)->value;
    loop = properties.Get<Property<bool>>(SequenceKey::Loop)->value;
    frames = properties.Get<FrameList>(SequenceKey::Array);
    Rewind();
}

void Sequence::Rewind()
{
    cursor = 0;
    elapsed = 0.0f;
    playing = false;
    frameChanged = true;
}

bool Sequence::Equals(const Sequence& other) const { return &other == this || properties.Equals(other.properties); }

void Sequence::Advance(float dt)
{
    if (!playing)
        return;
    elapsed += dt;
    // The delay must be exceeded, not just reached: with a delay of 0.5 and steps of 0.25, the
    // second call stays and the third moves on.
    if (!(elapsed > GetCurrentDelay()))
    {
        frameChanged = false;
        return;
    }
    frameChanged = true;
    ++cursor;
    if (cursor >= frames->elements.size())
    {
        if (loop)
        {
            cursor = 0;
            playing = true;
        }
        else
        {
            // The empty case is split off because size() - 1 would wrap around on an unsigned 0.
            cursor = frames->elements.empty() ? 0 : frames->elements.size() - 1;
            playing = false;
        }
    }
    elapsed = 0.0f;
}

unsigned Sequence::GetCurrentFrame() const
{
    return cursor < frames->elements.size() ? frames->elements[cursor]->first : 0u;
}

float Sequence::GetCurrentDelay() const
{
    return cursor < frames->elements.size() ? frames->elements[cursor]->second : -1.0f;
}

void Sequence::SetFrameIndex(int index)
{
    if (frames->elements.empty())
        return;
    const int last = static_cast<int>(frames->elements.size()) - 1;
    // Elapsed time is kept, so what has already run counts towards the new pair's delay.
    cursor = static_cast<std::size_t>(index < 0 ? 0 : (index > last ? last : index));
}

bool PropertyKind<Sequence>::Read(const nlohmann::json& object, const std::string& name, Sequence& value)
{
    nlohmann::json member;
    if (!GetSubsection(object, name, member))
    {
        Trace("Could not find a sequence to Deserialize", 2);
        return true;
    }
    value = Sequence(member);
    return true;
}

} // namespace Vesk
