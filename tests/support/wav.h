#pragma once
// Writes a tiny mono 16-bit PCM WAV file (a quiet sine), for audio tests that need real sound
// files without the generated assets. SDL_mixer recognises the format by its contents, so the
// file may carry any name, "music_AutoPilot.ogg" included.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace quorvane::testing {

inline bool writeTestWav(const std::string& path, int milliseconds, int rate = 22050) {
  const int samples = rate * milliseconds / 1000;
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i)
    pcm[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(2000 * std::sin(i * 0.05));
  auto u32 = [](std::ofstream& out, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) out.put(static_cast<char>((v >> (8 * b)) & 0xff));
  };
  auto u16 = [](std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
  };
  const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  u32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(out, 16);
  u16(out, 1);  // PCM
  u16(out, 1);  // mono
  u32(out, static_cast<std::uint32_t>(rate));
  u32(out, static_cast<std::uint32_t>(rate * 2));
  u16(out, 2);
  u16(out, 16);
  out.write("data", 4);
  u32(out, dataBytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(dataBytes));
  return static_cast<bool>(out);
}

}  // namespace quorvane::testing
