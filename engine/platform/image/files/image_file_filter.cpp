/*
 * Finds a plug-in's filter class by file extension, makes one filter object for a single operation
 * and frees it when the handle goes out of scope. The helpers at the end all go through
 * CreateImageFileFilter and treat a null handle as "not supported". InitializeImageFileFilterClass
 * has to run first, because without the registered base class no extension yields a filter.
 */
#include "engine/platform/image/files/image_file_filter.h"

#include "engine/core/paths.h"
#include "engine/pixels/image_struct.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"

namespace {

// The flag word thumbnail makers ask filters with.
constexpr unsigned long kThumbnailFlags = 4;

ImageFileFilterHandle FilterForPath(const char* path) {
  return CreateImageFileFilter(path ? GetFileNameExt(path) : nullptr);
}

}  // namespace

ImageFileFilter::ImageFileFilter(unsigned long classId, const char* name, NamedObject* parent)
    : FileFilter(classId, name, parent) {}

// Base answers of 0, false or null stand for "not offered", so a plug-in may override just the
// operations it has.
int ImageFileFilter::LoadImageA(const char*, const char*, List<ImageStruct*>&, unsigned long) { return 0; }

ImageStruct* ImageFileFilter::LoadOneImage(const char*, const char*, unsigned long) { return nullptr; }

int ImageFileFilter::SaveImage(const char*, const char*, List<ImageStruct*>&, List<char*>&, const char*,
                               unsigned long) {
  return 0;
}

bool ImageFileFilter::SaveImage(const char*, const char*, ImageStruct*, unsigned long, const char*) { return false; }

int ImageFileFilter::SaveImage(const char*, const char*, List<ImageStruct*>&, unsigned long, const char*) { return 0; }

int ImageFileFilter::IsImageType(const char*, const char*) { return 0; }

bool ImageFileFilter::SupportAlphaSave(const char*) { return false; }

NamedObject* ImageFileFilter::LoadLayeredImage(const char*, const char*, NamedObject*, unsigned long) {
  return nullptr;
}

bool ImageFileFilter::LosslessTransform(const char*, uint16_t, int) { return false; }

ImageStruct* ImageFileFilter::GetThumbImageStruct(const char*, const char*, unsigned long) { return nullptr; }

// Looks the base up by name, so "FileFilter" must be registered before this constructor runs.
ImageFileFilterClass::ImageFileFilterClass(const char* name)
    : ImageFileFilterClass(name, RegisteredType("FileFilter")) {}

ImageFileFilterClass::ImageFileFilterClass(const char* name, ObjType* base) : FileFilterClass(name, base) {
  importClass = KernelType(kKernelImageStruct);
  exportClass = KernelType(kKernelImageStruct);
}

NamedObject* ImageFileFilterClass::NewObject(const char* name, NamedObject* parent) {
  return new ImageFileFilter(ClassID(), name, parent);
}

// unique_ptr calls this just for a non-null pointer, so no check is needed here.
void ImageFileFilterDeleter::operator()(ImageFileFilter* filter) const {
  filter->RemoveForDelete();
  TreeNode::Free(filter);
}

void InitializeImageFileFilterClass() {
  if (!g_scriptContext || RegisteredType("ImageFileFilter")) return;
  InitializeFileFilterClasses();
  new ImageFileFilterClass("ImageFileFilter");
}

ImageFileFilterHandle CreateImageFileFilter(const char* extension) {
  FileFilterClass* cls = GetFileFilterClass(extension);
  ObjType* pictureFilters = RegisteredType("ImageFileFilter");
  // An extension may belong to a filter class not derived from ImageFileFilter; it is turned down
  // before an object is made.
  if (!cls || !pictureFilters || !cls->IsSubtypeOf(pictureFilters)) return nullptr;
  NamedObject* made = cls->NewObject(nullptr, nullptr);
  auto* filter = dynamic_cast<ImageFileFilter*>(made);
  // The class passed the type check, but its NewObject may still make an object of another C++
  // type. The handle cannot hold that one, so it is freed here.
  if (!filter && made) {
    made->RemoveForDelete();
    TreeNode::Free(made);
  }
  return ImageFileFilterHandle(filter);
}

bool IsImageTypeByFilter(const char* path) {
  ImageFileFilterHandle filter = FilterForPath(path);
  return filter && filter->IsImageType(path, GetFileNameExt(path)) != 0;
}

bool FilterSupportsAlphaSave(const char* extension) {
  ImageFileFilterHandle filter = CreateImageFileFilter(extension);
  return filter && filter->SupportAlphaSave(extension);
}

bool LosslessTransformByFilter(const char* path, uint16_t transform, int value) {
  ImageFileFilterHandle filter = FilterForPath(path);
  return filter && filter->LosslessTransform(path, transform, value);
}

ImageStruct* FilterThumbnail(const char* path, int& width, int& height) {
  width = height = 0;
  ImageFileFilterHandle filter = FilterForPath(path);
  // The filter is freed on return; the picture goes to the caller.
  ImageStruct* thumbnail = filter ? filter->GetThumbImageStruct(path, GetFileNameExt(path), kThumbnailFlags) : nullptr;
  if (!thumbnail) return nullptr;
  // Both sides must be known, or one full side would be paired with one small side. A 160 x 120
  // thumbnail recording 4000 x 3000 answers 4000 x 3000; one recording 4000 x 0 answers 160 x 120.
  const bool fullKnown = thumbnail->fullWidth != 0 && thumbnail->fullHeight != 0;
  width = fullKnown ? thumbnail->fullWidth : thumbnail->Width();
  height = fullKnown ? thumbnail->fullHeight : thumbnail->Height();
  return thumbnail;
}
