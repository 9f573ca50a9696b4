#pragma once

#include "core/PropertyTable.hpp"

namespace Vesk
{

enum class SequenceKey
{
    Name,
    Loop,
    Array
};

// A named frame sequence of a sprite sheet ("Name", "Loop", "Array" of "Frame"/"Delay" pairs) with its
// play state. While playing, each Advance steps one pair once more than the pair's delay has passed (the
// elapsed time then restarts at 0, so one call steps at most one pair); at the end it loops or rests on
// its last pair. Every constructed, copied or assigned sequence is stopped on its first pair.
class Sequence
{
public:
    using Frame = PropertyPair<unsigned, float>;
    using FrameList = PropertyVector<Frame>;

    Sequence();
    Sequence(const Sequence& other);
    explicit Sequence(const nlohmann::json& object);
    // Takes the other's properties (key by key) and rewinds.
    Sequence& operator=(const Sequence& other);
    virtual ~Sequence() = default;

    // The same object, or equal properties.
    virtual bool Equals(const Sequence& other) const;
    virtual bool NotEquals(const Sequence& other) const { return !Equals(other); }

    // "Name" "", "Loop" false, "Array" of {"Frame", "Delay"} pairs, empty.
    static const PropertyTable<SequenceKey>& Table();

    void Advance(float dt);
    // The frame of the pair at the cursor (0 for an empty list) and its delay (-1 for an empty list).
    unsigned GetCurrentFrame() const;
    float GetCurrentDelay() const;
    // Puts the cursor on the pair at the index, clamped to the list.
    void SetFrameIndex(int index);
    bool AtLastFrame() const { return !frames->elements.empty() && cursor + 1 == frames->elements.size(); }
    bool Empty() const { return frames->elements.empty(); }
    // Stopped on the first pair, elapsed 0, frameChanged set.
    void Rewind();

    PropertySet<SequenceKey> properties{Table()};
    Hash_String name;
    bool loop = false;
    FrameList* frames = nullptr;
    std::size_t cursor = 0;
    float elapsed = 0.0f;
    bool playing = false;
    bool frameChanged = true;

private:
    void Refresh();
};

// A Property<Sequence> writes {name: the sequence's properties} and reads that member back (a missing one
// traces "Could not find a sequence to Deserialize" and keeps the sequence).
template <> struct PropertyKind<Sequence>
{
    static bool Read(const nlohmann::json& object, const std::string& name, Sequence& value);
    static bool Write(const Sequence& value, nlohmann::json& out)
    {
        out = value.properties.SerializeAll();
        return true;
    }
    static bool Equal(const Sequence& a, const Sequence& b) { return a.Equals(b); }
    static Sequence Copy(const Sequence& value) { return value; }
    static void Release(Sequence&) {}
    static bool Draw(Sequence& value, const std::string&, std::int8_t)
    {
        PropertyParent::DrawLabel("Sequence", -1);
        return value.properties.DrawAll();
    }
};

} // namespace Vesk
