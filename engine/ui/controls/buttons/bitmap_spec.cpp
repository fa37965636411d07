/*
 * Finds small pictures by name and paints them, from a shared image or as a built-in glyph.
 * Whether image is set decides how rect is read: as a pixel rectangle, or as glyph kind and
 * colour. Drawing tries the grey sibling first when disabled, then tints and scales the rectangle
 * to the wanted size. The look-ups need the application context and find nothing without it.
 */
#include "engine/ui/controls/buttons/bitmap_spec.h"

#include <cstring>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_setting.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/script/objects/dictionary.h"
#include "engine/ui/controls/buttons/bitmap_glyphs.h"
#include "engine/ui/controls/buttons/icon_image.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// The pixel band of geometric scalars: v - 120000 whole pixels.
float PixelBandToLength(float v) {
  // Example: 120016 becomes the length of 16 pixels and 119999 that of minus one; values outside
  // the band are already lengths.
  if (v >= kGeoPixelBandStart && v < kGeoRelativeStart) return (v - kGeoPixelZero) * PixelLength(1);
  return v;
}

Dictionary* IconLibraryOf(NamedObject* owner) {
  AppSetting* settings = g_appContext ? g_appContext->GetEnvironment(owner) : nullptr;
  return settings ? settings->iconDictionary : nullptr;
}

BitmapSpec* BitmapChild(NamedNode* holder, const char* name) {
  return holder ? dynamic_cast<BitmapSpec*>(NamedObjectOf(holder->MyChild(name))) : nullptr;
}

IconImage* FirstIconImage(Dictionary* library) {
  if (!library) return nullptr;
  for (TreeNode* node : ChildrenOf(library))
    if (auto* image = dynamic_cast<IconImage*>(NamedObjectOf(node))) return image;
  return nullptr;
}

}  // namespace

BitmapSpec::BitmapSpec(const char* name, NamedObject* parent)
    : NamedDrawingObject(ClassIdByName("BitmapSpec"), name, parent) {
  image = dynamic_cast<IconImage*>(parent);
  Dictionary* library = image ? IconLibraryOf(image) : nullptr;
  // image was set from the old parent beforehand, so it still points at the pixel source after the
  // move.
  if (library && image->Parent() == library) Reparent(library);
}

BitmapSpec::BitmapSpec(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent), image(dynamic_cast<IconImage*>(parent)) {}

void BitmapSpec::DrawSelf(XY& at, WH& size) { DrawSelf(at, size, false); }

WH BitmapSpec::MySize() {
  const float pixel = PixelLength(1);
  if (!image) return WH{16 * pixel, 16 * pixel};
  return WH{float(rect[2]) * pixel, float(rect[3]) * pixel};
}

void BitmapSpec::DrawSelf(XY& at, WH& size, bool disabled) {
  if (!image) {
    DrawBitmapGlyph(rect[0], uint32_t(rect[1]), at, size, disabled);
    return;
  }
  if (disabled && DrawDisabledSibling(at, size)) return;
  DrawPicture(at, size);
}

bool BitmapSpec::DrawDisabledSibling(XY& at, WH& size) {
  const char* name = IsAnonymous() ? nullptr : Name();
  // A name that already starts with "g_" stops here, so no "g_g_" name is ever searched for.
  if (!name || std::strncmp(name, "g_", 2) == 0) return false;
  const std::string greyName = std::string("g_") + name;
  BitmapSpec* grey = BitmapChild(Parent(), greyName.c_str());
  if (!grey) return false;
  // A sibling cut from an image is drawn as enabled, its pixels being the disabled look; a glyph
  // sibling has no such pixels and is drawn with the disabled flag.
  grey->DrawSelf(at, size, grey->image == nullptr);
  return true;
}

void BitmapSpec::DrawPicture(XY& at, WH& size) {
  ImageStruct* picture = image->Picture();
  const int w = rect[2];
  const int h = rect[3];
  if (!picture || w <= 0 || h < 1) return;
  if (!(color == kNoTint))
    picture->TintRect(float(color.alpha) / 255, float(color.red) / 255, float(color.green) / 255,
                      float(color.blue) / 255, rect[0], rect[1], w, h);
  const int option = drawMode == 1 ? 1 : 0;
  DrawDeviceInterface* device = CurrentPaintDevice();
  // Without a transform matrix the stretching is left to the image call, which takes both the
  // target and the source size.
  if (!device || !device->GetTransformMatrix()) {
    DrawImageOpaque(picture, at.x, at.y, rect[0], rect[1], size.w, size.h, w, h, false, option, 0);
    return;
  }
  const float sx = GeoScalarToDeviceWidth(size.w) / float(w);
  const float sy = GeoScalarToDeviceHeight(size.h) / float(h);
  if (sx == 1 && sy == 1) {
    DrawImagePart(picture, at.x, at.y, rect[0], rect[1], w, h, false, option, nullptr, 0);
    return;
  }
  // Scales about the point at, so the corner stays put: with at.x 10 and sx 2, x = 10 maps to 10 *
  // 2 + 10 * (1 - 2) = 10. The matrix must be popped after drawing, or later drawing would be
  // scaled too.
  const Matrix3 scale = {{sx, 0, at.x * (1 - sx)}, {0, sy, at.y * (1 - sy)}, {0, 0, 1}};
  device->MultiTransformMatrix(&scale);
  DrawImagePart(picture, at.x, at.y, rect[0], rect[1], w, h, false, option, nullptr, 0);
  device->PopTransformMatrix();
}

BitmapSpec* NewGlyphBitmap(const char* name, NamedObject* library, int kind, uint32_t colour) {
  auto* glyph = new BitmapSpec(ClassIdByName("BitmapSpec"), name, library);
  glyph->rect[0] = kind;
  // The cast keeps the bits, and DrawSelf casts them back to the same unsigned colour.
  glyph->rect[1] = int32_t(colour);
  return glyph;
}

BitmapSpec* FindBitmap(NamedObject* owner, const char* name) {
  if (!name || !*name || !g_appContext) return nullptr;
  if (auto* found = dynamic_cast<BitmapSpec*>(g_appContext->GetIcon(owner, name))) return found;
  return BitmapChild(FirstIconImage(IconLibraryOf(owner)), name);
}

void DrawIconBitmap(NamedObject* owner, const char* name, XY& at, WH& size, bool disabled) {
  if (!g_appContext || !name) return;
  // Unlike FindBitmap, this does not go on to search the first IconImage.
  if (auto* picture = dynamic_cast<BitmapSpec*>(g_appContext->GetIcon(owner, name)))
    picture->DrawSelf(at, size, disabled);
}

float GeoScalarToDeviceWidth(float v) { return float(CurrentDrawGC().PixelX(PixelBandToLength(v))); }

float GeoScalarToDeviceHeight(float v) { return float(CurrentDrawGC().PixelY(PixelBandToLength(v))); }
