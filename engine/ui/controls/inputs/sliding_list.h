// SlidingList (script class "SlidingList"): a frame that lays its children
// edge to edge along one axis and answers which child is shown where.
#pragma once

#include "engine/ui/containers/frame/frame.h"

class SlidingList : public Frame {
 public:
  SlidingList(unsigned long classId, const char* name, NamedObject* parent);

  NamedObject* WhenChildAdded(NamedObject* child, unsigned char update) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  void WhenChildReparented(NamedDrawingObject* child, NamedDrawingObject* oldParent) override;
  void WhenChildMoved(NamedDrawingObject* child) override;
  void WhenChildResized(NamedDrawingObject* child) override;
  void LoseFocus() override;
  bool ChildRequestMove(NamedDrawingObject* child, float x, float y) override;
  bool ChildRequestResize(NamedDrawingObject* child, float w, float h) override;
  bool Reconfigure(NamedDrawingObject* child, NamedDrawingObject* changed, XYWH* old) override;
  float ContentLength() override;

  // Places the children edge to edge from 0; false without children.
  bool RepositionChildren(NamedDrawingObject* unused);
  // The first child reaching past the scroll start; null when none.
  NamedDrawingObject* FirstShownObject();
  // The child after `child` when it starts before the end of the shown
  // part; null after the last child or past the shown part.
  NamedDrawingObject* NextShownObject(NamedDrawingObject* child);
  // The child that holds `pos` (from the shown start) along the axis.
  NamedDrawingObject* LocateObject(float pos);

 private:
  bool Horizontal() const { return layout & kLayHorizontal; }
  float ScrollStart() { return Horizontal() ? start_xy.x : start_xy.y; }
  float Near(NamedDrawingObject* d);
  float Far(NamedDrawingObject* d);
  // The drawable children in order.
  NamedDrawingObject* NextChild(TreeNode* node);
  NamedDrawingObject* FirstChild();
  void Report(unsigned short code, void* data);
  // Lays the children out again and redraws when that changed anything.
  void Relayout(bool redraw);
};
