#include "flow/main.h"

#include "platform/app.h"

namespace quorvane {

int runGame() {
  if (!platform::appInit({})) return 1;
  platform::appRun();
  platform::appShutdown();
  return 0;
}

}  // namespace quorvane
