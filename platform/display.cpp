// The display tree: objects, groups, their geometry, building and removing, frame loops.
#include "platform/display.h"

#include <algorithm>
#include <cmath>

#include "platform/app.h"
#include "platform/console.h"
#include "platform/display_internal.h"
#include "platform/environment.h"
#include "platform/sdl_backend.h"
#include "platform/timer.h"

namespace quorvane::platform {

// Keeps a tree of objects under a single stage group, with operations to place, measure, insert
// and remove them. Parents own their children through shared pointers while a child points back
// plainly, and insertAt and detach update both sides. Bounds and clipping rest on localTransform,
// composed outwards up to the root. Images step through frames when stepFrameLoops is called;
// texts hold rasters per pixel size and may be drawn from an older one while their size changes.
// The factory functions set an object up and then attach it to its parent, or to the stage when
// none is given.
struct Image::Internals {
  std::vector<backend::ImageResourcePtr> frames;
  bool playing = false;
  Loop loop;
  double elapsedMs = 0;  // time shown on the current frame
  int passes = 0;        // complete runs through the frames
};

// Measuring and drawing may need different pixel sizes, so each has its own raster and key. Either
// borrows the other's raster when the keys match.
struct Text::Internals {
  backend::TextRasterPtr measured;  // at scale 1, for size()
  backend::TextKey measuredKey;
  backend::TextRasterPtr drawn;  // as last drawn
  backend::TextKey drawnKey;
  // The size last drawn by a stand-in, in which frame, and since which frame without a break.
  backend::TextKey standInKey;
  std::uint64_t standInFrame = 0;
  std::uint64_t standInSince = 0;
};

namespace {

// The stage is a plain group; it lives as long as the program.
class Stage : public Group {
 public:
  static std::shared_ptr<Stage> make() { return std::shared_ptr<Stage>(new Stage()); }
};

// Found once, on first use; the game, tests and tools may point it elsewhere.
std::string& assetDir() {
  static std::string dir = findAssetDirectory().directory;
  return dir;
}

// Weak pointers, so that a running loop does not keep a dropped image alive.
std::vector<std::weak_ptr<Image>>& playingImages() {
  static std::vector<std::weak_ptr<Image>> images;
  return images;
}

void attach(Group* parent, ObjectPtr object) { (parent ? *parent : stage()).insert(std::move(object)); }

Rect unite(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  // The far edges are compared, not the sizes: 0,0 sized 10 by 10 and 20,5 sized 10 by 10 unite to
  // 0,0 sized 30 by 15.
  const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// The union of the children's bounds, or an empty rectangle at 0,0.
Rect childrenUnion(const Group& group) {
  bool any = false;
  Rect all{};
  for (const ObjectPtr& child : group.children()) {
    const Rect b = child->bounds();
    // The first child replaces the empty rectangle; uniting with it would stretch the result to
    // include 0,0. Hidden children count too.
    all = any ? unite(all, b) : b;
    any = true;
  }
  return all;
}

// Advances one image's frame loop by ms; true when the loop has finished.
bool advanceLoop(Image& image, Image::Internals& in, double ms) {
  // Speed divides the frame time: 100 ms at speed 2 gives 50 ms. The lower limit keeps a speed of
  // 0 from dividing by zero.
  const double interval = in.loop.frameMs / std::max(0.001, static_cast<double>(in.loop.speed));
  in.elapsedMs += ms;
  // One long step can pass several frames: 120 ms at an interval of 50 advances two frames and
  // carries 20 ms over.
  while (in.elapsedMs + 1e-6 >= interval) {  // frame steps add up to the interval only within rounding
    in.elapsedMs -= interval;
    if (image.frame() < image.frameCount()) {
      image.setFrame(image.frame() + 1);
      continue;
    }
    // A pass counts only once the last frame has been shown for its full interval, so three frames
    // looped twice take six intervals. The image then stays on its last frame; a loop count of 0
    // runs on without end.
    ++in.passes;
    if (in.loop.loops > 0 && in.passes >= in.loop.loops) return true;
    image.setFrame(1);
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Geometry

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that do not overlap give a width or height of 0, not a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Transform localTransform(const DisplayObject& object) {
  const Vec2 p = object.position();
  const Vec2 a = object.anchor();
  const float s = object.scale();
  // Skips size(), which may rasterise a text or walk through a group's children.
  if (a.x == 0 && a.y == 0) return {p.x, p.y, s};
  const Vec2 size = object.size();
  // The anchor is a fraction of the scaled size. At x 100 with anchor 0.5, scale 2 and width 40,
  // the left edge is 60 and the right one 140, so 100 is the middle.
  return {p.x - s * a.x * size.x, p.y - s * a.y * size.y, s};
}

Transform screenTransform(const DisplayObject& object) {
  Transform t = localTransform(object);
  // Walks outwards, wrapping each ancestor's transform around what has been gathered so far.
  for (const Group* g = object.parent(); g != nullptr; g = g->parent()) t = localTransform(*g).then(t);
  return t;
}

Rect localExtent(const DisplayObject& object) {
  if (const auto* group = dynamic_cast<const Group*>(&object)) {
    // A clipped group measures as its clip, however much or little its children cover.
    if (const Rect* clip = group->clip()) return *clip;
    return childrenUnion(*group);
  }
  const Vec2 size = object.size();
  return {0, 0, size.x, size.y};
}

bool shownOnStage(const DisplayObject& object) {
  const DisplayObject* o = &object;
  for (; o->parent() != nullptr; o = o->parent()) {
    if (!o->visible()) return false;
  }
  // The loop stops at the root without testing it, so its visibility is checked here. A detached
  // tree fails because its root is not the stage.
  return o == &stage() && o->visible();
}

Rect visibleScreenArea(const DisplayObject& object) {
  Rect area{0, 0, kScreenWidth, kScreenHeight};
  // Starts at the parent: a group's own clip does not limit the area returned for that group.
  for (const Group* g = object.parent(); g != nullptr; g = g->parent()) {
    if (const Rect* clip = g->clip()) area = intersect(area, screenTransform(*g).apply(*clip));
  }
  return area;
}

// ---------------------------------------------------------------------------------------------
// DisplayObject

DisplayObject::~DisplayObject() = default;

void DisplayObject::setPosition(float x, float y) { pos_ = {x, y}; }
void DisplayObject::setAnchor(float ax, float ay) { anchor_ = {ax, ay}; }
void DisplayObject::setVisible(bool visible) { visible_ = visible; }
void DisplayObject::setAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }
void DisplayObject::setScale(float scale) { scale_ = scale; }

Rect DisplayObject::bounds() const { return localTransform(*this).apply(localExtent(*this)); }
Rect DisplayObject::screenBounds() const { return screenTransform(*this).apply(localExtent(*this)); }

// Ignores visibility, unlike shownOnStage.
bool DisplayObject::onStage() const {
  const DisplayObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return o == &stage();
}

void DisplayObject::setTouchHandler(TouchHandler handler) { touchHandler_ = std::move(handler); }

bool DisplayObject::handleTouch(const TouchEvent& event) {
  if (!touchHandler_) return false;
  const TouchHandler handler = touchHandler_;  // the handler may replace itself while it runs
  return handler(event);
}

void DisplayObject::setWheelHandler(WheelHandler handler) { wheelHandler_ = std::move(handler); }

bool DisplayObject::handleWheel(float deltaY) {
  if (!wheelHandler_) return false;
  // A copy, for the same reason as in handleTouch.
  const WheelHandler handler = wheelHandler_;
  return handler(deltaY);
}

// ---------------------------------------------------------------------------------------------
// Group

Group::~Group() {
  // Children may outlive the group through pointers held elsewhere, and must not keep pointing at
  // it.
  for (const ObjectPtr& child : children_) child->parent_ = nullptr;
}

void Group::insert(ObjectPtr child) { insertAt(children_.size(), std::move(child)); }

void Group::insertAt(std::size_t index, ObjectPtr child) {
  if (!child || child.get() == this) return;
  for (const Group* g = this; g != nullptr; g = g->parent_) {
    if (g == child.get()) return;  // a group cannot hold its own ancestor
  }
  // The old parent drops its pointer here; the by-value argument keeps the child alive meanwhile.
  if (child->parent_ != nullptr) child->parent_->detach(*child);
  child->parent_ = this;
  // Must follow the detach, which may have shortened this very list. Inserting the first of three
  // children again asks for index 3, but only two are left, so it goes in at 2.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

void Group::detach(DisplayObject& child) {
  auto it =
      std::find_if(children_.begin(), children_.end(), [&child](const ObjectPtr& c) { return c.get() == &child; });
  if (it == children_.end()) return;
  ObjectPtr keep = *it;  // the child may die here only after we are done with it
  children_.erase(it);
  keep->parent_ = nullptr;
}

void Group::toFront(DisplayObject& child) {
  auto it =
      std::find_if(children_.begin(), children_.end(), [&child](const ObjectPtr& c) { return c.get() == &child; });
  // Moves the child to the end and keeps the others in order: A, B, C with B to the front becomes
  // A, C, B.
  if (it != children_.end()) std::rotate(it, it + 1, children_.end());
}

void Group::toBack(DisplayObject& child) {
  auto it =
      std::find_if(children_.begin(), children_.end(), [&child](const ObjectPtr& c) { return c.get() == &child; });
  // The reverse: A, B, C with C to the back becomes C, A, B.
  if (it != children_.end()) std::rotate(children_.begin(), it, it + 1);
}

void Group::setClip(const Rect& clip) {
  clip_ = clip;
  hasClip_ = true;
}

void Group::clearClip() { hasClip_ = false; }

Vec2 Group::size() const {
  const Rect extent = localExtent(*this);
  return {extent.w, extent.h};
}

// ---------------------------------------------------------------------------------------------
// Image

Image::~Image() = default;

Vec2 Image::size() const {
  // Frames count from 1 and the list from 0. newImageFrames provides at least one entry, so this
  // index exists.
  const backend::ImageResource& shown = *internals_->frames[static_cast<std::size_t>(frame_ - 1)];
  // An unreadable file still takes up 64 by 64 units, while imageFileSize answers 0 by 0 for it.
  if (!shown.ok) return {64, 64};
  return {static_cast<float>(shown.width), static_cast<float>(shown.height)};
}

const backend::ImageResource& shownImageResource(const Image& image) {
  return *ImageAccess::internals(image).frames[static_cast<std::size_t>(image.frame() - 1)];
}

int Image::frameCount() const { return static_cast<int>(files_.size()); }
void Image::setFrame(int frame) { frame_ = std::clamp(frame, 1, frameCount()); }
const std::string& Image::fileName() const { return files_[static_cast<std::size_t>(frame_ - 1)]; }

void Image::play(const Loop& loop) {
  Internals& in = *internals_;
  in.loop = loop;
  in.elapsedMs = 0;
  in.passes = 0;
  frame_ = 1;
  if (!in.playing) {
    auto self = std::static_pointer_cast<Image>(shared_from_this());
    playingImages().push_back(self);
  }
  in.playing = true;
}

void Image::stop() { internals_->playing = false; }
bool Image::playing() const { return internals_->playing; }

void stepFrameLoops(double frameMs) {
  // Works on a copy because removing an image runs removedFromScreen, which may start other loops.
  // An image that starts during this step first advances in the next one.
  std::vector<std::weak_ptr<Image>> snapshot = playingImages();
  for (const std::weak_ptr<Image>& weak : snapshot) {
    const std::shared_ptr<Image> image = weak.lock();
    // Checked for each image in turn, since one handled earlier in this step may have stopped it.
    if (!image || !image->playing()) continue;
    Image::Internals& in = ImageAccess::internals(*image);
    if (!advanceLoop(*image, in, frameMs)) continue;
    in.playing = false;
    if (in.loop.removeWhenDone) removeObject(*image);
  }
  auto& images = playingImages();
  std::erase_if(images, [](const std::weak_ptr<Image>& weak) {
    const std::shared_ptr<Image> image = weak.lock();
    return !image || !image->playing();
  });
}

// The list can still hold images that have stopped since the last step, so being listed is not
// enough.
bool frameLoopsPlaying() {
  return std::any_of(playingImages().begin(), playingImages().end(), [](const std::weak_ptr<Image>& weak) {
    const std::shared_ptr<Image> image = weak.lock();
    return image && image->playing();
  });
}

ImagePtr newImageFrames(const std::vector<std::string>& files, float x, float y, Group* parent) {
  ImagePtr image(new Image());
  // An empty list becomes a single entry, so that frame 1 exists and the clamp in setFrame has a
  // valid range.
  image->files_ = files.empty() ? std::vector<std::string>{""} : files;
  image->internals_ = std::make_unique<Image::Internals>();
  for (const std::string& file : image->files_) {
    backend::ImageResourcePtr resource = backend::loadImage(file);
    if (!resource->ok) consoleError("Image file not found or unreadable (" + file + ") in newImage, platform/display");
    // Kept even when loading failed, so that frames and files_ stay matched by index.
    image->internals_->frames.push_back(std::move(resource));
  }
  image->debugName_ = image->files_.front();
  image->setPosition(x, y);
  attach(parent, image);
  return image;
}

ImagePtr newImage(const std::string& file, float x, float y, Group* parent) {
  return newImageFrames({file}, x, y, parent);
}

Vec2 imageFileSize(const std::string& file) {
  const backend::ImageResourcePtr resource = backend::loadImage(file);
  if (!resource->ok) return {0, 0};
  return {static_cast<float>(resource->width), static_cast<float>(resource->height)};
}

// ---------------------------------------------------------------------------------------------
// Text

Text::~Text() = default;

namespace {

backend::TextKey keyFor(const Text& text, float pixelsPerUnit) {
  const TextStyle& style = text.style();
  backend::TextKey key;
  key.text = text.text();
  key.font = style.font;
  // Size 20 at 1.5 pixels per unit gives 30. Colour is not part of the key, so setColor needs no
  // new raster.
  key.fontPixels = std::max(1, static_cast<int>(std::lround(style.size * pixelsPerUnit)));
  // 0 stands for no wrapping, so a tiny but positive wrap width must not round down to it.
  key.wrapPixels =
      style.wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(style.wrapWidth * pixelsPerUnit))) : 0;
  key.align = style.align;
  return key;
}

// A cached raster is still good when it was made for the same key with a renderer (a raster made
// before the renderer existed only measured the text).
bool rasterCurrent(const backend::TextRasterPtr& raster, const backend::TextKey& held, const backend::TextKey& wanted) {
  if (!raster || !(held == wanted)) return false;
  return raster->rendered || backend::renderer() == nullptr;
}

}  // namespace

namespace {

// A stand-in raster draws a size up to this factor from its own while the size keeps changing.
constexpr float kTextStandInRatio = 1.25f;
// Texts that could stand in are rasterised anew at most this many a frame; the others stand in
// further for a frame or two. A map's fifty labels scaled at once so cost a few frames' worth of
// small work rather than one long frame.
constexpr int kTextRastersPerFrame = 8;

struct TextRasterBudget {
  std::uint64_t frame = 0;
  int spent = 0;
};
TextRasterBudget textRasterBudget;

bool rasterBudgetLeft(std::uint64_t frame) {
  // The first question in a new frame resets the count. A true answer spends one raster, so ask
  // only when about to make one.
  if (textRasterBudget.frame != frame) textRasterBudget = {frame, 0};
  if (textRasterBudget.spent >= kTextRastersPerFrame) return false;
  ++textRasterBudget.spent;
  return true;
}

// Whether the raster last drawn stands in for key this frame: a rendered one-line text of the
// same font, while key is not cached, as long as its size is near and has not stayed for
// kStandInRestFrames, or while this frame's budget of new rasters is spent. A stand-in asks for
// the next frame.
bool standsIn(Text::Internals& in, const backend::TextKey& key) {
  const backend::TextKey& held = in.drawnKey;
  if (!in.drawn || !in.drawn->rendered || !in.drawn->texture || key.wrapPixels != 0 || held.wrapPixels != 0 ||
      held.text != key.text || held.font != key.font || held.align != key.align || held.fontPixels <= 0)
    return false;
  const std::uint64_t frame = backend::framesDrawn();
  // Answers alike for a repeated draw, without charging the budget again.
  if (in.standInKey == key && in.standInFrame == frame) return true;  // drawn twice in one frame
  if (backend::cachedText(key)) return false;
  const float ratio = static_cast<float>(key.fontPixels) / static_cast<float>(held.fontPixels);
  // A raster of 40 pixels stands in for sizes from 32 to 50.
  const bool near = ratio <= kTextStandInRatio && ratio >= 1 / kTextStandInRatio;
  // The same size was also asked for in the previous frame. A size that changes each frame keeps
  // breaking the run, so stayed does not become true while a text is being scaled.
  const bool inARow = in.standInKey == key && in.standInFrame + 1 == frame;
  const bool stayed = inARow && frame - in.standInSince >= backend::kStandInRestFrames;
  // The budget comes last in the condition, so it is charged only when a new raster is really
  // wanted. When it is spent, even a size far off stands in.
  if ((!near || stayed) && rasterBudgetLeft(frame)) return false;
  if (!inARow) in.standInSince = frame;
  in.standInKey = key;
  in.standInFrame = frame;
  addTimer(0, [] {});  // the frame that follows draws it again
  return true;
}

}  // namespace

int textFontPixels(const Text& text, float pixelsPerUnit) { return keyFor(text, pixelsPerUnit).fontPixels; }

const backend::TextRaster& textRasterForDrawing(const Text& text, float pixelsPerUnit) {
  Text::Internals& in = TextAccess::internals(text);
  const backend::TextKey key = keyFor(text, pixelsPerUnit);
  if (!rasterCurrent(in.drawn, in.drawnKey, key)) {
    // drawnKey is left alone here: it describes the raster held, which the next frame's ratio is
    // measured against.
    if (backend::renderer() && standsIn(in, key)) return *in.drawn;
    // Takes over the measuring raster when it fits, which saves rasterising the same text twice.
    in.drawn = rasterCurrent(in.measured, in.measuredKey, key) ? in.measured : backend::rasterText(key);
    in.drawnKey = key;
  }
  return *in.drawn;
}

Vec2 Text::size() const {
  const float ppu = appPixelsPerUnit();
  Internals& in = *internals_;
  const backend::TextKey key = keyFor(*this, ppu);
  if (!rasterCurrent(in.measured, in.measuredKey, key)) {
    in.measured = rasterCurrent(in.drawn, in.drawnKey, key) ? in.drawn : backend::rasterText(key);
    in.measuredKey = key;
  }
  // Wrapped text reports its full wrap width, even when its lines are shorter. Otherwise pixels
  // are turned back into units: 90 pixels at 1.5 per unit are 60.
  const float width = style_.wrapWidth > 0 ? style_.wrapWidth : static_cast<float>(in.measured->width) / ppu;
  return {width, static_cast<float>(in.measured->height) / ppu};
}

void Text::setText(const std::string& text) {
  // No raster is dropped here; the changed key makes the next size() or draw ask for a new one.
  text_ = text;
  debugName_ = text;
}

void Text::setColor(Color color) { style_.color = color; }

int Text::drawnFontPixels() const { return internals_->drawn ? internals_->drawn->fontPixels : 0; }

TextPtr newText(const std::string& text, const TextStyle& style, float x, float y, Group* parent) {
  TextPtr label(new Text());
  label->internals_ = std::make_unique<Text::Internals>();
  label->style_ = style;
  label->setText(text);
  label->setPosition(x, y);
  attach(parent, label);
  return label;
}

// ---------------------------------------------------------------------------------------------
// Shapes

void Circle::setRadius(float radius) { radius_ = std::max(0.0f, radius); }
void Circle::setFill(Color fill) { fill_ = fill; }
void Circle::setStroke(Color stroke, float width) {
  stroke_ = stroke;
  strokeWidth_ = std::max(0.0f, width);
}

CirclePtr newCircle(float x, float y, float radius, Group* parent) {
  CirclePtr circle(new Circle());
  circle->setRadius(radius);
  // The middle anchor makes x and y the circle's centre.
  circle->setAnchor(0.5f, 0.5f);
  circle->setPosition(x, y);
  circle->debugName_ = "circle";
  attach(parent, circle);
  return circle;
}

void Box::setSize(float w, float h) { size_ = {std::max(0.0f, w), std::max(0.0f, h)}; }
void Box::setFill(Color fill) { fill_ = fill; }
void Box::setStroke(Color stroke, float width) {
  stroke_ = stroke;
  strokeWidth_ = std::max(0.0f, width);
}

BoxPtr newBox(float x, float y, float w, float h, Group* parent) {
  BoxPtr box(new Box());
  box->setSize(w, h);
  box->setPosition(x, y);
  box->debugName_ = "box";
  attach(parent, box);
  return box;
}

// ---------------------------------------------------------------------------------------------
// The stage, building and removing

Group& stage() {
  static const std::shared_ptr<Stage> root = Stage::make();
  return *root;
}

GroupPtr newGroup(Group* parent) {
  GroupPtr group(new Group());
  group->debugName_ = "group";
  attach(parent, group);
  return group;
}

namespace {

void stopAnimations(DisplayObject& object) {
  if (auto* image = dynamic_cast<Image*>(&object)) image->stop();
  // Runs while the object is still in the tree, so the hook can reach its parent.
  object.removedFromScreen();
  if (auto* group = dynamic_cast<Group*>(&object)) {
    const std::vector<ObjectPtr> children = group->children();  // a snapshot: the hook may change them
    for (const ObjectPtr& child : children) stopAnimations(*child);
  }
}

}  // namespace

void removeObject(DisplayObject& object) {
  // The stage is the root that objects hang from by default, and it cannot be removed.
  if (&object == &stage()) return;
  const ObjectPtr keep = object.weak_from_this().lock();  // outlive the detach below
  stopAnimations(object);
  // Only the link to the parent is cut. The object keeps its own children, so a group still held
  // elsewhere can be inserted again whole.
  if (Group* parent = object.parent()) parent->detach(object);
}

void toFront(DisplayObject& object) {
  if (Group* parent = object.parent()) parent->toFront(object);
}

void toBack(DisplayObject& object) {
  if (Group* parent = object.parent()) parent->toBack(object);
}

void setAssetDirectory(const std::string& dir) {
  assetDir() = dir;
  // The slash lets file names be appended directly; an empty directory stays empty.
  if (!dir.empty() && dir.back() != '/') assetDir() += '/';
}

const std::string& assetDirectory() { return assetDir(); }

void resetDisplay() {
  // The stage itself survives a reset, so its settings are put back one by one. Children go
  // through removeObject, not a plain clear, so that their hooks run and their loops stop.
  Group& root = stage();
  while (!root.children().empty()) removeObject(*root.children().back());
  root.setVisible(true);
  root.setAlpha(1);
  root.setScale(1);
  root.setPosition(0, 0);
  root.clearClip();
  playingImages().clear();
}

}  // namespace quorvane::platform
