#pragma once

#include "render/Source.hpp"

namespace Vesk
{

// Draws a mesh in the owner's flat colour. The mesh belongs to ManagerMesh.
class SourceShape : public Source
{
public:
    explicit SourceShape(Sprite* owner) : Source(owner) {}

    // Shares the program and the mesh.
    Source* Clone(Sprite* newOwner) const override;
    // False without owner, transform, program or mesh; otherwise the mesh's view test.
    bool IsVisible(Transform* transform) override;
    // The colour ("Color"; "tint" and the neutral cell when the owner draws with "Texture") and the
    // matrix, then the mesh once.
    void Draw(Transform* transform) override;

    Mesh* mesh = nullptr;
};

} // namespace Vesk
