/*
 * Moves or turns the picture by a constant amount or by the levels of a map picture. Modify and
 * ModifyObjectImage first check the map and do nothing when it cannot be used. StartModify then
 * works out the shift or the rotation tables and fetches one map buffer, grey or colour by the
 * style; ReadPosition uses them for each pixel, and EndModify forgets the buffer without freeing
 * it.
 */
#include "engine/platform/image/modifiers/image_displace.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/pixels/image_struct.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"

namespace {

constexpr float kLargestAmount = 1000;
constexpr double kRadiansPerDegree = 0.017453292;
// The turn of one map level: amount degrees per 255 levels, in radians.
constexpr double kRadiansPerLevelDegree = 0.00006844428;

// NaN is caught first because clamp would hand it back unchanged.
float LimitedAmount(float amount) { return std::isnan(amount) ? 0 : std::clamp(amount, -kLargestAmount, kLargestAmount); }

}  // namespace

ImageDisplace::ImageDisplace(const char* name, NamedObject* parent)
    : ImageDisplace(ClassIdByName("ImageDisplace"), name, parent) {}

ImageDisplace::ImageDisplace(unsigned long classId, const char* name, NamedObject* parent)
    : DistortionKernel(classId, name, parent) {}

void ImageDisplace::Clearance() {
  // The map is given up before the pointer is cleared, so a second call finds nothing to
  // unregister.
  if (map) UnregisterSharedData(map, this);
  map = nullptr;
  DistortionKernel::Clearance();
}

void ImageDisplace::ModifySize(int& w, int& h, int& dx, int& dy) {
  if (style == kDisplaceRadial || !std::isfinite(direction)) return;
  amount = LimitedAmount(amount);
  const double bx = amount * std::cos(direction), by = amount * std::sin(direction);
  w += int(std::fabs(bx));
  h += int(std::fabs(by));
  // The output gains room on the side the picture moves to. Amount 10 at direction 0 adds 10
  // columns and keeps dx; at a half turn dx becomes -10.
  if (bx < 0) dx += int(bx);
  if (by < 0) dy += int(by);
}

bool ImageDisplace::MapUsable() {
  // Having no map is allowed and means a constant shift or turn; only a map that is set but has no
  // pixels refuses the pass.
  if (!map) return true;
  const char* fault = nullptr;
  ImageStruct* picture = SharedEntryPicture(map);
  if (!picture)
    fault = "holds no picture";
  else if (ImagePixelCount(picture->Width(), picture->Height()) == 0)
    fault = "is an empty picture";
  if (!fault) return true;
  if (g_scriptContext)
    g_scriptContext->LogRefusal(std::string("the displacement map of \"") + (Name() ? Name() : "") + "\", which " +
                                fault);
  return false;
}

void ImageDisplace::Modify(ImageInBlocks* coverage) {
  if (MapUsable()) DistortionKernel::Modify(coverage);
}

bool ImageDisplace::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  return MapUsable() && DistortionKernel::ModifyObjectImage(out, in, pictureWidth, pictureHeight);
}

void ImageDisplace::StartModify() {
  amount = LimitedAmount(amount);
  const double turn = std::isfinite(direction) ? direction : 0;
  if (style == kDisplaceRadial) {
    cos_ = float(std::cos(amount * kRadiansPerDegree));
    sin_ = float(std::sin(amount * kRadiansPerDegree));
    // Level 127 stands for no turn, and the whole range of levels spans the amount: at 90 degrees,
    // level 255 turns by about 45.2 and level 0 by about -44.8. The tables spare a sine and cosine
    // per pixel.
    for (int g = 0; g < 256; ++g) {
      const double a = (g - 127) * (amount * kRadiansPerLevelDegree);
      levelCos_[g] = float(std::cos(a));
      levelSin_[g] = float(std::sin(a));
    }
  } else {
    shiftX_ = float(amount * std::cos(turn));
    shiftY_ = float(amount * std::sin(turn));
  }
  // Cleared first so that the early returns below leave no buffer of an earlier pass; ReadPosition
  // then falls back to the constant values.
  greys_ = nullptr;
  colors_ = nullptr;
  ImageStruct* picture = map ? SharedEntryPicture(map) : nullptr;
  if (!picture) return;
  mapWidth_ = picture->Width();
  mapHeight_ = picture->Height();
  if (ImagePixelCount(mapWidth_, mapHeight_) == 0) return;
  if (style == kDisplaceRGBVector) {
    int rowBytes = 0;
    colors_ = picture->GetRGBABuffer(rowBytes, false);
  } else {
    greys_ = picture->GrayBuffer();
  }
}

void ImageDisplace::EndModify() {
  greys_ = nullptr;
  colors_ = nullptr;
}

// The map is tiled over the picture from its top-left corner.
const uint8_t* ImageDisplace::GreyAt(int c, int r) const {
  if (!greys_) return nullptr;
  // Adding the area's corner ties the tiles to the picture, not to the area. Columns can be
  // negative in a grown border: with area.left 10 and a map 64 wide, column -12 gives -2 and then
  // 62.
  const int64_t y = (int64_t(r) + area.top) % mapHeight_, x = (int64_t(c) + area.left) % mapWidth_;
  return greys_ + (y < 0 ? y + mapHeight_ : y) * mapWidth_ + (x < 0 ? x + mapWidth_ : x);
}

const RGBA* ImageDisplace::ColorAt(int c, int r) const {
  if (!colors_) return nullptr;
  const int64_t y = (int64_t(r) + area.top) % mapHeight_, x = (int64_t(c) + area.left) % mapWidth_;
  return colors_ + (y < 0 ? y + mapHeight_ : y) * mapWidth_ + (x < 0 ? x + mapWidth_ : x);
}

bool ImageDisplace::ReadPosition(int c, int r, int& x, int& y) const {
  double fx = c, fy = r;
  if (style == kDisplaceRadial) {
    float cosine = cos_, sine = sin_;
    if (const uint8_t* g = GreyAt(c, r)) {
      cosine = levelCos_[*g];
      sine = levelSin_[*g];
    }
    // The turn is about the area's origin, position (0, 0), not its middle.
    fx = c * cosine - r * sine;
    fy = r * cosine + c * sine;
  } else if (const RGBA* color = style == kDisplaceRGBVector ? ColorAt(c, r) : nullptr) {
    // Blue shifts the column and green the row; red takes no part. With amount 10, blue 255 reads
    // about 5 columns to the left.
    fx = c - (color->blue - 127) * (1.0 / 255) * amount;
    fy = r - (color->green - 127) * (1.0 / 255) * amount;
  } else if (const uint8_t* g = style == kDisplaceRGBVector ? nullptr : GreyAt(c, r)) {
    // The shift is subtracted because this is the position read from, so the picture itself moves
    // along the direction. With shiftX_ 10, level 255 reads at c - 5.02, level 0 at c + 4.98, and
    // 127 stays.
    fx = c - (*g - 127) * (1.0 / 255) * shiftX_;
    fy = r - (*g - 127) * (1.0 / 255) * shiftY_;
  } else {
    fx = c - shiftX_;
    fy = r - shiftY_;
  }
  x = PixelIndex(fx + 0.5);
  y = PixelIndex(fy + 0.5);
  return true;
}

void InitializeDisplaceClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageDisplace")) return;
  // Registered before the class so that the "style" field finds the enum by name; the values
  // follow the list, from 0 for "Direction" to 2 for "Radial".
  if (!RegisteredType("DisplaceStyle")) {
    auto* styles = new TypeEnum("DisplaceStyle");
    unsigned short value = 0;
    for (const char* name : {"Direction", "RGBVector", "Radial"}) styles->AddName(name, value++);
  }
  auto* cls = new ImageFilterClass<ImageDisplace>("ImageDisplace", modifierClass, "Distort", "Displacement", true);
  SampleFields<ImageDisplace> fields(cls);
  fields.Add("direction", KernelType(kKernelAngle), &ImageDisplace::direction);
  fields.Add("amount", KernelType(kKernelFloat), &ImageDisplace::amount, FloatValue(10.0f));
  fields.Add("style", RegisteredTypeOrAny("DisplaceStyle"), &ImageDisplace::style);
  fields.Add("map", KernelType(kKernelImageStruct), &ImageDisplace::map);
}
