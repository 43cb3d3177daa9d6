#pragma once
// The eight scene events of the queue, as a list the compiler checks: code names a scene only as
// `Scene::setSystemMain` and never by its text, so a misspelt scene does not compile. The queue
// itself carries the names (`sceneName`), which are also the names of the scenes' handlers.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvane {

enum class Scene {
  setBackground,
  dialogSay,
  setSystemMain,
  setShipManagement,
  openTravel,
  openCombat,
  setBuySell,
  setUpgrades
};

// The scenes' names, in the order of `Scene`.
inline constexpr std::array<std::string_view, 8> kSceneEventNames = {"setBackground",     "dialogSay",  "setSystemMain",
                                                                     "setShipManagement", "openTravel", "openCombat",
                                                                     "setBuySell",        "setUpgrades"};

// Every scene, in the order of `Scene`.
inline constexpr std::array<Scene, 8> kScenes = {Scene::setBackground,     Scene::dialogSay,  Scene::setSystemMain,
                                                 Scene::setShipManagement, Scene::openTravel, Scene::openCombat,
                                                 Scene::setBuySell,        Scene::setUpgrades};

constexpr std::string_view sceneName(Scene scene) { return kSceneEventNames[static_cast<std::size_t>(scene)]; }

// The scene of that name, or none for a name outside the eight.
constexpr std::optional<Scene> sceneNamed(std::string_view name) {
  for (Scene scene : kScenes)
    if (sceneName(scene) == name) return scene;
  return std::nullopt;
}

}  // namespace quorvane
