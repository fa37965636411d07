// ColorInput (script class "ColorInput"): the colour field of the colour
// dialogue and the colour pad. Its mode decides how it shows the colour and
// how the user picks one: colour bars (RGB, CMYK, CMY, grey), a hue wheel
// at the lightness of a vertical scale (HLV), a saturation/value square of
// the hue on a vertical hue bar (HSV), or a 16 × 16 grid of fixed or
// blended colours. Changes go to the parent as action codes: 24 while the
// user drags, 3 when a pick is done.
#pragma once

#include <memory>

#include "engine/core/geo_types.h"
#include "engine/os/surface.h"
#include "engine/platform/sizable.h"

class ColorDropList;
class ColorScale;
class Scale;

// The values of the enum "ColorInputMode".
enum ColorInputMode : unsigned short {
  kInputRGB = 1,
  kInputHLV = 2,
  kInputHSV = 3,
  kInputCMYK = 4,
  kInputCMY = 5,
  kInputUniform = 6,
  kInputUniform2 = 7,
  kInputBlend = 8,
  kInputPenTest = 9,
  kInputGray = 10,
};

// Action codes the field reports.
enum ColorInputAction : unsigned short {
  kColorInputDone = 3,
  kColorInputMoving = 24,
};

class ColorInput : public Sizable {
 public:
  ColorInput(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  // A mode the script sets on a set-up field remakes its children.
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  // Every key is taken and ignored.
  bool WhenKey(unsigned, const char*) override { return true; }
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;

  virtual void PressAt(XY point);
  virtual void ReleaseAt(WinEventStruct* event);
  virtual void DragTo(WinEventStruct* event, XY point);
  virtual void Hover(WinEventStruct*) {}

  void SetMode(unsigned short newMode);
  void SetColor(RGBA colour);
  // Draws the wheel or square again for the vertical scale's value and
  // picks again at the marker; true when the colour changed.
  bool Rebuild();
  // The colour the bars compose; true when red, green or blue changed.
  bool ColorFromBars();
  void MoveMarker(XY point);
  bool PickWheel(XY point, bool drawMarker, WH area);
  bool PickSquare(XY point, bool drawMarker, WH area);
  bool PickCell(XY point);

  // The areas of a field at `at` of `size`.
  static void MainArea(const XY& at, const WH& size, XY& origin, WH& area);
  static void BarArea(const XY& at, const WH& size, XY& origin, WH& area);
  void GridArea(const XY& at, const WH& size, XY& origin, WH& area) const;
  // The value of the vertical scale, 0.5 without one.
  float ScaleValue() const;

  unsigned short mode = 0;
  RGBA color{255, 255, 255, 255};
  ::Scale* vertical_scale = nullptr;  // child, referenced
  ColorScale* bars[4] = {};           // children, referenced
  RGBA corners[4] = {{255, 255, 255, 255}, {255, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}};
  // The pickers of the corner colours in "Blend": top left, top right,
  // bottom left, bottom right.
  ColorDropList* corner_lists[4] = {};  // children, referenced
  std::unique_ptr<os::Surface> picture;  // the wheel or square as last drawn
  int selected_row = -1;
  int selected_column = -1;
  XY marker{kMarkerUnset, kMarkerUnset};

  static constexpr float kMarkerUnset = 100000.0f;

 private:
  void RemoveUnneededChildren(unsigned short newMode);
  void MakeChildren();
  void MakeCornerLists();
  // A corner list's choice becomes its corner colour; true when `sender`
  // is one.
  bool TakeCornerChoice(NamedObject* sender, unsigned short code);
  void ColourBars();
  void Report(unsigned short code, void* data);
  bool PickAt(XY point, bool drawMarker);
  // An unset marker of the wheel or square placed where the colour lies.
  void EnsureMarker(const WH& area);
  bool IsSmall();
  RGBA CellColour(int row, int column) const;
  void DrawWheel(const XY& at, const WH& size);
  void DrawSquare(const XY& at, const WH& size);
  void DrawGrid(const XY& at, const WH& size);
  void DrawMarker(const XY& origin);
  void DrawCachedPicture(const XY& origin, const WH& area);
};
