/*
 * Draws a mesh in one colour, through either a flat or a textured program. Draw refreshes the
 * cached matrix, makes the program current, writes the uniforms and leaves no program current
 * afterwards.
 */
#include "render/SourceShape.hpp"

#include <GL/glew.h>

#include "render/Mesh.hpp"
#include "render/ShaderProgram.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{

Source* SourceShape::Clone(Sprite* newOwner) const
{
    auto* clone = new SourceShape(newOwner);
    clone->program = program;
    clone->mesh = mesh;
    return clone;
}

bool SourceShape::IsVisible(Transform* transform)
{
    if (!owner || !transform || !program || !mesh)
        return false;
    return MeshInView(transform, *mesh);
}

void SourceShape::Draw(Transform* transform)
{
    if (!owner || !program || !transform || !mesh)
        return;
    ComputeMatrix(transform);
    if (!program->Use())
        return;
    // The flat program takes the colour as "Color"; the textured one has no "Color" and takes it as its
    // "tint".
    const bool textured = owner->shader->value == SpriteShaderType::Texture;
    // These uniforms are set just for the textured program. The identity scale and zero offset
    // replace any sheet cell that an earlier draw left in it.
    if (textured)
    {
        program->SetFloat("ObjLight", *owner->objectLight);
        program->SetMat2("ScaleTexture", glm::mat2(1.0f));
        program->SetTextureFrame(0.0f, 0.0f);
    }
    program->SetTransformVertex(matrix);
    const auto& c = owner->color;
    program->SetVec4(textured ? "tint" : "Color", c[0], c[1], c[2], c[3]);
    mesh->Draw();
    glUseProgram(0);
}

} // namespace Vesk
