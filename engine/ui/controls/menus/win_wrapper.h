// WinWrapper (script class "WinWrapper"): a top-level window whose only
// content is one wrapped drawable, drawn straight into the window. An
// application in the window style "WinWrapper" gives each drawable made
// directly under it a wrapper of its own.
#pragma once

#include "engine/platform/drawing_composite.h"

class WinWrapper : public DrawingComposite {
 public:
  WinWrapper(unsigned long classId, const char* name, NamedObject* parent);

  // The window bits with the wrapper bit: the erase of the wrapped object
  // comes to the wrapper.
  unsigned long ObjTag() override { return DrawingComposite::ObjTag() | kTagPositionHolder; }
  void SetWrappedObject(NamedObject* object) override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // The display's size.
  WH MySize() override;
  WH ClientSize() override;
  // The wrapped object's names first, then the wrapper's encloser's.
  NamedObject* SearchScope(const char* name, NamedObject* requester, SearchResult& result,
                           unsigned char outward) override;
  // The wrapped object asks to be erased: its window follows its rectangle.
  void Erase(XYWH* rect, bool keepSelf, const os::Region* limit, const os::Region* update) override;
  // Draws the wrapped object into the window; with a rectangle that is not
  // the object's place the window moves and resizes to it instead.
  void EraseArea(const XYWH* rect, bool all);

  NamedObject* obj = nullptr;  // referenced
};
