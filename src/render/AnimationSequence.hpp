#pragma once

#include <glm/vec2.hpp>

#include "core/ComponentBase.hpp"
#include "render/Sequence.hpp"

namespace Vesk
{

enum class AnimationSequenceKey
{
    Sequences
};

class SpriteSheet;

// Plays named frame sequences on the owner's SpriteSheet: a list of sequences ("Sequences") with one
// current, advanced every update; a changed frame is written into the sheet (marked dirty). Gameplay
// switches sequences with SetSequence, starts them with Play and polls IsAtLastFrame.
class AnimationSequence : public ComponentBase<AnimationSequence, Component, AnimationSequenceKey>
{
public:
    using SequenceList = PropertyVector<Property<Sequence>>;

    AnimationSequence();
    AnimationSequence(const AnimationSequence& other);
    AnimationSequence(const AnimationSequence& prototype, const nlohmann::json& object);
    // Stops the current sequence.
    ~AnimationSequence() override;

    // "Animation".
    static const Hash_String& Family();
    // "AnimationSequence".
    static const Hash_String& TypeName();
    // "Sequences": a list of "Sequence" elements, empty by default.
    static const PropertyTable<AnimationSequenceKey>& Table();

    void Start() override { SetOwner(owner); }
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}
    // Stores the owner and finds its SpriteSheet ("Parent of Animation Component has no SpriteSheet." when
    // its first sprite is missing or another kind).
    void SetOwner(GameObject* newOwner) override;
    void EditorWindow(unsigned index) override;

    // Makes the first sequence of that name current (stopping the one left); the current one's own name
    // changes nothing; an unknown name posts "Animation: Did not find animation named <name>" (level 2).
    void SetSequence(const Hash_String& sequenceName);
    // Starts the current sequence when it has frames (cursor and elapsed time stay).
    void Play();
    // Stops the current sequence and puts it on its first pair.
    void Stop();
    // The current sequence's cursor is on its last pair.
    bool IsAtLastFrame() const;
    // Removes the sequence at the index (never the first): the last one takes its place. The current
    // index stays on the sequence it named (index 0 when that one was removed).
    void RemoveSequence(int index);

    // How the panel shows one cell of a sheet: half the cell's pixel size, scaled down so that its longer
    // side is at most `limit` (aspect kept), and the texture coordinates of its top-left and bottom-right
    // corners (sheets are loaded flipped, so v = 1 is the image's top). Rows and columns count as at
    // least 1; cell 0 is the top-left one, numbered along rows.
    struct CellView
    {
        glm::vec2 size{0.0f};
        glm::vec2 topLeft{0.0f};
        glm::vec2 bottomRight{0.0f};
    };
    static CellView ViewOfCell(int textureWidth, int textureHeight, unsigned rows, unsigned columns, unsigned frame,
                               float limit);

    // The current sequence, or null when there is none.
    Sequence* Current() const;
    std::size_t Count() const { return sequences->elements.size(); }

    Bound<SequenceList> sequences = BindProperty<SequenceList>(AnimationSequenceKey::Sequences);
    SpriteSheet* sheet = nullptr;
    int current = 0;
};

} // namespace Vesk
