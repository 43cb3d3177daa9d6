// Pieces shared by the controls: hit boxes, glows and finding the scroll area around a control.
#include "platform/controls_internal.h"

namespace quorvane::platform::controls {

BoxPtr newHitBox(float x, float y, float w, float h, Group* parent) {
  BoxPtr box = newBox(x, y, w, h, parent);
  box->setFill(kTransparent);
  return box;
}

void addGlow(Group& parent, const Rect& around, Color glow, int layers, float spread) {
  for (int layer = layers; layer >= 1; --layer) {
    const float grow = spread * static_cast<float>(layer);
    BoxPtr frame = newBox(around.x - grow, around.y - grow, around.w + 2 * grow, around.h + 2 * grow, &parent);
    frame->setFill(glow);
  }
}

ScrollArea* enclosingScrollArea(const DisplayObject& object) {
  for (Group* group = object.parent(); group != nullptr; group = group->parent()) {
    if (auto* area = dynamic_cast<ScrollArea*>(group)) return area;
  }
  return nullptr;
}

}  // namespace quorvane::platform::controls
