/*
 * Routes each line to the innermost capture, or to standard error when there is none.
 */
#include "platform/console.h"

#include <cstdio>
#include <string>

namespace quorvane::platform {
namespace {
ConsoleCapture* activeCapture = nullptr;
}

// Captures nest as a stack, so they must be destroyed in reverse order of creation.
ConsoleCapture::ConsoleCapture() : previous_(activeCapture) { activeCapture = this; }
ConsoleCapture::~ConsoleCapture() { activeCapture = previous_; }

void consoleLine(std::string_view line) {
  if (activeCapture) {
    activeCapture->lines_.emplace_back(line);
    return;
  }
  // The precision bounds the read, since a string_view need not be null-terminated.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void consoleError(std::string_view message) { consoleLine("ERROR: " + std::string(message)); }

}  // namespace quorvane::platform
