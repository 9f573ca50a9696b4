#pragma once

#include <array>
#include <string>

#include <glm/mat2x2.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "core/Hash_String.hpp"
#include "render/TextureCover.hpp"

namespace Vesk
{

class Mesh;
class ShaderProgram;
class Sprite;
class SpriteShape;
class SourceSheet;
class SpriteSheet;
class Texture;

// Turns consecutive shapes, sheet sprites and particles into instanced draws of at most 100 instances
// with one program, one mesh and one texture; skeletal sprites interrupt it and draw themselves. Shapes
// ("Color", "ParticleColor") draw with the program "ParticleColor", sheets ("Texture", "ParticleTexture")
// with "ParticleTexture"; per-instance data travels as uniform arrays. A draw is issued when the program
// class, the mesh or the texture changes, at 100 instances, when a skeletal sprite interrupts and at
// Flush. The current shader, mesh and texture names are kept from frame to frame. Shader names are
// told apart by their hashes.
//
// An upright sheet sprite of one cell drawn large on the square ("Square") draws on its texture's cover
// (see TextureCover), which leaves out the square's clear blocks, when the blending in force when it is
// drawn leaves clear texels as they were (otherwise on the square).
//
// A texture draw whose instances all have a light factor of 0 or less reads nothing from the light map,
// so for it unit 1 is left empty, which spares the rasteriser the light map's reads (an empty unit reads
// black, which such instances ignore); the light map is back on unit 1 before anything else draws and
// when the pass ends. Owned by ManagerSpriteLayers; main thread only.
class SpriteBatch
{
public:
    static constexpr int Capacity = 100;

    // Takes note of the light map on unit 1 (the finished map the light pass left there) at the start of
    // a sprite pass.
    void BeginPass();
    // Adds one sprite by its type name ("SpriteShape", "SpriteSheet", "SpriteSpine", "Emitter"; any other
    // is ignored), then flushes once the batch holds Capacity instances.
    void Add(Sprite* sprite);
    // The same for a sprite of a shader group whose name (the sprites' "Shader" text) the caller holds.
    void Add(Sprite* sprite, const Hash_String& shader);
    // Draws what the batch holds (nothing without a mesh, a program, or for the texture class a texture)
    // and empties it.
    void Flush();
    // Makes the program of the name's class current and remembers the name.
    void SetShader(const Hash_String& name);
    void AddShape(SpriteShape& shape, const Hash_String& shader);
    void AddSheet(SpriteSheet& sheet, const Hash_String& shader);
    // Particles of an emitter with a particle manager, one instance each.
    void AddEmitter(Sprite& emitter, const Hash_String& shader);
    // Unbinds the held program at the end of the sprite pass (the names are kept) and puts the light map
    // back on unit 1.
    void ReleaseProgram();

    // Whether a shader name draws with the colour program ("Color", "ParticleColor").
    static bool IsColorClass(const Hash_String& name);

    int count = 0;
    Hash_String texturePath;
    Texture* texture = nullptr;
    Hash_String shaderName;
    ShaderProgram* program = nullptr;
    bool programBound = false;
    std::string meshName;
    Mesh* mesh = nullptr;
    bool spine = false; // the last sprite added was a skeletal sprite
    bool meshIsCover = false; // the current mesh is a texture's cover standing in for the square
    // Whether large sheet sprites may draw on their textures' covers.
    bool useCovers = true;
    // The least area on the screen, in pixels, of a sprite drawn on a cover: below it the cover's
    // rectangles cost more than the clear texels they spare.
    static constexpr float MinCoverArea = 65536.0f;

    std::array<glm::mat4, Capacity> transforms{};
    std::array<glm::mat2, Capacity> scales{};
    std::array<glm::vec2, Capacity> frames{};
    std::array<glm::vec4, Capacity> tints{};
    std::array<float, Capacity> lights{};

private:
    void SelectShader(const Hash_String& name);
    // The mesh and texture are told apart by identity (one name or path is one mesh or texture); the
    // name is read only when the mesh or texture changes.
    void SelectMesh(const std::string& name, Mesh* sourceMesh, bool cover = false);
    // The mesh a sheet draws on: its source's, or its texture's cover (the sheet's matrix and cell are
    // computed).
    Mesh* SheetMesh(const SourceSheet& source, bool& cover);
    void SelectTexture(const Hash_String& path, Texture* sourceTexture);
    void UploadColorClass();
    void UploadTextureClass();
    // Unit 1 empty (lit false) or holding the light map again (lit true).
    void ShowLightMap(bool lit);

    TextureCover covers_;
    Mesh* square_ = nullptr;  // the "Square" mesh, noted by BeginPass
    unsigned lightMap_ = 0;     // the light map noted by BeginPass (0: none, unit 1 left alone)
    bool lightMapAway_ = false; // unit 1 is empty for an unlit draw
};

} // namespace Vesk
