#pragma once

#include <glm/mat4x4.hpp>

namespace Vesk
{

class Mesh;
class ShaderProgram;
class Sprite;
class Transform;

// The drawing strategy a sprite owns: what the sprite needs on the GPU (program, mesh, texture, skeleton)
// and how to draw it. A source also caches the sprite's full matrix (projection x view x model, flips
// applied), recomputed only when the camera's view or the transform changed, and answers the view test
// that decides whether the sprite's object is updated and drawn at all. The program, mesh and texture
// belong to their managers. Main thread only.
class Source
{
public:
    // owner: the sprite that owns this source (not owned).
    explicit Source(Sprite* owner) : owner(owner) {}
    virtual ~Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // A new source of the same kind for another sprite, sharing what the kind shares; zero matrix.
    virtual Source* Clone(Sprite* newOwner) const = 0;
    // Whether the owner drawn with the transform lies in the camera's view; false without what drawing
    // needs (owner, transform, program, mesh, texture).
    virtual bool IsVisible(Transform* transform) = 0;
    // Draws the owner now, alone (not through the instanced batch).
    virtual void Draw(Transform* transform) = 0;
    virtual void SetShader(ShaderProgram* shader) { program = shader; }
    virtual ShaderProgram* GetShader() const { return program; }
    virtual const glm::mat4& GetMatrix() const { return matrix; }

    // Computes the matrix unless it is computed already (since the flag was last cleared), or neither the
    // camera's view nor the transform changed. HUD sprites use the HUD matrix; others the camera's
    // view-projection for their parallax. Nothing without an owner or a transform.
    void ComputeMatrix(Transform* transform);

    Sprite* owner;
    ShaderProgram* program = nullptr;
    glm::mat4 matrix{0.0f};
    bool computed = false;

protected:
    // The view test of the flat sources over the mesh's extent (the caller has checked what it needs).
    bool MeshInView(Transform* transform, const Mesh& mesh);
};

} // namespace Vesk
