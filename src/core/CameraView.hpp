#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Vesk
{

// What the colliders' view tests read of the camera. The camera manager implements it and installs
// itself with SetCameraView while it exists; it answers for the current frame, read on the main thread
// only. Without a camera installed every collider counts as in view, so headless runs and tools keep
// their objects updating.
class CameraView
{
public:
    virtual ~CameraView() = default;

    // The centre of the view (x, y, z), without the shake.
    virtual glm::vec3 Position() const = 0;
    // The current shake displacement added to the position in every matrix.
    virtual glm::vec2 ShakeOffset() const = 0;
    // Half the view's diagonal in world units.
    virtual float CullingRadius() const = 0;
    // The view-projection matrix for parallax 0: world points to normalised device coordinates.
    virtual glm::mat4 ViewProjection() const = 0;
};

// The installed camera, or null. Not owned.
CameraView* GetCameraView();
// Installs the camera (null removes it). The camera must remove itself before it is destroyed.
void SetCameraView(CameraView* view);

} // namespace Vesk
