#include "platform/image_preload.h"

#include <memory>
#include <utility>

#include "platform/sdl_backend.h"
#include "platform/timer.h"

namespace quorvane::platform {

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kPacedHere = true;
#else
constexpr bool kPacedHere = false;
#endif

struct Preload {
  std::vector<std::string> files;
  std::vector<backend::ImageResourcePtr> read;  // held, so the cache keeps their entries
  std::function<void(double)> progress;
  std::function<void()> then;
  TimerId listener = 0;
};

struct Pacing {
  bool paced = kPacedHere;
  std::vector<TimerId> listeners;  // the preloads under way
};

Pacing& pacing() {
  static Pacing state;
  return state;
}

// One file a frame; after the last, the listener goes and `then` runs with the files still held.
void readNext(const std::shared_ptr<Preload>& preload) {
  Preload& p = *preload;
  if (p.read.size() < p.files.size()) p.read.push_back(backend::loadImage(p.files[p.read.size()]));
  if (p.progress) p.progress(static_cast<double>(p.read.size()) / static_cast<double>(p.files.size()));
  if (p.read.size() < p.files.size()) return;
  removeFrameListener(p.listener);
  std::erase(pacing().listeners, p.listener);
  p.then();
}

}  // namespace

void preloadImages(std::vector<std::string> files, std::function<void(double)> progress, std::function<void()> then) {
  if (!pacing().paced || files.empty()) {
    then();
    return;
  }
  auto preload = std::make_shared<Preload>();
  preload->files = std::move(files);
  preload->progress = std::move(progress);
  preload->then = std::move(then);
  // The listener holds the preload; the preload names the listener only by its id.
  preload->listener = addFrameListener([preload] { readNext(preload); });
  pacing().listeners.push_back(preload->listener);
}

bool imagePreloadPaced() { return pacing().paced; }

void setImagePreloadPaced(bool paced) { pacing().paced = paced; }

void resetImagePreload() {
  for (TimerId id : pacing().listeners) removeFrameListener(id);
  pacing() = Pacing{};
}

}  // namespace quorvane::platform
