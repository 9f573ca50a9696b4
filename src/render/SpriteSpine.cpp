/*
 * Keeps a skeleton source beside the four data values and hands the sprite's work on to it. Each
 * constructor gives the sprite a source of its own, which the destructor deletes. A committed
 * value only marks the sprite dirty; RebuildSource later gives the source its program and has it
 * reload. From then on Update advances the animation state and Render draws through the same
 * source.
 */
#include "render/SpriteSpine.hpp"

#include <algorithm>
#include <memory>

#include "core/ComponentRegistry.hpp"
#include "platform/spine/AnimationState.hpp"
#include "render/ManagerShader.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, SpriteSpine> spriteSpinePrototype;

} // namespace

const Hash_String& SpriteSpine::TypeName()
{
    static const Hash_String type("SpriteSpine");
    return type;
}

const PropertyTable<SpriteSpineKey>& SpriteSpine::Table()
{
    static const PropertyTable<SpriteSpineKey> table{
        Field(SpriteSpineKey::SpineJson, "SpineJSON", Hash_String("")),
        Field(SpriteSpineKey::SpineAtlas, "SpineAtlas", Hash_String("")),
        Field(SpriteSpineKey::MixTime, "MixTime", 0.0f),
        Field(SpriteSpineKey::Scalar, "Scalar", 0.0f),
    };
    return table;
}

SpriteSpine::SpriteSpine() : ComponentBase(Family(), nullptr) { source = new SourceSpine(this); }

SpriteSpine::SpriteSpine(const SpriteSpine& other) : ComponentBase(other)
{
    // Cloning for this sprite keeps one owner per source; copying the pointer would make both
    // destructors delete it.
    source = other.source ? other.source->Clone(this) : new SourceSpine(this);
}

SpriteSpine::SpriteSpine(const SpriteSpine& prototype, const nlohmann::json& object)
    : ComponentBase(prototype, object)
{
    source = prototype.source ? prototype.source->Clone(this) : new SourceSpine(this);
}

SpriteSpine::~SpriteSpine()
{
    // The editor's panel may remember this sprite; a new one at the same address must reload the fields.
    ForgetPanel(this);
    delete source;
}

bool SpriteSpine::IsInView(Transform* transformToTest) { return source ? source->IsVisible(transformToTest) : false; }

void SpriteSpine::Update(float dt)
{
    // With no skeleton or state, or with failed set, this returns early and justSet keeps its
    // value. Otherwise dt is scaled first: 0.02 at a time scale of 0.5 advances the state by 0.01.
    SourceSpine* spine = SpineSource();
    if (!spine || !spine->skeleton || !spine->state || spine->failed)
        return;
    spAnimationState_update(spine->state, dt * spine->timeScale);
    spine->justSet = false;
}

void SpriteSpine::Render()
{
    // The source sets "tint" itself once its program is current.
    if (source)
        source->Draw(transform);
}

void SpriteSpine::RebuildSource()
{
    if (!source)
    {
        Trace("Source Spine was not allocated in constructor.", 1);
        return;
    }
    static const Hash_String empty("");
    if (*atlas != empty && *json != empty)
    {
        source->SetShader(ManagerShader::GetShader(Hash_String(shader->text)));
        SpineSource()->Reload();
    }
    // Cleared even when the path test above fails and nothing was reloaded; only the return
    // without a source leaves it set.
    dirty = false;
}

void SpriteSpine::CommitMixTime(float value)
{
    *mixTime = std::clamp(value, 0.0f, 3.0f);
    dirty = true;
}

void SpriteSpine::CommitScalar(float value)
{
    *scalar = std::clamp(value, 0.0f, 3.0f);
    dirty = true;
}

} // namespace Vesk
