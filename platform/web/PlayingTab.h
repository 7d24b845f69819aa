#pragma once

#include <functional>

namespace platform::web {

// Of the tabs and windows that run the game from one site (the installed app is one of them), the one
// that took the game last plays; the others hear of it through the storage they share.
namespace PlayingTab {

// Takes the game for this page.
void Take();
// True while another page has taken the game since this one took it last.
bool TakenElsewhere();
// Pauses the game, as leaving the page does, and shows the page's notice that the game goes on
// elsewhere; its button calls `playHere` after the notice has gone.
void ShowPlayingElsewhere(std::function<void()> playHere);

}  // namespace PlayingTab

}  // namespace platform::web
