// Sash (script class "Sash"): a small handle attached to a drawable that
// resizes it (a size sash sits on one of nine anchor points of the object's
// box) or moves it (a move sash keeps a fixed displacement from it). The
// sash follows its object when the object moves or is resized, and keeps a
// new offset when the sash itself is placed elsewhere.
#pragma once

#include "engine/ui/containers/frame/frame.h"

enum SashStyle : unsigned short { kSizeSash = 0, kMoveSash = 1 };

enum SashPosition : unsigned short {
  kSashTopLeft = 0,
  kSashTopCenter = 1,
  kSashTopRight = 2,
  kSashLeftCenter = 3,
  kSashRightCenter = 4,
  kSashBottomLeft = 5,
  kSashBottomCenter = 6,
  kSashBottomRight = 7,
  kSashCenter = 8,
};

// The class-tag bit by which moved and resized objects find their sashes.
constexpr unsigned long kTagSashHandle = 0x4000000;

class Sash : public Frame {
 public:
  Sash(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag() override { return Frame::ObjTag() | kTagSashHandle; }
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // The attached object moved (7) or was resized (8): the sash follows.
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  XY PositionBeforeTransform() override;
  bool PositionConfigure(float px, float py, unsigned char overwrite) override;
  bool SizeConfigure(float w, float h, unsigned char apply) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  NamedObject* GetCursor() override;

  // Attaches the sash to a drawable; the tree's own attach stays as it is.
  using Frame::Attach;
  virtual void Attach(NamedObject* object);
  // Lets go of the attached object; the sash stays where it is in the tree.
  void DetachFromObject();
  // The offset with unit counts made lengths and other codes 0.
  XY Offset();
  // The place the sash should have; true when it differs from its own.
  virtual bool SetSashPosition(XY& point);
  void ResetPosition();
  bool ResetOffset();
  // Moves or resizes the attached object for the pointer at `point`.
  virtual bool MotionMoveSash(const XY& point);

  unsigned short style = kSizeSash;
  unsigned short sash_pos = kSashTopLeft;
  NamedObject* attached_to = nullptr;  // referenced
  XY offset{0, 0};
  XY grab_offset{0, 0};
  int drag_state = -1;

 private:
  NamedDrawingObject* AttachedDrawable();
  // Whether the attached object can place the sash: a drawable laid out at
  // least once.
  NamedDrawingObject* PlacingObject();
  // Connects the attached object so that its moves reach the sash.
  void Follow(NamedObject* object);
  void Unfollow(NamedObject* object);
};

// Registers "SashPosition", "SashStyle", "Sash" and "SashLineStyle"; once,
// and only after "Frame".
void InitializeSashClasses();
