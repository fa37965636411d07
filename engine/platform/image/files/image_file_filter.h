// Picture formats beyond the built-in BMP, GIF, JPEG and PNG: a plug-in
// derives a class from "ImageFileFilter" and registers it for its file
// extensions; the loaders and writers make a filter object of that class
// for one read or write and free it afterwards.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/list.h"
#include "engine/script/system/file_filters.h"

class ImageStruct;

// A picture filter. The base reads and writes nothing; a plug-in overrides
// what its format offers.
class ImageFileFilter : public FileFilter {
 public:
  ImageFileFilter(unsigned long classId, const char* name, NamedObject* parent);

  // Appends the pictures of the file to `frames`: their number (a negative
  // one ends the load with it), 0 when none.
  virtual int LoadImageA(const char* path, const char* extension, List<ImageStruct*>& frames, unsigned long flags);
  // One picture of the file (the caller owns it), or null.
  virtual ImageStruct* LoadOneImage(const char* path, const char* extension, unsigned long flags);
  // Writes named frames, one picture or a list of pictures.
  virtual int SaveImage(const char* path, const char* extension, List<ImageStruct*>& frames, List<char*>& names,
                        const char* options, unsigned long flags);
  virtual bool SaveImage(const char* path, const char* extension, ImageStruct* image, unsigned long flags,
                         const char* options);
  virtual int SaveImage(const char* path, const char* extension, List<ImageStruct*>& frames, unsigned long flags,
                        const char* options);
  // Non-zero when the file is a picture of the filter's format.
  virtual int IsImageType(const char* path, const char* extension);
  // Whether the format keeps the alpha of pictures written to it.
  virtual bool SupportAlphaSave(const char* extension);
  // A layered picture file read as objects under `parent`; null when none.
  virtual NamedObject* LoadLayeredImage(const char* path, const char* extension, NamedObject* parent,
                                        unsigned long flags);
  // Turns or mirrors the file's picture without decoding it again.
  virtual bool LosslessTransform(const char* path, uint16_t transform, int value);
  // A small picture of the file (the caller owns it), or null.
  virtual ImageStruct* GetThumbImageStruct(const char* path, const char* extension, unsigned long flags);

  // What plug-ins built against the engine see in this order; the engine
  // reads only `quality`.
  uint8_t flagByte = 0;
  uint8_t reservedA[4] = {};
  uint8_t optionByte = 0;
  int32_t selection = -1;
  // The quality the next save is written with; saving sets it to the
  // requested quality when that is not negative.
  int32_t quality = 75;
  uint8_t reservedB[4] = {};
  int32_t limitA = -1;
  int32_t limitB = -1;
  uint8_t pluginBytes[10] = {};
};

// The class of "ImageFileFilter" and of the plug-in classes derived from
// it: its filters read and write "ImageStruct" values.
class ImageFileFilterClass : public FileFilterClass {
 public:
  // Derived from "FileFilter".
  explicit ImageFileFilterClass(const char* name);
  ImageFileFilterClass(const char* name, ObjType* base);
  NamedObject* NewObject(const char* name, NamedObject* parent) override;
};

// Frees a filter object made by CreateImageFileFilter.
struct ImageFileFilterDeleter {
  void operator()(ImageFileFilter* filter) const;
};
using ImageFileFilterHandle = std::unique_ptr<ImageFileFilter, ImageFileFilterDeleter>;

// Makes the class object "ImageFileFilter" (and "FileFilter" before it);
// a second call changes nothing.
void InitializeImageFileFilterClass();
// A filter for the extension when a registered picture filter class
// handles it; null otherwise (also for a class that is not a picture
// filter).
ImageFileFilterHandle CreateImageFileFilter(const char* extension);

// The file's format is taken by a filter that says the file is of it.
bool IsImageTypeByFilter(const char* path);
// A filter writes the extension's format with its alpha.
bool FilterSupportsAlphaSave(const char* extension);
// The file's picture turned or mirrored in place by its format's filter;
// false without one.
bool LosslessTransformByFilter(const char* path, uint16_t transform, int value);
// A filter's small picture of the file (the caller owns it) and the size
// of the picture in the file: the full size the small picture records when
// both sides are known, else its own size. Null without one.
ImageStruct* FilterThumbnail(const char* path, int& width, int& height);
