#pragma once

#include "render/ParticleManager.hpp"
#include "render/Sequence.hpp"

namespace Vesk
{

enum class ParticleTextureKey
{
    Texture,
    Rows,
    Columns,
    StartFrame,
    Sequence
};

// The "Texture" particle manager: particles drawn as cells of a texture sheet ("Texture", "Rows",
// "Columns"), starting on "StartFrame" or, when its "Sequence" has frames, on the Sequence's first frame,
// and animated together by that shared Sequence. A non-looping Sequence plays once per Emitter::Emit: the
// step on which it reaches its last frame ends the effect (every particle goes idle). Same ownership and
// threads as ParticleManager.
class ParticleManagerTexture : public ParticleManager
{
public:
    // The prototype: defaults, no Emitter, origin or source.
    ParticleManagerTexture();

    // "Texture" "", "Rows" 1, "Columns" 1, "StartFrame" 0, "Sequence" (empty).
    static const PropertyTable<ParticleTextureKey>& TextureTable();

    ParticleManager* CreateFromJson(const nlohmann::json& object, Emitter* owner) const override;
    ParticleManager* CloneFrom(const ParticleManager& other, Emitter* owner) const override;
    ParticleManager* Clone(Emitter* owner) const override;
    NamedJson WriteJsonDiff(const ParticleManager& other) const override;
    NamedJson WriteJson() const override;
    // An empty Sequence counts as done; otherwise it is set playing. Then the base reset.
    void ResetPool() override;
    void Update(float dt) override;
    void ReinitParticle(Particle& particle) override;
    // The base rebuild, with the same mesh and the sheet texture for the SourceSheet.
    void RebuildSource() override;
    // Sets finished and sequenceDone.
    void SetFinished(bool value) override;
    Particle* NewParticle() override;

    // Also marks the Emitter dirty, so its source gets the new texture.
    void SetTexture(const Hash_String& path);
    void SetStartFrame(unsigned frame) { *startFrame = frame; }
    void SetRowsColumns(unsigned newRows, unsigned newColumns);
    unsigned GetStartFrame() const { return *startFrame; }
    const Hash_String& GetTexture() const { return *texture; }
    unsigned GetRows() const { return *rows; }
    unsigned GetColumns() const { return *columns; }
    // The cell a new particle starts on.
    int FirstFrame() const;

    PropertySet<ParticleTextureKey> textureVariables;
    Bound<Hash_String> texture = textureVariables.Bind<Hash_String>(ParticleTextureKey::Texture);
    Bound<unsigned> rows = textureVariables.Bind<unsigned>(ParticleTextureKey::Rows);
    Bound<unsigned> columns = textureVariables.Bind<unsigned>(ParticleTextureKey::Columns);
    Bound<unsigned> startFrame = textureVariables.Bind<unsigned>(ParticleTextureKey::StartFrame);
    Bound<Sequence> sequence = textureVariables.Bind<Sequence>(ParticleTextureKey::Sequence);
    bool sequenceDone = false;

protected:
    bool Textured() const override { return true; }

private:
    ParticleManagerTexture(const ParticleManagerTexture& templateManager, const nlohmann::json& object, Emitter* owner);
    // Shared properties from other; texture properties copied from textureSource or, without one, defaults.
    ParticleManagerTexture(const ParticleManager& other, const ParticleManagerTexture* textureSource, Emitter* owner);
};

} // namespace Vesk
