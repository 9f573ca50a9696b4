/*
 * Steers the two-dimensional camera and turns its state into matrices. Bus messages change the
 * shake, the options, the cursor or the target list; Update then works out shake, cursor and
 * following in that order, and leaves the target list empty for the next round of registrations.
 * Code that writes the view holds lock_ and raises viewVersion_, which tells GetViewProjection on
 * the main thread to drop its kept parallax views.
 */
#include "render/ManagerCamera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "core/CameraShakeSettings.hpp"
#include "core/CurrentScene.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/MovingBody.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "core/Utilities.hpp"
#include "core/WindowSystem.hpp"
#include "render/CamFollow.hpp"

namespace Vesk
{
namespace
{

float HalfDiagonal(float height, float aspect)
{
    const float halfHeight = height / 2.0f, halfWidth = height * aspect / 2.0f;
    return std::sqrt(halfHeight * halfHeight + halfWidth * halfWidth);
}

} // namespace

glm::vec2& CursorScreenPosition()
{
    static glm::vec2 cursor{0.0f};
    return cursor;
}

glm::vec2& CursorWorldPosition()
{
    static glm::vec2 cursor{0.0f};
    return cursor;
}

ManagerCamera::ManagerCamera() : cullingRadius_(std::sqrt(260030.88f)) {}

ManagerCamera::~ManagerCamera()
{
    // Removes the view only while it is still this camera, so that one installed later by another
    // object stays in place.
    if (GetCameraView() == this)
        SetCameraView(nullptr);
}

void ManagerCamera::Init()
{
    for (int type : {MessageType::ComponentHandle, MessageType::CamOptions, MessageType::CamShake, MessageType::Mouse})
        listeners.Listen(type, &ManagerCamera::OnMessage);
    SetCameraView(this);
}

// Bus registrations and the installed view outlast this call; the destructors withdraw them.
void ManagerCamera::Shutdown() { tracked_.clear(); }

void ManagerCamera::Clear()
{
    tracked_.clear();
    // The lock comes after the target list is emptied because that list belongs to the main thread
    // alone; the fields below are shared with other threads.
    std::lock_guard<std::mutex> guard(lock_);
    position_ = glm::vec3(0.0f);
    shakeOffset_ = glm::vec2(0.0f);
    shakeAmount_ = 0.0f;
    ViewWritten();
}

void ManagerCamera::OnMessage(MessageData* message, void* owner)
{
    auto* camera = static_cast<ManagerCamera*>(owner);
    switch (message->type)
    {
    case MessageType::CamShake:
    {
        std::lock_guard<std::mutex> guard(camera->lock_);
        // Amounts add up, so two shakes of 5 before one update count as 10. The upper limit is
        // applied by Update.
        camera->shakeAmount_ += static_cast<CamShakeMessageData*>(message)->amount;
        break;
    }
    case MessageType::CamOptions:
    {
        const auto* options = static_cast<CamOptionsMessageData*>(message);
        // Held for the whole message, so that no reader sees a new position together with an old
        // zoom range or height.
        std::lock_guard<std::mutex> guard(camera->lock_);
        if (options->usePosition)
            camera->position_ = glm::vec3(options->positionX, options->positionY, 0.0f);
        if (options->useZoom)
        {
            camera->zoomMin_ = options->zoomMin;
            camera->zoomMax_ = options->zoomMax;
        }
        if (options->useBorder)
            camera->borders_ = {options->borderLeft, options->borderRight, options->borderBottom, options->borderTop};
        if (options->useSpeed)
            camera->speed_ = options->speed;
        if (options->useHeight)
            camera->height_ = options->viewHeight;
        camera->ViewWritten();
        break;
    }
    case MessageType::Mouse:
    {
        const auto* mouse = static_cast<MouseMessageData*>(message);
        CursorScreenPosition() = {mouse->x, mouse->y};
        break;
    }
    case MessageType::ComponentHandle:
    {
        Component* component = static_cast<ComponentHandleMessageData*>(message)->component;
        // Other components, lights among them, register with the same message type, so anything
        // but a CamFollow is passed over.
        if (!component || component->GetName() != CamFollow::Family())
            break;
        GameObject* object = component->GetOwner();
        // The shared alive flag is copied next to the raw pointer, so Follow can test it without
        // touching an object that may be gone. A component without an owner gets a null flag and
        // is dropped there.
        camera->tracked_.push_back({object ? object->alive : nullptr, dynamic_cast<CamFollow*>(component)});
        break;
    }
    default:
        break;
    }
}

void ManagerCamera::AddDefaultTarget()
{
    static const Hash_String player("Olvi");
    const SceneBuffer* shown = ShownSceneBuffer();
    if (!shown)
        return;
    for (GameObject* object : shown->objects)
    {
        if (object && object->Name() == player)
        {
            if (auto* follow = object->GetComponent<CamFollow>())
                tracked_.push_back({object->alive, follow});
            // The search ends at the first object of that name, even when it has no CamFollow and
            // nothing was added.
            return;
        }
    }
}

void ManagerCamera::Update(float dt)
{
    const CameraShakeSettings shake = CameraShakeSettings::Get();
    std::lock_guard<std::mutex> guard(lock_);
    viewChanged_ = false;

    // The amount at the start of the update bounds both random offsets and is also what the decay
    // below starts from.
    const float s = shakeAmount_;
    const float r1 = RandomRange(-s, s, true);
    const float r2 = RandomRange(-s, s, true);
    // Blending with the old offset smooths the jitter: with a blend of 0.9, an old offset of 10
    // and a random value of -5 give 8.5.
    shakeOffset_.x = shake.blend * shakeOffset_.x + (1.0f - shake.blend) * r1;
    shakeOffset_.y = shake.blend * shakeOffset_.y + (1.0f - shake.blend) * r2;
    shakeAmount_ = (1.0f - shake.drain) * s - dt;
    // The dt term could push a small amount below zero, hence the lower bound; the upper bound
    // caps what the messages added up.
    shakeAmount_ = std::min(std::max(shakeAmount_, 0.0f), shake.maximum);

    // Without a window there is no cursor to place.
    if (ScreenWidth() > 0 && ScreenHeight() > 0)
    {
        const glm::vec2 cursor = CursorScreenPosition();
        const float w = static_cast<float>(ScreenWidth()), h = static_cast<float>(ScreenHeight());
        // Pixels become the range -1 to 1 with y turned upwards: in a 1920 by 1080 window the
        // cursor (1440, 270) gives (0.5, 0.5), which at height 500 and 16:9 is about (222, 125)
        // world units from the view's centre.
        const glm::vec2 device((cursor.x / w) * 2.0f - 1.0f, ((h - cursor.y) / h) * 2.0f - 1.0f);
        const glm::vec2 view(device.x * height_ * aspect_ / 2.0f, device.y * height_ / 2.0f);
        CursorWorldPosition() = view + glm::vec2(position_) + shakeOffset_;
    }

    // Runs after the cursor step, so the cursor is placed with the position and height from before
    // this update's movement.
    Follow(dt);

    // Compared with the view the previous update left, so that a view set between updates (options
    // from a level, the start-up height) also counts as a change and gets its culling radius.
    if (position_ != lastPosition_ || height_ != lastHeight_ || shakeOffset_ != lastShake_)
    {
        viewChanged_ = true;
        // The aspect is not part of the comparison; SetView, which changes it, works out the
        // radius itself.
        cullingRadius_ = HalfDiagonal(height_, aspect_);
    }
    lastPosition_ = position_;
    lastHeight_ = height_;
    lastShake_ = shakeOffset_;
    // Raised on every update, changed or not, so the main thread rebuilds each parallax view it
    // needs at most once until the next write.
    ViewWritten();
}

// Called with lock_ held. The mutex is not recursive, so this method and its helpers must read the
// fields directly and not through the locking getters.
void ManagerCamera::Follow(float dt)
{
    if (tracked_.empty())
    {
        AddDefaultTarget();
        if (tracked_.empty())
            return;
    }
    // Dead entries go first, because the steps below dereference follow. If none is left the
    // camera rests for this update, and the default target is tried at the next one.
    std::erase_if(tracked_, [](const Tracked& entry) { return !entry.alive || !*entry.alive || !entry.follow; });
    if (tracked_.empty())
        return;

    const glm::vec3 target = FollowTarget(dt);
    if (target != position_)
    {
        const glm::vec3 towards = target - position_;
        const float distance = glm::length(towards);
        // The step grows with the square of the distance: 400 units away gives 0.25 and a step of
        // 25, and from 800 units on it is 100. Below 8 units the floor of 0.0001 keeps it at 0.01,
        // so the camera still arrives.
        const float ratio = (distance / 800.0f) * (distance / 800.0f);
        const float step = 100.0f * std::clamp(ratio, 0.0001f, 1.0f);
        position_ = step > distance ? target : position_ + towards * (step / distance);
    }

    const float wanted = WantedHeight();
    // Not std::clamp, which requires the minimum not to exceed the maximum; options messages set
    // both without such a check.
    const float limited = wanted < zoomMin_ ? zoomMin_ : std::min(wanted, zoomMax_);
    if (limited != height_)
    {
        const float gap = std::fabs(limited - height_);
        // A gap of 300 gives 300 / 900 and a step of 33.3, and from 600 on the step is 100. The
        // inner maximum keeps the divisor at 1 or more when the gap reaches 1200.
        const float step = 100.0f * std::clamp(gap / std::min(1200.0f, std::max(1.0f, 1200.0f - gap)), 0.0f, 1.0f);
        height_ = step > gap ? limited : height_ + (limited > height_ ? step : -step);
    }
    // Targets count for one update only, so each CamFollow has to register again to be followed.
    tracked_.clear();
}

// Weighted mean of the targets: weights 1 and 3 at x 0 and 400 give 300. The caller makes sure
// that the list is not empty and that its follow pointers are alive.
glm::vec3 ManagerCamera::FollowTarget(float dt) const
{
    float weights = 0.0f, x = 0.0f, y = 0.0f;
    for (const Tracked& entry : tracked_)
    {
        GameObject* object = entry.follow->GetOwner();
        auto* transform = object ? object->GetComponent<Transform>() : nullptr;
        if (!transform)
            continue;
        transform->UpdateMatrix();
        const glm::vec2 at = transform->WorldPosition();
        glm::vec2 lead(0.0f);
        // Looks ahead of a moving body, further sideways than up or down: at 100 units per second
        // and a dt of 1/60 the lead is 45 units in x but about 16.7 in y.
        if (const auto* body = object->GetComponent<MovingBody>())
            lead = {dt * body->Velocity().x * 27.0f, dt * body->Velocity().y * 10.0f};
        const float w = *entry.follow->weight;
        weights += w;
        x += w * (at.x + lead.x);
        y += w * (at.y + lead.y);
    }
    // Weights that sum to zero would divide by zero, so the number of targets is used instead.
    const float divisor = weights == 0.0f ? static_cast<float>(tracked_.size()) : weights;
    glm::vec3 target(x / divisor, y / divisor, 0.0f);

    // Keeps the view's edges, not just its centre, inside the borders: at height 500 and 16:9 with
    // borders at 10000, x stops near 9555.6. The height is the one before this update's zoom step.
    const float halfWidth = height_ * aspect_ / 2.0f, halfHeight = height_ / 2.0f;
    if (target.x > borders_.right - halfWidth)
        target.x = borders_.right - halfWidth;
    else if (target.x < borders_.left + halfWidth)
        target.x = borders_.left + halfWidth;
    if (target.y > borders_.top - halfHeight)
        target.y = borders_.top - halfHeight;
    else if (target.y < borders_.bottom + halfHeight)
        target.y = borders_.bottom + halfHeight;
    return target;
}

// For several targets, the largest average of any pair: sizes 400, 600 and 1000 give 500, 700 and
// 800, so 800 is wanted.
float ManagerCamera::WantedHeight() const
{
    if (tracked_.size() == 1)
        return *tracked_.front().follow->size;
    float wanted = 0.0f;
    bool first = true;
    for (std::size_t i = 0; i < tracked_.size(); ++i)
    {
        for (std::size_t j = i + 1; j < tracked_.size(); ++j)
        {
            const float pair = (*tracked_[i].follow->size + *tracked_[j].follow->size) / 2.0f;
            // The first pair is taken whatever its value, so the starting 0 never competes with
            // real sizes.
            if (first || pair > wanted)
                wanted = pair;
            first = false;
        }
    }
    return wanted;
}

// Splits the parallax into e, the share of the camera offset that remains, and f = 1 - e, the
// share of the object's own position to take away. With parallax 1 both are 0.5, so an object at
// 100 seen from a camera at 20 is drawn 40 units from the centre, its size unchanged.
ManagerCamera::ParallaxView ManagerCamera::ViewFor(float parallax) const
{
    float e = 1.0f, f = 0.0f;
    if (parallax > 0.0f)
    {
        e = 1.0f / (parallax + 1.0f);
        f = 1.0f - e;
    }
    const glm::vec2 centre = glm::vec2(position_) + shakeOffset_;
    return {parallax, glm::vec2(2.0f / (height_ * aspect_), 2.0f / height_), centre * e, f};
}

glm::mat4 ManagerCamera::GetViewProjection(float parallax, glm::vec2 objectPosition) const
{
    // Every parallax of 0 or less (or not a number) is the world's own.
    if (!(parallax > 0.0f))
        parallax = 0.0f;
    ParallaxView view;
    // The kept views have no lock of their own, so only the thread that constructed the camera may
    // use them.
    if (std::this_thread::get_id() == mainThread_)
    {
        // Read before the view is worked out. If another thread writes in between, the kept
        // version is already old and the next call rebuilds.
        const unsigned version = viewVersion_.load(std::memory_order_acquire);
        if (version != viewsVersion_)
        {
            views_.clear();
            viewsVersion_ = version;
        }
        auto found = std::find_if(views_.begin(), views_.end(),
                                  [parallax](const ParallaxView& kept) { return kept.parallax == parallax; });
        if (found == views_.end())
        {
            std::lock_guard<std::mutex> guard(lock_);
            views_.push_back(ViewFor(parallax));
            // Taken again because push_back may have moved the vector's storage.
            found = views_.end() - 1;
        }
        view = *found;
    }
    else
    {
        std::lock_guard<std::mutex> guard(lock_);
        view = ViewFor(parallax);
    }
    // scale(s) x translate(t): the scale's diagonal and the scaled translation.
    const glm::vec2 t = -(objectPosition * view.lag) - view.centre;
    // Filled in directly instead of multiplying two matrices. glm stores columns, so matrix[3] is
    // the translation, already scaled.
    glm::mat4 matrix(1.0f);
    matrix[0][0] = view.scale.x;
    matrix[1][1] = view.scale.y;
    matrix[3] = glm::vec4(view.scale.x * t.x, view.scale.y * t.y, 0.0f, 1.0f);
    return matrix;
}

const glm::mat4& ManagerCamera::GetHudMatrix()
{
    // scale(W / 1920, H / 1080) x scale(2 / W, 2 / H): the window size cancels out.
    static const glm::mat4 hud = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f / 1920.0f, 2.0f / 1080.0f, 1.0f));
    return hud;
}

glm::vec3 ManagerCamera::Position() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return position_;
}

glm::vec2 ManagerCamera::ShakeOffset() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return shakeOffset_;
}

// Reads both parts under one lock; adding the results of Position and ShakeOffset could mix two
// different updates.
glm::vec3 ManagerCamera::ViewCentre() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return {position_.x + shakeOffset_.x, position_.y + shakeOffset_.y, position_.z};
}

float ManagerCamera::Depth() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return position_.z;
}

float ManagerCamera::Height() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return height_;
}

float ManagerCamera::Aspect() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return aspect_;
}

float ManagerCamera::Speed() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return speed_;
}

float ManagerCamera::CullingRadius() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return cullingRadius_;
}

float ManagerCamera::ShakeAmount() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return shakeAmount_;
}

glm::vec2 ManagerCamera::ZoomRange() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return {zoomMin_, zoomMax_};
}

CameraBorders ManagerCamera::Borders() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return borders_;
}

// The last-update values are left alone, so a height that differs from them makes the next Update
// report a changed view.
void ManagerCamera::SetView(float height, float aspect)
{
    std::lock_guard<std::mutex> guard(lock_);
    height_ = height;
    aspect_ = aspect;
    cullingRadius_ = HalfDiagonal(height_, aspect_);
    ViewWritten();
}

} // namespace Vesk
