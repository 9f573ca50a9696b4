/*
 * Computes the matrix a sprite is drawn with and decides whether the sprite is in view.
 * ComputeMatrix stores its result and sets computed, and later calls return at once until someone
 * clears that flag. MeshInView clears it itself for sprites with parallax and tests the projected
 * mesh; without parallax it compares distances in world space. The colour correction flags, one
 * set per drawing path, let the same four uniforms be written once rather than at each draw.
 */
#include "render/Source.hpp"

#include <algorithm>

#include <GL/glew.h>
#include <glm/geometric.hpp>

#include "core/LightingSettings.hpp"
#include "core/Transform.hpp"
#include "core/WindowSystem.hpp"
#include "render/FrameUniformFlags.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerCamera.hpp"
#include "render/Mesh.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{

ColorCorrectionFlags& BatchColorCorrection()
{
    static ColorCorrectionFlags flags;
    return flags;
}

ColorCorrectionFlags& SpineColorCorrection()
{
    static ColorCorrectionFlags flags;
    return flags;
}

// The program must be current, since the writes go to the current one. A flag is set after its
// uniform was found and written, so a uniform this program lacks is tried again at the next call.
void ColorCorrectionFlags::WriteOnce(unsigned programHandle)
{
    if (gamma && exposure && exposureOn && gammaOn)
        return;
    const LightingSettings lighting = LightingSettings::Get();
    auto once = [programHandle](bool& flag, const char* name, auto&& write) {
        if (flag)
            return;
        const int location = glGetUniformLocation(programHandle, name);
        if (location < 0)
            return;
        write(location);
        flag = true;
    };
    once(gamma, "Gamma", [&](int location) { glUniform1f(location, lighting.gamma); });
    once(exposure, "Exposure", [&](int location) { glUniform1f(location, lighting.exposure); });
    once(exposureOn, "exposureOn", [&](int location) { glUniform1i(location, lighting.exposureOn ? 1 : 0); });
    once(gammaOn, "gammaOn", [&](int location) { glUniform1i(location, lighting.gammaOn ? 1 : 0); });
}

void Source::ComputeMatrix(Transform* transform)
{
    if (!owner || computed || !transform)
        return;
    const ManagerCamera* camera = CameraManager();
    if (!camera)
        return;
    if (!camera->ViewChanged() && !transform->dirty)
        return;
    if (owner->layer->value == DrawLayer::HUD)
    {
        // The HUD matrix does not depend on the camera's view, so a camera move alone gives no
        // reason to recompute.
        if (!transform->dirty)
            return;
        transform->UpdateMatrix();
        matrix = ManagerCamera::GetHudMatrix() * transform->matrix;
    }
    else
    {
        if (transform->dirty)
            transform->UpdateMatrix();
        matrix = camera->GetViewProjection(*owner->parallax, transform->WorldPosition()) * transform->matrix;
    }
    // Mirroring the model's x (or y) axis: the right-hand product negates the first (or second) column.
    if (owner->GetFlipX())
        matrix[0] = -matrix[0];
    if (owner->GetFlipY())
        matrix[1] = -matrix[1];
    computed = true;
}

bool Source::MeshInView(Transform* transform, const Mesh& mesh)
{
    const float parallax = *owner->parallax;
    if (!(parallax == 0.0f))
    {
        // Clearing the flag permits a new computation, but when neither view nor transform changed
        // ComputeMatrix returns early and the stored matrix is tested.
        computed = false;
        ComputeMatrix(transform);
        const glm::vec4 centre = matrix * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        if (centre.x > -1.0f && centre.x < 1.0f && centre.y > -1.0f && centre.y < 1.0f)
            return true;
        float extent = 0.0f;
        for (const glm::vec3& vertex : mesh.positions)
            extent = std::max(extent, glm::length(matrix * glm::vec4(vertex.x, vertex.y, 0.0f, 1.0f) - centre));
        // The extent is the largest projected distance from the centre to a vertex. An extent of
        // 0.3 accepts a centre up to 0.6 plus the margin away from the middle of the view.
        return glm::length(glm::vec2(centre)) <= 2.0f * extent + ViewCullMargin();
    }
    if (owner->layer->value == DrawLayer::HUD)
        return true;
    const ManagerCamera* camera = CameraManager();
    if (!camera)
        return false;
    if (transform->dirty)
        transform->UpdateMatrix();
    const float distance = glm::length(camera->ViewCentre() - glm::vec3(transform->WorldPosition(), 0.0f));
    // Two circles that touch still count as in view: radii of 2 and 10 accept a distance of 12.
    return !(distance > transform->boundingRadius + camera->CullingRadius());
}

} // namespace Vesk
