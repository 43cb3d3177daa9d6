#include "platform/deferred_assets.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/timer.h"

namespace quorvane::platform {

namespace {

struct DeferredAssets {
  bool arrived = true;
  bool arriving = false;  // every file is in place; the waiting calls run at the clock's next step
  double share = 1;
  std::vector<std::function<void()>> waiting;
};

DeferredAssets& deferred() {
  static DeferredAssets state;
  return state;
}

// Each call runs once, in order; a call that asks to wait from here on runs at once.
void arrive() {
  deferred().arrived = true;
  deferred().arriving = false;
  std::vector<std::function<void()>> calls = std::move(deferred().waiting);
  deferred().waiting.clear();
  for (auto& call : calls) call();
}

}  // namespace

bool deferredAssetsArrived() { return deferred().arrived; }

double deferredAssetsShare() { return deferred().share; }

void whenDeferredAssetsArrive(std::function<void()> then) {
  if (deferred().arrived) {
    then();
    return;
  }
  deferred().waiting.push_back(std::move(then));
}

void expectDeferredAssets() {
  deferred().arrived = false;
  deferred().arriving = false;
  deferred().share = 0;
}

void noteDeferredAssetsProgress(double share) {
  if (!deferred().arrived) deferred().share = std::clamp(share, 0.0, 1.0);
}

void noteDeferredAssetsArrived() {
  if (deferred().arrived || deferred().arriving) return;
  deferred().arriving = true;
  deferred().share = 1;
  addTimer(0, arrive);
}

void resetDeferredAssets() { deferred() = DeferredAssets{}; }

}  // namespace quorvane::platform
