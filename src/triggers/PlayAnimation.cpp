#include "triggers/PlayAnimation.hpp"

#include <cstring>

#include <imgui.h>

#include "core/GameObject.hpp"
#include "core/Utilities.hpp"
#include "render/AnimationSequence.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteSpine.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Effect, PlayAnimation> playAnimationPrototype;

PropertyVariables MakeAnimationProperties()
{
    const Property<Hash_String> animation(PlayAnimation::PropertyNames(0), Hash_String(""));
    const Property<bool> loop(PlayAnimation::PropertyNames(1), true);
    const Property<float> speed(PlayAnimation::PropertyNames(2), 1.0f);
    const PlayAnimation::DelayPair delay(0.0f, PlayAnimation::PropertyNames(4), 0.0f, PlayAnimation::PropertyNames(5),
                                         PlayAnimation::PropertyNames(3));
    return PropertyVariables{{0, &animation}, {1, &loop}, {2, &speed}, {3, &delay}};
}

// The panel's text buffer, shared by every PlayAnimation drawn; refilled when another one is drawn.
struct PanelState
{
    const PlayAnimation* drawn = nullptr;
    char name[256] = "";
};

PanelState& Panel()
{
    static PanelState state;
    return state;
}

} // namespace

const Hash_String& PlayAnimation::TypeName()
{
    static const Hash_String type("PlayAnimation");
    return type;
}

const std::string* PlayAnimation::PropertyNames(int key)
{
    static const PropertyNameTable table{{0, "Animation"},          {1, "Loop"}, {2, "Speed"},
                                         {3, "RandomStartupDelay"}, {4, "Min"},  {5, "Max"}};
    return table.Get(key);
}

PlayAnimation::PlayAnimation() : Effect(TypeName()), own(MakeAnimationProperties()) { BindValues(); }

PlayAnimation::PlayAnimation(const PlayAnimation& other) : Effect(other), own(other.own) { BindValues(); }

PlayAnimation::PlayAnimation(const PlayAnimation& prototype, const nlohmann::json& object)
    : Effect(prototype.typeName, object), own(prototype.own, object)
{
    BindValues();
}

void PlayAnimation::BindValues()
{
    animation = &own.Get<Property<Hash_String>>(0)->value;
    loop = &own.Get<Property<bool>>(1)->value;
    speed = &own.Get<Property<float>>(2)->value;
    auto* pair = own.Get<DelayPair>(3);
    delayMin = &pair->first;
    delayMax = &pair->second;
}

void PlayAnimation::Activate()
{
    if (!owner)
        return;
    armed = true;
    if (*delayMin >= *delayMax)
        delay = *delayMin;
    else if (*delayMax > 0.0f)
        delay = RandomRange(*delayMin, *delayMax, true);
}

void PlayAnimation::Update(float dt)
{
    if (!owner || !armed)
        return;
    if (delay >= 0.0f)
    {
        delay -= dt;
        if (delay >= 0.0f)
            return;
        if (auto* sequence = owner->GetComponent<AnimationSequence>())
        {
            sequence->SetSequence(*animation);
            sequence->Play();
        }
        SpineStep();
    }
    else if (*loop)
    {
        SpineStep();
    }
}

void PlayAnimation::SpineStep()
{
    auto* spine = owner->GetComponent<AnimationSpine>();
    if (!spine)
        return;
    if (spine->sprite)
    {
        SourceSpine* source = spine->sprite->SpineSource();
        if (source)
        {
            if (source->playing)
                return;
            source->timeScale = *speed;
        }
    }
    spine->SetAnimation(animation->str(), *loop);
}

void PlayAnimation::EditorWindow(unsigned)
{
    if (!ImGui::CollapsingHeader(typeName.c_str()))
        return;
    PanelState& panel = Panel();
    if (panel.drawn != this)
    {
        panel.drawn = this;
        std::strncpy(panel.name, animation->c_str(), sizeof panel.name - 1);
        panel.name[sizeof panel.name - 1] = '\0';
    }
    ImGui::Checkbox("Loop: ", loop);
    ImGui::InputFloat("Speed: ", speed, 0.0f, 0.0f, "%.3f");
    ImGui::NewLine();
    ImGui::TextColored(ImVec4(1.0f, 1.0f, 1.0f, 1.0f), "Random Delay: ");
    ImGui::InputFloat("Min: ", delayMin, 0.0f, 0.0f, "%.3f");
    ImGui::InputFloat("Max: ", delayMax, 0.0f, 0.0f, "%.3f");
    if (ImGui::InputText("Animation: ", panel.name, 255, ImGuiInputTextFlags_EnterReturnsTrue))
        *animation = Hash_String(panel.name);
}

} // namespace Vesk
