// OutlineModified ("OutlineModified", also named "OutlineTrans"): an
// outline that shows another outline as a modifier changes it. The changed
// copy is made on the first request that needs it and dropped by any
// change of the source, the modifier or the outline itself; queries and
// transforms go to the copy, or to the source while there is none.
#pragma once

#include <optional>

#include "engine/os/region.h"
#include "engine/platform/outline.h"

class Modifier;

class OutlineModified : public Outline {
 public:
  OutlineModified(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* field) override;
  bool SetText(const char* text, unsigned char flag) override;

  bool IsSingleStroke() override;
  using Outline::CurveLength;
  float CurveLength() override;
  using Outline::BoundRect;
  XYWH BoundRect(int mode) override;
  using Outline::HitTest;
  void HitTest(float x, float y, unsigned long& status, unsigned long mode) override;
  bool EdgeHitStatus(float x, float y, float tolerance, float& length, XY& hit, XY& direction) override;
  std::optional<os::Region> GetClipRegion(float x, float y, const WH& scale) override;
  bool SetClip(float x, float y, const WH& scale, int mode) override;
  using Outline::Transform;
  void Transform(const Matrix3& m) override;
  void Translate(float dx, float dy) override;
  void ScaleAtOrigon(float sx, float sy) override;
  void ScaleAtOrigin(float sx, float sy, float sz) override;
  void ClearInternalPoints() override;
  const GeoStream* GetDrawPoints() override;

  // Draws the changed copy (or the source) at (x, y); nothing while hidden
  // or without source or modifier.
  void DrawModified(float x, float y, const StrokeAndFillStyle* style, WH& scale, unsigned long flags);

  // The outline answered for: the changed copy (made when missing), else
  // the source; null with neither.
  Outline* Shown();

  Outline* source = nullptr;     // script "outline"
  Modifier* modifier = nullptr;  // script "modifier"

 protected:
  OwnedGeoStream BuildInterPoints() override;

 private:
  void MakeModifiedCopy();
  void FreeCopy();

  Outline* copy_ = nullptr;  // owned, no child of the outline
};
