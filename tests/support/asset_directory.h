#pragma once
// Points the toolkit's asset lookups at another folder for as long as the object lives, then
// restores the folder used before, so a test that writes its own images or sounds leaves the
// generated assets in place for the tests after it in the same process.
#include <string>

#include "platform/display.h"

namespace quorvane::testing {

class AssetDirectory {
 public:
  explicit AssetDirectory(const std::string& dir) : previous_(platform::assetDirectory()) {
    platform::setAssetDirectory(dir);
  }
  ~AssetDirectory() { platform::setAssetDirectory(previous_); }
  AssetDirectory(const AssetDirectory&) = delete;
  AssetDirectory& operator=(const AssetDirectory&) = delete;

 private:
  std::string previous_;
};

}  // namespace quorvane::testing
