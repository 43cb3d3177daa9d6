#pragma once
// The console: diagnostic lines on standard error. Game code reports misuse and bad data with
// consoleError, which prefixes "ERROR: ". Tests capture the lines with ConsoleCapture.
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::platform {

void consoleLine(std::string_view line);
void consoleError(std::string_view message);  // writes "ERROR: " + message

// While one exists, console lines are recorded (and not printed).
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  friend void consoleLine(std::string_view line);
  std::vector<std::string> lines_;
  ConsoleCapture* previous_;
};

}  // namespace quorvane::platform
