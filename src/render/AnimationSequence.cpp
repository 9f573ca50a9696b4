/*
 * Advances the current sequence and copies its frame number into the owner's sprite sheet when it
 * changes. Current is the gateway to the list: it returns null for an empty list or a bad index,
 * and the methods that act on a sequence test for that. SetOwner must have found a sheet before
 * frames can be shown. Switching and removing both stop the current sequence before the index
 * moves, because Stop acts on whatever is current at that moment.
 */
#include "render/AnimationSequence.hpp"

#include <algorithm>
#include <cstdint>

#include "core/GameObject.hpp"
#include "core/PrototypeRegistry.hpp"
#include "render/SpriteSheet.hpp"
#include "render/Texture.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, AnimationSequence> animationSequencePrototype;

} // namespace

AnimationSequence::CellView AnimationSequence::ViewOfCell(int textureWidth, int textureHeight, unsigned rows,
                                                          unsigned columns, unsigned frame, float limit)
{
    // Zero would divide by zero below, both in the sizes and in the frame's row and column.
    rows = std::max(rows, 1u);
    columns = std::max(columns, 1u);
    CellView view;
    // A 512 by 256 texture with 2 rows and 4 columns has cells of 128 by 128, so the size is 64 by
    // 64; a limit of 32 halves that again. Frame 5 is column 1, row 1, with corners (0.25, 0.5)
    // and (0.5, 0).
    view.size = {static_cast<float>(textureWidth) / static_cast<float>(columns) / 2.0f,
                 static_cast<float>(textureHeight) / static_cast<float>(rows) / 2.0f};
    const float longer = std::max(view.size.x, view.size.y);
    if (longer > limit)
        view.size *= limit / longer;
    const float column = static_cast<float>(frame % columns), row = static_cast<float>(frame / columns);
    const float c = static_cast<float>(columns), r = static_cast<float>(rows);
    // Sheets are loaded flipped (v = 1 at the image's top), so the cell's top-left corner has the larger v.
    view.topLeft = {column / c, 1.0f - row / r};
    view.bottomRight = {(column + 1.0f) / c, 1.0f - (row + 1.0f) / r};
    return view;
}

const Hash_String& AnimationSequence::Family()
{
    static const Hash_String family("Animation");
    return family;
}

const Hash_String& AnimationSequence::TypeName()
{
    static const Hash_String type("AnimationSequence");
    return type;
}

const PropertyTable<AnimationSequenceKey>& AnimationSequence::Table()
{
    static const PropertyTable<AnimationSequenceKey> table{
        FieldList<Property<Sequence>>(AnimationSequenceKey::Sequences, "Sequences", "Sequence"),
    };
    return table;
}

AnimationSequence::AnimationSequence() : ComponentBase(Family()) {}

// A copy starts with no sheet and index 0; SetOwner finds the sheet of its own owner.
AnimationSequence::AnimationSequence(const AnimationSequence& other) : ComponentBase(other) {}

AnimationSequence::AnimationSequence(const AnimationSequence& prototype, const nlohmann::json& object)
    : ComponentBase(prototype, object)
{
}

// The list is still alive here, since members are destroyed after this body.
AnimationSequence::~AnimationSequence() { Stop(); }

Sequence* AnimationSequence::Current() const
{
    if (sequences->elements.empty())
        return nullptr;
    if (current < 0 || current >= static_cast<int>(sequences->elements.size()))
        return nullptr;
    auto* held = dynamic_cast<Property<Sequence>*>(sequences->elements[static_cast<std::size_t>(current)]);
    if (!held)
    {
        Trace("Bad dynamic cast from Property Parent.", 1);
        return nullptr;
    }
    return &held->value;
}

void AnimationSequence::SetOwner(GameObject* newOwner)
{
    // A null owner changes nothing: the previous owner and sheet stay.
    if (!newOwner)
        return;
    owner = newOwner;
    sheet = dynamic_cast<SpriteSheet*>(newOwner->FindComponent(Sprite::Family()));
    if (!sheet)
        Trace("Parent of Animation Component has no SpriteSheet.", 1);
}

void AnimationSequence::Update(float dt)
{
    Sequence* sequence = Current();
    if (!sequence)
        return;
    sequence->Advance(dt);
    // Leaving here keeps the sheet from being marked dirty on updates that show the same frame.
    if (!sequence->frameChanged)
        return;
    if (!sheet)
    {
        Trace("Animation: GameObject has Animation but no Sprite!", 1);
        return;
    }
    sheet->frame = sequence->GetCurrentFrame();
    sheet->dirty = true;
}

void AnimationSequence::SetSequence(const Hash_String& sequenceName)
{
    for (std::size_t i = 0; i < sequences->elements.size(); ++i)
    {
        if (sequences->elements[i]->value.name != sequenceName)
            continue;
        // Returning before Stop lets callers ask for the same name on every update without
        // restarting it.
        if (static_cast<int>(i) == current)
            return;
        // Must precede the index change, or the new sequence would be rewound instead of the old
        // one. The new one is not started here; that takes Play.
        Stop();
        current = static_cast<int>(i);
        return;
    }
    PostTrace("Animation: Did not find animation named " + sequenceName.str(), 2);
}

void AnimationSequence::Play()
{
    if (Sequence* sequence = Current(); sequence && !sequence->Empty())
        sequence->playing = true;
}

void AnimationSequence::Stop()
{
    if (Sequence* sequence = Current())
    {
        sequence->playing = false;
        sequence->cursor = 0;
    }
}

bool AnimationSequence::IsAtLastFrame() const
{
    const Sequence* sequence = Current();
    return sequence && sequence->AtLastFrame();
}

void AnimationSequence::RemoveSequence(int index)
{
    const int count = static_cast<int>(sequences->elements.size());
    // Refusing index 0 keeps a first sequence for `current` to fall back on.
    if (index < 1 || index >= count)
        return;
    if (index == current)
    {
        Stop();
        current = 0;
    }
    else if (current == count - 1)
    {
        // With four sequences, removing 1 while 3 is current moves the last one to 1, and
        // `current` follows it there.
        current = index; // the current sequence is the one that moves into the gap
    }
    auto& list = sequences->elements;
    // The list holds owning raw pointers, so the element is deleted before its place is
    // overwritten.
    delete list[static_cast<std::size_t>(index)];
    list[static_cast<std::size_t>(index)] = list.back();
    list.pop_back();
}

} // namespace Vesk
