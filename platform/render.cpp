// Drawing the display tree with SDL_Renderer at the window's real pixel resolution: images as
// scaled textures, text as textures rasterised at the pixel density and drawn one to one, circles
// from cached textures of their look, boxes as filled rectangles.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/display_internal.h"
#include "platform/sdl_backend.h"

namespace quorvane::platform::backend {

namespace {

constexpr Color kPlaceholder{255, 0, 255, 255};

// Where one object is drawn: its own coordinates in pixels, its alpha, and the pixel clip.
struct DrawContext {
  Transform toPixels;
  float alpha = 1;
  SDL_Rect clip{};
  float pixelsPerUnit = 1;  // of the letter-box alone, without object scales
};

Uint8 scaledAlpha(std::uint8_t a, float alpha) {
  return static_cast<Uint8>(std::lround(std::clamp(static_cast<float>(a) * alpha, 0.0f, 255.0f)));
}

SDL_Color sdlColor(Color c, float alpha) { return {c.r, c.g, c.b, scaledAlpha(c.a, alpha)}; }

SDL_Rect pixelRect(const Rect& r) {
  const int x0 = static_cast<int>(std::floor(r.x + 0.5f)), y0 = static_cast<int>(std::floor(r.y + 0.5f));
  const int x1 = static_cast<int>(std::floor(r.x + r.w + 0.5f)), y1 = static_cast<int>(std::floor(r.y + r.h + 0.5f));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect intersectPixels(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  if (!SDL_IntersectRect(&a, &b, &out)) return {a.x, a.y, 0, 0};
  return out;
}

// Opaque fills skip blending, which the software renderer pays for on every pixel.
void fillRect(SDL_Renderer* r, const Rect& rect, SDL_Color c) {
  if (c.a == 0 || rect.w <= 0 || rect.h <= 0) return;
  SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  const SDL_FRect f{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRectF(r, &f);
}

// The outline drawn inside the rectangle's edge.
void strokeRect(SDL_Renderer* r, const Rect& rect, float width, SDL_Color c) {
  const float w = std::min({width, rect.w / 2, rect.h / 2});
  if (w <= 0) return;
  fillRect(r, {rect.x, rect.y, rect.w, w}, c);
  fillRect(r, {rect.x, rect.y + rect.h - w, rect.w, w}, c);
  fillRect(r, {rect.x, rect.y + w, w, rect.h - 2 * w}, c);
  fillRect(r, {rect.x + rect.w - w, rect.y + w, w, rect.h - 2 * w}, c);
}

void drawCircle(const Circle& circle, const DrawContext& ctx) {
  const Vec2 centre = ctx.toPixels.apply(Vec2{circle.radius(), circle.radius()});
  drawCircleTexture(centre.x, centre.y, circle.radius() * ctx.toPixels.scale, circle.strokeWidth() * ctx.toPixels.scale,
                    circle.fill(), circle.stroke(), scaledAlpha(255, ctx.alpha));
}

void drawBox(SDL_Renderer* r, const Box& box, const DrawContext& ctx) {
  const Rect rect = ctx.toPixels.apply(Rect{0, 0, box.size().x, box.size().y});
  fillRect(r, rect, sdlColor(box.fill(), ctx.alpha));
  strokeRect(r, rect, box.strokeWidth() * ctx.toPixels.scale, sdlColor(box.stroke(), ctx.alpha));
}

void drawImage(SDL_Renderer* r, const Image& image, const DrawContext& ctx) {
  const Rect rect = ctx.toPixels.apply(Rect{0, 0, image.size().x, image.size().y});
  ImageResource& shown = const_cast<ImageResource&>(shownImageResource(image));
  SDL_Texture* texture = imageTexture(shown);
  if (!texture) {
    fillRect(r, rect, sdlColor(kPlaceholder, ctx.alpha));
    return;
  }
  const Uint8 alpha = scaledAlpha(255, ctx.alpha);
  SDL_SetTextureAlphaMod(texture, alpha);
  SDL_SetTextureBlendMode(texture, shown.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const SDL_FRect dest{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderCopyF(r, texture, nullptr, &dest);
}

// Text is rasterised at its drawn pixel size and placed on whole pixels, so it is never resampled;
// only a raster standing in while the text's size changes (display.cpp) is drawn scaled.
void drawText(SDL_Renderer* r, const Text& text, const DrawContext& ctx) {
  const TextRaster& raster = textRasterForDrawing(text, ctx.toPixels.scale);
  if (!raster.texture) return;
  const TextStyle& style = text.style();
  const Vec2 topLeft = ctx.toPixels.apply(Vec2{0, 0});
  const Color c = style.color;
  SDL_SetTextureColorMod(raster.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(raster.texture, scaledAlpha(c.a, ctx.alpha));
  const int wantedPixels = textFontPixels(text, ctx.toPixels.scale);
  if (raster.fontPixels != wantedPixels && raster.fontPixels > 0) {
    const float scale = static_cast<float>(wantedPixels) / static_cast<float>(raster.fontPixels);
    const SDL_FRect scaled{topLeft.x, topLeft.y, static_cast<float>(raster.width) * scale,
                           static_cast<float>(raster.height) * scale};
    SDL_RenderCopyF(r, raster.texture, nullptr, &scaled);
    return;
  }
  float x = topLeft.x;
  if (style.wrapWidth > 0) {  // lines are aligned inside the wrap width, which is the text's box
    const float spare = style.wrapWidth * ctx.toPixels.scale - static_cast<float>(raster.width);
    if (style.align == TextAlign::Center) x += spare / 2;
    if (style.align == TextAlign::Right) x += spare;
  }
  const SDL_Rect dest{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(topLeft.y)), raster.width,
                      raster.height};
  SDL_RenderCopy(r, raster.texture, nullptr, &dest);
}

void drawObject(SDL_Renderer* r, const DisplayObject& object, const DrawContext& parent);

void drawGroup(SDL_Renderer* r, const Group& group, const DrawContext& ctx) {
  DrawContext inner = ctx;
  if (const Rect* clip = group.clip()) {
    inner.clip = intersectPixels(ctx.clip, pixelRect(ctx.toPixels.apply(*clip)));
    if (inner.clip.w <= 0 || inner.clip.h <= 0) return;
    SDL_RenderSetClipRect(r, &inner.clip);
  }
  for (const ObjectPtr& child : group.children()) drawObject(r, *child, inner);
  if (group.clip()) SDL_RenderSetClipRect(r, &ctx.clip);
}

void drawObject(SDL_Renderer* r, const DisplayObject& object, const DrawContext& parent) {
  if (!object.visible() || object.alpha() <= 0) return;
  DrawContext ctx = parent;
  ctx.toPixels = parent.toPixels.then(localTransform(object));
  ctx.alpha = parent.alpha * object.alpha();
  if (const auto* group = dynamic_cast<const Group*>(&object)) return drawGroup(r, *group, ctx);
  if (const auto* image = dynamic_cast<const Image*>(&object)) return drawImage(r, *image, ctx);
  if (const auto* text = dynamic_cast<const Text*>(&object)) return drawText(r, *text, ctx);
  if (const auto* circle = dynamic_cast<const Circle*>(&object)) return drawCircle(*circle, ctx);
  if (const auto* box = dynamic_cast<const Box*>(&object)) return drawBox(r, *box, ctx);
}

}  // namespace

namespace {
std::uint64_t drawnFrames = 0;
}  // namespace

std::uint64_t framesDrawn() { return drawnFrames; }

void drawStage(const Group& root, int pixelWidth, int pixelHeight) {
  SDL_Renderer* r = renderer();
  if (!r) return;
  ++drawnFrames;
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  const LetterBox box = letterBoxFor(pixelWidth, pixelHeight);
  DrawContext ctx;
  ctx.toPixels = {box.offsetX, box.offsetY, box.pixelsPerUnit};
  ctx.pixelsPerUnit = box.pixelsPerUnit;
  ctx.clip = pixelRect(ctx.toPixels.apply(Rect{0, 0, kScreenWidth, kScreenHeight}));
  SDL_RenderSetClipRect(r, &ctx.clip);  // the bars stay black whatever lies off the screen
  drawObject(r, root, ctx);
  SDL_RenderSetClipRect(r, nullptr);
  trimCaches();
}

}  // namespace quorvane::platform::backend
