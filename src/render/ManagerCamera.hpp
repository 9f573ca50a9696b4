#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/CameraView.hpp"
#include "render/Manager.hpp"

namespace Vesk
{

class CamFollow;
class MessageData;

// The level rectangle the view may not leave while following.
struct CameraBorders
{
    float left = -10000.0f;
    float right = 10000.0f;
    float bottom = -10000.0f;
    float top = 10000.0f;
};

// Place 4 of the graphics managers: the two-dimensional camera. A position, a visible height in world
// units with a fixed aspect, borders, a zoom range and a random shake. Every update it follows the objects
// whose CamFollow registered in the previous frame (by default the CamFollow of the object "Olvi" of the
// shown scene), moving towards their weighted centre with a velocity lead and zooming towards the sizes
// they ask for. It hands out the view-projection matrix for any parallax, the HUD matrix, the culling
// radius, whether the view changed in the last update, and the cursor in world coordinates.
//
// It is the view the colliders' visibility tests read: Init installs it with SetCameraView, the destructor
// removes it.
//
// Threads: the update, the matrices and the registrations run on the main thread. Options messages
// (type 7) may arrive on the level-loading task; one lock guards every field they write and is held by
// the handler, by the update and by the readers below, so the readers may be called from any thread.
class ManagerCamera final : public Manager, public CameraView
{
public:
    // Position (0, 0, 0), height 500, aspect 16:9, speed 100, the culling radius of that view, zoom range
    // [200, 10000], borders at +-10000, no targets.
    ManagerCamera();
    ~ManagerCamera() override;

    // Subscribes OnMessage to message types 17 (camera targets), 7 (options), 6 (shake) and 16 (cursor),
    // and installs the camera as the colliders' view.
    void Init() override;
    // The per-frame step: shake, cursor, follow and zoom (see the source for the exact rules). The view
    // counts as changed, and the culling radius follows it, when position, depth, height or shake
    // offset differ from what the previous update left.
    void Update(float dt) override;
    // Forgets the targets (also at a level change).
    void Shutdown() override;
    // Forgets the targets and puts the position, the shake offset and the shake amount back to 0.
    void Clear() override;
    void Draw() override {}

    // The matrix that draws an object at objectPosition with a parallax p: parallax 0 (or less) moves with
    // the world; a larger p puts the object at 1 / (p + 1) of its offset from the camera. On the main
    // thread the view behind it is worked out once per parallax value until the view next changes, so that
    // a frame's sprites neither take the lock nor rebuild the projection; other threads read under the lock.
    glm::mat4 GetViewProjection(float parallax, glm::vec2 objectPosition) const;
    // The HUD layer's matrix: units of a 1920 by 1080 screen centred on the origin, whatever the window
    // size and the camera.
    static const glm::mat4& GetHudMatrix();

    // Locked reads of the current view.
    glm::vec3 Position() const override;    // x, y and the depth z
    glm::vec2 ShakeOffset() const override;
    glm::vec3 ViewCentre() const;  // position plus shake offset, with z
    float Depth() const;
    float Height() const;
    float Aspect() const;
    float Speed() const;
    float CullingRadius() const override;
    // GetViewProjection(0, any point).
    glm::mat4 ViewProjection() const override { return GetViewProjection(0.0f, glm::vec2(0.0f)); }
    float ShakeAmount() const;
    glm::vec2 ZoomRange() const;   // minimum, maximum
    CameraBorders Borders() const;
    // Whether position, depth, height or shake offset changed since the update before the last one.
    // Written by the update only, so read without the lock (main thread).
    bool ViewChanged() const { return viewChanged_.load(std::memory_order_relaxed); }

    // Sets the view height and aspect (the start-up hand-off of the window's size) and the culling radius
    // of that view. Any thread.
    void SetView(float height, float aspect);

    // The bus callback for types 17, 7, 6 and 16 (owner: the camera).
    static void OnMessage(MessageData* message, void* owner);

private:
    struct Tracked
    {
        std::shared_ptr<bool> alive;
        CamFollow* follow;
    };

    // The view for one parallax value: GetViewProjection's scale, the camera's centre times e and f.
    struct ParallaxView
    {
        float parallax;
        glm::vec2 scale;
        glm::vec2 centre;
        float lag;
    };
    ParallaxView ViewFor(float parallax) const; // lock held
    // A new view from here on (lock held): the kept parallax views are stale.
    void ViewWritten() { viewVersion_.fetch_add(1, std::memory_order_release); }

    // The follow and zoom steps of the update (lock held).
    void Follow(float dt);
    glm::vec3 FollowTarget(float dt) const;
    float WantedHeight() const;
    void AddDefaultTarget();

    mutable std::mutex lock_;
    glm::vec3 position_{0.0f};
    float height_ = 500.0f;
    float aspect_ = 1.7777778f;
    float speed_ = 100.0f;
    float cullingRadius_;
    std::atomic<bool> viewChanged_{false};
    float zoomMin_ = 200.0f;
    float zoomMax_ = 10000.0f;
    CameraBorders borders_;
    float shakeAmount_ = 0.0f;
    glm::vec2 shakeOffset_{0.0f};
    // The view as the last update left it.
    glm::vec3 lastPosition_{0.0f};
    float lastHeight_ = 500.0f;
    glm::vec2 lastShake_{0.0f};
    std::vector<Tracked> tracked_; // main thread only
    std::atomic<unsigned> viewVersion_{0};
    // The parallax views worked out since the view last changed (main thread only).
    std::thread::id mainThread_ = std::this_thread::get_id();
    mutable std::vector<ParallaxView> views_;
    mutable unsigned viewsVersion_ = 0;
};

// The cursor in window pixels (y downwards), written by the camera from mouse messages, and in world
// units, written by every camera update. Main thread only.
glm::vec2& CursorScreenPosition();
glm::vec2& CursorWorldPosition();

} // namespace Vesk
