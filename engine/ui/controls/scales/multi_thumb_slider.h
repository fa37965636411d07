// MultiThumbSlider (script class "MultiThumbSlider"): a slider with any
// number of thumbs along a path (an outline). A click on the path adds a
// thumb there, dragging a thumb moves it along the path and dragging it off
// the path removes it. Each thumb keeps a position 0..1 along the path; the
// slider keeps them sorted. Gradient editors derive from it (their colour
// stops are thumbs).
#pragma once

#include <optional>
#include <vector>

#include "engine/platform/sizable.h"

class Outline;

// Bits of the slider's `draw_style`.
enum MultiThumbStyleBit : unsigned long {
  kThumbsKeepAngle = 0x80000,     // thumbs are not turned to follow the path
  kThumbPathRelative = 0x200000,  // the path is in 0..1 of the client size
};

// Action codes the slider sends its parent.
enum MultiThumbAction : unsigned short {
  kThumbAdded = 4,
  kThumbRemoved = 5,
};

struct ThumbEntry {
  NamedDrawingObject* thumb = nullptr;
  float position = 0;
};

class MultiThumbSlider : public Sizable {
 public:
  MultiThumbSlider(unsigned long classId, const char* name, NamedObject* parent);
  // Of the script class "MultiThumbSlider".
  MultiThumbSlider(const char* name, NamedObject* parent);

  void Initialize() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool AcceptAtNormal(NamedObject* object) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  bool SizeConfigure(float w, float h, unsigned char force) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  unsigned long ChildRequestDragStyle(NamedDrawingObject* child) override;
  unsigned short ChildRequestDragReason(NamedDrawingObject* child) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  bool PlaceChildAt(NamedDrawingObject* child, float x, float y, NamedDrawingObject* reference) override;

  // The first selected thumb in list order and its index; null and −1
  // when none is selected.
  virtual NamedDrawingObject* FirstSelectedThumb(int& index);
  virtual int ThumbCount() { return int(entries_.size()); }
  // Selects the thumb at index and deselects the others.
  virtual NamedDrawingObject* SelectThumb(int index, bool redraw);
  // Half the thumb's width in path units.
  virtual float HalfThumbLength(const WH& client, const WH& thumbSize);
  // Moves the thumb to the point of the path nearest to (x, y) in client
  // coordinates; a point off the path deletes the thumb.
  virtual void MoveThumb(NamedDrawingObject* thumb, float x, float y);
  virtual NamedDrawingObject* CreateThumb();
  // A new thumb where the client point meets the path; none off the path.
  virtual std::optional<ThumbEntry> AddThumbAt(const XY& point);
  virtual float ThumbLength();

  // The sorted entries; among equal positions the newest comes first.
  void InsertEntry(NamedDrawingObject* thumb, float position);
  void UpdateEntry(NamedDrawingObject* thumb, float position);
  void RemoveEntry(NamedDrawingObject* thumb);
  const std::vector<ThumbEntry>& Entries() const { return entries_; }
  // Places the thumb's centre at the distance along the path, turned to
  // the path's direction unless kThumbsKeepAngle.
  void PlaceThumb(NamedDrawingObject* thumb, float distance, float thumbWidth, float thumbHeight, const WH& client);

  NamedObject* thumb_path = nullptr;  // referenced; a path the slider made is its own child

 private:
  Outline* Path();
  bool IsRelative() const { return draw_style & kThumbPathRelative; }
  void MakeDefaultPath();
  // The client point on the path within the thumb length: its length along
  // the path.
  bool ProjectOntoPath(XY point, float& length);
  void TellParent(unsigned short code, void* data);
  void RaiseValueChanged();

  std::vector<ThumbEntry> entries_;
};
