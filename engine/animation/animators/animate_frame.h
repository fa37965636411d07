// AnimateFrame (script class "AnimateFrame", under "Group"): a flip-book.
// Its drawable children are the frames, of which exactly one, the current
// frame, is shown. It steps through them on its own timer (forward,
// looping or back and forth), answers the animation commands, and may show
// its frames in an order of its own through a frame map, whose entry k
// names the frame shown at position k.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/ui/containers/groups/object_group.h"

// The set "AniFrameStyle".
enum AniFrameStyleBit : uint32_t {
  kAniFrameLoop = 0x1,
  kAniFramePingPong = 0x2,
  kAniFrameAutoStart = 0x4,
};

class AnimateFrame : public ObjectGroup {
 public:
  AnimateFrame(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object
  unsigned long ObjTag() override;
  // The frames take the first frame's place; "AutoStart" arms the start.
  void Initialize() override;
  void Clearance() override;
  // A frame map longer than kMaxFrameMapEntries is refused.
  bool AllowAttrChange(void* field, TaggedValue& value) override;
  // Places the frames; the first configuration shows the first frame alone.
  bool ConfigureChildren(void* data) override;
  void ClearChildRecord(NamedObject* child) override;
  bool IsTopChild(NamedDrawingObject* child) override;
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;

  // ---- The current frame stands for the animation (with the fallbacks
  // of no frame: the drawable's own place, a zero size, no area, no hit)
  XY PositionBeforeTransform() override;
  XY Position() override;
  XY DrawPosition() override;
  XY DrawPositionBeforeTransform(const XY* base) override;
  void GetCenterPosition(XYZ& centre) override;
  void SelfBoundRect(XYWH& rect) override;
  void ChildBoundRect(XY& position, WH& size, const XY* base, Matrix3* matrix) override;
  WH MySize() override;
  WH SizeBeforeTransform() override;
  WH DefaSize() override;
  WH Size() override;
  XY GetScale() override;
  double GetAngle() override;
  RGBA GetRGBA() override;
  bool GetThisClipRegion(bool margin, os::Region& out) override;
  using ObjectGroup::GetThisClipRegion;
  void DrawOutline(unsigned long flags, unsigned long colour) override;
  // The current frame's hit distance; never a child, never bit 15.
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  // The current frame is picked in place of the children.
  void PickChildren(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt, const XY* offset,
                    const Matrix3* matrix) override;
  unsigned long SizeHint() override { return kAnimateFrameSizeHint; }
  // The drawable parent's client size.
  WH ClientSize() override;
  // The matrices of the drawable, with the current frame's own matrix in
  // the animation's place: from the direct parent on, or after `base`
  // alone (no encloser's client matrix).
  bool GetTransformMatrix(Matrix3& m) override;
  bool GetTransformMatrix(Matrix3& m, const Matrix3* base) override;
  // The current frame's texture; none without frames.
  V3DTexture* CreateTextureHandle(int mode, bool mipmap) override;
  // A frame animation never transforms or draws in 3D itself.
  bool SupportTransform() override { return false; }
  bool Need3DDrawDevice() override { return false; }
  // Every frame takes these.
  void SetCenterPosition(const XYZ& centre) override;
  void SetRotation(const XYZ& centre, double angle) override;
  void SetAngle(double angle) override;
  void SetScale(XY factors) override;
  void SetShear(const XY& shear) override;
  void SetRGBAIntensity(float* rgba) override;
  // Every frame is stretched to the size; false inside a cursor.
  bool SizeConfigure(float w, float h, unsigned char force) override;
  void Strech(float fx, float fy) override;
  // The current frame alone, at the animation's place.
  void DrawChildren(XY& pos, WH& size, WinObject* win) override;
  void DrawChildren(ObjectTreeList* node, XY& pos) override;
  // The animation is placed, and every frame with it.
  bool PositionConfigure(float px, float py, unsigned char flag) override;

  // ---- Animation
  float AnimateStartFrame(float rate) override;
  void SetAnimateStartFrame(int frame, float rate) override;
  // The commands of "AnimationCode"; each answers the current frame.
  int ExecuteAnimation(unsigned short code) override;
  // "Goto" the frame; answers n + 1.
  int ExecuteAnimation(unsigned short code, int n) override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  void AnimationStep(XYWH& rect, ClipRegion& region, int step) override;
  using NamedObject::KPAnimationStep;
  // A key-point animation's step: its frame keys show their frame; a
  // section without one shows the frame of its step counter.
  KPSectionInterface* KPAnimationStep(KPAnimationInterface* animation, XYWH& rect, ClipRegion& region) override;
  // A frame key shows its frame; keys of colours and outlines drive the
  // current frame; the others move the animation.
  void StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) override;

  // ---- Frames
  // Shows `frame` (a position in the map when there is one): past the end
  // it wraps with `wrap`, else stops at the last; below 0 it is 0.
  void SetFrame(int frame, bool wrap) override;
  // Takes the map (an empty one removes it); nothing is redrawn.
  void SetFrameMap(std::vector<int> map) override;
  // The map's length with a map, else the number of frames.
  int FrameNumber() override;
  int GetFrame() const { return currentFrame; }
  // Step kStepOn moves one frame in the current direction, kStepAgainst
  // one against it, any other value is the frame to show; answers the
  // current frame.
  int SetCurrentFrame(int step);
  // The frames: the drawable children in order.
  std::vector<NamedDrawingObject*> Frames() { return DrawingChildren(); }
  // The frame shown at `position`: through the map (a position past it, or
  // a negative entry, gives frame 0), the last frame for an entry past the
  // frames; null without frames.
  NamedDrawingObject* FrameObject(int position);
  NamedDrawingObject* CurrentFrameObject() { return FrameObject(currentFrame); }

  static constexpr unsigned long kAnimateFrameSizeHint = 96;

  void* frameMap = nullptr;           // script "frame_map": a block of Integers, owned
  int32_t interval = 50;              // script "interval", ms between steps
  uint32_t style = 0;                 // script "style", an AniFrameStyle set
  int32_t startTime = 0;              // ms to the automatic start
  int32_t currentFrame = 0;
  bool running = false;
  bool backward = false;  // a ping-pong run steps towards the first frame

 private:
  // The number of positions: the map's length with a map, else the frames'.
  int Positions(int frameCount) const;
  // The index into the frames at a position, -1 when the map's entry names
  // no frame.
  int FrameIndexAt(int position, int frameCount) const;
  void ShowFrame(NamedDrawingObject* frame, bool shown);
  void ArmStep();
  void StopRun();
  // The map's entries; none without a map.
  std::span<const int32_t> MapEntries() const;
  bool MapEmpty() const { return frameMap && MapEntries().empty(); }
};

// Registers the set "AniFrameStyle" and the class "AnimateFrame".
void RegisterAnimateFrameClass();
