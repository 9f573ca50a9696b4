#pragma once

#include <cstddef>
#include <string>

#include <glm/vec2.hpp>

#include "behaviours/Behavior.hpp"
#include "core/ComponentBase.hpp"
#include "core/PropertyPair.hpp"
#include "core/PropertyVector.hpp"

namespace Vesk
{

class RigidBody;
class Transform;

enum class MovingPlatformKey
{
    Loop,
    Speed,
    Destinations
};

// A platform that travels through its list of points ("Destinations", world positions) at "Speed" world
// units per second: round the list again and again with "Loop" set, back and forth along it without. It
// steers by writing the velocity of its own Kinematic RigidBody, so the physics step moves it; in the
// update before it would pass a point it snaps onto it and turns to the next. It carries the player
// ("Olvi") standing on its top by its displacement of each step. Each platform keeps its own looping
// sound, a numbered instance of "event:/Soundscapes/Platforms_moving" that follows it.
//
// A list of fewer than two points, or a point equal to the next, gives no direction: the platform then
// stands (velocity 0) and turns on to the next point; a single point is held, and no position before the
// first point is ever used. Main thread only.
class MovingPlatformBehavior : public ComponentBase<MovingPlatformBehavior, Behavior, MovingPlatformKey>
{
public:
    using Point = PropertyPair<float, float>;
    using PointList = PropertyVector<Point>;

    // The defaults of the table (no points), heading for the first point, flags clear, no sound yet.
    MovingPlatformBehavior() : ComponentBase(TypeName()) {}
    // Properties and points copied.
    MovingPlatformBehavior(const MovingPlatformBehavior& other) : ComponentBase(other) { SetOwner(owner); }
    // The prototype's properties read from the object, except the points, which come from the object
    // alone (none when it lists none), so they never mix with the prototype's.
    MovingPlatformBehavior(const MovingPlatformBehavior& prototype, const nlohmann::json& object);

    // "MovingPlatformBehavior".
    static const Hash_String& TypeName();
    // "Loop" true, "Speed" 5, "Destinations" [] of {"X", "Y"}.
    static const PropertyTable<MovingPlatformKey>& Table();

    // Every own property, compared with nothing: the points are always written in full.
    nlohmann::json SerializeDiff(const Component&) const override { return properties.SerializeAll(); }
    // Stores the owner and caches its Transform and RigidBody; a level-1 trace when either is missing. A
    // null owner changes nothing.
    void SetOwner(GameObject* newOwner) override;
    // Puts the platform on the first point and starts a new numbered sound instance.
    void Start() override;
    // The sound's position, the snap onto a point it reaches, the turn to the next and the velocity.
    void Update(float dt) override;
    // "Olvi" standing on the top rides with the platform's displacement of this step. With both a
    // Rectangle, her feet, found inside it while her middle is above its top, are put back on the top
    // (riding down: as far into it as it went down in this step).
    void OnCollision(ContactInfo contact) override;
    // "<index>. MovingPlatform Behavior": "Loop", "Speed" (0 to 1000) and the point editor.
    void EditorWindow(unsigned index) override;

    // Points the body's velocity from the position to the current destination at "Speed"; a zero distance
    // (or no destination) stops the body. Nothing without a RigidBody.
    void SetVelocityToward(glm::vec2 position);

    std::size_t Count() const { return destinations->elements.size(); }
    glm::vec2 PointAt(std::size_t index) const;

    Bound<bool> loop = Bind<bool>(MovingPlatformKey::Loop);
    Bound<float> speed = Bind<float>(MovingPlatformKey::Speed);
    Bound<PointList> destinations = BindProperty<PointList>(MovingPlatformKey::Destinations);

    Transform* transform = nullptr; // the owner's (cached by SetOwner)
    RigidBody* body = nullptr;      // the owner's (cached by SetOwner)
    std::size_t destination = 0;    // index of the point the platform heads for
    bool reversing = false;         // walking the list backwards (without "Loop")
    bool playing = false;           // the sound instance answered that it plays
    std::string instanceName;

private:
    // The turn at the point reached.
    void NextDestination();
};

} // namespace Vesk
