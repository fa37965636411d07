// DroppedItemWindow: the small window in which an item dragged out of a
// thumbnail browser stays on the desktop. It shows the item's snapshot and a
// close button, keeps the item's path, and can be dragged onto another
// window, which takes it as it would take the item's file.
#pragma once

#include <string>

#include "engine/platform/drawing_composite.h"
#include "engine/platform/image/image_create.h"

// The object tag by which thumbnail frames know a dropped-item window as a
// drop source.
constexpr unsigned long kDroppedItemWindowTag2 = 58;

class DroppedItemWindow : public DrawingComposite {
 public:
  DroppedItemWindow(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return kDroppedItemWindowTag2; }
  void Clearance() override;
  // The item gone: a window without a path has nothing left to show.
  void* RefObjectDeleted(NamedObject* gone) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  // The close button closes; a double click asks the desktop's first
  // drawing child to open the file; a drag moves the window and its release
  // over another window drops the item there.
  int WhenEvent(WinObject* win, int code, WinEventStruct* event) override;

  // Keeps the item's path and snapshot and refers to the item.
  void TakeItem(NamedDrawingObject* item);
  // Drops this window into the window under the screen point: true when
  // that window took it.
  bool DropOnWindowAt(XY screen);
  void Close();

  const std::string& Path() const { return path_; }
  NamedDrawingObject* Item() const { return item_; }

 private:
  bool OnCloseButton(XY local);
  void RaiseFileActivate();

  std::string path_;
  NamedDrawingObject* item_ = nullptr;  // referenced
  ImagePtr snapshot_;
  XY pressAt_{0, 0};
  bool pressed_ = false;
  bool moved_ = false;
};

DroppedItemWindow* DroppedItemWindowOf(TreeNode* node);

// The files module's desktop drop: a dropped-item window for `item`, its
// top left at the screen point (x, y), the size of the item.
void ShowDroppedItemWindow(NamedObject* item, float x, float y);
