// AnimateFrame3D (script class "AnimateFrame3D"): a 3D group that shows one
// of its geometry children at a time, like the pages of a flip book. A
// timer steps through the frames every `interval` milliseconds, looping,
// bouncing back and forth or stopping at the end, optionally through a
// `frame_map` that reorders or repeats them. Only the current frame is
// drawn, picked and measured; the others carry "Hidden".
//
// Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/3d/scene/group_3d.h"

// The kind word of a frame group: the group's with the frame bit.
constexpr uint32_t kTag3DFrameGroup = kTag3DGroupNode | 0x80000;
// The class word: the scene node's with the animated-object bit.
constexpr unsigned long kTagFrameGroup3D = kTagObject3D | 0x1000000;
// The drawable kind a frame group answers.
constexpr unsigned long kKindFrameGroup3D = 5;
// ActionNotify code telling the parent that the frames changed.
constexpr unsigned short kNotifyFramesChanged = 94;

class AnimateFrame3D : public Group3D {
 public:
  AnimateFrame3D(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  unsigned long ObjTag() override { return kTagFrameGroup3D; }
  unsigned long ObjTag2() override { return kKindFrameGroup3D; }
  // "AutoStart" with a start delay of 0 or more arms the delayed start.
  void Initialize() override;
  void Clearance() override;
  // A frame map longer than kMaxFrameMapEntries is refused.
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  NamedObject* WhenChildAdded(NamedObject* child, unsigned char update) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  void ClearChildRecord(NamedObject* child) override;
  bool IsTopChild(NamedDrawingObject* child) override;
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;

  // ---- Scene node: the current frame alone
  uint32_t ObjTag3D() override { return kTag3DFrameGroup; }
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  NamedDrawingObject* Pick(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit, XYZ& normal,
                           XY& texcoord, bool flag) override;
  using Object3D::BoundBox;
  void BoundBox(XYZWHD& box, int flag) override;

  // ---- Animation
  // The delayed start (11) starts playing; a step (8) shows the next frame
  // and, while playing, arms the next step.
  void WhenTimerEvent(unsigned int code, void* data) override;
  // Begin, End, Play, Stop, Step, Next and Back; answers the current
  // position.
  int ExecuteAnimation(unsigned short command) override;
  // Goto (7) steps twice to `value`; answers value + 1.
  int ExecuteAnimation(unsigned short command, int value) override;
  void AnimationStep(XYWH& rect, ClipRegion& region, int how) override;
  using NamedObject::KPAnimationStep;
  KPSectionInterface* KPAnimationStep(KPAnimationInterface* animation, XYWH& rect, ClipRegion& region) override;
  void StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) override;
  void SetAnimateStartFrame(int frame, float framesPerSecond) override;
  float AnimateStartFrame(float framesPerSecond) override;

  // ---- Frames
  // Shows a sequence position: past the end it wraps with `wrap`, else
  // stops at the last; below 0 it is 0.
  void SetFrame(int position, bool wrap) override;
  void SetFrameMap(std::vector<int> map) override;
  // The sequence length: the map's, else the number of frames.
  int FrameNumber() override;
  int GetFrame() const { return current; }
  // how >= 0 shows that position; -1 steps along the current direction,
  // -2 against it. Answers the new position.
  int StepFrame(int how);
  // The frames again from the children: the "Geometry" children in order,
  // the list as long as all children.
  void BuildFrameList();
  // The frame shown at a sequence position; null for an empty entry.
  Object3D* FrameObject(int position);
  Object3D* CurrentFrameObject() { return FrameObject(current); }
  // The frames of the list that are still children, in list order.
  std::vector<Object3D*> Frames();

  void* frame_map = nullptr;  // a block of Integers, owned by the field
  int32_t interval = 50;
  uint32_t style = 0;  // AniFrameStyleBit
  int32_t startDelay = 0;

  // The frame list: the frames as tree nodes, each looked up among the
  // children before use, so that a frame moved elsewhere and freed there
  // is never reached through the list.
  std::vector<TreeNode*> frames;
  int32_t current = 0;
  uint8_t playing = 0;
  uint8_t reversed = 0;

 private:
  std::span<const int32_t> MapEntries() const;
  bool MapEmpty() const { return frame_map && MapEntries().empty(); }
  int SequenceLength();
  // Whether the map entry at the position names a frame inside the list.
  bool ShowsFrame(int position);
  void ShowFrameAt(int position, bool shown);
  void StopPlaying();
  void ArmStep();
  // Starts playing unless it plays already or the map is empty.
  void StartPlaying();
  bool EnsureFrames();
  // The node as a frame while it is still a child of the group.
  Object3D* HeldFrame(TreeNode* node);
};

AnimateFrame3D* AsAnimateFrame3D(TreeNode* node);

// "AnimateFrame3D" (on "Group3D").
void RegisterAnimateFrame3DClass();
