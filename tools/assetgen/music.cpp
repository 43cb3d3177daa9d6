// The music files: each composition rendered and encoded as Ogg Vorbis.
#include "tools/assetgen/music.h"

namespace quorvane::assetgen {

namespace {

constexpr float kVorbisQuality = 0.35f;

Asset track(const std::string& name, Song (*compose)()) {
  return {name, 50, [compose](const std::string& path) { writeOgg(renderSong(compose()), path, kVorbisQuality); }};
}

}  // namespace

std::vector<Asset> musicAssets() {
  return {
      track("music_SpheresAndStars.ogg", titleTrack), track("music_AutoPilot.ogg", autoPilotTrack),
      track("music_CropTop.ogg", cropTopTrack),       track("music_InSpace.ogg", inSpaceTrack),
      track("music_SoulFly.ogg", soulFlyTrack),       track("music_Teriaki.ogg", teriakiTrack),
  };
}

}  // namespace quorvane::assetgen
