// ObjectThumb: the cell of an object browser. While it is selected it
// shows the file's object itself, loaded under the cell and running, in
// place of the thumbnail; deselected, the object goes. A drag shows the
// thumbnail while it lasts. It is an "ImageThumb" to scripts.
#pragma once

#include "engine/files/image_thumb.h"

class ThumbFrame;

class ObjectThumb : public ImageThumb {
 public:
  ObjectThumb(const char* name, NamedObject* parent);

  unsigned char Selected(unsigned char update) override;
  unsigned char Deselected(unsigned char update) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void BeforeChildClearance() override;
  // The live object draws itself over the cell while it is shown.
  void PickChildren(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt, const XY* offset,
                    const Matrix3* matrix) override;
  void DrawWhenStartDrag(XY& position, unsigned long style) override;
  void DrawWhenEndDrag(XY& position, unsigned long style) override;

  // Hides the live object and shows the thumbnail, made now when the cell
  // has none.
  void ShowThumbnail(bool update);
  // Shows the live object, loading it first when there is none; false when
  // the file gives none.
  bool ShowLiveObject(bool update);
  NamedDrawingObject* LiveObject() const { return live_; }
  bool LiveObjectShown() const { return liveShown_; }

 protected:
  bool ShowsThumbnail() const override { return !liveShown_; }

 private:
  // The file's object under the cell in its image box, its start-up scripts
  // run; null when the file gives no drawable or may run no code here.
  NamedDrawingObject* LoadLiveObject();
  void DeleteLiveObject();
  // HasThumbnail under the frame's lock.
  bool HasThumbnailNow(ThumbFrame& frame) const;

  NamedDrawingObject* live_ = nullptr;  // a child, referenced
  bool liveShown_ = false;
};
