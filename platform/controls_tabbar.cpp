// Tab bar: equal-width text tabs side by side; the selected one is lit in the accent cyan with
// a glowing underline.
#include <string>

#include "platform/console.h"
#include "platform/controls_internal.h"

namespace quorvane::platform {

namespace {

// Lays tab faces over a backdrop and restyles the whole row from State after a change. newTabBar
// calls buildTab for each label; a touch on a face goes to handleTabTouch, which follows it and,
// when it is released over the same face, hands over to selectFromTouch to report through
// onSelect. setSelected changes the selection without that callback. Colours and underlines of the
// tabs are derived in styleTabs, so code that alters the selection or the touch must call it
// afterwards.
constexpr Color kBarFill{8, 24, 52, 230};
constexpr Color kSelectedFill{149, 252, 246, 52};
constexpr Color kPressedFill{149, 252, 246, 104};
constexpr float kUnderline = 4;
constexpr float kUnderlineInset = 10;

struct Tab {
  BoxPtr face;
  GroupPtr underline;
  TextPtr label;
};

}  // namespace

struct TabBar::State {
  TabBarOptions options;
  std::vector<Tab> tabs;
  std::size_t selected = 0;
  int touch = -1;
  std::size_t touchedTab = 0;
  // Whether the finger is over the touched tab: sliding off drops the pressed look, sliding back
  // restores it.
  bool touchOnTab = false;
};

namespace {

using State = TabBar::State;

void styleTabs(State& s) {
  for (std::size_t i = 0; i < s.tabs.size(); ++i) {
    const bool selected = i == s.selected;
    // The touch id has to be checked too, since touchedTab and touchOnTab keep their last values
    // after a touch ends. Pressed wins over selected in the fill below.
    const bool pressed = s.touch >= 0 && s.touchOnTab && i == s.touchedTab;
    s.tabs[i].face->setFill(pressed ? kPressedFill : selected ? kSelectedFill : controls::kTransparent);
    s.tabs[i].underline->setVisible(selected);
    s.tabs[i].label->setColor(selected || pressed ? kWhite : controls::kMutedText);
  }
}

// The selected tab's underline, with a soft glow rising from it.
GroupPtr newUnderline(Group& bar, float x, float width, float barHeight) {
  GroupPtr line = newGroup(&bar);
  // For a tab at x 240, 120 wide in a bar 60 high, the line starts at 250, 53 and is 100 wide,
  // leaving 3 units free beneath it.
  const Rect rect{x + kUnderlineInset, barHeight - kUnderline - 3, width - 2 * kUnderlineInset, kUnderline};
  controls::addGlowLine(*line, rect, kAccentCyan);
  return line;
}

void selectFromTouch(State& s, std::size_t index) {
  // Selection and look are settled before the callback runs. A tap on the tab already selected is
  // reported as well.
  s.selected = index;
  styleTabs(s);
  const auto onSelect = s.options.onSelect;  // a copy: the callback may remove the bar
  if (onSelect) onSelect(index);
}

bool handleTabTouch(State& s, std::size_t index, const TouchEvent& event) {
  const bool onTab = touchIsOn(*s.tabs[index].face, event.pos);
  if (event.phase == TouchPhase::Began) {
    setFocus(*s.tabs[index].face, event.id);
    s.touch = event.id;
    s.touchedTab = index;
  } else if (event.id != s.touch) {
    return true;
  }
  s.touchOnTab = onTab;
  const bool released = event.phase == TouchPhase::Ended && onTab;
  // Cleared before styleTabs, so that the pressed look goes away whether the touch was released or
  // cancelled.
  if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) s.touch = -1;
  styleTabs(s);
  if (released) selectFromTouch(s, index);
  return true;
}

void buildTab(TabBar& bar, State& s, std::size_t index, float width) {
  const TabBarOptions& o = s.options;
  // A bar 600 wide with four labels has tabs of 150: tab 2 starts at 300 and its label is centred
  // at 375.
  const float x = width * static_cast<float>(index);
  Tab tab;
  tab.face = newBox(x, 0, width, o.height, &bar);
  tab.underline = newUnderline(bar, x, width, o.height);
  TextStyle style{o.font, o.fontSize, controls::kMutedText, TextAlign::Center, 0};
  tab.label = newText(o.labels[index], style, x + width / 2, o.height / 2, &bar);
  tab.label->setAnchor(0.5f, 0.5f);
  std::weak_ptr<DisplayObject> weak = bar.weak_from_this();
  // Captures the index and not a reference to the Tab, because push_back may move the tabs in
  // memory while the bar is being built.
  tab.face->setTouchHandler([weak, state = &s, index](const TouchEvent& event) {
    auto self = controls::lockControl<TabBar>(weak);
    return self ? handleTabTouch(*state, index, event) : false;
  });
  if (index > 0) newBox(x - 1, 8, 2, o.height - 16, &bar)->setFill(controls::kDimStroke);
  // The position in the list must equal index, so tabs have to be built in ascending order.
  s.tabs.push_back(tab);
}

}  // namespace

TabBar::TabBar() : state_(std::make_unique<State>()) {}
TabBar::~TabBar() = default;

TabBarPtr newTabBar(const TabBarOptions& options, Group* parent) {
  TabBarPtr bar(new TabBar());
  State& s = *bar->state_;
  s.options = options;
  bar->debugName_ = "tab bar";
  bar->setPosition(options.x, options.y);
  BoxPtr backdrop = newBox(0, 0, options.width, options.height, bar.get());
  backdrop->setFill(kBarFill);
  backdrop->setStroke(controls::kDimStroke, 1.5f);
  const std::size_t count = options.labels.size();
  // With no labels the loop body never runs, and neither does its division by count.
  for (std::size_t i = 0; i < count; ++i) buildTab(*bar, s, i, options.width / static_cast<float>(count));
  // A starting index out of range quietly becomes 0, whereas setSelected reports one and keeps the
  // old selection.
  s.selected = options.selected < count ? options.selected : 0;
  styleTabs(s);
  (parent ? *parent : stage()).insert(bar);
  return bar;
}

std::size_t TabBar::selected() const { return state_->selected; }

void TabBar::setSelected(std::size_t index) {
  if (index >= state_->tabs.size()) {
    consoleError("Invalid tab (" + std::to_string(index) + ") in setSelected (controls)");
    return;
  }
  state_->selected = index;
  styleTabs(*state_);
}

}  // namespace quorvane::platform
