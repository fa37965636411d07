// Ruler (script class "Ruler"): a measuring scale with numbered major marks
// at least 40 pixels apart and unnumbered sub marks at least 4 pixels
// apart. It follows its scroll start and draws lines and numbers, or the
// script's mark objects in their place. A ruler taller than wide is
// vertical.
#pragma once

#include <string>

#include "engine/ui/containers/frame/frame.h"

class Ruler : public Frame {
 public:
  Ruler(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  WH DefaChildrenSize() override;
  void LoseFocus() override;
  float ContentLength() override;
  float GetScrollPos() override;
  float SetScrollPos(float position, bool update) override;

  void DrawRulerScales(XY& position, WH& size);
  bool IsTopDown();
  // Moves the scroll start along the ruler's axis (always kept within the
  // scale, and always redrawn) and tells action 1; false when nothing
  // changed. Scrolling and dragging the content reach it too.
  bool ResetStartXY(float x, float y, bool update, bool clamp) override;
  float StartPos();
  // The number of the major mark `label` spans from the origin, as "%f"
  // gives it, and as it is printed (trailing zeros and a bare point gone).
  std::string MarkNumber(int label);
  static std::string PrintedNumber(const std::string& number);

  void DrawHScale(float x, float y, int label);
  void DrawVScale(float x, float y, int label);
  void DrawHSubscale(float x, float y, int index, int count, float major);
  void DrawVSubscale(float x, float y, int index, int count, float major);

  int start = 0;
  int subdivision_num = 0;
  int round = 1;
  float increase = 1.0f;
  NamedObject* mark = nullptr;      // referenced
  NamedObject* submark = nullptr;   // referenced
  NamedObject* halfmark = nullptr;  // referenced
  float mark_offset = 0;
  float zoom = 1.0f;
  float span = 1.0f;
  float length = 10.0f;
  float origin = 0;
  uint32_t mark_color = 0;
  float subMarkOffset = 0;

 private:
  uint32_t MarkColour();
  // The client length along the ruler.
  float ShownLength();
  // One major interval at `pos` (already less the scroll start).
  void DrawInterval(const XY& base, float pos, int index, int count, float major, int label);
  // Calls `visit(offset, middle)` for each sub mark of the major interval
  // that starts at `at` (along the axis) and lies over the client area.
  template <typename Visit>
  void ForEachSubmark(float at, int count, float major, Visit visit);
  // The client area along the axis, in drawing coordinates.
  float visible_from_ = 0;
  float visible_to_ = 0;
};
