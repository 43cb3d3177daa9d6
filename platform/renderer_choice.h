#pragma once
// Which renderer draws the game: SDL's GPU renderer (OpenGL and the like) or its software
// renderer. Where the GPU renderer's OpenGL is itself a software rasteriser (Mesa's llvmpipe in a
// virtual machine, over a remote desktop, on a desktop without its GPU driver), drawing through it
// costs about twice the CPU of SDL's own software renderer, so the game then draws with that one,
// unless the player asked for a renderer.
#include <string_view>

namespace quorvane::platform {

// The environment variable that picks the renderer: "gl" (the GPU renderer, whatever its
// OpenGL is) or "software". It wins over SDL's own SDL_RENDER_DRIVER.
inline constexpr const char* kRendererVariable = "QUORVANE_RENDERER";

enum class RendererWish {
  automatic,  // the GPU renderer, unless its OpenGL turns out to be a software rasteriser
  gpu,        // the GPU renderer (SDL_RENDER_DRIVER's, when it names one), kept whatever it is
  software,   // SDL's software renderer
};

// What the player asked for: QUORVANE_RENDERER's value, then SDL_RENDER_DRIVER's (either "" when
// unset). A QUORVANE_RENDERER that is neither "gl" nor "software" asks for nothing.
RendererWish rendererWish(std::string_view quorvaneRenderer, std::string_view sdlRenderDriver);
bool validRendererVariable(std::string_view quorvaneRenderer);  // "" (unset), "gl" or "software"

// Whether an OpenGL implementation, by the name its GL_RENDERER string gives, draws on the CPU.
bool isSoftwareRasteriser(std::string_view glRenderer);

// Whether the game draws with the software renderer, given what the player asked for and the GPU
// renderer's GL_RENDERER ("" when it is not OpenGL or did not start).
bool softwareRendererChosen(RendererWish wish, std::string_view glRenderer);

}  // namespace quorvane::platform
