#pragma once
// Toolkit-internal view of the display tree: the geometry that drawing and hit-testing share, and
// the hooks the clock, the renderer and the test driver use. Game code never includes this.
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"

namespace quorvane::platform {

namespace backend {
struct ImageResource;
struct TextRaster;
}  // namespace backend

// Where an object's own coordinates land in its parent's (or on the screen, when composed down
// the tree): outer = offset + scale * inner.
struct Transform {
  float x = 0, y = 0, scale = 1;
  Vec2 apply(Vec2 p) const { return {x + scale * p.x, y + scale * p.y}; }
  Rect apply(const Rect& r) const { return {x + scale * r.x, y + scale * r.y, scale * r.w, scale * r.h}; }
  Vec2 invert(Vec2 p) const { return {(p.x - x) / scale, (p.y - y) / scale}; }
  Transform then(const Transform& inner) const {
    return {x + scale * inner.x, y + scale * inner.y, scale * inner.scale};
  }
};

// The object's own coordinates in its parent's.
Transform localTransform(const DisplayObject& object);
// The object's own coordinates on the virtual screen.
Transform screenTransform(const DisplayObject& object);
// What the object covers in its own coordinates: 0..size for a leaf, the children's union (or the
// clip) for a group.
Rect localExtent(const DisplayObject& object);
Rect intersect(const Rect& a, const Rect& b);

// True when the object and all its ancestors are visible and it hangs on the stage.
bool shownOnStage(const DisplayObject& object);
// The part of the virtual screen the object's clipping ancestors leave visible.
Rect visibleScreenArea(const DisplayObject& object);

// Frame loops of images, stepped by the clock once a frame.
void stepFrameLoops(double frameMs);
bool frameLoopsPlaying();

// Empties the stage and stops every frame loop (the test driver and the tools start clean).
void resetDisplay();

// What the renderer draws: the loaded file of the frame shown, and the text rasterised at a pixel
// density (made again only when the text, its style or the density changed).
const backend::ImageResource& shownImageResource(const Image& image);
// While a one-line text's size changes from frame to frame (the galaxy map's labels during a
// pinch), the raster it was drawn with last stands in for a size near it not rasterised yet, drawn
// scaled; a size asked for two frames in a row is rasterised, so a text at rest is as sharp as ever.
const backend::TextRaster& textRasterForDrawing(const Text& text, float pixelsPerUnit);
// The font size in pixels a text is drawn at with that density.
int textFontPixels(const Text& text, float pixelsPerUnit);

// The files behind an image's frames, with the backend's loaded state.
struct ImageAccess {
  static const std::vector<std::string>& files(const Image& image) { return image.files_; }
  static Image::Internals& internals(const Image& image) { return *image.internals_; }
};
struct TextAccess {
  static Text::Internals& internals(const Text& text) { return *text.internals_; }
};

}  // namespace quorvane::platform
