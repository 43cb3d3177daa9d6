// Pieces shared by the controls: hit boxes, glows and finding the scroll area around a control.
#include "platform/controls_internal.h"

#include <array>
#include <cstdint>

namespace quorvane::platform::controls {

BoxPtr newHitBox(float x, float y, float w, float h, Group* parent) {
  BoxPtr box = newBox(x, y, w, h, parent);
  box->setFill(kTransparent);
  return box;
}

void addGlow(Group& parent, const Rect& around, Color glow, int layers, float spread) {
  // With three layers and a spread of 3 the frames reach 9, 6 and 3 units out. They overlap near
  // the rectangle, so the glow is strongest there.
  for (int layer = layers; layer >= 1; --layer) {
    const float grow = spread * static_cast<float>(layer);
    BoxPtr frame = newBox(around.x - grow, around.y - grow, around.w + 2 * grow, around.h + 2 * grow, &parent);
    frame->setFill(glow);
  }
}

void addGlowLine(Group& parent, const Rect& line, Color color) {
  constexpr float kStep = 2;
  constexpr std::array<std::uint8_t, 5> kFade{70, 48, 30, 16, 7};  // alpha of each strip, rising
  for (std::size_t i = 0; i < kFade.size(); ++i) {
    // Counting from i + 1 puts the first strip's lower edge on the line's top; the five strips end
    // 10 units above it.
    const float rise = kStep * static_cast<float>(i + 1);
    newBox(line.x, line.y - rise, line.w, kStep, &parent)->setFill({color.r, color.g, color.b, kFade[i]});
  }
  newBox(line.x, line.y, line.w, line.h, &parent)->setFill(color);
}

ScrollArea* enclosingScrollArea(const DisplayObject& object) {
  // Starts at the parent, so a scroll area passed in never finds itself. The walk goes through
  // every ancestor because content sits in a group inside the area, not directly in it.
  for (Group* group = object.parent(); group != nullptr; group = group->parent()) {
    if (auto* area = dynamic_cast<ScrollArea*>(group)) return area;
  }
  return nullptr;
}

}  // namespace quorvane::platform::controls
