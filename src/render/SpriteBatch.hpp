#pragma once

#include <array>
#include <string>

#include <glm/mat2x2.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "core/Hash_String.hpp"

namespace Vesk
{

class Mesh;
class ShaderProgram;
class Sprite;
class SpriteShape;
class SpriteSheet;
class Texture;

// Turns consecutive shapes, sheet sprites and particles into instanced draws of at most 100 instances
// with one program, one mesh and one texture; skeletal sprites interrupt it and draw themselves. Shapes
// ("Color", "ParticleColor") draw with the program "ParticleColor", sheets ("Texture", "ParticleTexture")
// with "ParticleTexture"; per-instance data travels as uniform arrays. A draw is issued when the program
// class, the mesh or the texture changes, at 100 instances, when a skeletal sprite interrupts and at
// Flush. The current shader, mesh and texture names are kept from frame to frame. Owned by
// ManagerSpriteLayers; main thread only.
class SpriteBatch
{
public:
    static constexpr int Capacity = 100;

    // Adds one sprite by its type name ("SpriteShape", "SpriteSheet", "SpriteSpine", "Emitter"; any other
    // is ignored), then flushes once the batch holds Capacity instances.
    void Add(Sprite* sprite);
    // The same for a sprite of a shader group whose name (the sprites' "Shader" text) the caller holds.
    void Add(Sprite* sprite, const std::string& shaderText);
    // Draws what the batch holds (nothing without a mesh, a program, or for the texture class a texture)
    // and empties it.
    void Flush();
    // Makes the program of the name's class current and remembers the name.
    void SetShader(const std::string& name);
    void AddShape(SpriteShape& shape, const std::string& shaderText);
    void AddSheet(SpriteSheet& sheet, const std::string& shaderText);
    // Particles of an emitter with a particle manager, one instance each.
    void AddEmitter(Sprite& emitter, const std::string& shaderText);
    // Unbinds the held program at the end of the sprite pass (the names are kept).
    void ReleaseProgram();

    // Whether a shader name draws with the colour program ("Color", "ParticleColor").
    static bool IsColorClass(const std::string& name);

    int count = 0;
    Hash_String texturePath;
    Texture* texture = nullptr;
    std::string shaderName;
    ShaderProgram* program = nullptr;
    bool programBound = false;
    std::string meshName;
    Mesh* mesh = nullptr;
    bool spine = false; // the last sprite added was a skeletal sprite

    std::array<glm::mat4, Capacity> transforms{};
    std::array<glm::mat2, Capacity> scales{};
    std::array<glm::vec2, Capacity> frames{};
    std::array<glm::vec4, Capacity> tints{};
    std::array<float, Capacity> lights{};

private:
    void SelectShader(const std::string& name);
    // The mesh and texture are told apart by identity (one name or path is one mesh or texture); the
    // name is read only when the mesh or texture changes.
    void SelectMesh(const std::string& name, Mesh* sourceMesh);
    void SelectTexture(const Hash_String& path, Texture* sourceTexture);
    void UploadColorClass();
    void UploadTextureClass();
};

} // namespace Vesk
