// Table view: a scroll area whose rows are drawn only while they are near the view, so a long
// list costs no more than the rows on screen. Rows report press, tap and release.
#include <algorithm>
#include <map>
#include <string>

#include "platform/console.h"
#include "platform/controls_internal.h"
#include "platform/timer.h"

namespace quorvane::platform {

namespace {

// Keeps a record of each row and makes display groups only for those near the scroll position.
// insertRow appends a record; it and the scroll callback run updateRows, which frees distant rows
// and then draws missing ones through drawRow and the game's onRowRender. A touch on a row is
// offered to the scroll area first, and may later be taken over as a drag; otherwise it ends as a
// Tap or Release report if lifted on the row. Row tops must not decrease, since firstRowBelow
// finds its row by binary search.
constexpr double kTapMs = 300;       // a press held longer than this ends in a release
constexpr float kLineHeight = 2;     // separator under each row
constexpr float kDrawMargin = 0.5f;  // rows within this many view heights of the view are drawn
// Larger than kDrawMargin on purpose: in a view 400 high, rows are drawn within 200 of it but
// freed only beyond 600, so scrolling back and forth does not rebuild them each time.
constexpr float kKeepMargin = 1.5f;  // drawn rows further out of view than this are freed

// The top is in content coordinates and equals the summed heights of the rows before it.
struct Row {
  RowKind kind;
  float top;
  float height;
};

}  // namespace

struct TableView::State {
  TableViewOptions options;
  // Lets handlers and callbacks check that the table still exists without keeping it alive.
  std::weak_ptr<DisplayObject> self;
  ScrollAreaPtr area;
  std::vector<Row> rows;
  std::map<std::size_t, GroupPtr> drawn;  // the rows drawn now, by index
  float contentHeight = 0;

  // The touch on a row: which row, which touch, since when.
  int touch = -1;
  std::size_t touchedRow = 0;
  double pressMs = 0;
  BoxPtr touchedBackground;
};

namespace {

using State = TableView::State;

void showRowPressed(State& s, bool pressed) {
  // Only Item rows show a press. The range check matters because touchedRow keeps its value after
  // the touch is over.
  if (!s.touchedBackground || s.touchedRow >= s.rows.size() || s.rows[s.touchedRow].kind != RowKind::Item) return;
  s.touchedBackground->setFill(pressed ? s.options.rowPressedColor : s.options.rowColor);
  // The background's parent is the row's group, so the alpha also covers what onRowRender put
  // there.
  if (Group* row = s.touchedBackground->parent()) row->setAlpha(pressed ? s.options.rowPressedAlpha : 1.0f);
}

void endRowTouch(State& s) {
  // Must come before the reset, as it needs the background to restore the colour.
  showRowPressed(s, false);
  s.touch = -1;
  s.touchedBackground.reset();
}

void report(const State& s, RowTouch::Phase phase, std::size_t index) {
  const auto onRowTouch = s.options.onRowTouch;  // a copy: the callback may remove the table
  if (onRowTouch) onRowTouch(RowTouch{phase, index});
}

bool rowBegan(State& s, std::size_t index, Box& background, const TouchEvent& event) {
  // If the area claims the touch, the row gets neither a pressed look nor a Press report.
  if (ScrollAreaAccess::touchBegan(*s.area, event)) return true;
  setFocus(background, event.id);
  s.touch = event.id;
  s.touchedRow = index;
  s.pressMs = clockMs();
  s.touchedBackground = std::static_pointer_cast<Box>(background.shared_from_this());
  showRowPressed(s, true);
  report(s, RowTouch::Phase::Press, index);
  return true;
}

void rowMoved(State& s, Box& background, const TouchEvent& event) {
  if (ScrollAreaAccess::wantsDrag(*s.area, event)) {
    ScrollAreaAccess::takeDrag(*s.area, event);  // cancels the row's touch
    // Leaves at once, so that the row is not lit again after its touch was given away.
    return;
  }
  showRowPressed(s, touchIsOn(background, event.pos));
}

void rowEnded(State& s, Box& background, const TouchEvent& event) {
  const bool onRow = touchIsOn(background, event.pos);
  // A press of 300 ms still counts as a tap; 301 ms makes it a release.
  const bool held = clockMs() - s.pressMs > kTapMs;
  const std::size_t index = s.touchedRow;
  // The row's state is cleared before the report, as the callback may delete the rows. Lifting the
  // finger off the row reports nothing.
  endRowTouch(s);
  if (onRow) report(s, held ? RowTouch::Phase::Release : RowTouch::Phase::Tap, index);
}

bool handleRowTouch(State& s, std::size_t index, Box& background, const TouchEvent& event) {
  if (event.phase == TouchPhase::Began) return rowBegan(s, index, background, event);
  if (event.id != s.touch) return true;
  switch (event.phase) {
    case TouchPhase::Moved: rowMoved(s, background, event); break;
    case TouchPhase::Ended: rowEnded(s, background, event); break;
    default: endRowTouch(s); break;
  }
  return true;
}

void drawRow(State& s, std::size_t index) {
  const Row& row = s.rows[index];
  const float width = s.area->viewSize().x;
  GroupPtr group = newGroup(&s.area->content());
  group->setPosition(0, row.top);
  BoxPtr background = newBox(0, 0, width, row.height, group.get());
  background->setFill(s.options.rowColor);
  newBox(0, row.height - kLineHeight, width, kLineHeight, group.get())->setFill(s.options.lineColor);
  std::weak_ptr<DisplayObject> table = s.self;
  // A plain pointer suffices: the handler belongs to this very box, and a shared one would make
  // the box own itself.
  Box* box = background.get();
  background->setTouchHandler([table, state = &s, index, box](const TouchEvent& event) {
    auto alive = table.lock();
    return alive ? handleRowTouch(*state, index, *box, event) : false;
  });
  // Recorded before the game's callback, so that renderedRow finds the group from inside it and a
  // nested updateRows does not draw the row twice.
  s.drawn[index] = group;
  const auto onRowRender = s.options.onRowRender;
  if (onRowRender) onRowRender(*group, index, row.kind);
}

// The first row whose bottom lies below y.
std::size_t firstRowBelow(const State& s, float y) {
  // upper_bound finds the first row starting after y, and the row before it is the one containing
  // y. With tops 0, 50 and 100, y 70 gives index 2, hence row 1. A y above the first row gives 0;
  // one past the end gives the last row.
  auto after = std::upper_bound(s.rows.begin(), s.rows.end(), y, [](float v, const Row& r) { return v < r.top; });
  return after == s.rows.begin() ? 0 : static_cast<std::size_t>(after - s.rows.begin()) - 1;
}

void freeFarRows(State& s, float top, float bottom) {
  for (auto it = s.drawn.begin(); it != s.drawn.end();) {
    const Row& row = s.rows[it->first];
    const bool far = row.top + row.height < top || row.top > bottom;
    // The touched row stays however far it scrolls, since its background is still receiving the
    // touch.
    if (far && !(s.touch >= 0 && s.touchedRow == it->first)) {
      removeObject(*it->second);
      it = s.drawn.erase(it);
    } else {
      ++it;
    }
  }
}

void updateRows(State& s) {
  auto alive = s.self.lock();  // rendering runs game code, which must not end the table under us
  const float y = s.area->scrollY();
  const float view = s.area->viewSize().y;
  // With scroll position 1000 and a view of 400, rows outside 400 to 2000 are freed, and the loop
  // below draws those between 800 and 1600.
  freeFarRows(s, y - view * kKeepMargin, y + view * (1 + kKeepMargin));
  const float bottom = y + view * (1 + kDrawMargin);
  // The row count is read anew on each pass, because onRowRender may insert or delete rows.
  for (std::size_t i = firstRowBelow(s, y - view * kDrawMargin); i < s.rows.size() && s.rows[i].top < bottom; ++i) {
    if (!s.drawn.contains(i)) drawRow(s, i);
  }
}

}  // namespace

TableView::TableView() : state_(std::make_unique<State>()) {}
TableView::~TableView() = default;

TableViewPtr newTableView(const TableViewOptions& options, Group* parent) {
  TableViewPtr table(new TableView());
  State& s = *table->state_;
  s.options = options;
  s.self = table->weak_from_this();
  table->debugName_ = options.mask.empty() ? std::string("table view") : options.mask;
  table->setPosition(options.x, options.y);
  s.area = newScrollArea({0, 0, options.width, options.height, options.mask}, table.get());
  ScrollAreaAccess::setContentHeight(*s.area, 0);
  ScrollAreaAccess::setOnScroll(*s.area, [weak = s.self, state = &s] {
    if (auto alive = weak.lock()) updateRows(*state);
  });
  (parent ? *parent : stage()).insert(table);
  return table;
}

std::size_t TableView::insertRow(RowKind kind, float height) {
  State& s = *state_;
  // The old content height is the new row's top: heights 50 and 30 give tops 0 and 50 and a
  // content height of 80.
  s.rows.push_back({kind, s.contentHeight, height});
  s.contentHeight += height;
  ScrollAreaAccess::setContentHeight(*s.area, s.contentHeight);
  // Rows near the view are drawn right here, so onRowRender can run before insertRow returns.
  updateRows(s);
  return s.rows.size() - 1;
}

std::size_t TableView::rowCount() const { return state_->rows.size(); }

RowKind TableView::rowKind(std::size_t index) const {
  if (index < state_->rows.size()) return state_->rows[index].kind;
  consoleError("Invalid row index (" + std::to_string(index) + ") in rowKind (controls)");
  return RowKind::Item;
}

void TableView::deleteAllRows() {
  State& s = *state_;
  // Comes first, while the row's record still exists to restore its look; the interrupted touch is
  // not reported.
  endRowTouch(s);
  for (auto& [index, group] : s.drawn) removeObject(*group);
  s.drawn.clear();
  s.rows.clear();
  s.contentHeight = 0;
  ScrollAreaAccess::setContentHeight(*s.area, 0);
  // Done last, so that a scroll callback finds no rows left to draw.
  s.area->setScrollY(0);
}

float TableView::contentPosition() const { return state_->area->scrollY(); }
void TableView::setContentPosition(float y) { state_->area->setScrollY(y); }
float TableView::maxContentPosition() const { return state_->area->maxScrollY(); }

// Null for a row that is not drawn at the moment. Don't hold on to the pointer: scrolling may free
// the group.
Group* TableView::renderedRow(std::size_t index) {
  auto it = state_->drawn.find(index);
  return it == state_->drawn.end() ? nullptr : it->second.get();
}

}  // namespace quorvane::platform
