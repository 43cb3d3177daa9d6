// quorvane_assetgen: draws every image and synthesises every sound and track of the game.
//
//   quorvane_assetgen OUT_DIR                          writes every asset into OUT_DIR
//   quorvane_assetgen --contact-sheet OUT.png DIR      one PNG of every image in DIR, with names
//   quorvane_assetgen --to-png IN.jpg OUT.png          a JPEG as PNG, for viewers that need one
//   quorvane_assetgen --mockups OUT_DIR DIR            the screens composed from the assets in DIR
//
// Every asset is made from code with fixed seeds, so two runs write the same bytes. The work is
// spread over the machine's cores, largest pieces (the music) first.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "tools/assetgen/assetgen.h"

namespace {

using quorvane::assetgen::Asset;

std::vector<Asset> allAssets() {
  namespace ag = quorvane::assetgen;
  std::vector<Asset> all;
  for (auto part : {ag::backgroundAssets, ag::panelAssets, ag::buttonAssets, ag::shipAssets, ag::soundAssets,
                    ag::musicAssets, ag::iconAssets}) {
    auto assets = part();
    all.insert(all.end(), std::make_move_iterator(assets.begin()), std::make_move_iterator(assets.end()));
  }
  return all;
}

bool namesUnique(const std::vector<Asset>& assets) {
  std::set<std::string> seen;
  for (const auto& a : assets) {
    if (!seen.insert(a.name).second) {
      std::fprintf(stderr, "assetgen: %s is made twice\n", a.name.c_str());
      return false;
    }
  }
  return true;
}

// Runs every asset's maker on a pool of threads; returns false if any failed.
bool makeAll(std::vector<Asset> assets, const std::filesystem::path& dir) {
  std::stable_sort(assets.begin(), assets.end(), [](const Asset& a, const Asset& b) { return a.cost > b.cost; });
  std::atomic<std::size_t> nextIndex{0};
  std::atomic<bool> ok{true};
  std::mutex logLock;
  auto worker = [&] {
    for (std::size_t i = nextIndex++; i < assets.size(); i = nextIndex++) {
      try {
        assets[i].make((dir / assets[i].name).string());
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(logLock);
        std::fprintf(stderr, "assetgen: %s: %s\n", assets[i].name.c_str(), e.what());
        ok = false;
      }
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  return ok;
}

int generate(const std::filesystem::path& dir) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<Asset> assets = allAssets();
  if (!namesUnique(assets)) return 1;
  std::filesystem::create_directories(dir);
  if (!makeAll(assets, dir)) return 1;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("assetgen: %zu assets in %s (%.1f s)\n", assets.size(), dir.string().c_str(), seconds);
  return 0;
}

int contactSheet(const std::string& out, const std::string& dir) {
  std::vector<std::string> images;
  for (const auto& a : allAssets()) {
    const std::string ext = std::filesystem::path(a.name).extension().string();
    if (ext == ".png" || ext == ".jpg") images.push_back(a.name);
  }
  quorvane::assetgen::writeContactSheet(dir, images, out);
  std::printf("assetgen: contact sheet of %zu images in %s\n", images.size(), out.c_str());
  return 0;
}

}  // namespace

// Runs one mode, then hands cairo's and fontconfig's caches back so leak checkers see a clean
// exit.
int run(int argc, char** argv);

int main(int argc, char** argv) {
  const int status = run(argc, argv);
  cairo_debug_reset_static_data();
  FcFini();
  return status;
}

int run(int argc, char** argv) {
  try {
    if (argc == 4 && std::string(argv[1]) == "--contact-sheet") return contactSheet(argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "--to-png") {
      quorvane::assetgen::writePng(quorvane::assetgen::readJpeg(argv[2]), argv[3]);
      return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--mockups") {
      quorvane::assetgen::writeMockups(argv[3], argv[2]);
      return 0;
    }
    if (argc == 2 && argv[1][0] != '-') return generate(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: quorvane_assetgen OUT_DIR\n"
               "       quorvane_assetgen --contact-sheet OUT.png ASSET_DIR\n"
               "       quorvane_assetgen --to-png IN.jpg OUT.png\n"
               "       quorvane_assetgen --mockups OUT_DIR ASSET_DIR\n");
  return 2;
}
