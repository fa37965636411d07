// ScrollingWindow (script class "ScrollingWindow"): a resizable window onto
// one drawing object, obj, that it tiles side by side and below itself,
// shifted by a scroll offset (startx, starty) and cut to the window and an
// optional clip outline. A timer advances the offset by a step per
// interval: a marquee, a scrolling background, a ticker. Looping,
// ping-pong and a fast mode that moves the screen pixels are chosen by the
// style.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/platform/sizable.h"

// The set "ScrollWindowStyle".
enum : uint32_t {
  kScrollXLoop = 0x1,
  kScrollYLoop = 0x2,
  kScrollFast = 0x4,
  kScrollXPingPong = 0x20,
  kScrollYPingPong = 0x40,
  kScrollNoUpdate = 0x80,
  kScrollAutoStart = 0x100,
};

// The steps of a scroll: forward and backward; other modes are step numbers.
enum : int { kStepForward = -1, kStepBackward = -2 };

class ScrollingWindow : public Sizable {
 public:
  ScrollingWindow(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag() override;
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  int ActionNotify(NamedObject* source, unsigned short code, void* data) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  void SetAnimateStartFrame(int frame, float rate) override;
  float AnimateStartFrame(float rate) override;
  int ExecuteAnimation(unsigned short command, int value) override;
  int ExecuteAnimation(unsigned short command) override;
  XY ChildStartXY() override { return zeroPoint; }
  void AnimationStep(XYWH& rect, ClipRegion& region, int mode) override;
  void DrawSelf(XY& position, WH& size) override;
  using NamedDrawingObject::DrawSelf;
  bool ConfigureChildren(void* unused) override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;

  // The offsets and steps as lengths: unit counts resolved, other codes 0;
  // a step of 200000 or more is a share of obj's size in that direction.
  XY Offset();
  XY StepLength();

  float startx = 0;
  float starty = 0;
  NamedObject* obj = nullptr;  // referenced
  uint32_t style = 0;
  NamedObject* clip = nullptr;  // referenced; an Outline
  uint8_t running = 0;
  uint8_t x_reversed = 0;
  uint8_t y_reversed = 0;
  int32_t interval = 50;
  int32_t start_time = 0;
  float xstep = 600500;
  float ystep = 600500;

 private:
  NamedDrawingObject* Tiled();
  void Arm(unsigned code, int32_t delay);
  void StopTimer();
  // Stores new offsets in the form the stored ones have.
  void StoreOffsets(XY offset);
  std::optional<os::Region> FastScroll(XY old, XY now);
  // Repaints every visible copy of a changed part of obj.
  void RepaintCopies(NamedDrawingObject* changed);
  // Calls visit(tile x, tile y) for the tiles that reach into the window at
  // `position`; false when nothing is to be drawn.
  template <typename Visit>
  bool ForEachTile(const XY& position, Visit visit);
};
