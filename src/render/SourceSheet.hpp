#pragma once

#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>

#include "render/Source.hpp"

namespace Vesk
{

class Texture;

// Draws one cell of a texture sheet. The cell is a scale of the unit texture square down to one cell
// ("ScaleTexture") and the offset of the cell ("TextureFrame"). Mesh and texture belong to their managers.
class SourceSheet : public Source
{
public:
    explicit SourceSheet(Sprite* owner) : Source(owner) {}
    // For another sprite, sharing the other's program, mesh and texture; the cell starts at zero.
    SourceSheet(Sprite* owner, const SourceSheet& shared);

    // Shares the program, the mesh and the texture; the cell starts at zero.
    Source* Clone(Sprite* newOwner) const override;
    // False without owner, transform, program, mesh or texture; otherwise the mesh's view test.
    bool IsVisible(Transform* transform) override;
    // The colour correction, tint, light factor and cell uniforms and the matrix, the texture on unit 0,
    // then the mesh once.
    void Draw(Transform* transform) override;

    // The cell of frame f on a sheet of rows by columns, counted left to right from the image's top-left
    // cell, row by row downwards. Rows or columns below 1 count as 1. Nothing without an owner.
    void SetFrame(unsigned frame, unsigned rows, unsigned columns);

    Mesh* mesh = nullptr;
    Texture* texture = nullptr;
    glm::mat2 scale{0.0f};
    glm::vec2 offset{0.0f};
};

} // namespace Vesk
