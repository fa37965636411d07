// "IconImage": a shared picture that named pictures (BitmapSpec children)
// cut their rectangles from. Icon libraries and interface styles load
// them from their icon files.
#pragma once

#include "engine/script/objects/named_object.h"

class DataShared;
class ImageStruct;

class IconImage : public NamedObject {
 public:
  IconImage(unsigned long classId, const char* name, NamedObject* parent);

  // Reads a picture registered without its data, then registers itself
  // with its parent as a control node; a picture that cannot be read is
  // logged.
  void Initialize() override;
  // Leaves the shared picture.
  void Clearance() override;
  // The picture; null without one.
  ImageStruct* Picture() const;

  // The shared picture (the attribute "pixmap"); null at construction.
  DataShared* pixmap = nullptr;
};
