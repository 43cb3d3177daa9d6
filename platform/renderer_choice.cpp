// The renderer choice: pure rules over the player's environment and the OpenGL driver's name.
#include "platform/renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace quorvane::platform {

namespace {

// GL_RENDERER names of OpenGL implementations that rasterise on the CPU: Mesa's llvmpipe and
// softpipe, its older swrast ("Software Rasterizer"), Google's SwiftShader, Windows' GDI fallback
// and Apple's software renderer.
constexpr std::string_view kSoftwareRasterisers[] = {"llvmpipe",    "softpipe",    "software rasterizer",
                                                     "swiftshader", "gdi generic", "apple software renderer"};

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

bool validRendererVariable(std::string_view quorvaneRenderer) {
  return quorvaneRenderer.empty() || quorvaneRenderer == "gl" || quorvaneRenderer == "software";
}

RendererWish rendererWish(std::string_view quorvaneRenderer, std::string_view sdlRenderDriver) {
  if (quorvaneRenderer == "gl") return RendererWish::gpu;
  if (quorvaneRenderer == "software") return RendererWish::software;
  if (sdlRenderDriver.empty()) return RendererWish::automatic;
  return lowerCase(sdlRenderDriver) == "software" ? RendererWish::software : RendererWish::gpu;
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
  const std::string name = lowerCase(glRenderer);
  return std::any_of(std::begin(kSoftwareRasterisers), std::end(kSoftwareRasterisers),
                     [&name](std::string_view rasteriser) { return name.find(rasteriser) != std::string::npos; });
}

bool softwareRendererChosen(RendererWish wish, std::string_view glRenderer) {
  return wish == RendererWish::software || (wish == RendererWish::automatic && isSoftwareRasteriser(glRenderer));
}

}  // namespace quorvane::platform
