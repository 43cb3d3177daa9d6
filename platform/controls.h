#pragma once
// Controls built on the display tree and touch dispatch. Each is a Group subclass held by a
// shared_ptr handle and removed with remove(handle) like any display object.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/shortcuts.h"
#include "platform/touch.h"

namespace quorvane::platform {

// ---------------------------------------------------------------------------------------------
// Push button: a normal and a pressed image with an optional label centred on it. The label is
// white, and black while the button is pressed. By default it acts (onRelease) when a touch that
// pressed it is released on it; with actOnPress it acts (onPress) at the moment it is pressed.
// onPress is reported at every press either way; a touch that slides off before release does not
// act. Inside a scroll area or table view, a vertical drag hands the touch to the list.
// An actOnPress button does not call onRelease. A disabled button keeps its look.
// With a shortcut, its key does what a tap does (onPress, then onRelease unless actOnPress)
// while the button is the front-most one answering that key and enabled.
struct ButtonOptions {
  std::string image{};         // normal look
  std::string pressedImage{};  // pressed look; empty: the normal image
  std::string label{};         // may be empty
  std::string font = "Nakki LDR";
  float fontSize = 50;
  Color labelColor = kWhite;
  Color pressedLabelColor = kBlack;
  float x = 0, y = 0;  // position of the anchor point
  float anchorX = 0.5f, anchorY = 0.5f;
  bool actOnPress = false;
  std::function<void()> onPress{};
  std::function<void()> onRelease{};
  std::optional<Shortcut> shortcut{};  // Escape (back) or Enter (confirm) presses it too
};

class Button : public Group {
 public:
  bool pressed() const;
  const std::string& label() const;
  void setLabel(const std::string& label);
  void setEnabled(bool enabled);  // a disabled button ignores touches
  bool enabled() const;

  struct State;
  ~Button() override;

 protected:
  Button();
  friend std::shared_ptr<Button> newButton(const ButtonOptions&, Group*);

 private:
  std::unique_ptr<State> state_;
};
using ButtonPtr = std::shared_ptr<Button>;
ButtonPtr newButton(const ButtonOptions& options, Group* parent = nullptr);

// ---------------------------------------------------------------------------------------------
// Vertical scroll area: its content is clipped to the area (the mask image's white region; our
// masks are solid rectangles of the area's size). Drags scroll with momentum and a soft stop at
// both ends; the mouse wheel scrolls; there is never horizontal scrolling. Content shorter than
// the area does not scroll.
struct ScrollAreaOptions {
  float x = 0, y = 0;  // top-left
  float width = 0, height = 0;
  std::string mask{};  // e.g. "mask768x380.png"; empty: clip to width by height
};

class ScrollArea : public Group {
 public:
  // Adds to the scrolled content (content coordinates: 0,0 is the top-left of the content).
  void insertContent(ObjectPtr object);
  Group& content();
  float scrollY() const;     // 0 at the top, grows as the content moves up
  void setScrollY(float y);  // clamped, no animation
  float maxScrollY() const;
  Vec2 viewSize() const;
  bool scrolling() const;      // momentum or a drag under way
  Vec2 size() const override;  // the view's size, whatever the content's

  struct State;
  ~ScrollArea() override;

 protected:
  ScrollArea();
  friend std::shared_ptr<ScrollArea> newScrollArea(const ScrollAreaOptions&, Group*);

 private:
  std::unique_ptr<State> state_;
  friend struct ScrollAreaAccess;  // controls inside the area hand drags over to it
};
using ScrollAreaPtr = std::shared_ptr<ScrollArea>;
ScrollAreaPtr newScrollArea(const ScrollAreaOptions& options, Group* parent = nullptr);

// ---------------------------------------------------------------------------------------------
// Table view: a scrolling list of rows (header, category and item rows) whose contents are drawn
// on demand by onRowRender while the row is within view. Rows report press, release and tap:
// a touch that ends on the row where it began without scrolling the list is a tap; one that
// ended after a press was held (more than 300 ms) is a release. Buttons inside rows work.
// insertRow draws a new row at once when it is within view, so the data its onRowRender reads
// must be ready before the row is inserted. Item rows light up while pressed (and may fade to
// rowPressedAlpha) until the touch ends, slides off or is taken by a scroll; header and category
// rows do not.
enum class RowKind { Header, Category, Item };

struct RowTouch {
  enum class Phase { Press, Release, Tap } phase = Phase::Tap;
  std::size_t index = 0;  // 0-based row index
};

struct TableViewOptions {
  float x = 0, y = 0, width = 0, height = 0;
  std::string mask{};          // as ScrollAreaOptions
  Color rowColor{0, 0, 0, 0};  // row backgrounds (transparent by default)
  Color rowPressedColor{149, 252, 246, 60};
  float rowPressedAlpha = 1.0f;        // the opacity of a pressed item row's contents
  Color lineColor{149, 252, 246, 90};  // separator under each row
  // Fills a row's group with its contents; the group is the row's, width by row height.
  std::function<void(Group& row, std::size_t index, RowKind kind)> onRowRender{};
  std::function<void(const RowTouch&)> onRowTouch{};
};

class TableView : public Group {
 public:
  std::size_t insertRow(RowKind kind, float height);  // returns the new row's index
  std::size_t rowCount() const;
  RowKind rowKind(std::size_t index) const;
  void deleteAllRows();
  float contentPosition() const;     // scroll offset, 0 at the top (like ScrollArea::scrollY)
  void setContentPosition(float y);  // clamped, without animation
  float maxContentPosition() const;
  // The group of a row that is currently drawn, or nullptr when it is out of view.
  Group* renderedRow(std::size_t index);

  struct State;
  ~TableView() override;

 protected:
  TableView();
  friend std::shared_ptr<TableView> newTableView(const TableViewOptions&, Group*);

 private:
  std::unique_ptr<State> state_;
};
using TableViewPtr = std::shared_ptr<TableView>;
TableViewPtr newTableView(const TableViewOptions& options, Group* parent = nullptr);

// ---------------------------------------------------------------------------------------------
// Tab bar of two (or more) text tabs, one selected. A touch that presses a tab and is released on
// it selects that tab and calls onSelect, also when it was already selected.
struct TabBarOptions {
  float x = 0, y = 0, width = 0, height = 60;
  std::vector<std::string> labels{};
  std::size_t selected = 0;
  std::string font = "Tektrron";
  float fontSize = 30;
  std::function<void(std::size_t index)> onSelect{};
};

class TabBar : public Group {
 public:
  std::size_t selected() const;
  void setSelected(std::size_t index);  // no callback

  struct State;
  ~TabBar() override;

 protected:
  TabBar();
  friend std::shared_ptr<TabBar> newTabBar(const TabBarOptions&, Group*);

 private:
  std::unique_ptr<State> state_;
};
using TabBarPtr = std::shared_ptr<TabBar>;
TabBarPtr newTabBar(const TabBarOptions& options, Group* parent = nullptr);

// ---------------------------------------------------------------------------------------------
// Horizontal slider, value 0 to 100. Touching the track jumps the handle there; dragging moves it;
// onChange is called with the new value whenever it changes.
struct SliderOptions {
  float x = 0, y = 0;  // top-left of the track area
  float width = 500;
  int value = 0;
  Color handleFill{0, 38, 47, 255};
  Color handleStroke = kAccentCyan;
  Color trackFill = kAccentCyan;
  Color trackStroke = kAccentCyan;
  std::function<void(int value)> onChange{};
};

class Slider : public Group {
 public:
  int value() const;
  void setValue(int value);  // clamped to 0..100, no callback

  struct State;
  ~Slider() override;

 protected:
  Slider();
  friend std::shared_ptr<Slider> newSlider(const SliderOptions&, Group*);

 private:
  std::unique_ptr<State> state_;
};
using SliderPtr = std::shared_ptr<Slider>;
SliderPtr newSlider(const SliderOptions& options, Group* parent = nullptr);

// ---------------------------------------------------------------------------------------------
// One-line numeric field. Tapping it starts editing and shows an on-screen digit keypad (digits,
// delete and a submit key) over the lower screen; physical digit, backspace and enter keys work
// too, and a digit or backspace typed without a tap first starts the editing of the front-most
// field shown (not one behind a popup). Text is at most maxLength digits. Editing ends when the
// player taps outside the field and keypad (Ended) or presses submit (Submitted, which also hides
// the keypad).
struct NumericFieldEvent {
  enum class Phase { Began, Edited, Ended, Submitted } phase = Phase::Began;
  std::string text{};
};

struct NumericFieldOptions {
  float x = 0, y = 0, width = 200, height = 60;  // top-left
  std::string text{};
  std::string font = "Tektrron";
  float fontSize = 30;
  Color color = kWhite;
  std::size_t maxLength = 6;
  bool frame = true;  // false: no box of its own, for a field laid on a frame picture
  // The text starts selected, drawn on a highlight: the first key typed replaces it (Backspace
  // empties the field). A tap on the field drops the selection and edits the text as it stands.
  bool selected = false;
  std::function<void(const NumericFieldEvent&)> onEvent{};
};

class NumericField : public Group {
 public:
  const std::string& text() const;
  void setText(const std::string& text);  // shows it as is; no callback
  bool editing() const;
  void beginEditing();
  void endEditing();  // hides the keypad, reports Ended
  bool keypadShown() const;
  // Taken off the screen (itself or a group around it): editing stops without a report and the
  // keypad goes with it.
  void removedFromScreen() override;

  struct State;
  ~NumericField() override;

 protected:
  NumericField();
  friend std::shared_ptr<NumericField> newNumericField(const NumericFieldOptions&, Group*);
  friend bool dispatchKey(int sdlKeycode);

 private:
  std::unique_ptr<State> state_;
};
using NumericFieldPtr = std::shared_ptr<NumericField>;
NumericFieldPtr newNumericField(const NumericFieldOptions& options, Group* parent = nullptr);

// Physical keys reach the field being edited (the backend calls this): digits and keypad digits,
// backspace, enter and keypad enter (submit), escape (ends editing). Other keys are ignored.
// With no field being edited, a digit or backspace first starts the front-most shown field's
// editing (Shortcut::typing). Returns whether a field was being edited (it takes every key then,
// so Escape or Enter ends the editing before it reaches any shortcut).
bool dispatchKey(int sdlKeycode);

}  // namespace quorvane::platform
