// `ThumbSpec`: the record of one file's picture. It draws as the rectangle
// of a shared picture that it names (its `BitmapSpec` side), names its file
// and keeps the file's named values (its "description" map). A picture
// carries a copy of its record, through which its hotspots and its
// "ImgLink" reach the image objects that show it.
#pragma once

#include "engine/script/module_registry.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"

class Exif;
class MapDictionary;

class ThumbSpec : public BitmapSpec {
 public:
  // Of the script class "ThumbSpec".
  ThumbSpec(unsigned long classId, const char* name, NamedObject* parent);

  void BeforeChildClearance() override;
  void Clearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  char* filename = nullptr;  // owned: the name in its folder, or a full path
  char* fullPath = nullptr;  // owned: the file's engine path; not stored
  // The file's last-write date and time when the picture was made; a record
  // without a date counts as newer than any file.
  int32_t date = 0, time = 0;
  WH size{-1, -1};                       // the full picture size in application units
  char* ttype = nullptr;                 // owned: the type text of the file
  MapDictionary* description = nullptr;  // referenced: the file's named values
  NamedObject* imagetext = nullptr;      // referenced: a hypertext caption
  int32_t depth = 24;
  int32_t dpi = 72;   // the picture's resolution
  int32_t cell = -1;  // position in its index when read; grid cell once placed; -1 none
  Exif* exif = nullptr;  // a child made from the file when first asked
  bool exifRead = false;
};

// The date that a record takes when it is made: year 9999.
int32_t ThumbSpecNoDate();

// The camera values of the record's file, read from it once and kept as a
// child of the record; null when the file has none or cannot be read.
Exif* GetThumbSpecExif(ThumbSpec* spec);

// A copy of the record under `parent`: its file (`path` when given), the
// rectangle and picture it names, and a reference to its named values.
ThumbSpec* CopyThumbSpec(ThumbSpec& source, NamedObject* parent, const char* path);

// What other modules learn of records through the module registry.
FileFactHooks ThumbSpecFactHooks();

// The script class "ThumbSpec" (under "BitmapSpec").
void InitializeThumbSpecClass();
