#include "render/ManagerLighting.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "core/GameObject.hpp"
#include "core/LightingSettings.hpp"
#include "core/MessageData.hpp"
#include "core/Transform.hpp"
#include "core/WindowSystem.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/Light.hpp"
#include "render/ManagerCamera.hpp"
#include "render/ManagerMesh.hpp"
#include "render/ManagerShader.hpp"
#include "render/ManagerTexture.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{
namespace
{

// The light targets are this many rows shorter than the window.
constexpr int ShortRows = 25;
constexpr int MaxBlurPasses = 16;
// The first blur pass reaches this many taps past its centre on either side.
constexpr int TapReach = 4;

void LightMessageCallback(MessageData* message, void* owner) { ManagerLighting::OnLightMessage(message, owner); }

GLenum Equation(LightBlendType type)
{
    switch (type)
    {
    case LightBlendType::Subtract:
        return GL_FUNC_REVERSE_SUBTRACT;
    case LightBlendType::Multiply:
        return GL_MIN;
    default:
        return GL_FUNC_ADD;
    }
}

// A usable program of that name, or null.
ShaderProgram* Program(const char* name)
{
    ShaderProgram* program = ManagerShader::GetShader(Hash_String(name));
    return program && program->Usable() ? program : nullptr;
}

// The light's square: the owner's world position and rotation, side "Strength". Null without a Transform.
bool LightModel(const Light& light, glm::mat4& model, bool& hud)
{
    GameObject* owner = light.GetOwner();
    auto* transform = owner ? owner->GetComponent<Transform>() : nullptr;
    if (!transform)
        return false;
    transform->UpdateMatrix();
    float rotation = *transform->rotation;
    if (GameObject* parent = transform->LiveParent())
    {
        if (const auto* parentTransform = parent->GetComponent<Transform>())
            rotation += *parentTransform->rotation;
    }
    const glm::vec2 position = transform->WorldPosition();
    const float c = std::cos(rotation), s = std::sin(rotation), side = *light.strength;
    model = glm::mat4(side * c, side * s, 0.0f, 0.0f, -side * s, side * c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                      position.x, position.y, 0.0f, 1.0f);
    const auto* sprite = owner->GetComponent<Sprite>();
    hud = sprite && sprite->layer->value == DrawLayer::HUD;
    return true;
}

} // namespace

LightBlendType BlendTypeEnum(const std::string& text)
{
    if (text == "Add")
        return LightBlendType::Add;
    if (text == "Multiply")
        return LightBlendType::Multiply;
    if (text == "Subtract")
        return LightBlendType::Subtract;
    Trace("No corresponding blend type found for: \"" + text + "\". Check spelling. Returning Add as default.", 1);
    return LightBlendType::Add;
}

std::string BlendTypeString(LightBlendType type)
{
    switch (type)
    {
    case LightBlendType::Add:
        return "Add";
    case LightBlendType::Subtract:
        return "Subtract";
    case LightBlendType::Multiply:
        return "Multiply";
    }
    Trace("No corresponding string found given blend type. Returning Add as default.", 1);
    return "Add";
}

std::pair<int, int> BlurTargetSize(int windowWidth, int windowHeight, float downsampling)
{
    const float factor = downsampling >= 1.0f ? downsampling : 1.0f;
    const auto scaled = [factor](int size) {
        const float value = static_cast<float>(size) / factor;
        return value >= 1.0f ? static_cast<int>(value) : 1;
    };
    return {scaled(windowWidth), scaled(windowHeight - ShortRows)};
}

BloomLayout BloomLayoutFor(int mapWidth, int mapHeight, int blurWidth, int blurHeight)
{
    BloomLayout layout;
    mapWidth = std::max(mapWidth, 1);
    mapHeight = std::max(mapHeight, 1);
    blurWidth = std::max(blurWidth, 1);
    blurHeight = std::max(blurHeight, 1);
    layout.height = std::min(blurHeight + 1, mapHeight);
    const int ratio = mapWidth / blurWidth;
    if (mapWidth % blurWidth == 0 && ratio % 2 == 0)
    {
        // Blur column i's taps read the column pairs starting at ratio i + ratio / 2 - 1 + 2k: pair
        // number m starts at column 2m + (ratio / 2 - 1) mod 2, and the taps of column i are the pairs
        // half i + (half - 1) / 2 + k, stored TapReach columns further right so that the pairs beyond
        // the left edge have columns of their own.
        const int half = ratio / 2;
        const int firstPair = (half - 1) / 2;
        const int width = half * (blurWidth - 1) + firstPair + 2 * TapReach + 1;
        if (width <= mapWidth)
        {
            layout.pairColumns = true;
            layout.wholeTexels = true;
            layout.width = width;
            layout.tapScale = static_cast<float>(half);
            layout.tapShift = static_cast<float>(firstPair + TapReach) - 0.5f * static_cast<float>(half) + 0.5f;
            layout.tapStride = 1.0f;
            return layout;
        }
    }
    // The light map's own columns, read by the first pass where its linear filter falls.
    layout.width = mapWidth;
    layout.tapScale = static_cast<float>(mapWidth) / static_cast<float>(blurWidth);
    layout.wholeTexels = mapWidth == blurWidth;
    return layout;
}

ManagerLighting::ManagerLighting() = default;
ManagerLighting::~ManagerLighting()
{
    if (texelSampler_ != 0)
        glDeleteSamplers(1, &texelSampler_);
}

void ManagerLighting::Init()
{
    listeners.Listen(MessageType::ComponentHandle, &LightMessageCallback);
    const int width = ScreenWidth(), height = ScreenHeight() - ShortRows;
    const auto [blurWidth, blurHeight] = BlurTargetSize(ScreenWidth(), ScreenHeight(), LightingSettings::Get().downsampling);
    const BloomLayout layout = BloomLayoutFor(width, height, blurWidth, blurHeight);
    lightMap_ = std::make_unique<Framebuffer>(height, width);
    bright_ = std::make_unique<Framebuffer>(layout.height, layout.width);
    blur_[0] = std::make_unique<Framebuffer>(blurHeight, blurWidth);
    blur_[1] = std::make_unique<Framebuffer>(blurHeight, blurWidth);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (texelSampler_ == 0)
    {
        glGenSamplers(1, &texelSampler_);
        glSamplerParameteri(texelSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(texelSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(texelSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(texelSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

void ManagerLighting::Shutdown()
{
    groups_.clear();
    lightMap_.reset();
    bright_.reset();
    spareBright_.reset();
    for (int i = 0; i < 2; ++i)
    {
        blur_[i].reset();
        spareBlur_[i].reset();
    }
    if (texelSampler_ != 0)
        glDeleteSamplers(1, &texelSampler_);
    texelSampler_ = 0;
}

unsigned ManagerLighting::LightMapTexture() const
{
    return lightMap_ ? lightMap_->Texture() : 0;
}

std::size_t ManagerLighting::LightCount() const
{
    std::size_t count = 0;
    for (const auto& [type, entries] : groups_)
        count += entries.size();
    return count;
}

void ManagerLighting::OnLightMessage(MessageData* message, void* owner)
{
    if (!message || message->type != MessageType::ComponentHandle || !owner)
        return;
    Component* component = static_cast<ComponentHandleMessageData*>(message)->component;
    if (!component || component->GetTypeName() != Light::Family())
        return;
    if (auto* light = dynamic_cast<Light*>(component))
        static_cast<ManagerLighting*>(owner)->File(light);
}

void ManagerLighting::File(Light* light)
{
    GameObject* owner = light->GetOwner();
    if (!owner)
        return;
    groups_[BlendTypeEnum(light->blendType->str())].push_back({light, owner->alive});
}

void ManagerLighting::Draw()
{
    const auto missing = [](const std::unique_ptr<Framebuffer>& target) { return !target || target->Handle() == 0; };
    if (missing(lightMap_) || missing(bright_) || missing(blur_[0]) || missing(blur_[1]))
    {
        groups_.clear();
        return;
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const LightingSettings settings = LightingSettings::Get();
    const int passes = std::clamp(settings.blurPasses, 0, MaxBlurPasses);

    const auto [blurWidth, blurHeight] = BlurTargetSize(ScreenWidth(), ScreenHeight(), settings.downsampling);
    const BloomLayout layout = BloomLayoutFor(lightMap_->Width(), lightMap_->Height(), blurWidth, blurHeight);
    if (blur_[0]->Height() != blurHeight || blur_[0]->Width() != blurWidth)
        TakeSpareBloomTargets();
    for (auto& target : blur_)
    {
        if (target->Height() != blurHeight || target->Width() != blurWidth)
            target->Resize(blurHeight, blurWidth);
    }
    if (bright_->Height() != layout.height || bright_->Width() != layout.width)
        bright_->Resize(layout.height, layout.width);

    // A target that the bloom passes below draw over completely needs no clear; the bright parts' target
    // is only read by them.
    lightMap_->Clear(settings.ambient, settings.ambient, settings.ambient, 1.0f, 0);
    for (int i = 0; i < 2; ++i)
    {
        if (!settings.bloom || passes * 2 <= i)
            blur_[i]->Clear(0.0f, 0.0f, 0.0f, 1.0f, -1);
    }

    lightMap_->Bind();
    if (!CheckBuff())
    {
        std::cerr << "BUFFWRONG AT BEGIN OF DRAW!" << std::endl;
        groups_.clear();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        return;
    }

    if (ShaderProgram* texture = Program("Texture"); texture && texture->Use())
        texture->SetFloat("Ambient", settings.ambient);

    DrawLights();

    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    if (settings.bloom)
        Bloom(settings.bloomCutoff, passes);

    groups_.clear();
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    lightMap_->BindTexture(1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Skeleton slots may leave other blend modes behind them from the previous frame.
    glEnable(GL_BLEND);
}

void ManagerLighting::TakeSpareBloomTargets()
{
    // Scenes may differ in their downsampling, and then the game goes back and forth between two blur
    // sizes, with the bright parts' target following the blur size. Keeping the targets of the size before
    // as spares re-creates nothing on such a change, and their memory is taken once, the first time each
    // size is met, instead of being given back and taken again at every scene change. At most two sets are
    // ever held. A spare not made yet starts at one texel, resized by the caller. The spares cost memory
    // in every scene after the change (at 1920x1080 a downsampling of 2 holds 11.6 MiB of them), so the
    // shipped scenes all use one downsampling and never make them.
    const auto swap = [](std::unique_ptr<Framebuffer>& present, std::unique_ptr<Framebuffer>& spare) {
        std::swap(present, spare);
        if (!present)
            present = std::make_unique<Framebuffer>(1, 1);
    };
    swap(bright_, spareBright_);
    for (int i = 0; i < 2; ++i)
        swap(blur_[i], spareBlur_[i]);
}

void ManagerLighting::DrawLights()
{
    Mesh* square = ManagerMesh::GetMesh("Square", 0);
    ShaderProgram* compute = Program("LightCompute");
    ManagerCamera* camera = CameraManager();
    const glm::mat4 world = camera ? camera->GetViewProjection(0.0f, glm::vec2(0.0f)) : glm::mat4(1.0f);
    if (compute && compute->Use())
    {
        compute->SetMat2("ScaleTexture", glm::mat2(1.0f));
        compute->SetTextureFrame(0.0f, 0.0f);
    }
    glEnable(GL_BLEND);
    for (const auto& [type, entries] : groups_)
    {
        glBlendEquation(Equation(type));
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        for (const Entry& entry : entries)
        {
            if (!entry.alive || !*entry.alive)
                continue;
            const Light& light = *entry.light;
            Texture* texture = ManagerTexture::GetTexture(light.texture->str());
            if (!texture)
                continue;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture->Id());
            if (compute)
            {
                glm::mat4 model;
                bool hud = false;
                if (!LightModel(light, model, hud))
                    continue;
                compute->SetTransformVertex((hud ? ManagerCamera::GetHudMatrix() : world) * model);
                compute->SetVec4("Tint", *light.r, *light.g, *light.b, *light.a);
            }
            if (square)
                square->Draw();
        }
    }
}

void ManagerLighting::Bloom(float cutoff, int passes)
{
    // Every pass up to the mix covers what it draws with opaque texels: blending would only cost time.
    glDisable(GL_BLEND);
    // Without blur passes the mix adds the cleared blur target, so nothing reads the bright parts.
    ShaderProgram* extract = Program("Extract");
    if (Program("Mix") && extract && passes > 0 && extract->Use())
    {
        const BloomLayout layout = BloomLayoutFor(lightMap_->Width(), lightMap_->Height(), blur_[0]->Width(),
                                                  blur_[0]->Height());
        extract->SetFloat("BloomCutoff", cutoff);
        extract->SetInt("BlurWidth", blur_[0]->Width());
        extract->SetInt("BlurHeight", blur_[0]->Height());
        extract->SetInt("PairColumns", layout.pairColumns ? 1 : 0);
        bright_->Bind();
        lightMap_->BindTexture(0);
        Framebuffer::DrawScreenQuad();
        if (ShaderProgram* blur = Program("Blur"); blur && blur->Use())
        {
            for (int i = 0; i < 2 * passes; ++i)
            {
                blur_[i % 2]->Bind();
                blur->SetInt("horizontal", i % 2 == 0 ? 1 : 0);
                const bool first = i == 0;
                blur->SetFloat("TapScale", first ? layout.tapScale : 1.0f);
                blur->SetFloat("TapShift", first ? layout.tapShift : 0.0f);
                blur->SetFloat("TapStride", first ? layout.tapStride : 2.0f);
                (first ? bright_ : blur_[(i - 1) % 2])->BindTexture(0);
                // Taps on texel centres read one texel each; filtering them would only cost time.
                glBindSampler(0, !first || layout.wholeTexels ? texelSampler_ : 0);
                Framebuffer::DrawScreenQuad();
            }
            glBindSampler(0, 0);
        }
    }
    glUseProgram(0);
    MixPass();
    glEnable(GL_BLEND);
}

void ManagerLighting::MixPass()
{
    ShaderProgram* mix = Program("Mix");
    if (!mix)
    {
        Trace(std::string("Mix") + ": " + "COULD NOT FIND BLEND SHADER YET BLEND WAS ENABLED!!!", 2);
        return;
    }
    mix->Use();
    // The halo is added where the light map is, so the finished map needs no target of its own; unit 0
    // must not show the target being drawn.
    lightMap_->Bind();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    blur_[1]->BindTexture(1);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ONE);
    Framebuffer::DrawScreenQuad();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace Vesk
