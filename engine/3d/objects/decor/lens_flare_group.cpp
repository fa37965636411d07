/*
 * Spreads the children of a billboard group along the segment from start_pos to end_pos and draws
 * each one turned towards the viewer. DrawSelf asks ChildPosition for the place of child k among
 * n, and the bounding box is worked out from the same two ends. That box is cached until an end or
 * the distribution changes.
 */
#include <GL/gl.h>

#include <algorithm>

#include "engine/3d/objects/decor/facing_matrix.h"
#include "engine/3d/objects/decor/lens_flare.h"

namespace {

template <class Record>
bool IsGroupRecord(const void* member, const Record& record) {
  const auto* at = static_cast<const char*>(member);
  const auto* first = reinterpret_cast<const char*>(&record);
  return at >= first && at < first + sizeof(Record);
}

}  // namespace

LensFlareGroup::LensFlareGroup(unsigned long classId, const char* name, NamedObject* parent)
    : BillBoard(classId, name, parent) {}

void LensFlareGroup::Clearance() {
  distribute.Clearance();
  BillBoard::Clearance();
}

void LensFlareGroup::WhenAttributeChanged(void* member) {
  if (IsGroupRecord(member, start_pos) || IsGroupRecord(member, end_pos) || IsGroupRecord(member, distribute)) {
    // A width of 0 fails the cache test in BoundBoxBeforeTransform, so the next query measures
    // again.
    boxBeforeTransform.w = 0;
    box.w = -1;
  }
  BillBoard::WhenAttributeChanged(member);
}

XYZ LensFlareGroup::ChildPosition(int k, int n) {
  const XYZ span{end_pos.x - start_pos.x, end_pos.y - start_pos.y, end_pos.z - start_pos.z};
  float f = float(k);
  const FloatStream* spread = distribute.GetVelocityPoints(n);
  // A stream shorter than the child list repeats its last value for the remaining children.
  // Without a stream, three children get 0, 0.5 and 1, while one or two children use k itself,
  // which avoids dividing by zero for n = 1.
  if (const int count = ElementCount(spread); count > 0)
    f = (*spread)[std::min(k, count - 1)];
  else if (n > 2)
    f = float(k) / float(n - 1);
  return XYZ{start_pos.x + f * span.x, start_pos.y + f * span.y, start_pos.z + f * span.z};
}

void LensFlareGroup::DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) {
  const std::vector<Object3D*> children = Children3D(this);
  const int n = int(children.size());
  for (int k = 0; k < n; ++k) {
    Object3D* child = children[size_t(k)];
    // Hidden children still count in n and k, so hiding one leaves the others where they are.
    if (child->draw_style & kDrawStyleHidden) continue;
    const XYZ at = ChildPosition(k, n);
    glPushMatrix();
    glTranslatef(at.x, at.y, at.z);
    PushFacingMatrix(world, this, KeepsUp());
    child->Draw(0, world, style, stack, 0);
    // Two pops match two pushes: the facing matrix first, then the translated one.
    glPopMatrix();
    glPopMatrix();
  }
}

void LensFlareGroup::BoundBoxBeforeTransform(XYZWHD& out, int flag) {
  if (boxBeforeTransform.w > 0) {
    out = boxBeforeTransform;
    return;
  }
  const XYZ lo{std::min(start_pos.x, end_pos.x), std::min(start_pos.y, end_pos.y), std::min(start_pos.z, end_pos.z)};
  const XYZ hi{std::max(start_pos.x, end_pos.x), std::max(start_pos.y, end_pos.y), std::max(start_pos.z, end_pos.z)};
  XYZWHD part = out;
  if (const std::vector<Object3D*> children = Children3D(this); !children.empty())
    children.front()->BoundBox(part, flag);
  const float w = part.w / 2;
  const float h = part.h / 2;
  const float d = part.d / 2;
  // Half the first child's box pads both ends: ends at x 0 and 10 with a child 4 wide give x = -2
  // and a width of 14.
  out = XYZWHD{lo.x - w, lo.y - h, lo.z - d, (hi.x + w) - (lo.x - w), (hi.y + h) - (lo.y - h), (hi.z + d) - (lo.z - d)};
  boxBeforeTransform = out;
}
