// The script class "Exif": the camera values of a photograph's EXIF block
// as attributes, made from a file for file-information panels, thumbnail
// browsers and hypertext, with the block's thumbnail for the thumbnail
// loader; and the copying of a block between JPEG files.
#pragma once

#include <string>

#include "engine/pixels/files/exif_data.h"
#include "engine/pixels/image_struct.h"
#include "engine/script/objects/named_object.h"

class Exif : public NamedObject {
 public:
  // Of the script class "Exif", every attribute at its initial value and
  // no block.
  Exif(const char* name, NamedObject* parent);

  void Clearance() override;
  // The display text of an attribute (given by its address), valid until
  // the next call; null when it has none.
  const char* SpecialValueName(void* attribute) override;

  // Takes the block and fills the attributes from it.
  void TakeBlock(ExifBlock block);
  ExifData* Block() { return block_.get(); }

  ExifFields fields{};

 private:
  ExifBlock block_;
  std::string display_;
};

// The display text of an attribute of the values, or nothing.
bool ExifDisplayText(const ExifFields& fields, const ExifAttributeInfo& attribute, std::string& text);

// A new unnamed Exif object under parent filled from the EXIF block of the
// file (an engine path: special folders mapped); null when the file has
// none or cannot be read.
Exif* CreateExifObjectFromFile(const char* path, NamedNode* parent);
// Copies the EXIF block of JPEG file `from`, without its thumbnail, into
// JPEG file `to` (engine paths); `to` is left as it was on any failure.
void CopyExifBetweenFile(const char* from, const char* to);
// The thumbnail held in the object's block (null and 0 when none), and its
// early release.
const unsigned char* GetExifThumbnail(Exif* exif, int& size);
void FreeExifThumbnail(Exif* exif);

// The thumbnail loader with the EXIF block as an Exif object under node
// (see LoadJPGThumbImage of the JPEG files); exif stays null when the
// picture is not landscape or has no block.
ImageStruct* LoadJPGThumbImage(const char* path, int requestedSize, int& width, int& height, NamedNode* node,
                               Exif*& exif);

// Registers the script class "Exif" under "Object".
void InitializeExifClass();
