/*
 * Draws a mesh with one cell of a sheet texture. SetFrame works out the cell ahead of time and
 * stores it in scale and offset; Draw sends it together with the matrix, colour and lighting
 * values. Until SetFrame has run, both are zero.
 */
#include "render/SourceSheet.hpp"

#include <algorithm>

#include <GL/glew.h>

#include "core/LightingSettings.hpp"
#include "render/Mesh.hpp"
#include "render/ShaderProgram.hpp"
#include "render/SpriteSheet.hpp"
#include "render/Texture.hpp"

namespace Vesk
{

Source* SourceSheet::Clone(Sprite* newOwner) const
{
    auto* clone = new SourceSheet(newOwner);
    clone->program = program;
    clone->mesh = mesh;
    clone->texture = texture;
    return clone;
}

bool SourceSheet::IsVisible(Transform* transform)
{
    if (!owner || !transform || !program || !mesh || !texture)
        return false;
    return MeshInView(transform, *mesh);
}

void SourceSheet::SetFrame(unsigned frame, unsigned rows, unsigned columns)
{
    if (!owner)
        return;
    // At least one row and column keeps the divisions and the remainder below away from zero.
    rows = std::max(rows, 1u);
    columns = std::max(columns, 1u);
    const float r = static_cast<float>(rows), c = static_cast<float>(columns);
    scale = glm::mat2(1.0f / c, 0.0f, 0.0f, 1.0f / r);
    // Rows count from the top but v grows upwards, hence the subtraction. With 2 rows and 4
    // columns, frame 0 gives (0, 0.5) and frame 5 gives (0.25, 0), the second cell of the bottom
    // row.
    offset = glm::vec2(static_cast<float>(frame % columns) / c,
                       static_cast<float>(rows - 1) / r - static_cast<float>(frame / columns) / r);
}

void SourceSheet::Draw(Transform* transform)
{
    if (!owner || !transform || !program || !texture || !mesh)
        return;
    ComputeMatrix(transform);
    if (!program->Use())
        return;
    const LightingSettings lighting = LightingSettings::Get();
    program->SetFloat("Gamma", lighting.gamma);
    program->SetFloat("Exposure", lighting.exposure);
    program->SetInt("exposureOn", lighting.exposureOn ? 1 : 0);
    program->SetInt("gammaOn", lighting.gammaOn ? 1 : 0);
    const auto& c = owner->color;
    program->SetVec4("tint", c[0], c[1], c[2], c[3]);
    program->SetFloat("ObjLight", *owner->objectLight);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->Id());
    if (const auto* sheet = dynamic_cast<const SpriteSheet*>(owner))
    {
        const unsigned cells = std::max(*sheet->rows, 1u) * std::max(*sheet->columns, 1u);
        // cells is at least 1, so cells - 1 cannot wrap. For a frame beyond the last cell the cell
        // uniforms are not written and the program keeps the ones it has.
        if (cells - 1 >= sheet->frame)
        {
            program->SetMat2("ScaleTexture", scale);
            program->SetTextureFrame(offset.x, offset.y);
        }
    }
    program->SetTransformVertex(matrix);
    mesh->Draw();
    glUseProgram(0);
}

} // namespace Vesk
