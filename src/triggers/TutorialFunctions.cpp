// The animatics and the controls screen with its tutorial: a figure of the player runs, swings, runs back
// with the lantern going out, jumps, falls with the lantern relighting and lands, while the key tip of
// each move lights up with its flame and label.
#include "behaviours/ButtonBehavior.hpp"
#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "core/System.hpp"
#include "core/Transform.hpp"
#include "render/AnimationSequence.hpp"
#include "render/AnimationSpine.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/Light.hpp"
#include "render/SourceSpine.hpp"
#include "render/SpriteSheet.hpp"
#include "render/SpriteSpine.hpp"
#include "triggers/GameFunctionState.hpp"
#include "triggers/GameFunctions.hpp"
#include "triggers/MenuObjects.hpp"
#include "triggers/SceneLookup.hpp"

namespace Vesk::GameFunctions
{
namespace
{

using namespace MenuObjects;

// The seventeen objects in the order they are handled; the indices below name them.
const std::array<const char*, TutorialCache::ObjectCount> TutorialNames{
    "OlviTutorial", "FlameTutorial", "Tip_D",       "Tip_A",       "Tip_Space",  "Tip_J",      "Tip_K",
    "Flame_D",      "Flame_A",       "Flame_Space", "Flame_J",     "Flame_K",    "Label_Right", "Label_Left",
    "Label_Jump",   "Label_Swing",   "Label_Lantern"};
constexpr int Figure = 0;
constexpr int FigureFlame = 1;
constexpr int FirstTip = 2;
constexpr int FirstTipFlame = 7;
constexpr int FirstLabel = 12;
constexpr int TipCount = 5;
// The tips in order: D (run right), A (run left), Space (jump), J (swing), K (lantern).
enum Tip
{
    TipD,
    TipA,
    TipSpace,
    TipJ,
    TipK
};

constexpr std::array<float, 4> Full{1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::array<float, 4> Dim{1.0f, 1.0f, 1.0f, 0.25f};

const char* const RunClip = "G1_Anim_RunL_01";
const char* const SwingClip = "G1_Anim_SwingL_01";
const char* const JumpClip = "G1_Anim_JumpL_01";
const char* const FallClip = "G1_Anim_FallL_01";
const char* const LandClip = "G1_Anim_LandL_01";

// Where the figure and the tips go (current positions); the labels go under their tips, the flames
// above them.
constexpr glm::vec2 FigurePlace{384.0f, 0.0f};
constexpr float ArcY = 1856.0f / 7.0f;
const std::array<glm::vec2, TipCount> TipPlaces{glm::vec2{704.0f, 0.0f}, glm::vec2{64.0f, 0.0f},
                                                glm::vec2{384.0f, 320.0f}, glm::vec2{4544.0f / 7.0f, ArcY},
                                                glm::vec2{384.0f - ArcY, ArcY}};

TutorialCache& Cache() { return GameFunctionsState().tutorial; }

GameObject* Object(int index) { return Cache().objects[index].Get(); }

// Shows or hides every tutorial object the scene has.
void ResetTutorial(bool show)
{
    for (const char* name : TutorialNames)
    {
        GameObject* object = FindInShownScene(name);
        if (show)
            Show(object);
        else
            Hide(object);
    }
}

// The figure, its flame, the tips and the labels: what the tutorial cannot run without.
bool MainObjectsCached()
{
    for (int i = 0; i < TutorialCache::ObjectCount; ++i)
    {
        const bool tipFlame = i >= FirstTipFlame && i < FirstLabel;
        if (!tipFlame && !Object(i))
            return false;
    }
    return true;
}

void CacheObjects()
{
    for (int i = 0; i < TutorialCache::ObjectCount; ++i)
        Cache().objects[i].Reset(FindInShownScene(TutorialNames[i]));
}

void LayOut()
{
    TutorialCache& cache = Cache();
    for (int i = 0; i < TipCount; ++i)
        Hide(Object(FirstTipFlame + i));

    bool placeable = true;
    for (int i = 0; i < TutorialCache::ObjectCount; ++i)
        placeable = placeable && TransformOf(Object(i));
    if (placeable)
    {
        Place(*TransformOf(Object(Figure)), FigurePlace.x, FigurePlace.y);
        for (int i = 0; i < TipCount; ++i)
        {
            Transform& tip = *TransformOf(Object(FirstTip + i));
            Place(tip, TipPlaces[i].x, TipPlaces[i].y);
            tip.UpdateMatrix();
            const glm::vec2 world = tip.WorldPosition();
            Place(*TransformOf(Object(FirstTipFlame + i)), world.x, world.y + 0.8f * *tip.height);
        }
        const float labelDrop = *TransformOf(Object(FirstTip + TipD))->height;
        for (int i = 0; i < TipCount; ++i)
            Place(*TransformOf(Object(FirstLabel + i)), TipPlaces[i].x, TipPlaces[i].y - labelDrop);
    }

    cache.figure.Reset(Object(Figure)->GetComponent<AnimationSpine>());
    cache.flames[0].Reset(Object(FigureFlame)->GetComponent<AnimationSequence>());
    for (int i = 0; i < TipCount; ++i)
    {
        GameObject* flame = Object(FirstTipFlame + i);
        cache.flames[1 + i].Reset(flame ? flame->GetComponent<AnimationSequence>() : nullptr);
        cache.sheets[i].Reset(SheetOf(Object(FirstTip + i)));
        cache.sheets[TipCount + i].Reset(SheetOf(Object(FirstLabel + i)));
    }

    bool tips = true, labels = true, flames = true;
    for (int i = 0; i < TipCount; ++i)
    {
        tips = tips && cache.sheets[i];
        labels = labels && cache.sheets[TipCount + i];
        flames = flames && cache.flames[1 + i];
    }
    for (int i = 0; i < TipCount; ++i)
    {
        if (tips)
            cache.sheets[i].Get()->SetColor(Dim);
        if (labels)
            cache.sheets[TipCount + i].Get()->SetColor(Dim);
        if (flames)
            cache.flames[1 + i].Get()->SetSequence("Flicker");
    }
}

// The Light of the figure's flame object, or null.
Light* GetTutorialFlameLight()
{
    AnimationSequence* flame = Cache().flames[0].Get();
    GameObject* owner = flame ? flame->GetOwner() : nullptr;
    return owner ? dynamic_cast<Light*>(owner->FindComponent(Light::Family())) : nullptr;
}

// One tip with its label lit (full) or put back (dim); a missing label is skipped.
void LightTip(int tip, bool lit)
{
    if (SpriteSheet* sheet = Cache().sheets[tip].Get())
        sheet->SetColor(lit ? Full : Dim);
    if (SpriteSheet* label = Cache().sheets[TipCount + tip].Get())
        label->SetColor(lit ? Full : Dim);
}

// The tip's flame: hidden, or shown and playing its current sequence.
void ShowTipFlame(int tip, bool show)
{
    GameObject* flame = Object(FirstTipFlame + tip);
    if (!show)
    {
        Hide(flame);
        return;
    }
    Show(flame);
    if (AnimationSequence* sequence = Cache().flames[1 + tip].Get())
        sequence->Play();
}

// The figure's lantern: a sequence played, and its light switched when asked.
void FigureFlameTo(const char* sequenceName, int light)
{
    if (AnimationSequence* flame = Cache().flames[0].Get())
    {
        flame->SetSequence(sequenceName);
        flame->Play();
    }
    if (light >= 0)
    {
        if (Light* lantern = GetTutorialFlameLight())
            lantern->SetEnabled(light == 1);
    }
}

void PlayFigure(AnimationSpine& figure, const char* clip, bool mirrored)
{
    if (figure.sprite)
        figure.sprite->SetFlipX(mirrored);
    figure.SetAnimation(clip, false);
}

// Hides every object of the shown scene but the animatic, starts the animatic's components and plays the
// clip.
GameObject* StartAnimatic(const char* clip, bool rebuildSprite)
{
    SceneBuffer* shown = ShownScene();
    if (!shown)
        return nullptr;
    for (GameObject* object : shown->objects)
        Hide(object);
    GameObject* animatic = shown->FindByName("Animatic");
    if (!animatic)
        return nullptr;
    Show(animatic);
    for (Component* component : animatic->components)
    {
        component->SetEnabled(true);
        component->Start();
    }
    Engine* engine = EngineInstance();
    if (rebuildSprite && engine && dynamic_cast<GraphicsSystem*>(engine->At(SystemPlace::Graphics)))
    {
        if (auto* sprite = animatic->GetComponent<SpriteSpine>())
            sprite->RebuildSource();
    }
    if (auto* animation = animatic->GetComponent<AnimationSpine>())
        animation->SetAnimation(clip, false);
    return animatic;
}

} // namespace

void Animatic()
{
    if (StartAnimatic("Opening_Animatic_01", false))
    {
        StartEvent("event:/Music/Animatic");
        StopEvent("event:/Music/Menu_Music");
    }
}

void EndAnimatic()
{
    if (StartAnimatic("Closing_Animatic_Anim_01", true))
        StartEvent("event:/Music/End_Animatic");
}

void ControlsPlay()
{
    GameFunctionsState().tutorialLaidOut.store(false);
    if (GameLogic())
    {
        GameObject* back = FindInShownScene("ControlsBackButton");
        Show(back);
        SelectOn(back, true);
        SelectOn(FindInShownScene("ControlsButton"), false);
        Show(FindInShownScene("FadeBox"));
        Hide(FindInShownScene("Light"));
        ResetTutorial(true);
    }
    Tutorial();
}

void ControlsStartup()
{
    if (!GameLogic())
        return;
    GameObject* back = FindInShownScene("ControlsBackButton");
    if (ButtonBehavior* backButton = ButtonOf(back); backButton && backButton->selected)
    {
        SelectOn(FindInShownScene("ControlsButton"), true);
        backButton->Select(false);
    }
    Hide(back);
    Hide(FindInShownScene("FadeBox"));
    Show(FindInShownScene("Light"));
    ResetTutorial(false);
}

void Tutorial()
{
    if (!GameLogic())
        return;
    GameFunctionState& state = GameFunctionsState();
    TutorialCache& cache = state.tutorial;
    if (!MainObjectsCached() || !state.tutorialLaidOut.load())
    {
        CacheObjects();
        ResetTutorial(true);
    }
    if (!MainObjectsCached())
        return;
    if (!state.tutorialLaidOut.load())
    {
        state.tutorialLaidOut.store(true);
        LayOut();
    }

    AnimationSpine* figure = cache.figure.Get();
    bool tipSheets = true;
    for (int i = 0; i < TipCount; ++i)
        tipSheets = tipSheets && cache.sheets[i];
    if (!figure || !cache.flames[0] || !tipSheets)
        return;
    if (figure->sprite && figure->sprite->SpineSource())
        figure->sprite->SpineSource()->timeScale = 1.0f;
    const Hash_String current = figure->GetAnimationName();

    int& step = cache.step;
    switch (step)
    {
    case 0:
        PlayFigure(*figure, RunClip, false);
        ShowTipFlame(TipSpace, false);
        LightTip(TipSpace, false);
        ShowTipFlame(TipD, true);
        LightTip(TipD, true);
        FigureFlameTo("Flicker", -1);
        ++step;
        return;
    case 1:
        PlayFigure(*figure, SwingClip, false);
        ShowTipFlame(TipD, false);
        LightTip(TipD, false);
        ShowTipFlame(TipJ, true);
        LightTip(TipJ, true);
        FigureFlameTo("Flicker", -1);
        ++step;
        return;
    case 2:
        PlayFigure(*figure, RunClip, true);
        ShowTipFlame(TipJ, false);
        LightTip(TipJ, false);
        ShowTipFlame(TipA, true);
        ShowTipFlame(TipK, true);
        LightTip(TipA, true);
        LightTip(TipK, true);
        FigureFlameTo("Extinguish", 0);
        ++step;
        return;
    case 3:
        PlayFigure(*figure, JumpClip, true);
        ShowTipFlame(TipA, false);
        LightTip(TipA, false);
        ShowTipFlame(TipSpace, true);
        LightTip(TipSpace, true);
        ++step;
        return;
    default:
        break;
    }
    // From the jump on, each finished clip leads to the next: the fall (the lantern relit), the landing,
    // then the cycle starts again. Any other clip is left to finish.
    if (current == Hash_String(JumpClip))
    {
        PlayFigure(*figure, FallClip, false);
        ShowTipFlame(TipK, false);
        LightTip(TipK, false);
        FigureFlameTo("Alight", 1);
    }
    else if (current == Hash_String(FallClip))
    {
        PlayFigure(*figure, LandClip, false);
        step = 0;
    }
}

} // namespace Vesk::GameFunctions
