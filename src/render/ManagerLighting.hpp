#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/Framebuffer.hpp"
#include "render/Manager.hpp"

namespace Vesk
{

class Light;
class MessageData;

// How a light group changes the light map; groups are drawn in this order. "Add" adds the light
// (weighted by its alpha), "Subtract" takes it away (a shadow), "Multiply" caps the light map at the
// light's colour (its texture's colour times its tint: white leaves the map as it is).
enum class LightBlendType
{
    Add = 0,
    Subtract = 1,
    Multiply = 2
};

// "Add", "Subtract" and "Multiply" (whole text, exact case); any other text sends "No corresponding
// blend type found for: \"<text>\". Check spelling. Returning Add as default." (level 1) and answers Add.
LightBlendType BlendTypeEnum(const std::string& text);
// The text of a blend type; any other value sends "No corresponding string found given blend type.
// Returning Add as default." (level 1) and answers "Add".
std::string BlendTypeString(LightBlendType type);

// Place 0 of the graphics managers: the light pass, which runs first in every frame's draw. It renders
// the light map, a floating-point image the size of the window less 25 rows (as the window was at Init),
// cleared to the ambient level, into which every light registered for the frame is blended by its group.
// With bloom on, the bright parts (above the cutoff) are extracted into a target of their own, blurred in
// two smaller targets (the window over "Downsampling", which counts as at least 1; at least 1 by 1)
// "BlurPasses" times each way (clamped to [0, 16]) and added back into the light map, which is then the
// finished map. The extract writes only what the first blur pass reads (see BloomLayout), so its target
// is that layout's size. Subtracted lights may leave the finished map below zero; every sprite program
// reads it at zero at least. The finished map is left on texture unit 1 for the sprite programs, and the
// texture program's "Ambient" is set. Main thread only.
class ManagerLighting final : public Manager
{
public:
    ManagerLighting();
    ~ManagerLighting() override;

    // Subscribes OnLightMessage to message type 17 and creates the four targets for the window's size;
    // leaves texture 0 bound to GL_TEXTURE_2D.
    void Init() override;
    void Update(float) override {}
    // Deletes the four targets (the pass then draws nothing) and forgets the lights.
    void Shutdown() override;
    // Forgets the lights registered for this frame.
    void Clear() override { groups_.clear(); }
    // The light pass. Afterwards: the default framebuffer bound, the viewport as before, no program, the
    // add blend equation with (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) and blending on, the finished map on
    // unit 1 and texture 0 on unit 0, which is active. The lights of the frame are forgotten.
    void Draw() override;
    // The last bloom step: the blurred bright parts, filtered up to the light map's size, added into the
    // light map (a level-2 trace, and the light map left as it is, without the "Mix" program).
    void MixPass();

    // The bus callback for type 17: files a registered light (owner: the manager).
    static void OnLightMessage(MessageData* message, void* owner);

    // The targets (null before Init and after Shutdown); blur index 0 or 1. After the pass the light map
    // is the finished map.
    const Framebuffer* LightMap() const { return lightMap_.get(); }
    const Framebuffer* Bright() const { return bright_.get(); }
    const Framebuffer* Blur(int i) const { return blur_[i & 1].get(); }
    // The texture the sprite programs read as the finished light map: the light map's (0 before Init).
    unsigned LightMapTexture() const;
    // How many lights are filed for the coming pass.
    std::size_t LightCount() const;

private:
    struct Entry
    {
        Light* light;
        std::shared_ptr<bool> alive;
    };

    void File(Light* light);
    void DrawLights();
    void Bloom(float cutoff, int passes);
    void TakeSpareBloomTargets();

    std::map<LightBlendType, std::vector<Entry>> groups_;
    // Reads whole texels on unit 0 without filtering them, for the passes whose taps fall on texel
    // centres (0 before Init and after Shutdown).
    unsigned texelSampler_ = 0;
    std::unique_ptr<Framebuffer> lightMap_;
    std::unique_ptr<Framebuffer> bright_;
    std::unique_ptr<Framebuffer> blur_[2];
    // The bright parts' and blur targets of the blur size used before the present one (empty until the
    // size first changes).
    std::unique_ptr<Framebuffer> spareBright_;
    std::unique_ptr<Framebuffer> spareBlur_[2];
};

// Where the bright parts go in their target and where the first blur pass finds its taps there. The
// first pass reads every tap with a linear filter between two rows of the light map (and, when the light
// map is an even multiple of the blur width, midway between two columns): the extract writes those mixes
// once per blur row (and per pair of columns) instead of the whole map, and the first pass then reads
// whole texels. TapScale, TapShift and TapStride place the first pass's taps (see Blur.frag).
struct BloomLayout
{
    bool pairColumns = false;
    bool wholeTexels = false; // the first pass's taps fall on texel centres
    int width = 1;            // the size of the bright parts' target
    int height = 1;
    float tapScale = 1.0f;
    float tapShift = 0.0f;
    float tapStride = 2.0f;
};
// The layout for a light map of mapWidth x mapHeight and blur targets of blurWidth x
// blurHeight.
BloomLayout BloomLayoutFor(int mapWidth, int mapHeight, int blurWidth, int blurHeight);

// The blur targets' size for a window and a downsampling factor: (width, height - 25) over the factor
// (a factor below 1, or not a number, counts as 1), truncated, at least 1 each.
std::pair<int, int> BlurTargetSize(int windowWidth, int windowHeight, float downsampling);

} // namespace Vesk
