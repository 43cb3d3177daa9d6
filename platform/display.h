#pragma once
// The display: a retained tree of display objects on a fixed virtual screen of 1280 by 725 units.
//
// Objects are held by std::shared_ptr handles. The tree owns its children; a screen keeps its own
// handles in file-level variables and releases them with remove(handle), which takes the object off
// the screen if it is there and clears the handle, so removing twice is harmless and no handle
// dangles. Positions are in the parent's coordinates; an object's anchor (0..1 of its own size,
// top-left by default) is the point that stands at its position.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::platform {

inline constexpr float kScreenWidth = 1280.0f;
inline constexpr float kScreenHeight = 725.0f;

struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color&) const = default;
};
inline constexpr Color kWhite{255, 255, 255, 255};
inline constexpr Color kBlack{0, 0, 0, 255};
inline constexpr Color kAccentCyan{149, 252, 246, 255};

struct Vec2 {
  float x = 0, y = 0;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

// ---------------------------------------------------------------------------------------------
// Touch

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
  int id = 0;  // the mouse is touch 0; fingers get their own ids
  TouchPhase phase = TouchPhase::Began;
  Vec2 start;  // where the touch began, in virtual screen units
  Vec2 pos;    // where it is now, in virtual screen units
};

// A touch handler returns true when it handled the touch: objects behind it then do not get it.
using TouchHandler = std::function<bool(const TouchEvent&)>;
// A wheel handler gets one mouse-wheel movement (positive deltaY: the wheel turned away from the
// user, content should move down) and returns true when it used it.
using WheelHandler = std::function<bool(float deltaY)>;

class Group;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  void setPosition(float x, float y);
  Vec2 position() const { return pos_; }
  void setAnchor(float ax, float ay);
  Vec2 anchor() const { return anchor_; }
  void setVisible(bool visible);
  bool visible() const { return visible_; }
  void setAlpha(float alpha);  // 0..1, multiplied down the tree
  float alpha() const { return alpha_; }
  void setScale(float scale);  // uniform, about the anchor point
  float scale() const { return scale_; }

  // The object's own size in units, before scaling.
  virtual Vec2 size() const = 0;
  // Bounds in the parent's coordinates and on the virtual screen (after every ancestor's offset).
  Rect bounds() const;
  Rect screenBounds() const;

  Group* parent() const { return parent_; }
  bool onStage() const;  // attached, through its ancestors, to the stage

  void setTouchHandler(TouchHandler handler);
  bool hasTouchHandler() const { return static_cast<bool>(touchHandler_); }
  // A touch surface (a popup's backdrop, the galaxy map, the keypad's panel) takes the touches
  // that land on it and on no control in front of it: it has no touch zone of its own, and the
  // touch zones of the controls lying on it reach over it (touch.h).
  void setTouchSurface(bool surface) { touchSurface_ = surface; }
  bool touchSurface() const { return touchSurface_; }
  // Runs the handler (used by dispatch); false without a handler.
  bool handleTouch(const TouchEvent& event);
  // Scroll areas and lists take the mouse wheel with this; dispatchWheel offers a wheel movement
  // to the objects with a wheel handler under the pointer, front to back.
  void setWheelHandler(WheelHandler handler);
  bool hasWheelHandler() const { return static_cast<bool>(wheelHandler_); }
  bool handleWheel(float deltaY);

  // A name for tests, tools and debugging (images get their file name, texts their text).
  const std::string& debugName() const { return debugName_; }

  // Called by removeObject on the removed object and on everything inside it, so a control can
  // take down what it shows outside its own group (a numeric field's keypad).
  virtual void removedFromScreen() {}

 protected:
  DisplayObject() = default;
  friend class Group;
  std::string debugName_;

 private:
  Vec2 pos_{};
  Vec2 anchor_{};
  bool visible_ = true;
  bool touchSurface_ = false;
  float alpha_ = 1.0f;
  float scale_ = 1.0f;
  Group* parent_ = nullptr;
  TouchHandler touchHandler_;
  WheelHandler wheelHandler_;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;

// A group holds children, drawn in order (last in front). A group's size is the union of its
// children's bounds (its clip rectangle when it clips). A group may clip its children to a
// rectangle of its own coordinates (scroll areas do), which also limits hit-testing to that
// rectangle. Like every object, a group's own point (0,0) stands at position - anchor * size, so a
// group with the default anchor keeps its children where their positions say.
class Group : public DisplayObject {
 public:
  void insert(ObjectPtr child);  // appends in front; moves it from any other parent
  void insertAt(std::size_t index, ObjectPtr child);
  void detach(DisplayObject& child);  // no-op when it is not a child
  const std::vector<ObjectPtr>& children() const { return children_; }
  void toFront(DisplayObject& child);
  void toBack(DisplayObject& child);
  void setClip(const Rect& clip);
  void clearClip();
  const Rect* clip() const { return hasClip_ ? &clip_ : nullptr; }
  Vec2 size() const override;
  ~Group() override;  // children that outlive it (held by handles) are left without a parent

 protected:
  Group() = default;
  friend std::shared_ptr<Group> newGroup(Group* parent);

 private:
  std::vector<ObjectPtr> children_;
  bool hasClip_ = false;
  Rect clip_{};
};
using GroupPtr = std::shared_ptr<Group>;

// An image from a file, or several files as frames (frame 1 shown first).
class Image : public DisplayObject {
 public:
  Vec2 size() const override;
  int frameCount() const;
  int frame() const { return frame_; }  // 1-based, like the frames of the game's checkboxes
  void setFrame(int frame);             // clamped to 1..frameCount
  const std::string& fileName() const;  // the file of the frame shown

  // A timed frame loop: advances one frame every frameMs / speed milliseconds, wrapping at the
  // end; loops == 0 runs until stopped, otherwise it stops after that many passes and, with
  // removeWhenDone, removes the image from the screen.
  struct Loop {
    int frameMs = 100;
    float speed = 1.0f;
    int loops = 0;
    bool removeWhenDone = false;
  };
  void play(const Loop& loop);
  void stop();
  bool playing() const;

  struct Internals;  // backend-side state (textures), defined by the toolkit
  ~Image() override;

 protected:
  Image() = default;
  friend std::shared_ptr<Image> newImage(const std::string&, float, float, Group*);
  friend std::shared_ptr<Image> newImageFrames(const std::vector<std::string>&, float, float, Group*);

 private:
  std::vector<std::string> files_;
  int frame_ = 1;
  std::unique_ptr<Internals> internals_;
  friend struct ImageAccess;
};
using ImagePtr = std::shared_ptr<Image>;

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  std::string font = "Tektrron";  // "Tektrron" (body) or "Nakki LDR" (display)
  float size = 30;                // in units
  Color color = kWhite;
  TextAlign align = TextAlign::Left;
  float wrapWidth = 0;  // 0: one line per explicit line break, no wrapping
};

class Text : public DisplayObject {
 public:
  Vec2 size() const override;  // measured at the style's size, in units
  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  const TextStyle& style() const { return style_; }
  void setColor(Color color);
  // The font size in real pixels the text was last drawn at (0 before it was drawn): the text is
  // rasterised at the window's pixel density, so a window twice as large doubles it.
  int drawnFontPixels() const;

  struct Internals;
  ~Text() override;

 protected:
  Text() = default;
  friend std::shared_ptr<Text> newText(const std::string&, const TextStyle&, float, float, Group*);

 private:
  std::string text_;
  TextStyle style_;
  std::unique_ptr<Internals> internals_;
  friend struct TextAccess;
};
using TextPtr = std::shared_ptr<Text>;

// A filled circle with an outline; its position is its centre (anchor 0.5, 0.5).
class Circle : public DisplayObject {
 public:
  Vec2 size() const override { return {2 * radius_, 2 * radius_}; }
  float radius() const { return radius_; }
  void setRadius(float radius);
  void setFill(Color fill);
  void setStroke(Color stroke, float width);
  Color fill() const { return fill_; }
  Color stroke() const { return stroke_; }
  float strokeWidth() const { return strokeWidth_; }

 protected:
  Circle() = default;
  friend std::shared_ptr<Circle> newCircle(float, float, float, Group*);

 private:
  float radius_ = 0;
  Color fill_{255, 255, 255, 128};
  Color stroke_{255, 255, 255, 255};
  float strokeWidth_ = 0;
};
using CirclePtr = std::shared_ptr<Circle>;

// A filled rectangle (backdrops of controls, the keypad, table rows).
class Box : public DisplayObject {
 public:
  Vec2 size() const override { return size_; }
  void setSize(float w, float h);
  void setFill(Color fill);
  void setStroke(Color stroke, float width);
  Color fill() const { return fill_; }
  Color stroke() const { return stroke_; }
  float strokeWidth() const { return strokeWidth_; }

 protected:
  Box() = default;
  friend std::shared_ptr<Box> newBox(float, float, float, float, Group*);

 private:
  Vec2 size_{};
  Color fill_{0, 0, 0, 255};
  Color stroke_{0, 0, 0, 0};
  float strokeWidth_ = 0;
};
using BoxPtr = std::shared_ptr<Box>;

// ---------------------------------------------------------------------------------------------
// Building and removing. parent == nullptr puts the object on the stage, in front of all.

// The root of everything shown. It always exists.
Group& stage();

GroupPtr newGroup(Group* parent = nullptr);
// A missing or unreadable file prints one "ERROR: " line naming it and shows a visible
// magenta placeholder of 64 by 64 units instead; it never fails.
ImagePtr newImage(const std::string& file, float x, float y, Group* parent = nullptr);
ImagePtr newImageFrames(const std::vector<std::string>& files, float x, float y, Group* parent = nullptr);
TextPtr newText(const std::string& text, const TextStyle& style, float x, float y, Group* parent = nullptr);
CirclePtr newCircle(float x, float y, float radius, Group* parent = nullptr);
BoxPtr newBox(float x, float y, float w, float h, Group* parent = nullptr);

// Takes the object off the screen (with its children) if it is there, stops its animations,
// and clears the handle. Harmless on an empty handle.
template <typename T>
void remove(std::shared_ptr<T>& handle) {
  if (!handle) return;
  removeObject(*handle);
  handle.reset();
}
void removeObject(DisplayObject& object);

void toFront(DisplayObject& object);  // in front of its siblings
void toBack(DisplayObject& object);   // behind its siblings

// The image size of a file in units, without showing it ({0,0} when it cannot be read).
Vec2 imageFileSize(const std::string& file);

// Where the game's asset files are found ("name.png" is looked up as dir + "name.png").
void setAssetDirectory(const std::string& dir);
const std::string& assetDirectory();

}  // namespace quorvane::platform
