// FlowGroup (script class "FlowGroup"): items placed one after another
// along a track outline (given relative to the group's size) that flow
// along it over time. Each item's size, flatness, centre, angle and colour
// evolve with its place on the track, and each item draws its own random
// deviations from normal distributions. The items are the group's children
// (one each) or clones of its single child; the children are never drawn
// by themselves, only through the group.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/script/types/evolvement.h"
#include "engine/ui/containers/groups/object_group.h"

// The set "FlowStyle".
enum : uint32_t {
  kFlowEvenDistribute = 0x1,
  kFlowRandomFrame = 0x2,
  kFlowSimpleTranslate = 0x4,
  kFlowClone = 0x8,
  kFlowLoop = 0x10,
  kFlowRepaintLocal = 0x20,
  kFlowSameFrame = 0x40,
  kFlowVertical = 0x80,
  kFlowAutoStart = 0x100,
};

// The most items a group takes in its clone mode, and the most steps of a
// run along the track.
constexpr int32_t kMaxFlowItems = 10000;
constexpr int32_t kMaxFlowSteps = 1000000;

// One item's random deviations and computed placement.
struct FlowItem {
  enum : uint32_t { kInUse = 0x1, kOwnTransform = 0x2, kAdvanceFrame = 0x4 };
  XY position{kUnsetValue, kUnsetValue};
  XY direction{0, 0};
  uint32_t flags = kInUse;
  float distance = 0;
  XY sizeFactor{1, 1};
  XY centreShift{0, 0};
  double angleShift = 0;
  XY trackShift{0, 0};
  float alpha = 1;
  float red = 1;
  float blue = 1;
  float green = 1;
  Matrix3 trackTransform{};
  int32_t frame = 0;
};

class FlowGroup : public ObjectGroup {
 public:
  FlowGroup(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag() override;
  unsigned long ObjTag2() override { return 10; }
  using NamedDrawingObject::GetOutline;
  Outline* GetOutline() override;
  void DrawChildren(ObjectTreeList*, XY&) override {}
  void DrawChildren(XY&, WH&, WinObject*) override {}
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool IsDefaultAttrValue(void* member, void* type, unsigned char& answer) override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void WhenAttributeChanged(void* member) override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  void SetAnimateStartFrame(int frame, float rate) override;
  float AnimateStartFrame(float rate) override;
  int ExecuteAnimation(unsigned short command, int value) override;
  int ExecuteAnimation(unsigned short command) override;
  void AnimationStep(XYWH& rect, ClipRegion& region, int mode) override;
  void DrawSelf(XY& position, WH& size) override;
  using NamedDrawingObject::DrawSelf;
  void GetCenterPosition(XYZ& centre) override;
  void SetCenterPosition(const XYZ& centre) override { track_center = XY{centre.x, centre.y}; }
  bool PositionConfigure(float dx, float dy, unsigned char flag) override;
  bool GetThisClipRegion(bool margin, os::Region& out) override;
  using NamedDrawingObject::GetThisClipRegion;
  void DrawOutline(unsigned long flags, unsigned long colour) override;
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  void SelfBoundRect(XYWH& rect) override;
  bool ConfigureChildren(void* unused) override;

  // track_center when set, else the centre of the track's bounds (kept in
  // track_center), else (0, 0).
  virtual XY GetTrackCenter();

  // Lays the items out when their places are not valid; false without a
  // track or items.
  bool Layout();
  const std::vector<FlowItem>& Items() const { return items; }

  uint32_t style = 0;
  NamedObject* track = nullptr;  // referenced; an Outline
  float spacing = 0;
  float start = 0;
  int32_t number = 8;
  uint32_t layout_state = 0;
  int32_t start_time = 0;
  FloatEvolvement size_evolve;
  FloatEvolvement flatness_evolve;
  FloatEvolvement xcenter_evolve;
  FloatEvolvement ycenter_evolve;
  AngleEvolvement angle_evolve;
  FloatEvolvement alpha_evolve;
  FloatEvolvement red_evolve;
  FloatEvolvement blue_evolve;
  FloatEvolvement green_evolve;
  float size_shift = 0;
  float flatness_shift = 0;
  float xcenter_shift = 0;
  float ycenter_shift = 0;
  float angle_shift = 0;
  float alpha_shift = 0;
  float red_shift = 0;
  float blue_shift = 0;
  float green_shift = 0;
  XY track_pos_shift{0, 0};
  XY track_scale_shift{0, 0};
  float track_angle_shift = 0;
  XY track_shear_shift{0, 0};
  XY track_center_shift{0, 0};
  XY track_center{kUnsetValue, kUnsetValue};
  int32_t frame_cycle = 0;
  uint8_t running = 0;
  int32_t current_step = 0;
  int32_t steps = 100;
  float track_length = 0;
  float step_fraction = 0;
  int32_t interval = 50;

 private:
  Outline* Track();
  int ItemCount();
  NamedDrawingObject* ItemChild(size_t i, const std::vector<NamedDrawingObject*>& children);
  void MakeItems();
  void ComputeDistances();
  void PlaceItems();
  // The item's size (w, h) at a distance along the track.
  XY ItemSize(const FlowItem& item, float distance);
  float Wrapped(float distance);
  float Evolve(Evolvement& evolve, float distance);
  // Puts the child where the item is; false when the item has no place.
  bool ApplyItem(FlowItem& item, NamedDrawingObject* child, WH raw);
  // Applies each item to its child in turn and shows its frame, then calls
  // visit(item, child) until it answers false; nothing without a layout.
  template <typename Visit>
  void ForEachAppliedItem(Visit visit);
  void AdvanceFrame(FlowItem& item, NamedDrawingObject* child);
  void MarkFrameAdvance(int step);
  void RepaintAfterStep(const ClipRegion& region);
  void Arm(unsigned code, int32_t delay);
  void StopTimer();
  std::vector<Evolvement*> Evolves();

  std::vector<FlowItem> items;
  // The children's sizes before the items scaled them, taken when the
  // items are first made (again when the number of children changed):
  // every item scales from these, not from the size the previous item left.
  std::vector<WH> childSizes;
};
