// Stand-ins for the game functions of the menus, the options and brightness, the pause menu, the quit
// confirmation, the credits, the animatics and the controls tutorial, whose bodies come with the menu
// buttons they drive. Until then each does nothing, so level data naming them loads and runs.
#include "triggers/GameFunctions.hpp"

namespace Vesk::GameFunctions
{

void Animatic() {}
void Tutorial() {}
void PlayCredits() {}
void Options() {}
void OptionsBack() {}
void CreditsBack() {}
void Quit() {}
void QuitNo() {}
void EndAnimatic() {}
void PauseFadePrep() {}
void PauseFadeIn() {}
void Disable() {}
void GammaDown() {}
void GammaUp() {}
void MenuOptions() {}
void MenuOptionsBack() {}
void MenuStartup() {}
void ControlsStartup() {}
void ControlsPlay() {}

} // namespace Vesk::GameFunctions
