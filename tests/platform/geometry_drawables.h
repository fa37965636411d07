// Test support of drawable geometry: a box with a stored size and margins
// that can turn about its centre like the transformable subclasses, and
// records the sizes it is asked to take; a fixture on the headless display.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry/matrix.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/draw_gc.h"
#include "tests/platform/drawable_fixture.h"

namespace testing_support {

class Box : public RecordingDrawable {
 public:
  Box(unsigned long classId, const char* name, NamedObject* parentObject, WH stored, unsigned long tag = 0)
      : RecordingDrawable(classId, name, parentObject, tag), size(stored) {}

  WH MySize() override { return size; }
  float LeftMargin() override { return margin; }
  float RightMargin() override { return margin; }
  float TopMargin() override { return margin; }
  float BottomMargin() override { return margin; }
  double GetAngle() override { return angle; }
  bool SizeConfigure(float w, float h, unsigned char force) override {
    requested.push_back(WH{w, h});
    forced.push_back(force);
    return true;
  }
  // Turned about its centre of rotation, the matrix built where the box lies
  // when asked:
  // its stored position while it is the root of its own surface or has no
  // drawable parent, its draw position otherwise.
  Matrix3* GetSelfTransformMatrix() override {
    if (angle == 0) return nullptr;
    if (!matrixValid) {
      const bool own = (state & kDrawStateCapturing) || !DrawableOf(parent);
      const XY p = own ? PositionBeforeTransform() : DrawPositionBeforeTransform(nullptr);
      const WH s = SizeBeforeTransform();
      rotation_2d(float(angle), XY{p.x + s.w * rotationCentre.x, p.y + s.h * rotationCentre.y}, matrix);
      matrixValid = true;
      ++matrixBuilds;
    }
    return &matrix;
  }
  void ClearTransformMatrix() override { matrixValid = false; }
  Matrix3* GetClientTransformMatrix() override { return hasClientMatrix ? &clientMatrix : nullptr; }
  void SetRotation(const XYZ& centre, double turn) override {
    rotationCentre = centre;
    angle = turn;
  }
  void SetAngle(double turn) override { angle = turn; }
  void GetCenterPosition(XYZ& centre) override { centre = rotationCentre; }
  void SetCenterPosition(const XYZ& centre) override { rotationCentre = centre; }
  unsigned long GetRenderCap() override { return renderCap; }
  // The children from the front (the last) to the back.
  NamedDrawingObject* CatchChild(float px, float py, unsigned long& code, unsigned long hitFlags, XY*) override {
    for (TreeNode* n = LastChild(); n; n = n == firstChild ? nullptr : n->Prev())
      if (NamedDrawingObject* child = DrawableOf(n))
        if (NamedDrawingObject* hit = child->HitTest(px, py, code, hitFlags)) return hit;
    return nullptr;
  }
  // The bound rectangle in whole pixels, touching the region.
  bool HitRegion(const os::Region& region, const XY* offset, const Matrix3* m) override {
    XY p;
    WH s;
    ChildBoundRect(p, s, offset, const_cast<Matrix3*>(m));
    const DrawGC& gc = CurrentDrawGC();
    return region.Intersects(os::IRect{int(gc.PixelX(p.x)), int(gc.PixelY(p.y)), int(gc.PixelX(p.x + s.w)) + 1,
                                       int(gc.PixelY(p.y + s.h)) + 1});
  }
  bool RestrainChild() override { return restrains; }

  WH size;
  float margin = 0;
  double angle = 0;
  Matrix3 matrix{};
  bool matrixValid = false;
  int matrixBuilds = 0;
  Matrix3 clientMatrix{};
  bool hasClientMatrix = false;
  XYZ rotationCentre{0.5f, 0.5f, 0};
  unsigned long renderCap = kRenderCapDraw | kRenderCapSize;
  bool restrains = true;
  std::vector<WH> requested;
  std::vector<unsigned char> forced;
};

// Drawables on the headless display (1024 × 768 pixels at 96 dpi: one scale
// unit is 1/96 inch).
class GeometryTest : public DrawableTest {
 protected:
  GeometryTest() { SetScreenMetrics(ScreenMetrics::FromDisplay(kHeadlessScreenWidth, kHeadlessScreenHeight, 96, 96)); }
  ~GeometryTest() override {
    for (TreeNode* root : roots) TreeNode::Free(root);
  }

  Box* MakeBox(const char* name, NamedObject* parentObject, WH stored, unsigned long tag = 0) {
    auto* box = new Box(drawableClass->ClassID(), name, parentObject, stored, tag);
    if (!parentObject) roots.push_back(box);
    return box;
  }
  Box* MakeBoxAt(const char* name, NamedObject* parentObject, XY at, WH stored) {
    Box* box = MakeBox(name, parentObject, stored);
    box->x = at.x;
    box->y = at.y;
    return box;
  }

  static constexpr float kUnit = 1.0f / 96;
  std::vector<TreeNode*> roots;
};

}  // namespace testing_support
