// Vaulter — the ways out of the result and pause panels: start a run (next, replay, restart) or go home.
//
// Starting a run costs one stamina point, taken when the button is pressed; with none left the stamina offer opens
// instead and nothing else happens. Going home is free. Both set the time scale back to 1 first, then show the
// loading panel, close the in-level panel and the panel they were pressed on, and move on when the bar is full.
#pragma once

#include <functional>
#include <string>

namespace game::RunExits {

/// Starts a run from the panel `panelName`: stamina − 1, then `sceneAction` once the loading bar is full. False (and
/// the stamina offer open) when there was no stamina.
bool StartRun(const std::string& panelName, std::function<void()> sceneAction);

/// Back to the hub ("UIScene") from the panel `panelName`; `selfFirst` closes that panel before the in-level one.
void GoHome(const std::string& panelName, bool selfFirst);

/// The action of next and replay: "LoadScene", which starts level MConstants::CurrentLevelNumber.
void LoadLevelThroughLoadScene();
/// The action of restart from the pause panel: the running gameplay scene again, by its name.
void ReloadActiveScene();

}  // namespace game::RunExits
