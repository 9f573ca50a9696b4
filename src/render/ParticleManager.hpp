#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "core/Hash_String.hpp"
#include "core/NamedJson.hpp"
#include "core/PrototypeRegistry.hpp"
#include "core/PropertyTable.hpp"
#include "render/SpriteEnums.hpp"

namespace Vesk
{

class Emitter;
class Particle;
class ParticleBehavior;
class ParticleOrigin;
class Source;

enum class ParticleManagerKey
{
    Speed,
    Size,
    Angle,
    Color,
    Alpha,
    Life,
    Loop,
    Mesh,
    UniformSize,
    Interval,
    MeshVertices,
    RandomFlip
};

// A low and high bound, each never negative, low never above high once a setter or a reset cached it.
struct ParticleRange
{
    float low = 0.0f;
    float high = 0.0f;
};

struct ParticleSizeRange
{
    glm::vec2 low{0.0f};  // WidthLow, HeightLow
    glm::vec2 high{0.0f}; // WidthHigh, HeightHigh
};

struct ParticleColorRange
{
    glm::vec4 low{0.0f};  // RLow, GLow, BLow, Alpha Low
    glm::vec4 high{0.0f}; // RHigh, GHigh, BHigh, Alpha High
};

// The engine of one Emitter ("Shape": untextured particles drawn with a mesh in a plain colour): the
// particle settings as properties, a fixed pool of particles released in bursts on a timer and recycled
// in place, the spawn origin, the behaviour set and the drawing source the sprite batch uses. Its JSON
// form is the Emitter's "Shape" (or "Texture") member.
//
// Ownership: owned by its Emitter; owns its origin, source and particles; shares the behaviour
// prototypes. The two registered prototypes (and an Emitter's inert default) have no Emitter, origin or
// source. Built on the loading task; pools, bursts, updates and drawing on the main thread only.
class ParticleManager
{
public:
    // A prototype (or inert manager) of the kind: defaults, no Emitter, origin or source.
    explicit ParticleManager(const Hash_String& kind = ShapeName());
    virtual ~ParticleManager();
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    static const Hash_String& ShapeName();
    static const Hash_String& TextureName();
    // "Speed" {"Low" 10, "High" 20}, "Size" {"WidthLow" 10, "HeightLow" 10, "WidthHigh" 20,
    // "HeightHigh" 20}, "Angle" {0, 0}, "Color" {"RLow", "GLow", "BLow" 0, "RHigh", "GHigh", "BHigh" 1},
    // "Alpha" {1, 1}, "Life" {1, 10}, "Loop" true, "Mesh" "Square", "UniformSize" true, "Interval"
    // {0, 5}, "MeshVertices" 16, "Random Flip" {"X" true, "Y" true}.
    static const PropertyTable<ParticleManagerKey>& Table();

    // Behaviours from "Behavior" (when present), origin from the object or the template, and a source of
    // this kind for the Emitter (a clone of the template's when it is of this kind).
    virtual void ReadJson(const nlohmann::json& object, const ParticleOrigin* templateOrigin,
                          const Source* templateSource);
    // A new manager of this kind with this one's values as defaults for the object, for the Emitter.
    virtual ParticleManager* CreateFromJson(const nlohmann::json& object, Emitter* owner) const;
    // A new manager of this kind copying the other's shared properties, behaviours and origin.
    virtual ParticleManager* CloneFrom(const ParticleManager& other, Emitter* owner) const;
    virtual ParticleManager* Clone(Emitter* owner) const;
    // Named by the type name: the properties that differ from the other's, the origin's differences and
    // the whole "Behavior" list (when not empty).
    virtual NamedJson WriteJsonDiff(const ParticleManager& other) const;
    // Named by the type name: every property, the origin and the "Behavior" list (when not empty).
    virtual NamedJson WriteJson() const;
    // Timer 0, not finished, ranges cached from the properties, the pool sized to the Emitter's
    // ParticleNumber (rebuilt when shrinking, appended to when growing), cursor at the start.
    virtual void ResetPool();
    // Bursts on the timer, then every live particle stepped, its behaviours run, and the dead recycled
    // behind the live prefix; disables the Emitter once finished without Loop and nothing is live.
    virtual void Update(float dt);
    virtual void ClearPool();
    // Fresh random values in place (idle, not held), then every behaviour's OnSpawn.
    virtual void ReinitParticle(Particle& particle);
    // The source's program from the Emitter's "Shader" and its mesh from Mesh and MeshVertices. Without
    // a source: the trace "Source Shape was not allocated in constructor." (level 1).
    virtual void RebuildSource();
    virtual void SetFinished(bool value);
    // A new particle from the cached ranges (not yet in the pool), owned by the caller.
    virtual Particle* NewParticle();

    // Releases the next burst: n = EmitterRate particles after the cursor (plus the first one when the
    // cursor is at the start). Reaching the pool's end finishes emission unless Loop is on.
    void EmitBurst();
    // Fresh spawn positions for the idle particles (every particle while the Emitter is disabled).
    void PlaceAtOrigin();
    ParticleBehavior* FindBehavior(const Hash_String& behaviorName) const;
    void AddBehavior(const Hash_String& behaviorName);
    void RemoveBehavior(const Hash_String& behaviorName);
    // Another origin kind by registered name ("OriginCircle", ...); an unknown name changes nothing.
    void SetOrigin(const Hash_String& kind);

    // Each pair clamped (low' = 0 when negative else min(low, max(high, 0)); high' = max(high, low')),
    // stored into the properties and cached at once.
    void SetLifeRange(float low, float high);
    void SetSpeedRange(float low, float high);
    void SetAngleRange(float low, float high);
    void SetIntervalRange(float low, float high);
    void SetSizeRange(float widthLow, float heightLow, float widthHigh, float heightHigh);
    void SetColorRange(const glm::vec4& low, const glm::vec4& high);
    void SetUniformSize(bool value) { *uniformSize = value; }
    void SetLoop(bool value) { *loop = value; }
    // Stores the mesh and a segment count clamped to [3, 65533].
    void SetMesh(const std::string& meshName, int vertices);

    const Hash_String& GetTypeName() const { return typeName; }
    bool Loop() const { return *loop; }
    float AlphaHigh() const;
    bool UniformSize() const { return *uniformSize; }
    const std::string& MeshText() const { return mesh->text; }
    int MeshVertices() const { return *meshVertices; }
    glm::vec2 LifeProperty() const;
    std::size_t LiveCount() const;

    static constexpr int MinMeshVertices = 3;
    static constexpr int MaxMeshVertices = 65533;

    Emitter* emitter = nullptr;
    ParticleOrigin* origin = nullptr;
    PropertySet<ParticleManagerKey> variables;
    ParticleRange lifeRange, speedRange, angleRange, intervalRange;
    ParticleSizeRange sizeRange;
    ParticleColorRange colorRange;
    bool finished = false;
    Hash_String typeName;
    float emissionTimer = 0.0f;
    Source* source = nullptr;
    std::map<Hash_String, ParticleBehavior*> behaviors;
    std::vector<Particle*> pool;
    std::size_t cursor = 0;

    using FloatPair = PropertyPair<float, float>;
    // Direct references into `variables`, valid for the manager's life.
    Bound<FloatPair> speed = variables.BindProperty<FloatPair>(ParticleManagerKey::Speed); // "Low", "High"
    Bound<PropertyArray<float, 4>> size = variables.BindProperty<PropertyArray<float, 4>>(ParticleManagerKey::Size);
    Bound<FloatPair> angle = variables.BindProperty<FloatPair>(ParticleManagerKey::Angle); // degrees
    Bound<PropertyArray<float, 6>> color = variables.BindProperty<PropertyArray<float, 6>>(ParticleManagerKey::Color);
    Bound<FloatPair> alpha = variables.BindProperty<FloatPair>(ParticleManagerKey::Alpha);
    Bound<FloatPair> life = variables.BindProperty<FloatPair>(ParticleManagerKey::Life); // seconds
    Bound<bool> loop = variables.Bind<bool>(ParticleManagerKey::Loop);
    Bound<MeshTypeConversion> mesh = variables.Bind<MeshTypeConversion>(ParticleManagerKey::Mesh);
    Bound<bool> uniformSize = variables.Bind<bool>(ParticleManagerKey::UniformSize);
    Bound<FloatPair> interval = variables.BindProperty<FloatPair>(ParticleManagerKey::Interval); // seconds
    Bound<int> meshVertices = variables.Bind<int>(ParticleManagerKey::MeshVertices);
    Bound<PropertyPair<bool, bool>> randomFlip =
        variables.BindProperty<PropertyPair<bool, bool>>(ParticleManagerKey::RandomFlip);

protected:
    // The template's properties read from the object (absent keys keep its values); nothing else copied.
    ParticleManager(const Hash_String& kind, const ParticleManager& templateManager, const nlohmann::json& object,
                    Emitter* owner);
    // The other's properties and behaviour set; caches 0, empty pool.
    ParticleManager(const Hash_String& kind, const ParticleManager& other, Emitter* owner);

    // The random values of a new or recycled particle, in draw order.
    struct Draw
    {
        float interval, speed, angle;
        glm::vec2 size;
        float life;
        glm::vec2 position;
        glm::vec4 color;
        bool flipX, flipY;
    };
    Draw DrawParticle();
    void RefreshCaches();
    void SpawnBehaviors(Particle& particle);
    // Whether the manager draws with a sheet (a "Texture" manager).
    virtual bool Textured() const { return false; }

private:
    void ClampMeshVertices();
};

// The manager kinds by type name, walked in ascending hash order ("Shape", then "Texture"). Filled before
// main with one prototype of each kind, only read afterwards.
using ParticleManagerRegistry = PrototypeRegistry<ParticleManager>;

} // namespace Vesk
