// Scale (script class "Scale"): the slider and scroll bar. A frame that
// holds a value between 0 and 1, a coverage (the share of the travel the
// thumb stands for) and a unit step; its thumb runs along a straight travel
// or along an outline, and optional children serve as step and page
// buttons. A scroll bar makes its two arrow buttons itself. Every change of
// the value raises "OnValueChange" and an action code to the connected
// objects, else to the parent.
#pragma once

#include <span>
#include <string>

#include "engine/geometry/geo_scalar.h"
#include "engine/ui/containers/frame/frame.h"

class Outline;

// Bits of `style` (the set ScaleStyle).
enum ScaleStyleBit : unsigned long {
  kScaleOutputOnly = 1ul << 3,
  kScaleButtonAtStart = 1ul << 4,
  kScaleButtonAtEnd = 1ul << 5,
  kScaleGrowingThumb = 1ul << 6,
  kScaleVariantThumb = 1ul << 7,
  kScaleDispersalThumb = 1ul << 8,
  kScaleHandleThumb = 1ul << 9,
  kScaleRangeThumb = 1ul << 10,
  kScaleNoThumbLength = 1ul << 11,
  kScaleScrolling = 1ul << 12,
  kScaleTicking = 1ul << 13,
  kScaleScrollbar = 1ul << 14,
  kScaleShowAsNeeded = 1ul << 15,
  kScaleSymmetry = 1ul << 17,
  kScaleThumbNoRotate = 1ul << 19,
  kScaleThumbRepeat = 1ul << 20,
  kScaleHandleGrows = 1ul << 21,
  kScaleDrawThumbPath = 1ul << 22,
  kScaleGreyThumbPath = 1ul << 23,
  kScaleDefaultColor = 1ul << 28,
};

// Bits of `sliding_state`.
enum ScaleSlidingBit : unsigned long {
  kSlideInside = 0x1,
  kSlideThumb = 0x2,
  kSlidePageBack = 0x4,
  kSlidePageForward = 0x8,
  kSlideUnitBack = 0x10,
  kSlideUnitForward = 0x20,
  kSlidePress = 0x40,
  kSlideFromButton = 0x80,
  kSlideRangeEnd = 0x200,
  kSlideRangeStart = 0x400,
  kSlideRepeat = 0x80000000ul,
};

// Hit codes of ScaleHitPosition.
enum ScaleHit : unsigned long {
  kScaleHitNone = 0,
  kScaleHitThumb = 2,
  kScaleHitPageBack = 5,
  kScaleHitPageForward = 9,
  kScaleHitRangeEnd = 0x202,
  kScaleHitRangeStart = 0x402,
};

// Action codes a scale sends.
enum ScaleAction : unsigned short {
  kScalePressEnded = 41,
  kScalePageBack = 42,
  kScalePageForward = 43,
  kScaleUnitBack = 44,
  kScaleUnitForward = 45,
  kScaleDragged = 47,
  kScaleMenuChosen = 280,
};

// The kind tag (ObjTag2) of scales.
constexpr unsigned long kKindScale = 51;
// The time-out slot of every auto-repeat, its first delay and its period.
constexpr int kRepeatSlot = 1;
constexpr uint32_t kRepeatFirstDelayMs = 500;
constexpr uint32_t kRepeatPeriodMs = 20;

// The pop-up menu a scroll bar offers; the menu classes fill it in.
class ScaleMenuMaker {
 public:
  virtual ~ScaleMenuMaker() = default;
  // Makes and shows the menu of the named entries under `owner`, each entry
  // connected to it; null when no menu could be made.
  virtual NamedDrawingObject* MakeEntryMenu(NamedDrawingObject* owner, const char* const* entries, int count) = 0;
};
// The maker the menu classes installed, or null.
ScaleMenuMaker*& ScaleMenus();

class Scale : public Frame {
 public:
  // Bends an outline in place along the polyline through the points (in
  // the scale's coordinates); false when it could not. The animation module
  // installs its bend; until then curved thumbs are drawn straight.
  using OutlineBender = bool (*)(Outline& outline, std::span<const XYZ> path);
  static OutlineBender thumbBender;

  Scale(unsigned long classId, const char* name, NamedObject* parent);
  // Of the script class "Scale".
  Scale(const char* name, NamedObject* parent);

  // ---- Model (scale.cpp)
  unsigned long ObjTag2() override { return kKindScale; }
  void Initialize() override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void WhenAttributeChanged(void* member) override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool ConfigureChildren(void* arg) override;
  void SetGeometric(float w, float h) override;
  char* GetRegiterString() override;
  void SetRegiterString(const char* text, unsigned char redraw) override;
  char* GetObjectValue(int& length, unsigned char& flag) override;

  // The value arithmetic: clamps, fits a range, snaps to the unit; raises
  // "OnValueChange" and answers true when value or cover changed.
  bool SetValueAndCover(float value, float coverage);
  bool SetThumb(float value, bool redraw);
  // The scrollable's operations: no event, no snapping.
  float SetThumbCoverage(float coverage, bool redraw) override;
  float GetThumbCoverage() override { return cover; }
  float SetScrollPos(float position, bool redraw) override;
  float GetScrollPos() override { return scale_value; }
  void SetUnitCover(float unit);
  float UnitCover();
  void PageUpThumb();
  void PageDownThumb();
  void UnitUpThumb();
  void UnitDownThumb();

  // ---- Lengths (scale.cpp)
  bool IsVertical() const { return layout & kLayVertical; }
  float ScaleWidth();
  float ScaleLength();
  float ThumbLength();
  float ThumbCoverageLength();
  float StartMargin();
  float EndMargin();
  float ScrollXShift();
  float ScrollYShift();
  void ScrollingArea(XY& origin, WH& size);
  void ScaleCenter(XY& point);
  void ScaleMarkPosition(float position, XY& point);
  // The thumb path when it is an outline.
  Outline* ThumbPath();

  using NamedDrawingObject::DrawSelf;
  // ---- Drawing (scale_drawing.cpp)
  void DrawSelf(XY& position, WH& size) override;
  void DrawSelfAfterChild(XY& position, WH& size) override;
  bool DrawAfterChild() override { return !(style & kScaleDefaultColor); }
  virtual void DrawThumb(float x, float y);
  // The covered stretch of the travel.
  void CoveredStretch(float& start, float& end);
  // The default thumb's corners in the scale's coordinates.
  void StraightThumbRect(XY corners[4]);

  // ---- Interaction (scale_interaction.cpp)
  float ScaleHitPosition(float x, float y, unsigned long& hit);
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  NamedObject* GetCursor() override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  void MoveThumb(float x, float y);
  void SetRangeThumb(float position);
  // One repeated step on the timer.
  void SlidingContinue();
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  NamedDrawingObject* GetInstanceMenu(DrawingComposite* window) override;

  unsigned long style = 0;
  float scale_value = 0;
  float cover = 0.01f;
  NamedObject* thumb_path = nullptr;    // referenced
  NamedObject* thumb = nullptr;         // referenced
  NamedObject* back = nullptr;          // referenced
  NamedObject* forward = nullptr;       // referenced
  NamedObject* page_back = nullptr;     // referenced
  NamedObject* page_forward = nullptr;  // referenced
  NamedObject* scroll_area = nullptr;   // referenced
  float face_width = 0;
  float thumb_spacing = 0;
  float pointer_position = kGeoUnset;
  unsigned long sliding_state = 0;
  float unit_cover = 0;
  XY thumb_center{kGeoUnset, kGeoUnset};
  unsigned short thumb_shape = 1;
  NamedObject* scroll_animation = nullptr;  // referenced
  NamedObject* scroll_sound = nullptr;      // referenced
  float drag_offset = 0;
  float press_value = 0;
  float reset_value = 0;

 protected:
  // Offers the code to the connected objects, else to the parent.
  void SendAction(unsigned short code);
  void CallEvent(const char* name);
  // Arms time-out slot 1 for SlidingContinue.
  void ArmRepeat(uint32_t delay);
  void StopRepeat();
  // A button child by its name ("back", "forward") when it is one the scale
  // lays out.
  NamedDrawingObject* NamedButton(const char* name);
  // The length of a button along the travel.
  float ButtonLength(NamedDrawingObject* button);
  // The travel less the thumb, for the kinds whose thumb does not sit on
  // the value's point.
  float FreeTravel();
  void PlaceScrollbarButtons(const WH& client);
  void MakeScrollbarButtons();
  // The drawn thumb kinds.
  void DrawDefaultThumb(float x, float y);
  void DrawDefaultStraightThumb(float x, float y);
  // A growing, variant or range thumb bent along a curved path.
  void DrawDefaultCurveThumb(float x, float y);
  // The path is a curve of at most two points.
  bool IsStraightThumbPath();
  void DrawSingleThumb(float x, float y);
  void DrawRepeatingThumbs(float x, float y);
  void DrawHandleThumb(float x, float y);
  // The scroll area's face, seen only in the dial's sector from the centre
  // over the stretch [s, e] of the path.
  void DrawCoveredSector(float x, float y, const XY& centre, float s, float e);
  void DrawHandle(const XY& point, const XY& centre);
  // The point in the scrolling area's relative units of a point of the
  // scale; false when the area has no size.
  bool RelativeToArea(float x, float y, XY& relative, float& scaleDown);
  // Where a point of the scale lies along a path within the tolerance;
  // false off the path.
  bool PathLengthAt(float x, float y, float tolerance, float& length);
  float HitHandleCheck(float x, float y, float start, float thumbLength, unsigned long& hit);
  void StartPress(WinEventStruct* event);
  void ContinueDrag(WinEventStruct* event);
  void EndPress();
  void ButtonReport(NamedObject* sender);
  void MenuEntryChosen(NamedObject* sender);
  // Logs a fault of the scale once.
  void LogScaleFault(const std::string& what);

  bool loggedUnitFault_ = false;
};

// Registers "ScaleStyle", "Scale" and "ScaleDispersal"; once, and only
// after "Frame".
void InitializeScaleClasses();
