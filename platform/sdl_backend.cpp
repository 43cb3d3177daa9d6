// The SDL side of images and the renderer: files read through SDL_image into textures shared by
// file name, and the caches that hold them.
#include "platform/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#ifndef __EMSCRIPTEN__
#include <SDL_opengl.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/renderer_choice.h"
#include "platform/texture_upload.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/page_pictures_web.h"
#endif

namespace quorvane::platform::backend {

namespace {

struct ImageEntry {
  ImageResourcePtr resource;
  SDL_Surface* surface = nullptr;  // the decoded pixels, until the first texture is made of them
};

struct Backend {
  SDL_Renderer* renderer = nullptr;
  std::unordered_map<std::string, ImageEntry> images;  // by path
  std::uint64_t frame = 1;                             // the frame being drawn: one more than the frames drawn so far
  std::uint64_t uses = 0;                              // loads and draws of pictures so far
};

Backend& state() {
  static Backend backend;
  return backend;
}

bool fullyOpaque(const SDL_Surface& surface) {
  const SDL_PixelFormat& format = *surface.format;
  if (format.Amask == 0) return format.palette == nullptr;  // paletted pictures may have a transparent key
  if (format.BytesPerPixel != 4) return false;
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      if ((row[x] & format.Amask) != format.Amask) return false;
    }
  }
  return true;
}

// The pixels an entry holds: its decoded surface and its texture (four bytes a pixel on every
// renderer; with a software GL the driver's copy is in the program's own memory).
std::size_t heldBytes(const ImageEntry& entry) {
  std::size_t bytes = 0;
  if (entry.surface)
    bytes += static_cast<std::size_t>(entry.surface->pitch) * static_cast<std::size_t>(entry.surface->h);
  if (entry.resource->texture)
    bytes += 4u * static_cast<std::size_t>(entry.resource->width) * static_cast<std::size_t>(entry.resource->height);
  return bytes;
}

// Frees the pixels; the resource keeps its size and look, and its next drawing reads the file again.
void freePixels(ImageEntry& entry) {
  if (entry.resource->texture) SDL_DestroyTexture(entry.resource->texture);
  entry.resource->texture = nullptr;
  if (entry.surface) SDL_FreeSurface(entry.surface);
  entry.surface = nullptr;
}

void noteUse(ImageResource& image) { image.lastUse = ++state().uses; }

// A picture's pixels: in the browser those the page had the browser decode, where it did (off the
// main thread, as the program started), else SDL_image's from the file.
SDL_Surface* readPicture(const std::string& path) {
#ifdef __EMSCRIPTEN__
  if (SDL_Surface* decoded = takePageDecodedPicture(path)) return decoded;
#endif
  return IMG_Load(path.c_str());
}

// Once the pixels held pass the cap, the pictures not drawn since the frame keptFrom give theirs
// up, least recently used first, to three quarters of it. A picture an image still holds (a hidden
// one, or the game's preloaded set) counts like any other: only drawing keeps pixels.
void trimImages(std::uint64_t keptFrom) {
  std::size_t held = imageCacheBytes();
  if (held <= kImageCacheBytes) return;
  auto& images = state().images;
  std::vector<std::pair<std::uint64_t, std::string>> idle;
  for (const auto& [path, entry] : images)
    if (entry.resource->lastDrawnFrame < keptFrom && heldBytes(entry) > 0)
      idle.emplace_back(entry.resource->lastUse, path);
  std::sort(idle.begin(), idle.end());
  for (const auto& [lastUse, path] : idle) {
    if (held <= kImageCacheBytes * 3 / 4) break;
    auto found = images.find(path);
    held -= heldBytes(found->second);
    freePixels(found->second);
    if (found->second.resource.use_count() == 1) images.erase(found);
  }
}

}  // namespace

std::size_t imageCacheBytes() {
  std::size_t bytes = 0;
  for (const auto& [path, entry] : state().images) bytes += heldBytes(entry);
  return bytes;
}

ImageResourcePtr loadImage(const std::string& file) {
  const std::string path = assetDirectory() + file;
  auto found = state().images.find(path);
  if (found != state().images.end()) {
    noteUse(*found->second.resource);
    return found->second.resource;
  }
  ImageEntry entry;
  entry.resource = std::make_shared<ImageResource>();
  entry.resource->path = path;
  noteUse(*entry.resource);
  if (!file.empty()) entry.surface = readPicture(path);
  if (entry.surface) {
    entry.resource->ok = true;
    entry.resource->opaque = fullyOpaque(*entry.surface);
    entry.resource->width = entry.surface->w;
    entry.resource->height = entry.surface->h;
  }
  ImageResourcePtr resource = entry.resource;
  const bool decoded = entry.surface != nullptr;
  state().images.emplace(path, std::move(entry));
#ifdef __EMSCRIPTEN__
  // In the browser a texture lives in the GPU process, not in the page: it is made now and the
  // decoded pixels let go, or the pictures preloaded for screens to come (the loading screen's
  // cache) would stay in the page's memory until their screen first draws them, some 20 MB. (On
  // the desktop's software renderer a texture is the same memory in the same process, wider for
  // a JPEG's pixels, so there it is made when first drawn.)
  if (resource->ok && state().renderer) {
    imageTexture(*resource);
    resource->lastDrawnFrame = 0;  // made, not drawn: the cache's trimming may still take it
  }
#endif
  // Screens are built between frames, and a whole set of pictures may be read at once (the game's
  // preloaded ones): the cap holds here too, sparing what the last frame showed.
  if (decoded) trimImages(std::max<std::uint64_t>(state().frame - 1, 1));
  return resource;
}

SDL_Texture* imageTexture(ImageResource& image) {
  noteUse(image);
  image.lastDrawnFrame = state().frame;
  if (image.texture || !image.ok || !state().renderer) return image.texture;
  auto found = state().images.find(image.path);
  SDL_Surface* surface = nullptr;
  if (found != state().images.end() && found->second.resource.get() == &image) {
    surface = found->second.surface;
    found->second.surface = nullptr;
  }
  if (!surface) surface = IMG_Load(image.path.c_str());  // its pixels were trimmed, or freed with an older renderer
  if (!surface) return nullptr;
  image.texture = createTexture(state().renderer, surface);
  SDL_FreeSurface(surface);
  if (image.texture) {
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
  }
  return image.texture;
}

namespace {

// Render drivers that draw into a window only when it was made for their graphics interface; SDL
// would otherwise destroy the window and make it again, which shows a second window at launch.
struct DriverWindow {
  const char* driver;
  Uint32 windowFlags;
};
constexpr DriverWindow kDriverWindows[] = {
    {"opengl", SDL_WINDOW_OPENGL},
    {"opengles2", SDL_WINDOW_OPENGL},
    {"opengles", SDL_WINDOW_OPENGL},
    {"metal", SDL_WINDOW_METAL},
};

Uint32 windowFlagsFor(const char* driver) {
  for (const DriverWindow& d : kDriverWindows) {
    if (SDL_strcmp(d.driver, driver) == 0) return d.windowFlags;
  }
  return 0;
}

#ifdef __EMSCRIPTEN__
// The browser draws through WebGL, whatever rasterises it; there is nothing to choose.
RendererWish playersWish() { return RendererWish::gpu; }
std::string glRendererName() { return ""; }
#else
// The renderer the player asked for in the environment; a QUORVANE_RENDERER that names none is
// reported in one line and asks for nothing.
RendererWish playersWish() {
  const char* variable = std::getenv(kRendererVariable);
  const std::string ours = variable ? variable : "";
  if (!validRendererVariable(ours)) {
    consoleError(std::string(kRendererVariable) + "=" + ours +
                 " names no renderer (gl or software); the game chooses, in appInit, platform/app");
  }
  const char* sdl = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return rendererWish(validRendererVariable(ours) ? ours : "", sdl ? sdl : "");
}

// GL_RENDERER of the OpenGL context the renderer just made current ("" when there is none).
std::string glRendererName() {
  if (!SDL_GL_GetCurrentContext()) return "";
  const auto getString = reinterpret_cast<const GLubyte*(APIENTRY*)(GLenum)>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}
#endif

// SDL's software renderer draws into the window's own pixels; without this SDL would put a GL
// texture behind the window surface, which a software GL then draws again on the CPU.
void drawSoftwareStraightIntoTheWindow() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

SDL_Renderer* createSoftwareRenderer(SDL_Window* window) {
  drawSoftwareStraightIntoTheWindow();
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// An accelerated driver by SDL_RENDER_DRIVER's name when it names one, else the first.
RendererChoice acceleratedDriver() {
  RendererChoice choice;
  const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool named = wanted && *wanted && SDL_strcasecmp(wanted, "software") != 0;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) != 0 || (info.flags & SDL_RENDERER_ACCELERATED) == 0) continue;
    if (named && SDL_strcasecmp(wanted, info.name) != 0) continue;
    choice.driverIndex = i;
    choice.windowFlags = windowFlagsFor(info.name);
    if (choice.windowFlags & SDL_WINDOW_OPENGL) {
      // Flat drawing needs no depth or stencil buffer; at 2560x1450 pixels SDL's default depth
      // buffer alone would take 15 MB.
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
      SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    }
    return choice;
  }
  return choice;
}

}  // namespace

RendererChoice chooseRenderer(bool software) {
  if (software) return {};
  const RendererWish wish = playersWish();
  if (wish == RendererWish::software) return {};
  RendererChoice choice = acceleratedDriver();
  choice.wish = wish;
  return choice;
}

bool openRenderer(SDL_Window* window, const RendererChoice& choice) {
  closeRenderer();
  SDL_Renderer* renderer = nullptr;
  if (choice.driverIndex >= 0) {
    renderer = SDL_CreateRenderer(window, choice.driverIndex, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (renderer && softwareRendererChosen(choice.wish, glRendererName())) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (!renderer) renderer = createSoftwareRenderer(window);
  if (!renderer) {
    consoleError(std::string("Cannot create a renderer (") + SDL_GetError() + ") in appInit, platform/app");
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  state().renderer = renderer;
  return true;
}

std::string rendererName() {
  SDL_RendererInfo info{};
  if (!state().renderer || SDL_GetRendererInfo(state().renderer, &info) != 0) return "";
  return info.name;
}

void closeRenderer() {
  clearCaches();
  if (state().renderer) SDL_DestroyRenderer(state().renderer);
  state().renderer = nullptr;
}

SDL_Renderer* renderer() { return state().renderer; }

void trimCaches() {
  trimImages(state().frame++);
  trimTextCache();
  trimCircleCache();
}

void clearCaches() {
  for (auto& [path, entry] : state().images) freePixels(entry);
  state().images.clear();
  clearTextCache();
  clearCircleCache();
}

LetterBox letterBoxFor(int pixelWidth, int pixelHeight) {
  LetterBox box;
  box.pixelsPerUnit = std::max(
      0.001f, std::min(static_cast<float>(pixelWidth) / kScreenWidth, static_cast<float>(pixelHeight) / kScreenHeight));
  box.offsetX = (static_cast<float>(pixelWidth) - kScreenWidth * box.pixelsPerUnit) / 2;
  box.offsetY = (static_cast<float>(pixelHeight) - kScreenHeight * box.pixelsPerUnit) / 2;
  return box;
}

}  // namespace quorvane::platform::backend
