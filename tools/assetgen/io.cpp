// Cairo surfaces, blur, and the PNG, JPEG, WAV and Ogg Vorbis writers.
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "tools/assetgen/assetgen.h"

namespace quorvane::assetgen {

// Every pixel loop below relies on this format: one 32-bit word per pixel with alpha in the top
// byte, then red, green and blue, the colours premultiplied by alpha. A new surface starts fully
// transparent.
Surface newSurface(int width, int height) {
  return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

Context newContext(const Surface& surface) { return Context(cairo_create(surface.get())); }

int surfaceWidth(const Surface& s) { return cairo_image_surface_get_width(s.get()); }
int surfaceHeight(const Surface& s) { return cairo_image_surface_get_height(s.get()); }

namespace {

// A soft shoulder above 0.8 so bright glows saturate gently instead of clipping flat.
double toneMap(double c) {
  // Negative light has no meaning on screen, and the dither added later needs a floor of zero to
  // start from.
  if (c < 0) return 0;
  if (c < 0.8) return c;
  // The curve leaves 0.8 with slope 1, so there is no visible kink, and approaches 1.0 without
  // passing it. An input of 1.0 gives 0.8 + 0.2 * (1 - 1/e), about 0.926.
  return 0.8 + 0.2 * (1.0 - std::exp(-(c - 0.8) / 0.2));
}

// Rounds first, then clamps, because dither can push a value just below 0 or above 1. For example
// 0.5 becomes 127.5 and rounds to 128.
std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L)); }

// The stride is in bytes and may include padding, so the offset is added to the byte pointer
// before the cast to pixels. Callers flush the surface before using the row and mark it dirty
// after writing to it.
std::uint32_t* rowOf(cairo_surface_t* s, int y) {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) +
                                          static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s));
}

}  // namespace

// Turns floating-point light into premultiplied 8-bit pixels: tone map, dither, multiply by alpha,
// round. The noise comes from one generator consumed row by row, so changing the loop order or the
// number of draws per pixel changes the output for a given seed.
Surface pictureToSurface(const Picture& picture, std::uint64_t ditherSeed) {
  Surface s = newSurface(picture.width(), picture.height());
  cairo_surface_flush(s.get());
  Rng rng(ditherSeed);
  auto& pic = const_cast<Picture&>(picture);
  for (int y = 0; y < picture.height(); ++y) {
    std::uint32_t* row = rowOf(s.get(), y);
    for (int x = 0; x < picture.width(); ++x) {
      const Rgb c = pic.rgb(x, y);
      const double a = clamp01(pic.alpha(x, y));
      // The difference of two draws clusters around zero, which hides banding in smooth gradients.
      // All three channels share one value, so the noise shifts brightness rather than hue.
      const double d = (rng.uniform() - rng.uniform()) / 255.0;
      const std::uint8_t A = toByte(a);
      // The colours are multiplied by the alpha as rounded, not by the exact one, so they match
      // the byte that is stored. An alpha of 0.5 is stored as 128, and pa is then 128/255.
      const double pa = A / 255.0;
      const std::uint32_t r = toByte((toneMap(c.r) + d) * pa);
      const std::uint32_t g = toByte((toneMap(c.g) + d) * pa);
      const std::uint32_t b = toByte((toneMap(c.b) + d) * pa);
      // Premultiplied colour must not exceed its alpha. With A at 128, a colour close to 1 plus
      // nearly one full step of dither comes to about 128.5 and can round to 129, which the
      // minimum brings back to 128.
      row[x] = (static_cast<std::uint32_t>(A) << 24) | (std::min<std::uint32_t>(r, A) << 16) |
               (std::min<std::uint32_t>(g, A) << 8) | std::min<std::uint32_t>(b, A);
    }
  }
  // Cairo has to be told that the pixels were changed directly, or it may go on using what it had
  // cached.
  cairo_surface_mark_dirty(s.get());
  return s;
}

namespace {

// One box pass over a line of premultiplied channels, with clamped edges.
void boxLine(float* line, int count, int stride, int radius, std::vector<float>& tmp) {
  // Results collect in tmp because at() must keep reading the unblurred line until the last pixel
  // is done. The caller passes the same vector each time to save allocations. count must be at
  // least 1, since at() clamps indices to 0..count - 1.
  tmp.resize(static_cast<std::size_t>(count));
  const float inv = 1.0f / static_cast<float>(2 * radius + 1);
  float sum = 0;
  auto at = [&](int i) { return line[static_cast<std::ptrdiff_t>(std::clamp(i, 0, count - 1)) * stride]; };
  // Fills the window around pixel 0, repeating the edge value for indices off the line. With
  // radius 1 on 10, 20, 30 the sum is 10 + 10 + 20 = 40, so the first result is 13.3.
  for (int i = -radius; i <= radius; ++i) sum += at(i);
  for (int i = 0; i < count; ++i) {
    tmp[static_cast<std::size_t>(i)] = sum * inv;
    // Slides the window one pixel, so the cost per pixel does not depend on the radius. In the
    // same example 30 enters and 10 leaves, giving 60 and a second result of 20.
    sum += at(i + radius + 1) - at(i - radius);
  }
  for (int i = 0; i < count; ++i) line[static_cast<std::ptrdiff_t>(i) * stride] = tmp[static_cast<std::size_t>(i)];
}

}  // namespace

// Blurs in place, alpha included. Working on premultiplied values stops the colour of transparent
// pixels from bleeding into their neighbours. A radius of 10 gives a box radius of 6, so each pass
// averages 13 pixels.
void blur(const Surface& surface, double radius) {
  if (radius < 0.5) return;
  cairo_surface_flush(surface.get());
  const int w = surfaceWidth(surface), h = surfaceHeight(surface);
  std::vector<float> ch[4];
  for (auto& c : ch) c.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = rowOf(surface.get(), y);
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 4; ++k)
        ch[k][static_cast<std::size_t>(y) * w + x] = static_cast<float>((row[x] >> (8 * k)) & 255u);
  }
  // Three box passes approximate a Gaussian of deviation ~ radius / 1.7.
  const int box = std::max(1, static_cast<int>(std::lround(radius / 1.7)));
  std::vector<float> tmp;
  // A box blur separates into rows and columns, so each pass runs along every row with stride 1
  // and then down every column with stride w. Keeping floats between passes avoids rounding six
  // times.
  for (auto& c : ch) {
    for (int pass = 0; pass < 3; ++pass) {
      for (int y = 0; y < h; ++y) boxLine(&c[static_cast<std::size_t>(y) * w], w, 1, box, tmp);
      for (int x = 0; x < w; ++x) boxLine(&c[static_cast<std::size_t>(x)], h, w, box, tmp);
    }
  }
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = rowOf(surface.get(), y);
    for (int x = 0; x < w; ++x) {
      std::uint32_t v[4];
      for (int k = 0; k < 4; ++k)
        v[k] =
            static_cast<std::uint32_t>(std::clamp(std::lround(ch[k][static_cast<std::size_t>(y) * w + x]), 0L, 255L));
      // The channels are rounded independently, so a colour can land one step above alpha. Index 3
      // is alpha, because channel k was taken from bits 8 * k upwards.
      for (int k = 0; k < 3; ++k) v[k] = std::min(v[k], v[3]);
      row[x] = (v[3] << 24) | (v[2] << 16) | (v[1] << 8) | v[0];
    }
  }
  cairo_surface_mark_dirty(surface.get());
}

// Saving and restoring keeps the caller's own source and other drawing state intact. The position
// is in the context's current coordinates and marks the source's top-left corner.
void paintSurface(cairo_t* cr, const Surface& source, double x, double y, double alpha) {
  cairo_save(cr);
  cairo_set_source_surface(cr, source.get(), x, y);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// ---------------------------------------------------------------------------------------------

void writePng(const Surface& surface, const std::string& path) {
  cairo_surface_flush(surface.get());
  if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path);
}

// Cairo reports a failed load through the status of the returned surface rather than a null
// pointer, hence the status check. The pixel format follows the file, so an opaque PNG need not
// come back as ARGB32.
Surface readPng(const std::string& path) {
  Surface s(cairo_image_surface_create_from_png(path.c_str()));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + path);
  return s;
}

// JPEG has no alpha, so that byte is dropped. As the colours are premultiplied, translucent pixels
// come out as if laid over black.
void writeJpeg(const Surface& surface, const std::string& path, int quality) {
  cairo_surface_flush(surface.get());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct info{};
  jpeg_error_mgr err{};
  // The error handler goes in before the compressor is created, because creation itself can report
  // errors through it.
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(surfaceWidth(surface));
  info.image_height = static_cast<JDIMENSION>(surfaceHeight(surface));
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set above. Quality and Huffman
  // optimisation come after this call, which would otherwise overwrite them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  info.optimize_coding = TRUE;
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> line(static_cast<std::size_t>(info.image_width) * 3);
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (info.next_scanline < info.image_height) {
    const std::uint32_t* row = rowOf(surface.get(), static_cast<int>(info.next_scanline));
    for (JDIMENSION x = 0; x < info.image_width; ++x) {
      line[x * 3 + 0] = static_cast<JSAMPLE>((row[x] >> 16) & 255u);
      line[x * 3 + 1] = static_cast<JSAMPLE>((row[x] >> 8) & 255u);
      line[x * 3 + 2] = static_cast<JSAMPLE>(row[x] & 255u);
    }
    JSAMPROW rows[1] = {line.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Finishing writes out the remaining data through the FILE, so it has to come before fclose.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

Surface readJpeg(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot read " + path);
  jpeg_decompress_struct info{};
  jpeg_error_mgr err{};
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  // Reading the header picks a default output colour space, so the override belongs after it.
  // jpeg_start_decompress then fixes the output size used for the surface and the line buffer.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  Surface s = newSurface(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  cairo_surface_flush(s.get());
  std::vector<JSAMPLE> line(static_cast<std::size_t>(info.output_width) * 3);
  while (info.output_scanline < info.output_height) {
    std::uint32_t* row = rowOf(s.get(), static_cast<int>(info.output_scanline));
    JSAMPROW rows[1] = {line.data()};
    jpeg_read_scanlines(&info, rows, 1);
    // Alpha is forced to 255, which makes premultiplied and plain colour the same, so the bytes
    // can be packed unchanged.
    for (JDIMENSION x = 0; x < info.output_width; ++x)
      row[x] = 0xFF000000u | (static_cast<std::uint32_t>(line[x * 3]) << 16) |
               (static_cast<std::uint32_t>(line[x * 3 + 1]) << 8) | line[x * 3 + 2];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  cairo_surface_mark_dirty(s.get());
  return s;
}

// ---------------------------------------------------------------------------------------------

double peakOf(const Sound& sound) {
  double peak = 0;
  for (float s : sound.samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  return peak;
}

void scaleTo(Sound& sound, double peak) {
  const double current = peakOf(sound);
  // Silence has no peak to scale from and is left as it is, which also avoids dividing by zero.
  // Otherwise a sound peaking at 0.5 and scaled to 0.9 is multiplied by 1.8.
  if (current <= 0) return;
  const float k = static_cast<float>(peak / current);
  for (float& s : sound.samples) s *= k;
}

namespace {

// Writes the low byte first whatever the host's byte order, as WAV requires: 0x1234 goes out as 34
// 12.
void put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 255), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void put32(std::ofstream& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

void writeWav(const Sound& sound, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + path);
  const auto channels = static_cast<std::uint16_t>(sound.channels);
  // The samples of all channels are interleaved in one vector, so its size already covers every
  // channel, at two bytes each. A thousand stereo frames are 2000 samples and 4000 bytes.
  const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
  // for the data chunk's header make 36.
  put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, channels);
  put32(out, kSampleRate);
  put32(out, kSampleRate * channels * 2u);
  put16(out, static_cast<std::uint16_t>(channels * 2));
  put16(out, 16);
  out.write("data", 4);
  put32(out, dataBytes);
  for (float s : sound.samples) {
    // The range is symmetric, so -1.0 becomes -32767 and 1.2 is held at 32767 instead of wrapping
    // round.
    const long v = std::clamp(std::lround(s * 32767.0), -32767L, 32767L);
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
}

namespace {

// Without flush, libogg hands over a page only once it has gathered enough data. With flush it
// also gives up a partly filled one. Both calls return 0 when nothing is left, which ends the
// loop.
void writePages(ogg_stream_state& stream, FILE* file, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file);
    std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file);
  }
}

}  // namespace

void writeOgg(const Sound& sound, const std::string& path, float quality) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, sound.channels, kSampleRate, quality) != 0)
    throw std::runtime_error("vorbis setup failed for " + path);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ARTIST", "Quorvane");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x51756f72);  // a fixed serial number keeps the bytes reproducible

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Vorbis in Ogg needs audio to begin on a fresh page after the three headers, so the pages are
  // forced out here.
  writePages(stream, file, true);

  // Encodes every block the encoder can form from the samples so far. It has to run after each
  // vorbis_analysis_wrote. vorbis_analysis gets no packet because packets are collected from the
  // bitrate manager instead.
  auto drain = [&] {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        writePages(stream, file, false);
      }
    }
  };
  const std::size_t frames = sound.frames();
  const std::size_t chunk = 4096;
  const auto channels = static_cast<std::size_t>(sound.channels);
  for (std::size_t start = 0; start < frames; start += chunk) {
    const std::size_t n = std::min(chunk, frames - start);
    // The encoder owns this buffer and wants one array per channel, so the interleaved samples are
    // split: stereo frame 5 comes from samples 10 and 11. Ten thousand frames go in as 4096, 4096
    // and 1808.
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t c = 0; c < channels; ++c) buffer[c][i] = sound.samples[(start + i) * channels + c];
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  // Zero samples mark the end of the stream. The drain after it collects the last blocks, and the
  // forced flush writes the final short page.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  writePages(stream, file, true);
  // Torn down in reverse order of setup, because the block refers to the dsp state and the dsp
  // state to the info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  std::fclose(file);
}

}  // namespace quorvane::assetgen
