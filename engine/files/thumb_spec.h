// `ThumbSpec`: the record of one file's picture. It draws as the rectangle
// of a shared picture that it names (its `BitmapSpec` side), names its file
// and keeps the file's named values (its "description" map). A picture
// carries a copy of its record, through which its hotspots and its
// "ImgLink" reach the image objects that show it.
#pragma once

#include "engine/ui/controls/buttons/bitmap_spec.h"

class MapDictionary;

class ThumbSpec : public BitmapSpec {
 public:
  // Of the script class "ThumbSpec".
  ThumbSpec(unsigned long classId, const char* name, NamedObject* parent);

  void BeforeChildClearance() override;
  void Clearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  char* filename = nullptr;                // owned: the name in its folder, or a full path
  MapDictionary* description = nullptr;  // referenced: the file's named values
};

// The script class "ThumbSpec" (under "BitmapSpec").
void InitializeThumbSpecClass();
