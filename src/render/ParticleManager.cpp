/*
 * Keeps an Emitter's particle settings, turns them to and from JSON, and runs a fixed pool of
 * particles. A manager is made from a template by CreateFromJson, CloneFrom or Clone, each of
 * which constructs it first and then calls ReadJson to supply origin and source. ResetPool copies
 * the properties into cached ranges and fills the pool; after that each Update releases bursts,
 * steps the live particles and recycles the dead. Live and held particles form a prefix of the
 * pool, and cursor marks the last slot released. The update loop, the burst and the live count all
 * depend on that prefix.
 */
#include "render/ParticleManager.hpp"

#include <algorithm>
#include <memory>

#include "core/Property.hpp"
#include "core/Transform.hpp"
#include "core/Utilities.hpp"
#include "render/Emitter.hpp"
#include "render/ManagerMesh.hpp"
#include "render/ManagerShader.hpp"
#include "render/Particle.hpp"
#include "render/ParticleBehavior.hpp"
#include "render/ParticleManagerTexture.hpp"
#include "render/ParticleOrigin.hpp"
#include "render/SourceShape.hpp"
#include "render/SourceSheet.hpp"

namespace Vesk
{
namespace
{

// low' = 0 when low is negative, else min(low, max(high, 0)); high' = max(high, low').
ParticleRange ClampRange(float low, float high)
{
    // Worked values: (5, 2) gives low = min(5, 2) = 2 and high = 2; (-4, 7) gives 0 and 7; (3, -1)
    // gives 0 and 0. High is computed from the new low, so the pair cannot come out inverted.
    ParticleRange range;
    range.low = low < 0.0f ? 0.0f : std::min(low, std::max(high, 0.0f));
    range.high = std::max(high, range.low);
    return range;
}

// The initialiser runs for its side effect during static initialisation, which puts both
// prototypes in the registry before main. The bool exists to give the lambda something to
// initialise.
const bool prototypesFiled = [] {
    ParticleManagerRegistry::Global().Register(new ParticleManager(ParticleManager::ShapeName()));
    ParticleManagerRegistry::Global().Register(new ParticleManagerTexture);
    return true;
}();

} // namespace

// ---- names ----

const Hash_String& ParticleManager::ShapeName()
{
    // A function-local static is built on first call, so the prototype registration above can use
    // the name whatever order the static objects of the program are initialised in.
    static const Hash_String name("Shape");
    return name;
}

const Hash_String& ParticleManager::TextureName()
{
    static const Hash_String name("Texture");
    return name;
}

const PropertyTable<ParticleManagerKey>& ParticleManager::Table()
{
    using Key = ParticleManagerKey;
    // Built once and shared. A prototype starts from these defaults, and managers made from a
    // template start from the template's values instead.
    static const PropertyTable<Key> table{
        FieldPair(Key::Speed, "Speed", "Low", 10.0f, "High", 20.0f),
        FieldArray<float, 4>(Key::Size, "Size", {"WidthLow", "HeightLow", "WidthHigh", "HeightHigh"},
                             {10.0f, 10.0f, 20.0f, 20.0f}),
        FieldPair(Key::Angle, "Angle", "Low", 0.0f, "High", 0.0f),
        FieldArray<float, 6>(Key::Color, "Color", {"RLow", "GLow", "BLow", "RHigh", "GHigh", "BHigh"},
                             {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f}),
        FieldPair(Key::Alpha, "Alpha", "Low", 1.0f, "High", 1.0f),
        FieldPair(Key::Life, "Life", "Low", 1.0f, "High", 10.0f),
        Field(Key::Loop, "Loop", true),
        Field(Key::Mesh, "Mesh", MeshTypeConversion(SpriteMeshType::Square)),
        Field(Key::UniformSize, "UniformSize", true),
        FieldPair(Key::Interval, "Interval", "Low", 0.0f, "High", 5.0f),
        Field(Key::MeshVertices, "MeshVertices", 16),
        FieldPair(Key::RandomFlip, "Random Flip", "X", true, "Y", true),
    };
    return table;
}

// ---- construction ----

ParticleManager::ParticleManager(const Hash_String& kind) : variables(Table()), typeName(kind) {}

// Takes the template's values overlaid with the object's. The template's behaviours are not
// copied, so a manager read from JSON has just those its own "Behavior" list names.
ParticleManager::ParticleManager(const Hash_String& kind, const ParticleManager& templateManager,
                                 const nlohmann::json& object, Emitter* owner)
    : emitter(owner), variables(templateManager.variables, object), typeName(kind)
{
    // Values read from JSON go straight into the property without passing SetMesh, so the limits
    // are applied here: 1 becomes 3 and 70000 becomes 65533.
    ClampMeshVertices();
}

// Origin and source stay null here; the caller must follow with ReadJson. The behaviour map copies
// pointers to the shared prototypes.
ParticleManager::ParticleManager(const Hash_String& kind, const ParticleManager& other, Emitter* owner)
    : emitter(owner), variables(other.variables), typeName(kind), behaviors(other.behaviors)
{
}

// Behaviours are not deleted because the registry's prototypes are shared by every manager.
// Deleting a null origin or source, as on a prototype, does nothing.
ParticleManager::~ParticleManager()
{
    ClearPool();
    delete origin;
    delete source;
}

void ParticleManager::ClampMeshVertices()
{
    *meshVertices = std::clamp(*meshVertices, MinMeshVertices, MaxMeshVertices);
}

void ParticleManager::ReadJson(const nlohmann::json& object, const ParticleOrigin* templateOrigin,
                               const Source* templateSource)
{
    // A list that is present replaces the whole set, even when empty. Without one the set stays as
    // constructed, which is how a clone, read from an empty object, keeps its copied behaviours.
    if (object.is_object())
    {
        auto list = object.find("Behavior");
        if (list != object.end())
        {
            // The list is converted before the set is cleared, so a type error throws with the old
            // behaviours still in place.
            const auto names = list->get<std::vector<std::string>>();
            behaviors.clear();
            for (const std::string& behaviorName : names)
                AddBehavior(Hash_String(behaviorName));
        }
    }

    // The template's own origin kind is tried first, so it wins when the object names several
    // kinds. Next comes the first registered kind the object contains, then a clone of the
    // template's origin, and last a plain ParticleOrigin.
    ParticleOrigin* made = nullptr;
    if (templateOrigin && object.contains(templateOrigin->GetName().str()))
        made = templateOrigin->CreateFromJson(object);
    else
    {
        for (const auto& [kind, prototype] : ParticleOriginRegistry::Global().Entries())
        {
            if (object.contains(kind.str()))
            {
                made = prototype->CreateFromJson(object);
                break;
            }
        }
        if (!made)
            made = templateOrigin ? templateOrigin->Clone() : new ParticleOrigin;
    }
    // The old origin is deleted after its replacement exists, so an exception above leaves the
    // manager with a valid origin.
    delete origin;
    origin = made;

    // A source belongs to an Emitter, so a manager without one stops here.
    if (!emitter)
        return;
    // A template source is cloned when its type suits this manager. Making a Shape manager from a
    // Texture one fails the cast and gets a new SourceShape. A null template also fails it.
    Source* madeSource = nullptr;
    const bool sameKind = Textured() ? dynamic_cast<const SourceSheet*>(templateSource) != nullptr
                                     : dynamic_cast<const SourceShape*>(templateSource) != nullptr;
    if (templateSource && sameKind)
        madeSource = templateSource->Clone(emitter);
    else if (Textured())
        madeSource = new SourceSheet(emitter);
    else
        madeSource = new SourceShape(emitter);
    delete source;
    source = madeSource;
}

ParticleManager* ParticleManager::CreateFromJson(const nlohmann::json& object, Emitter* owner) const
{
    // A JSON type error in the behaviour list or the origin must not leak the new manager.
    std::unique_ptr<ParticleManager> made(new ParticleManager(ShapeName(), *this, object, owner));
    // ReadJson has to run on the finished object: it calls the virtual Textured(), which inside
    // the base constructor would not reach a derived override.
    made->ReadJson(object, origin, source);
    return made.release();
}

// The empty object names no behaviour or origin, so ReadJson keeps the copied set and clones the
// other's origin.
ParticleManager* ParticleManager::CloneFrom(const ParticleManager& other, Emitter* owner) const
{
    auto* made = new ParticleManager(ShapeName(), other, owner);
    made->ReadJson(nlohmann::json::object(), other.origin, other.source);
    return made;
}

ParticleManager* ParticleManager::Clone(Emitter* owner) const { return CloneFrom(*this, owner); }

// ---- JSON ----

namespace
{

// Emplace leaves an existing key alone, so the part added first wins on a clash. A null or empty
// part adds nothing.
void AddMembers(nlohmann::json& out, const nlohmann::json& part)
{
    if (!part.is_object() || part.empty())
        return;
    if (!out.is_object())
        out = nlohmann::json::object();
    for (auto it = part.begin(); it != part.end(); ++it)
        out.emplace(it.key(), it.value());
}

void AddBehaviors(nlohmann::json& out, const std::map<Hash_String, ParticleBehavior*>& behaviors)
{
    if (behaviors.empty())
        return;
    nlohmann::json names = nlohmann::json::array();
    for (const auto& [behaviorName, behavior] : behaviors)
        names.push_back(behaviorName.str());
    if (!out.is_object())
        out = nlohmann::json::object();
    out["Behavior"] = std::move(names);
}

} // namespace

NamedJson ParticleManager::WriteJson() const
{
    nlohmann::json out = nlohmann::json::object();
    AddMembers(out, variables.SerializeAll());
    if (origin)
    {
        nlohmann::json written = nlohmann::json::object();
        origin->WriteJson(written, nullptr);
        AddMembers(out, written);
    }
    AddBehaviors(out, behaviors);
    return NamedJson(typeName, std::move(out));
}

// Properties and origin are written as differences, but the behaviours in full: CreateFromJson
// does not inherit the template's set, so a partial list would lose the shared ones on loading.
NamedJson ParticleManager::WriteJsonDiff(const ParticleManager& other) const
{
    nlohmann::json out = nlohmann::json::object();
    AddMembers(out, variables.SerializeDiff(other.variables));
    if (origin)
    {
        nlohmann::json written = nlohmann::json::object();
        origin->WriteJson(written, other.origin);
        AddMembers(out, written);
    }
    AddBehaviors(out, behaviors);
    return NamedJson(typeName, std::move(out));
}

// ---- pool ----

void ParticleManager::RefreshCaches()
{
    // Particles are drawn from these caches, not from the properties. A property written directly
    // therefore has no effect on draws until the next ResetPool, while the range setters update
    // both.
    lifeRange = {life->first, life->second};
    speedRange = {speed->first, speed->second};
    angleRange = {angle->first, angle->second};
    intervalRange = {interval->first, interval->second};
    const auto& s = size->values;
    sizeRange = {{s[0], s[1]}, {s[2], s[3]}};
    const auto& c = color->values;
    // The three colour channels and the separate Alpha property are joined, so that one draw
    // covers all four components.
    colorRange = {{c[0], c[1], c[2], alpha->first}, {c[3], c[4], c[5], alpha->second}};
}

void ParticleManager::SpawnBehaviors(Particle& particle)
{
    for (const auto& [behaviorName, behavior] : behaviors)
        behavior->OnSpawn(particle, *this);
}

void ParticleManager::ResetPool()
{
    if (!emitter)
        return;
    emissionTimer = 0.0f;
    finished = false;
    RefreshCaches();
    // A negative ParticleNumber is raised to 0 before the cast, which would otherwise turn it into
    // a huge unsigned count.
    const std::size_t wanted = static_cast<std::size_t>(std::max(0, *emitter->particleNumber));
    // A pool already of the right size keeps its particles as they are, and a growing pool keeps
    // its existing ones and appends the rest.
    if (pool.size() != wanted)
    {
        // A smaller pool is rebuilt from nothing rather than trimmed.
        if (pool.size() > wanted)
            ClearPool();
        pool.reserve(wanted);
        while (pool.size() < wanted)
        {
            // NewParticle is virtual, so a derived manager fills the pool with its own particle
            // type. It does not run OnSpawn, hence the call below.
            Particle* particle = NewParticle();
            pool.push_back(particle);
            SpawnBehaviors(*particle);
        }
    }
    cursor = 0;
}

void ParticleManager::ClearPool()
{
    for (Particle* particle : pool)
        delete particle;
    pool.clear();
    cursor = 0;
}

ParticleManager::Draw ParticleManager::DrawParticle()
{
    Draw d{};
    d.interval = RandomRange(intervalRange.low, intervalRange.high, true);
    d.speed = RandomRange(speedRange.low, speedRange.high, true);
    d.angle = RandomRange(angleRange.low, angleRange.high, true);
    d.size.x = RandomRange(sizeRange.low.x, sizeRange.high.x, true);
    d.size.y = RandomRange(sizeRange.low.y, sizeRange.high.y, true);
    d.life = RandomRange(lifeRange.low, lifeRange.high, true);
    // Without an origin particles start at (0, 0).
    d.position = origin ? origin->SpawnPosition(emitter ? emitter->transform : nullptr) : glm::vec2(0.0f);
    d.color = RandomColor(colorRange.low, colorRange.high);
    // With the random flip off on an axis the particle follows the Emitter's flip, or is unflipped
    // when there is no Emitter.
    d.flipX = randomFlip->first ? RandomFlip() == 1 : (emitter && emitter->GetFlipX());
    d.flipY = randomFlip->second ? RandomFlip() == 1 : (emitter && emitter->GetFlipY());
    return d;
}

Particle* ParticleManager::NewParticle()
{
    const Draw d = DrawParticle();
    return new Particle(d.life, d.flipX, d.flipY, d.color, d.position, d.size, d.angle, d.speed, d.interval,
                        *uniformSize);
}

// The particle object is reused, so pointers to it stay valid. OnSpawn comes after Reset so that
// behaviours adjust the fresh values instead of being overwritten by them.
void ParticleManager::ReinitParticle(Particle& particle)
{
    const Draw d = DrawParticle();
    particle.Reset(d.life, d.flipX, d.flipY, d.color, d.position, d.size, d.angle, d.speed, d.interval, *uniformSize);
    SpawnBehaviors(particle);
}

void ParticleManager::Update(float dt)
{
    if (!emitter)
        return;
    if (!finished)
    {
        // ResetPool sets the timer to 0, so the first step bursts at once. The step that bursts
        // does not subtract dt: with a timer of 1 and dt 0.25, four steps count down to 0 and the
        // next one bursts, giving one burst every five steps.
        if (emissionTimer <= 0.0f)
        {
            emissionTimer = *emitter->emissionTimer;
            EmitBurst();
        }
        else
            emissionTimer -= dt;
    }
    for (std::size_t i = 0; i < pool.size(); ++i)
    {
        Particle* particle = pool[i];
        // Past the first idle particle there are no live ones, so the walk can end.
        if (!particle->alive && !particle->held)
            break;
        particle->Update(dt);
        for (const auto& [behaviorName, behavior] : behaviors)
            behavior->Update(*particle, *this, dt);
        if (!particle->alive && !particle->held)
        {
            // With A, B, C live and cursor 2, B dying at index 1 is reset and swapped with C,
            // giving A, C, B and cursor 1. The loop then meets the idle B and stops.
            ReinitParticle(*particle);
            // The dead particle goes behind the live prefix; the one brought forward waits for the next step.
            std::swap(pool[i], pool[cursor]);
            if (cursor > 0)
                --cursor;
        }
    }
    // Cursor 0 means either one live particle or none, so slot 0 is checked as well before the
    // Emitter is disabled.
    if (!pool.empty() && cursor == 0 && !pool[0]->alive && !pool[0]->held && finished && !*loop)
        emitter->SetEnabled(false);
}

void ParticleManager::EmitBurst()
{
    if (!emitter || pool.empty())
        return;
    // At cursor 0 the first slot may be idle and must be woken itself, since the loop below starts
    // one past it. If it is already live this changes nothing.
    if (cursor == 0)
        pool[0]->alive = true;
    // With a pool of 10, a rate of 3 and no deaths, the first burst wakes slots 0 to 3, the next 4
    // to 6, then 7 to 9. The fourth steps past the end, puts cursor back to 9 and finishes unless
    // Loop is on.
    const int n = *emitter->emitterRate;
    for (int k = 0; k < n; ++k)
    {
        ++cursor;
        if (cursor >= pool.size())
        {
            cursor = pool.size() - 1;
            if (!*loop)
                finished = true;
            return;
        }
        pool[cursor]->alive = true;
    }
}

// While the Emitter is enabled, live and held particles keep their positions so that they do not
// jump in mid-flight.
void ParticleManager::PlaceAtOrigin()
{
    if (!origin || !emitter || !emitter->transform)
        return;
    const bool enabled = emitter->IsEnabled();
    for (Particle* particle : pool)
    {
        if (enabled && (particle->alive || particle->held))
            continue;
        particle->position = origin->SpawnPosition(emitter->transform);
        particle->dirty = true;
    }
}

void ParticleManager::RebuildSource()
{
    if (!source)
    {
        Trace("Source Shape was not allocated in constructor.", 1);
        return;
    }
    if (!emitter)
        return;
    source->SetShader(ManagerShader::GetShader(Hash_String(emitter->shader->text)));
    // The count is clamped again because the property is public and can be written without
    // SetMesh.
    Mesh* built = ManagerMesh::GetMesh(mesh->text, static_cast<unsigned>(std::clamp(*meshVertices, MinMeshVertices,
                                                                                    MaxMeshVertices)));
    if (auto* shape = dynamic_cast<SourceShape*>(source))
        shape->mesh = built;
    else if (auto* sheet = dynamic_cast<SourceSheet*>(source))
        sheet->mesh = built;
}

void ParticleManager::SetFinished(bool value) { finished = value; }

// ---- behaviours, origin, setters ----

ParticleBehavior* ParticleManager::FindBehavior(const Hash_String& behaviorName) const
{
    // Searches this manager's own set, so a registered behaviour that was not added gives null.
    auto it = behaviors.find(behaviorName);
    return it == behaviors.end() ? nullptr : it->second;
}

// An unknown name is ignored, and adding a behaviour twice leaves one entry.
void ParticleManager::AddBehavior(const Hash_String& behaviorName)
{
    if (ParticleBehavior* behavior = ParticleBehaviorRegistry::Global().Find(behaviorName))
        behaviors.emplace(behaviorName, behavior);
}

void ParticleManager::RemoveBehavior(const Hash_String& behaviorName) { behaviors.erase(behaviorName); }

void ParticleManager::SetOrigin(const Hash_String& kind)
{
    ParticleOrigin* prototype = ParticleOriginRegistry::Global().Find(kind);
    if (!prototype)
        return;
    // The new origin is built from the old one, so the old one must outlive this line.
    ParticleOrigin* made = origin ? prototype->CloneFrom(*origin) : prototype->Clone();
    delete origin;
    origin = made;
}

// The cache makes the range count for the next draw, and the property carries it into the JSON.
// Particles already in the pool keep their drawn values until they are recycled. The other range
// setters work the same way.
void ParticleManager::SetLifeRange(float low, float high)
{
    lifeRange = ClampRange(low, high);
    life->first = lifeRange.low;
    life->second = lifeRange.high;
}

void ParticleManager::SetSpeedRange(float low, float high)
{
    speedRange = ClampRange(low, high);
    speed->first = speedRange.low;
    speed->second = speedRange.high;
}

// Negative angles are cut off: (-30, 30) becomes (0, 30).
void ParticleManager::SetAngleRange(float low, float high)
{
    angleRange = ClampRange(low, high);
    angle->first = angleRange.low;
    angle->second = angleRange.high;
}

void ParticleManager::SetIntervalRange(float low, float high)
{
    intervalRange = ClampRange(low, high);
    interval->first = intervalRange.low;
    interval->second = intervalRange.high;
}

// Width and height are clamped independently: (30, 5, 10, 8) gives widths 10 to 10 and heights 5
// to 8.
void ParticleManager::SetSizeRange(float widthLow, float heightLow, float widthHigh, float heightHigh)
{
    const ParticleRange w = ClampRange(widthLow, widthHigh), h = ClampRange(heightLow, heightHigh);
    sizeRange = {{w.low, h.low}, {w.high, h.high}};
    size->values = {w.low, h.low, w.high, h.high};
}

// Each channel is clamped by itself, with no upper limit. The fourth component goes to the
// separate Alpha property.
void ParticleManager::SetColorRange(const glm::vec4& low, const glm::vec4& high)
{
    for (int i = 0; i < 4; ++i)
    {
        const ParticleRange channel = ClampRange(low[i], high[i]);
        colorRange.low[i] = channel.low;
        colorRange.high[i] = channel.high;
    }
    color->values = {colorRange.low.r, colorRange.low.g, colorRange.low.b,
                     colorRange.high.r, colorRange.high.g, colorRange.high.b};
    alpha->first = colorRange.low.a;
    alpha->second = colorRange.high.a;
}

// Stores the choice; the source gets its new mesh when RebuildSource runs.
void ParticleManager::SetMesh(const std::string& meshName, int vertices)
{
    *mesh = MeshTypeConversion(meshName);
    *meshVertices = std::clamp(vertices, MinMeshVertices, MaxMeshVertices);
}

float ParticleManager::AlphaHigh() const { return alpha->second; }

glm::vec2 ParticleManager::LifeProperty() const { return {life->first, life->second}; }

// Counts up to the first idle particle, relying on the live prefix; held particles are included.
std::size_t ParticleManager::LiveCount() const
{
    std::size_t live = 0;
    for (const Particle* particle : pool)
    {
        if (!particle->alive && !particle->held)
            break;
        ++live;
    }
    return live;
}

} // namespace Vesk
