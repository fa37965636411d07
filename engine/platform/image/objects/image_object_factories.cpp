/*
 * Creates image objects from pixel blocks, a plain colour, a file or a part of another image, and
 * copies parts of a picture. The object factories share one path: a new object is made, its
 * picture becomes a pool entry with the object as user, and the object is initialised or, without
 * a picture, deleted. A caller therefore gets either a usable object or null. Rectangles arrive in
 * engine units and are turned into pixels with the current drawing context, so that context must
 * be the intended one at the time of the call.
 */
#include "engine/platform/image/objects/image_object_factories.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/pixels/row_bytes.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/image/files/image_file_services.h"
#include "engine/platform/image/files/shared_images.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr RGBA kFactoryFill{255, 255, 255, 255};
// Load flag: a missing file gets an empty shared entry.
constexpr unsigned long kFactoryLoadEmptyIfMissing = 0x4;
// Coordinates further out than this many pixels miss every picture.
constexpr float kFarthestPixel = 1e9f;

// A rectangle in picture pixels, with top counted from the picture's upper edge although rows are
// stored bottom first. Left and top may be negative; the captures deal with the parts outside.
struct PixelRect {
  long left;
  long top;
  long width;
  long height;
};

// A length in the engine's units as pixels of the current context; none
// when it is no number or lies beyond any picture.
std::optional<long> FactoryPixels(float units, float factor) {
  // The range is tested before rounding because converting a NaN or a huge float to an integer is
  // undefined. With a factor of 1.5, 10 units become 15 pixels.
  const float pixels = units * factor;
  if (!std::isfinite(pixels) || std::fabs(pixels) > kFarthestPixel) return std::nullopt;
  return RoundPixel(pixels);
}

// The rectangle in pixels; none when a side is no number or far out, or
// when it is empty or too large for a picture.
std::optional<PixelRect> CapturePixelRect(const XY& position, const WH& size) {
  const DrawGC& gc = CurrentDrawGC();
  const float fx = gc.logicalPitchX * gc.displayScaleX;
  const float fy = gc.logicalPitchY * gc.displayScaleY;
  const auto left = FactoryPixels(position.x, fx);
  const auto top = FactoryPixels(position.y, fy);
  const auto width = FactoryPixels(size.w, fx);
  const auto height = FactoryPixels(size.h, fy);
  if (!left || !top || !width || !height) return std::nullopt;
  // Sides are capped at one above the limit before the cast to int: an oversized side stays
  // oversized and is still refused, while its value is certain to fit.
  if (ImagePixelCount(int(std::min<long>(*width, kMaxImageSide + 1)),
                      int(std::min<long>(*height, kMaxImageSide + 1))) == 0)
    return std::nullopt;
  return PixelRect{*left, *top, *width, *height};
}

// Edges that merely touch do not count: a rectangle with left -10 and width 10 ends at 0 and
// misses the picture, while width 11 covers column 0.
bool Overlaps(const PixelRect& r, int width, int height) {
  return r.left < width && r.top < height && r.left + r.width > 0 && r.top + r.height > 0;
}

// The class "Image" as a new object's class; 0 before it is registered.
unsigned long ImageClassId() {
  // The lookup can answer with the void type instead of null, so both are treated as a class that
  // is not registered.
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("Image") : nullptr;
  return type && type != KernelType(kKernelVoid) ? type->ClassID() : 0;
}

ImageObject* NewImageObject(const char* name, NamedDrawingObject* parent) {
  const unsigned long classId = ImageClassId();
  return classId ? new ImageObject(classId, name, parent) : nullptr;
}

// The picture as an anonymous shared entry of the object; null (and the
// picture deleted) without a pool.
DataShared* ShareForObject(ImageObject* object, ImageStruct* picture) {
  // Takes over the picture in either case: the pool entry holds it, or it is deleted here. Callers
  // must not use their pointer afterwards except through the entry.
  DataPool* pool = GetImageFileServices().SharedDataPool();
  if (!picture) return nullptr;
  if (!pool) {
    DeleteImageStruct(picture);
    return nullptr;
  }
  return pool->RegisterData(nullptr, picture, KernelType(kKernelImageStruct), object);
}

// Rows of 24-bit pixels of the colour, each padded to 4 bytes.
PixelBlock ColourRows24(int width, int height, RGBA colour) {
  // A width of 5 needs 15 bytes of colour and is padded to 16. The padding is zeroed below so that
  // no uninitialised bytes end up in the picture.
  const int64_t rowBytes = RowBytes(width, 24, 4);
  PixelBlock rows = ImagePixelCount(width, height) ? NewPixelBlock(size_t(rowBytes * height)) : nullptr;
  if (!rows) return nullptr;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = rows.get() + rowBytes * y;
    for (int x = 0; x < width; ++x) {
      // Bytes go in the order blue, green, red; the colour's alpha has no place in this format and
      // is dropped.
      row[3 * x] = colour.blue;
      row[3 * x + 1] = colour.green;
      row[3 * x + 2] = colour.red;
    }
    std::memset(row + 3 * int64_t(width), 0, size_t(rowBytes - 3 * int64_t(width)));
  }
  return rows;
}

// Four-byte pixels need no row padding, so the block is filled as one run. The colour is copied as
// it lies in memory, alpha included.
PixelBlock ColourPixels32(int width, int height, RGBA colour) {
  const int64_t count = ImagePixelCount(width, height);
  PixelBlock pixels = count ? NewPixelBlock(size_t(count * 4)) : nullptr;
  if (!pixels) return nullptr;
  for (int64_t i = 0; i < count; ++i) std::memcpy(pixels.get() + 4 * i, &colour, 4);
  return pixels;
}

// The object initialised, or deleted when it has no picture.
ImageObject* FinishedWithPixmap(ImageObject* object) {
  // The common end of the factories. An object without a picture is detached with RemoveForDelete
  // before it is freed, because its constructor was already given the parent.
  if (!object->pixmap) {
    object->RemoveForDelete();
    TreeNode::Free(object);
    return nullptr;
  }
  object->Initialize();
  return object;
}

}  // namespace

DataShared* CreatePixmapForImageObject(ImageObject* object, int width, int height, RGBA colour) {
  if (!object) return nullptr;
  ImageStruct* picture = CreateImage(ColourRows24(width, height, colour), width, height, false, kFactoryFill, true);
  // A picture held before is left, so that it does not keep this object.
  if (object->pixmap) UnregisterSharedData(object->pixmap, object);
  // The old entry is already left at this point, so a failed creation or a missing pool leaves the
  // object with a null pixmap, not with its former picture.
  object->pixmap = ShareForObject(object, picture);
  return object->pixmap;
}

// The copy has the full size asked for, even where the rectangle reaches beyond the picture; there
// the nearest edge pixels are repeated. The result is not registered in the pool, so it is the
// caller's to share or delete.
ImageStruct* CaptureImageAsImageStruct(ImageObject* object, const XY& position, const WH& size) {
  ImageStruct* picture = object ? object->GetPixmapImageStruct() : nullptr;
  if (!picture) return nullptr;
  const int pictureWidth = picture->Width();
  const int pictureHeight = picture->Height();
  const auto rect = CapturePixelRect(position, size);
  if (!rect || !Overlaps(*rect, pictureWidth, pictureHeight)) return nullptr;
  const int mode = int((picture->control.a & kImageDrawModeMask) >> kImageDrawModeShift);
  // The alpha flag or draw mode 9 selects the four-byte buffer; otherwise the padded 24-bit rows
  // are copied. The choice also sets the pixel size, both row lengths and the kind of picture
  // created at the end.
  const bool rgba = (picture->control.a & kImageUseAlpha) || mode == 9;
  const uint8_t* source = rgba ? reinterpret_cast<const uint8_t*>(picture->RGBABuffer()) : picture->NativeBuffer();
  if (!source) return nullptr;
  const int pixelBytes = rgba ? 4 : 3;
  const int64_t sourceRow = rgba ? int64_t(pictureWidth) * 4 : RowBytes(pictureWidth, 24, 4);
  const int width = int(rect->width);
  const int height = int(rect->height);
  const int64_t copyRow = rgba ? int64_t(width) * 4 : RowBytes(width, 24, 4);
  PixelBlock copy = NewPixelBlock(size_t(copyRow * height));
  if (!copy) return nullptr;
  // Every pixel is written below, so the clearing matters for the padding at the end of 24-bit
  // rows.
  std::memset(copy.get(), 0, size_t(copyRow * height));
  // Picture row y (from the top) is stored as row H - 1 - y.
  for (int y = 0; y < height; ++y) {
    const long pictureY = std::clamp<long>(rect->top + y, 0, pictureHeight - 1);
    const uint8_t* from = source + sourceRow * (pictureHeight - 1 - pictureY);
    uint8_t* to = copy.get() + copyRow * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      // With left -2 and width 5, the copied columns are 0, 0, 0, 1 and 2. Without the clamp the
      // read would leave the source buffer.
      const long pictureX = std::clamp<long>(rect->left + x, 0, pictureWidth - 1);
      std::memcpy(to + int64_t(x) * pixelBytes, from + pictureX * pixelBytes, size_t(pixelBytes));
    }
  }
  return CreateImage(std::move(copy), width, height, rgba, kFactoryFill, true);
}

// Picture and mask are both taken as pixels without alpha of the same width and height. The mask
// is optional, but it cannot save an object whose picture failed: that one is still deleted.
ImageObject* CreateImageObjectFromBits(const char* name, NamedDrawingObject* parent, PixelBlock pixels, int width,
                                       int height, PixelBlock maskPixels) {
  ImageObject* object = NewImageObject(name, parent);
  if (!object) return nullptr;
  object->pixmap = ShareForObject(object, CreateImage(std::move(pixels), width, height, false, kFactoryFill, true));
  if (maskPixels)
    object->mask = ShareForObject(object, CreateImage(std::move(maskPixels), width, height, false, kFactoryFill, true));
  return FinishedWithPixmap(object);
}

ImageObject* CreateImageObjectFromBits(const char* name, NamedDrawingObject* parent, PixelBlock pixels, int width,
                                       int height, int bitsPerPixel) {
  ImageObject* object = NewImageObject(name, parent);
  if (!object) return nullptr;
  // Only a depth of exactly 32 makes a picture with alpha; other values are handled as pixels
  // without it.
  object->pixmap =
      ShareForObject(object, CreateImage(std::move(pixels), width, height, bitsPerPixel == 32, kFactoryFill, true));
  return FinishedWithPixmap(object);
}

ImageObject* CreateEmptyImageObject(const char* name, NamedDrawingObject* parent, int width, int height, RGBA colour,
                                    bool alpha) {
  ImageObject* object = NewImageObject(name, parent);
  if (!object) return nullptr;
  // The colour's alpha takes effect only with the alpha flag, since the 24-bit rows cannot hold
  // it.
  PixelBlock pixels = alpha ? ColourPixels32(width, height, colour) : ColourRows24(width, height, colour);
  object->pixmap = ShareForObject(object, CreateImage(std::move(pixels), width, height, alpha, kFactoryFill, false));
  return FinishedWithPixmap(object);
}

// Unlike CaptureImageAsImageStruct, this clips the rectangle to the picture, and it reads the
// 24-bit buffer only, so the new object has no alpha. The size is also an output: it receives the
// clipped size.
ImageObject* CaptureImageAsObject(ImageObject* source, const XY& position, WH& size) {
  ImageStruct* picture = source ? source->GetPixmapImageStruct() : nullptr;
  if (!picture) return nullptr;
  const int pictureWidth = picture->Width();
  const int pictureHeight = picture->Height();
  const auto rect = CapturePixelRect(position, size);
  const uint8_t* native = picture->NativeBuffer();
  if (!rect || !native || !Overlaps(*rect, pictureWidth, pictureHeight)) return nullptr;
  const long left = std::max<long>(rect->left, 0);
  const long top = std::max<long>(rect->top, 0);
  // On a picture 100 pixels wide, left -10 and width 50 give left 0 and width 40. The overlap test
  // above guarantees at least one pixel in each direction.
  const int width = int(std::min<long>(rect->left + rect->width, pictureWidth) - left);
  const int height = int(std::min<long>(rect->top + rect->height, pictureHeight) - top);
  const int64_t sourceRow = RowBytes(pictureWidth, 24, 4);
  const int64_t copyRow = RowBytes(width, 24, 4);
  PixelBlock copy = NewPixelBlock(size_t(copyRow * height));
  if (!copy) return nullptr;
  std::memset(copy.get(), 0, size_t(copyRow * height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = native + sourceRow * (pictureHeight - 1 - (top + y)) + left * 3;
    std::memcpy(copy.get() + copyRow * (height - 1 - y), from, size_t(width) * 3);
  }
  // The part's size back in the engine's units.
  const DrawGC& gc = CurrentDrawGC();
  // The divisors cannot be zero here: a zero factor would have made an empty rectangle, which is
  // refused earlier. The size is written before the object is created, so it changes even if
  // creation then fails.
  size =
      WH{float(width) / (gc.logicalPitchX * gc.displayScaleX), float(height) / (gc.logicalPitchY * gc.displayScaleY)};
  // The new object is unnamed, has no mask and becomes a sibling of the source.
  return CreateImageObjectFromBits(nullptr, DrawableOf(source->parent), std::move(copy), width, height, PixelBlock());
}

ImageObject* CreateImageObjectFromFile(const char* name, NamedDrawingObject* parent, const char* file,
                                       uint16_t quality) {
  ImageObject* object = NewImageObject(name, parent);
  if (!object) return nullptr;
  object->pixmap = LoadOneSharedImage(file, nullptr, object, kFactoryLoadEmptyIfMissing, nullptr);
  object->quality = quality;
  // The load flag can give a missing file an entry without a picture, so a pixmap that is not null
  // proves nothing; the picture itself is asked for. The entry is left first, then the cleared
  // pixmap makes FinishedWithPixmap delete the object.
  if (!object->GetPixmapImageStruct()) {
    if (object->pixmap) UnregisterSharedData(object->pixmap, object);
    object->pixmap = nullptr;
    return FinishedWithPixmap(object);
  }
  object->Initialize();
  // The parent is told only after initialisation, so it meets a finished object. The other
  // factories here do not make this call themselves.
  if (parent) parent->WhenChildAdded(object, 0);
  return object;
}
