#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The front end's images, under Art_Assets/Menu/: the menu buttons, the options widgets, the quit
// questions, the pause panel and its web, the controls screen's veil, key tips and labels, and the
// skeletons (page, atlas and skeleton file) of the credits and of the two animatics. All lettering comes from MenuFont.
//
// A button is one column of two 311 by 120 cells: 0 the item at rest (cooled bronze), 1 the item
// highlighted (molten gold in an ember glow, underlined by an ember line), which the buttons' "Deselect"
// and "Select" sequences show.
struct MenuImage
{
    std::string path; // relative to the asset root
    std::function<Image()> make;
};
const std::vector<MenuImage>& MenuImages();

struct MenuText
{
    std::string path; // relative to the asset root
    std::function<std::string()> make;
};
const std::vector<MenuText>& MenuTexts();

} // namespace Vesk::AssetGen
