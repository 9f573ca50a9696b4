/*
 * Extends the particle manager with a sheet texture and an optional frame sequence shared by its
 * particles. The texture settings live in a second property set beside the base one, and both are
 * read and written together. Update advances the sequence once per step before the base steps the
 * pool, and a sequence that does not loop ends the effect at its last cell. Pool filling and
 * recycling stay in the base, which reaches the textured particles through the virtual NewParticle
 * and ReinitParticle.
 */
#include "render/ParticleManagerTexture.hpp"

#include <memory>

#include "core/Property.hpp"
#include "render/Emitter.hpp"
#include "render/ManagerTexture.hpp"
#include "render/Particle.hpp"
#include "render/SourceSheet.hpp"

namespace Vesk
{
namespace
{

// The template's texture properties read from the object; the Sequence only when the object has one
// (its reader warns about a missing member, which is the usual case for unanimated sheets).
PropertySet<ParticleTextureKey> ReadTextureProperties(const PropertySet<ParticleTextureKey>& templateVariables,
                                                      const nlohmann::json& object)
{
    // Works on a copy, so the template stays unchanged and members absent from the object fall
    // back to its values.
    PropertySet<ParticleTextureKey> read(templateVariables);
    const std::string& sequenceName = ParticleManagerTexture::TextureTable().Name(ParticleTextureKey::Sequence);
    for (const auto& [key, property] : read.Properties())
    {
        // Skipping the read leaves the template's sequence in the copy.
        if (key == static_cast<int>(ParticleTextureKey::Sequence) && !object.contains(sequenceName))
            continue;
        property->Deserialize(object);
    }
    return read;
}

} // namespace

const PropertyTable<ParticleTextureKey>& ParticleManagerTexture::TextureTable()
{
    static const PropertyTable<ParticleTextureKey> table{
        Field(ParticleTextureKey::Texture, "Texture", Hash_String("")),
        Field(ParticleTextureKey::Rows, "Rows", 1u),
        Field(ParticleTextureKey::Columns, "Columns", 1u),
        Field(ParticleTextureKey::StartFrame, "StartFrame", 0u),
        Field(ParticleTextureKey::Sequence, "Sequence", Sequence()),
    };
    return table;
}

ParticleManagerTexture::ParticleManagerTexture() : ParticleManager(TextureName()), textureVariables(TextureTable()) {}

// The base constructor reads the shared properties and the helper reads the texture ones, both
// from the same object.
ParticleManagerTexture::ParticleManagerTexture(const ParticleManagerTexture& templateManager,
                                               const nlohmann::json& object, Emitter* owner)
    : ParticleManager(TextureName(), templateManager, object, owner),
      textureVariables(ReadTextureProperties(templateManager.textureVariables, object))
{
}

// The shared properties come from any kind of manager, the texture ones from textureSource. A null
// textureSource gives the table's defaults.
ParticleManagerTexture::ParticleManagerTexture(const ParticleManager& other, const ParticleManagerTexture* textureSource,
                                               Emitter* owner)
    : ParticleManager(TextureName(), other, owner),
      textureVariables(textureSource ? textureSource->textureVariables : PropertySet<ParticleTextureKey>(TextureTable()))
{
}

ParticleManager* ParticleManagerTexture::CreateFromJson(const nlohmann::json& object, Emitter* owner) const
{
    // A JSON type error in the behaviour list or the origin must not leak the new manager.
    std::unique_ptr<ParticleManager> made(new ParticleManagerTexture(*this, object, owner));
    made->ReadJson(object, origin, source);
    return made.release();
}

// Passes no texture source, so texture, rows, columns and sequence start from the defaults even
// when the other is a Texture manager. Clone is the call that keeps them.
ParticleManager* ParticleManagerTexture::CloneFrom(const ParticleManager& other, Emitter* owner) const
{
    auto* made = new ParticleManagerTexture(other, nullptr, owner);
    made->ReadJson(nlohmann::json::object(), other.origin, other.source);
    return made;
}

ParticleManager* ParticleManagerTexture::Clone(Emitter* owner) const
{
    // The cast selects the constructor that takes a base manager, and passing this as well carries
    // the texture properties over.
    auto* made = new ParticleManagerTexture(static_cast<const ParticleManager&>(*this), this, owner);
    made->ReadJson(nlohmann::json::object(), origin, source);
    return made;
}

NamedJson ParticleManagerTexture::WriteJson() const
{
    NamedJson written = ParticleManager::WriteJson();
    written.value = MergeJson(written.value, textureVariables.SerializeAll());
    return written;
}

NamedJson ParticleManagerTexture::WriteJsonDiff(const ParticleManager& other) const
{
    NamedJson written = ParticleManager::WriteJsonDiff(other);
    const auto* same = dynamic_cast<const ParticleManagerTexture*>(&other);
    // Against a manager of another kind there is nothing to compare with, so every texture
    // property is written.
    const nlohmann::json own =
        same ? textureVariables.SerializeDiff(same->textureVariables) : textureVariables.SerializeAll();
    written.value = MergeJson(written.value, own);
    return written;
}

void ParticleManagerTexture::ResetPool()
{
    // With no cells there is nothing to play, so the sequence counts as done from the start.
    if (sequence->Empty())
        sequenceDone = true;
    else
        sequence->playing = true;
    ParticleManager::ResetPool();
}

void ParticleManagerTexture::Update(float dt)
{
    // A sequence with a single cell is a still picture: it is not advanced and does not end the
    // effect below.
    const bool animated = sequence->frames->elements.size() >= 2;
    if (animated && !sequenceDone)
        sequence->Advance(dt);
    ParticleManager::Update(dt);
    // The loop tested here belongs to the sequence and is separate from the manager's Loop
    // property.
    if (animated && sequence->AtLastFrame() && !sequence->loop)
    {
        // The step that reaches the last cell of a one-shot sequence ends the effect.
        sequenceDone = true;
        // Stops further bursts. The base Update has already run in this step, so its check that
        // disables the Emitter, which also needs Loop off, sees the emptied pool on the next one.
        finished = true;
        sequence->cursor = 0;
        sequence->elapsed = 0.0f;
        sequence->playing = true;
        sequence->frameChanged = true;
        // Every particle is reset, including those still live, so the whole pool is idle and
        // cursor can return to 0.
        for (Particle* particle : pool)
            ReinitParticle(*particle);
        cursor = 0;
    }
}

// A sequence overrides StartFrame: with StartFrame 4 and a sequence whose first cell is 2,
// particles begin at 2.
int ParticleManagerTexture::FirstFrame() const
{
    return sequence->Empty() ? static_cast<int>(*startFrame)
                             : static_cast<int>(sequence->frames->elements.front()->first);
}

// Draws the same random values as the base, but hands each particle the manager's one sequence
// along with its first frame.
Particle* ParticleManagerTexture::NewParticle()
{
    const Draw d = DrawParticle();
    return new ParticleTexture(sequence, FirstFrame(), d.life, d.flipX, d.flipY, d.color, d.position, d.size, d.angle,
                               d.speed, d.interval, *uniformSize);
}

// The frame is set after the base has run OnSpawn, so a frame written by a behaviour there would
// be replaced.
void ParticleManagerTexture::ReinitParticle(Particle& particle)
{
    ParticleManager::ReinitParticle(particle);
    if (auto* textured = dynamic_cast<ParticleTexture*>(&particle))
        textured->frame = FirstFrame();
}

void ParticleManagerTexture::RebuildSource()
{
    // The base sets shader and mesh and traces a missing source; the cast below then yields null
    // and the texture is skipped.
    ParticleManager::RebuildSource();
    if (!emitter)
        return;
    if (auto* sheet = dynamic_cast<SourceSheet*>(source))
        sheet->texture = ManagerTexture::GetTexture(texture->str());
}

// Both flags move together, so passing false lets emission and the sequence run again.
void ParticleManagerTexture::SetFinished(bool value)
{
    finished = value;
    sequenceDone = value;
}

void ParticleManagerTexture::SetTexture(const Hash_String& path)
{
    *texture = path;
    // Just the name is stored above; the sheet gets the picture when RebuildSource looks it up.
    if (emitter)
        emitter->dirty = true;
}

void ParticleManagerTexture::SetRowsColumns(unsigned newRows, unsigned newColumns)
{
    *rows = newRows;
    *columns = newColumns;
}

} // namespace Vesk
