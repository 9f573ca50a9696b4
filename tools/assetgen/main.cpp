// assetgen: writes the generated images of the asset pack.
//
//   assetgen [ASSET_ROOT]      write every asset under ASSET_ROOT (default: Kolt_Assets)
//   assetgen --list            print the paths it writes, relative to the asset root
//
// Skeleton files (JSON and atlas text) are made beside their page images, by the text table below.
// Run it from the repository root and commit what it writes. Every asset is made by a function that
// returns its image; add new ones (tiles, light textures, particle sheets, skeleton regions) to the
// table below, each in the source file of its family.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "AnimaticSkeleton.hpp"
#include "CaveArt.hpp"
#include "DarkWallSkeleton.hpp"
#include "DebugTextures.hpp"
#include "DirtSheets.hpp"
#include "FallingPlatformSkeleton.hpp"
#include "FlowerSkeleton.hpp"
#include "Image.hpp"
#include "LanternArt.hpp"
#include "LightArt.hpp"
#include "MenuArt.hpp"
#include "MovingPlatformArt.hpp"
#include "OnOffPlatformSkeleton.hpp"
#include "ParticleArt.hpp"
#include "PlayerSkeleton.hpp"
#include "ShadowSkeleton.hpp"
#include "SpiderSkeleton.hpp"
#include "TitleArt.hpp"
#include "TorchFlameSheet.hpp"
#include "TorchSkeleton.hpp"
#include "WebSheet.hpp"
#include "WindGustSheet.hpp"
#include "WormSkeleton.hpp"

namespace
{
using namespace Vesk::AssetGen;

// Pairs a relative path with the function that draws its image. The path is a borrowed pointer, so
// the characters it points at have to outlive the entry. String literals do so by nature; a path
// taken from another table's string lasts only as long as that table stays in place.
struct Asset
{
    const char* path; // relative to the asset root
    std::function<Image()> make;
};

// Built on the first call and kept for the life of the program; callers get a reference to the one
// table. Row order is also the order in which the images are listed and written.
const std::vector<Asset>& Assets()
{
    static const std::vector<Asset> assets{
        {"Debug/Default_Texture.png", &MakeDefaultTexture},
        {"Art_Assets/Emberlow_Logo.png", &MakeTitleLogo},
        {"Art_Assets/Lantern_Mark.png", &MakeLanternMark},
        {"Art_Assets/Cave_Backdrop.png", &MakeCaveBackdrop},
        {"Art_Assets/Vignette.png", &MakeVignette},
        {"Art_Assets/Stone_Tiles.png", &MakeStoneTiles},
        {"Art_Assets/Moss_Tiles.png", &MakeMossTiles},
        {"Art_Assets/LightTextures/Soft_Light.png", &MakeSoftLight},
        {"Art_Assets/LightTextures/Core_Light.png", &MakeCoreLight},
        {"Art_Assets/VFX/Embers.png", &MakeEmbers},
        {"Art_Assets/VFX/Sparks.png", &MakeSparks},
        {"Art_Assets/VFX/Dust_Mote.png", &MakeDustMote},
        {"Art_Assets/VFX/Landing_Dust.png", &MakeLandingDust},
        {"Art_Assets/Lantern_Flame.png", &MakeLanternFlame},
        {"Art_Assets/Fuel_Bar_Top.png", &MakeFuelBarTop},
        {"Art_Assets/Fuel_Bar_Bottom.png", &MakeFuelBarBottom},
        {"Art_Assets/Fuel_Frame.png", &MakeFuelFrame},
        {"Art_Assets/Olvi.png", &MakePlayerPage},
        {"Art_Assets/DarkWall.png", &MakeDarkWallPage},
        {"Art_Assets/Animatic.png", &MakeAnimaticPage},
        {"Art_Assets/Torch.png", &MakeTorchPage},
        {"Art_Assets/Flower.png", &MakeFlowerPage},
        {"Art_Assets/OnOffPlatform.png", &MakeOnOffPlatformPage},
        {"Art_Assets/FallingPlatform.png", &MakeFallingPlatformPage},
        {"Art_Assets/Spider.png", &MakeSpiderPage},
        {"Art_Assets/Worm.png", &MakeWormPage},
        {"Art_Assets/Shadow.png", &MakeShadowPage},
        {"Art_Assets/Moving_Platform.png", &MakeMovingPlatform},
        {"Art_Assets/VFX/Torch_Flame.png", &MakeTorchFlameSheet},
        {"Art_Assets/VFX/Wind_Gust.png", &MakeWindGustSheet},
        {"Art_Assets/VFX/Web_Burn.png", &MakeWebSheet},
        {"Art_Assets/VFX/Burrow.png", &MakeBurrowSheet},
        {"Art_Assets/VFX/Unburrow.png", &MakeUnburrowSheet},
    };
    return assets;
}

// The text counterpart of Asset, under the same rule for the lifetime of path. It is a separate
// type because its maker returns the file's contents as a string, which WriteText stores, while an
// Image writes itself.
struct TextAsset
{
    const char* path; // relative to the asset root
    std::function<std::string()> make;
};

const std::vector<TextAsset>& TextAssets()
{
    static const std::vector<TextAsset> assets{
        {"Art_Assets/Olvi.txt", &MakePlayerAtlas},
        {"Art_Assets/Olvi.json", &MakePlayerSkeleton},
        {"Art_Assets/DarkWall.txt", &MakeDarkWallAtlas},
        {"Art_Assets/DarkWall.json", &MakeDarkWallSkeleton},
        {"Art_Assets/Animatic.txt", &MakeAnimaticAtlas},
        {"Art_Assets/Animatic.json", &MakeAnimaticSkeleton},
        {"Art_Assets/Torch.txt", &MakeTorchAtlas},
        {"Art_Assets/Torch.json", &MakeTorchSkeleton},
        {"Art_Assets/Flower.txt", &MakeFlowerAtlas},
        {"Art_Assets/Flower.json", &MakeFlowerSkeleton},
        {"Art_Assets/OnOffPlatform.txt", &MakeOnOffPlatformAtlas},
        {"Art_Assets/OnOffPlatform.json", &MakeOnOffPlatformSkeleton},
        {"Art_Assets/FallingPlatform.txt", &MakeFallingPlatformAtlas},
        {"Art_Assets/FallingPlatform.json", &MakeFallingPlatformSkeleton},
        {"Art_Assets/Spider.txt", &MakeSpiderAtlas},
        {"Art_Assets/Spider.json", &MakeSpiderSkeleton},
        {"Art_Assets/Worm.txt", &MakeWormAtlas},
        {"Art_Assets/Worm.json", &MakeWormSkeleton},
        {"Art_Assets/Shadow.txt", &MakeShadowAtlas},
        {"Art_Assets/Shadow.json", &MakeShadowSkeleton},
    };
    return assets;
}

// The tables above with those of the families that keep their own (the cave frame's pieces, the front end's).
std::vector<Asset> AllAssets()
{
    // Works on a copy, so appending the family pieces leaves the static table as it was and a
    // second call does not add them twice.
    std::vector<Asset> all = Assets();
    // The lambda holds a reference to the piece and runs only after this function has returned, so
    // the pieces must sit in storage that outlasts the returned list. The path pointer needs the
    // same.
    for (const CaveFramePiece& piece : CaveFramePieces())
        all.push_back({piece.path, [&piece] { return MakeCaveFramePiece(piece); }});
    // c_str() points into the string held by the menu table; destroying or changing that entry
    // would leave the path dangling.
    for (const MenuImage& image : MenuImages())
        all.push_back({image.path.c_str(), image.make});
    return all;
}

std::vector<TextAsset> AllTextAssets()
{
    std::vector<TextAsset> all = TextAssets();
    for (const MenuText& text : MenuTexts())
        all.push_back({text.path.c_str(), text.make});
    return all;
}

// Creates the parent directories through the overload that reports errors by code instead of
// throwing. That code is not examined: if the directory is missing, opening the file fails and the
// function returns false. Binary mode keeps the line ends as they are in the text on every
// platform.
bool WriteText(const std::string& path, const std::string& text)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream file(path, std::ios::binary);
    return file && file.write(text.data(), static_cast<std::streamsize>(text.size()));
}
} // namespace

int main(int argc, char** argv)
{
    // Handled before the cave frame check and before any make function of the tables is called, so
    // listing writes no files.
    if (argc > 1 && std::strcmp(argv[1], "--list") == 0)
    {
        for (const Asset& asset : AllAssets())
            std::cout << asset.path << '\n';
        for (const TextAsset& asset : AllTextAssets())
            std::cout << asset.path << '\n';
        return 0;
    }
    const std::string root = argc > 1 ? argv[1] : "Kolt_Assets";
    // An empty string means that the pieces passed. The check comes before the first write, so a
    // problem here ends the run with the asset root untouched.
    if (const std::string problem = CheckCaveFramePieces(); !problem.empty())
    {
        std::cerr << "assetgen: " << problem << '\n';
        return 1;
    }
    // A failed write is counted and the loop goes on, so one run reports each path that could not
    // be written.
    int failures = 0;
    for (const Asset& asset : AllAssets())
    {
        const std::string path = root + "/" + asset.path;
        // The image is a temporary that ends with this condition, so the generated pictures are
        // not all held in memory together.
        if (asset.make().WritePng(path))
            std::cout << "wrote " << path << '\n';
        else
        {
            std::cerr << "assetgen: could not write " << path << '\n';
            ++failures;
        }
    }
    for (const TextAsset& asset : AllTextAssets())
    {
        const std::string path = root + "/" + asset.path;
        if (WriteText(path, asset.make()))
            std::cout << "wrote " << path << '\n';
        else
        {
            std::cerr << "assetgen: could not write " << path << '\n';
            ++failures;
        }
    }
    // One failure is enough for exit status 1, which lets a calling script notice an incomplete
    // asset pack.
    return failures == 0 ? 0 : 1;
}
