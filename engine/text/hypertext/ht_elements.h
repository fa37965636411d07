// The drawable objects of a hypertext document: "HTPara" paragraphs and the
// "HTElement" kinds they hold (runs, tabs, blanks, breaks, counters,
// anchors, times, dates and embedded objects). Elements take the pointer
// events of their hypertext; runs follow their style's link; times and
// dates in the mode UpdateOnTime keep one timer to be drawn anew.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/named_drawing_object.h"
#include "engine/text/hypertext/doc_element.h"
#include "engine/text/hypertext/ht_line.h"

class HTTextStyle;
class HTParaStyle;
class HyperText;

// The object tags of hypertexts and their elements.
enum : unsigned long { kObjTagHyperText = 30, kObjTagHyperTextElement = 31 };

// The state bit that keeps a blank's size from the user.
inline constexpr unsigned long kDrawStateSizeLocked = 0x4000;

// How far right of an element of no width a point still hits it.
inline constexpr float kZeroWidthHitSlack = 0.05f;

// Timer code of the redraw of times and dates; one day between redraws.
inline constexpr uint32_t kStampTimerCode = 3;
inline constexpr uint32_t kDateTimerInterval = 86400000;
inline constexpr uint32_t kTimeTimerInterval = 1000;

// The bits of the set "Attachment": sides and rows of the paragraph, floats
// that text steps over, objects outside the flow, objects sized to the text.
inline constexpr uint32_t kAttachLeft = 1u << 0, kAttachRight = 1u << 1, kAttachTop = 1u << 2,
                          kAttachBottom = 1u << 3, kAttachCenter = 1u << 4, kAttachFloat = 1u << 5,
                          kAttachBackground = 1u << 6, kAttachForeground = 1u << 7, kAttachAbsolute = 1u << 10,
                          kAttachTextSize = 1u << 11;

class HTElement : public NamedDrawingObject {
 public:
  using NamedDrawingObject::NamedDrawingObject;
  unsigned long ObjTag2() override { return kObjTagHyperTextElement; }
  // The element's kind, which is its category code.
  virtual ElementKind Kind() const = 0;
  // Presses, double clicks, releases and drags run the element's handlers and go on to
  // the enclosing hypertext; without one the drawable's own handling runs.
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  // The line the element was last placed on; null before a layout.
  HTLineInfo* GetLineInfo() const { return line; }
  // Places the element at (x, y) relative to its paragraph on a line of
  // that height; only tabs keep a width.
  virtual void RenderSelf(float atX, float atY, float width, float height);
  // Forgets the placement of the last layout.
  virtual void UnPlace();
  // A hit inside the element's box; an element of no width is hit within
  // kZeroWidthHitSlack right of its left edge.
  NamedDrawingObject* LHitTest(float px, float py, unsigned long& code, unsigned long flags) override;

  bool generated = false;
  bool placed = false;
  bool shown = true;  // false while a reveal has not reached it
  float lineTop = 0;
  float lineHeight = 0;
  float placedWidth = 0;
  HTLineInfo* line = nullptr;
};

// An element that owns one style child (runs, counters, times, dates).
class HTStyledElement : public HTElement {
 public:
  using HTElement::HTElement;
  void Initialize() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  // The style, made when missing.
  HTTextStyle* EnsureStyle();

  HTTextStyle* style = nullptr;
};

class HTString : public HTStyledElement {
 public:
  using HTStyledElement::HTStyledElement;
  ElementKind Kind() const override { return ElementKind::kString; }
  void Clearance() override;
  void UnPlace() override;
  // A release on a run with a link runs the style's handler, then follows
  // the link: "#name" scrolls the hypertext to its anchor.
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  // The box of its runs once placed.
  WH MySize() override;
  using HTStyledElement::DrawSelf;
  // Draws the runs in the element's font and colour, each line's runs
  // decorated as one box.
  void DrawSelf(XY& at, WH& size) override;
  // The link cursor over linked text.
  NamedObject* GetCursor() override;

  char* text = nullptr;  // owned
  // After a layout: the runs in line order, relative to the run box.
  std::vector<HTRun> runs;
  XYWH runBox{10000, 10000, 0, 0};
};

class HTTab : public HTElement {
 public:
  using HTElement::HTElement;
  ElementKind Kind() const override { return ElementKind::kTab; }
};

class HTBlank : public HTElement {
 public:
  using HTElement::HTElement;
  ElementKind Kind() const override { return ElementKind::kBlank; }
  // Its width and height, resolved against the enclosing hypertext.
  WH MySize() override;
  // A size given by the user, kept in the kind of length each side had (a
  // share of the hypertext, whole pixels, or plain); nothing while the
  // element is locked (drawable state kDrawStateSizeLocked). True when a
  // side changed.
  bool SizeConfigure(float w, float h, unsigned char force) override;
  float width = 0, height = 0;
};

class HTBreak : public HTElement {
 public:
  using HTElement::HTElement;
  ElementKind Kind() const override { return ElementKind::kBreak; }
  uint32_t clear = kClearNone;
};

class HTCount : public HTStyledElement {
 public:
  using HTStyledElement::HTStyledElement;
  ElementKind Kind() const override { return ElementKind::kCount; }
  int32_t format = kCountSameAsAbove;
  int32_t number = 0;
};

class HTAnchor : public HTElement {
 public:
  using HTElement::HTElement;
  ElementKind Kind() const override { return ElementKind::kAnchor; }
  void Clearance() override;
  char* name = nullptr;  // owned
};

// Times and dates: a stored value, a format and an update mode.
class HTStamp : public HTStyledElement {
 public:
  using HTStyledElement::HTStyledElement;
  void Clearance() override;
  // Draws the formatted text; in the mode UpdateOnTime the first drawing
  // arms the redraw timer.
  using HTStyledElement::DrawSelf;
  void DrawSelf(XY& at, WH& size) override;
  // A hit inside the laid-out box when placed in a hypertext.
  NamedDrawingObject* LHitTest(float px, float py, unsigned long& code, unsigned long flags) override;
  // Places the stamp on a line: `atY` moved by the style's alignment.
  void RenderOnLine(float atX, float atY, float height, float lineHeight, float width);
  void WhenTimerEvent(unsigned int code, void* data) override;
  // The formatted text: made once, and anew each time in the mode
  // UpdateOnTime.
  const std::string& Text();
  WH MySize() override;
  void UnPlace() override;

  int32_t mode = kNoUpdate;
  char* format = nullptr;  // owned; none is the default format
  int32_t value = 0;       // the stored time or date
  bool timerArmed = false;
  void ArmRedrawTimer();
  // The placed width (the height is the line's).
  float placedTextWidth = 0;

 protected:
  // The stored value made current when the mode asks, then formatted.
  virtual std::string Formatted() = 0;
  // The timer interval of the mode UpdateOnTime.
  virtual uint32_t RedrawInterval() const = 0;

 private:
  std::string shown_;
  bool made_ = false;
};

class HTTime : public HTStamp {
 public:
  using HTStamp::HTStamp;
  ElementKind Kind() const override { return ElementKind::kTime; }

 protected:
  std::string Formatted() override;
  uint32_t RedrawInterval() const override { return kTimeTimerInterval; }
};

class HTDate : public HTStamp {
 public:
  using HTStamp::HTStamp;
  ElementKind Kind() const override { return ElementKind::kDate; }

 protected:
  std::string Formatted() override;
  uint32_t RedrawInterval() const override { return kDateTimerInterval; }
};

class HTObject : public HTElement {
 public:
  using HTElement::HTElement;
  ElementKind Kind() const override { return ElementKind::kObject; }
  // Keeps the attachment's Absolute bit in step with where it lies: set
  // directly under a hypertext, clear inside a paragraph.
  void Initialize() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  // The laid-out size once placed, else the embedded object's.
  WH MySize() override;
  void UnPlace() override;
  // The embedded object's size as shown; (0.2, 0.2) without one.
  WH ShownSize();
  // Gaining Absolute moves the element from its paragraph to the
  // hypertext; losing it moves the element into the first paragraph that
  // reaches down to its y (else the last one; without any it stays).
  void WhenAttributeChanged(void* field) override;
  // What the embedded object answers for the point; null without one.
  NamedDrawingObject* LHitTest(float px, float py, unsigned long& code, unsigned long flags) override;

  // The topmost and bottommost points of the outline mapped into the
  // element (relative to the hypertext), and which way the outline turns
  // at the top; made by ComputeWrapPoints.
  struct WrapPoint {
    float x = 0, y = 0;
    int index = -1;
  };
  void ComputeWrapPoints();
  // Where the outline crosses the line `unitY` (0 to 1 down the element):
  // its least or its greatest x (0 to 1 across); false without a crossing.
  bool OutlineCrossing(float unitY, bool greatest, float& unitX);
  // The element's top and bottom for the text around it: the wrap points'
  // with an outline, else its box's (relative to the hypertext).
  float WrapTop();
  float WrapBottom();
  // The element's position relative to the hypertext.
  XY WrapOrigin();

  WrapPoint wrapTop, wrapBottom;
  bool turnsRight = false;

  uint32_t attach = 0;
  NamedObject* obj = nullptr;
  NamedObject* outline = nullptr;
  float margin = 0;
  // The size the layout gave the object; unset before a layout.
  float layoutWidth = 100000.0f, layoutHeight = 100000.0f;
};

class HTPara : public NamedDrawingObject {
 public:
  using NamedDrawingObject::NamedDrawingObject;
  void* RefObjectDeleted(NamedObject* gone) override;
  // An element added or taken away throws the hypertext's layout away.
  void WhenChildRingChanged() override;
  // Elements a reveal has not reached are not drawn.
  bool DisplayChild(NamedDrawingObject* child) override;
  // The elements draw outside the paragraph's own (empty) box.
  bool RestrainChild() override { return false; }

  HTParaStyle* style = nullptr;
  // Set once a "<p>" tag has taken the paragraph.
  bool claimed = false;
  // After a layout: the paragraph's box and its last line.
  bool laidOut = false;
  XYWH layoutBox{0, 0, 0, 0};
  HTLineInfo* lastLine = nullptr;
};

// Places a time, date or variable on a line at (atX, atY) relative to its
// paragraph: Bottom moves it down by what the line is taller, VCenter by
// half of that, Top not at all, else the style's position is added.
void PlaceElementOnLine(HTElement& element, const HTTextStyle* style, float atX, float atY, float height,
                        float lineHeight);

// The nearest hypertext enclosing the object; null when none does.
HyperText* FindParentHyperText(NamedObject* object);
// The first anchor of that name in any paragraph of the hypertext.
HTAnchor* FindHTAnchor(HyperText* hypertext, const char* name);
// Brings the anchor of that name to the top of the frame enclosing the
// hypertext; nothing without an anchor or a frame.
void ScrollToHTAnchor(HyperText* hypertext, const char* name);
