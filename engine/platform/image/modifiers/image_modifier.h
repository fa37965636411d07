// The base of every image filter: a scriptable object that rewrites the
// pixels of a picture lent to it for one pass, over the whole picture or an
// area of it, weighted per pixel by a weight picture (its alpha), an 8-bit
// mask and a coverage map scaled by the pressure.
//
// An owner lends the picture with a ModifierLoan, which copies the pixels
// into working bits, keeps the original as the saved copy, runs the pass and
// makes the modifier forget the lent pictures however the pass ends.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/pixels/image_in_blocks.h"
#include "engine/pixels/image_struct.h"
#include "engine/script/objects/named_object.h"

class NamedDrawingObject;

// The outside record through which an owner asks a running pass to stop
// (bit 0 of its flags); long kernels test it between rows.
struct ModifierStop {
  unsigned long flags = 0;
};
constexpr unsigned long kModifierStopBit = 0x1;

// The tag modifiers answer from ObjTag2.
constexpr unsigned long kKindImageModifier = 210;

class ImageModifier : public NamedObject {
 public:
  ImageModifier(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return kKindImageModifier; }
  void Initialize() override;
  void WhenAttributeChanged(void* attribute) override;

  virtual bool UseOriginal() { return useCopy && !copyDisabled; }
  // Lends a picture (width x height pixels of the format, rows of
  // RowBytes(width, format, 4)) for one pass over the area x, y, w, h
  // clipped to it. False, with nothing but the requested area stored, when
  // the area misses the picture. The modifier owns none of the pointers.
  virtual bool SetImagePixels(uint8_t* pixels, ImageInBlocks* copy, int width, int height, int x, int y, int w, int h,
                              bool bottomUp, const RGBA* weights, int weightWidth, int weightHeight,
                              const uint8_t* mask, uint8_t extraFlag, int pixelFormat);
  virtual bool SetReferencePixels(const uint8_t* pixels) {
    referencePixels = pixels;
    return true;
  }
  // The area's current pixels with the saved tiles laid over them, rows
  // top-down; null for an empty area or without memory.
  virtual PixelBlock CreateModifyPixels(int& width, int& height);
  // Blends the area's new content (rows top-down) over the saved copy by
  // each pixel's weight.
  virtual void MergeModifyPixels(const uint8_t* pixels, ImageInBlocks* coverage);
  // Blends what the filter wrote into the image bits with the saved copy by
  // each pixel's weight.
  virtual void CombineModifyPixels(ImageInBlocks* coverage);
  // The modifier over a whole picture of width x height RGBA pixels (rows
  // bottom-up): `out` becomes a new picture. False when the picture is
  // empty or too large.
  virtual bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height);
  // Filters that change the picture's size turn the size before into the
  // size after and set where the old picture's corner lies in the new one.
  virtual void ModifySize(int& /*width*/, int& /*height*/, int& /*dx*/, int& /*dy*/) {}
  virtual bool SupportImageModify() { return true; }
  virtual bool SupportObjectModify() { return true; }
  virtual bool IsAreaDependent() { return false; }
  virtual bool NeedCopy() { return false; }
  virtual void Modify(ImageInBlocks* /*coverage*/) {}
  virtual int NeighborSize() { return 0; }
  // A filter that frames a host with objects of its own builds them here;
  // the filters of the engine build none.
  virtual bool CreateFilterFrame(NamedDrawingObject* /*host*/) { return false; }
  virtual int ModifyPriority() { return 0; }

  // Pixels of the image bits at area row r and column c: null outside the
  // picture; limited to its edges; wrapped around it.
  uint8_t* GetModifyPixel(int r, int c) const;
  uint8_t* GetModifyPixel2(int r, int c) const;
  uint8_t* GetModifyPixel3(int r, int c) const;
  // Pixels of the saved copy (the snapshot, the whole copy, a saved tile,
  // else the image bits), the same three ways. The first two record the
  // position they answered.
  const uint8_t* GetModifyPixelInCopy(int r, int c);
  const uint8_t* GetModifyPixelInCopy2(int r, int c);
  const uint8_t* GetModifyPixelInCopy3(int r, int c) const;
  // The saved copy at picture column x and memory row y.
  const uint8_t* GetModifyPixelInImageCopy(int x, int y) const;
  // The reference pixel at area row and column; null outside the area or
  // without reference pixels.
  const uint8_t* GetReferencePixel(int row, int column) const;

  // A snapshot of the area as it is now, which the saved copy answers
  // first until it is freed.
  void MakeCopyInTempBits();
  void FreeTempBits();
  // Forgets the lent pictures; pressure and flags stay.
  void Reset();

  int AreaWidth() const { return area.right - area.left + 1; }
  int AreaHeight() const { return area.bottom - area.top + 1; }
  // The memory row of area row r.
  int MemoryRow(int r) const { return bottomUp ? height - area.top - r - 1 : area.top + r; }
  // The weight of area pixel (r, c) from the weight picture (rows
  // top-down), the mask and the coverage map with the pressure, 0 ... 255.
  int MergeWeight(int r, int c, ImageInBlocks* coverage) const;
  // A coverage-weighted weight: the coverage after adding `weight` at the
  // picture point, scaled by the pressure and limited to 0 ... 255.
  int CoverageWeight(ImageInBlocks* coverage, int x, int y, int weight) const;

  uint8_t* imageBits = nullptr;
  ImageInBlocks* savedCopy = nullptr;
  const uint8_t* mask = nullptr;
  int width = 0;
  int height = 0;
  int rowPadding = 0;
  int stride = 0;
  int bytesPerPixel = 4;
  int pixelFormat = 32;
  RECT area{0, 0, 0, 0};
  RECT requestedArea{0, 0, 0, 0};
  const RGBA* weights = nullptr;
  int weightOffsetX = 0;
  int weightOffsetY = 0;
  int weightWidth = 0;
  int weightHeight = 0;
  bool bottomUp = true;
  uint8_t extraFlag = 0;
  bool useCopy = false;
  bool copyDisabled = false;
  uint8_t groupFlag = 0;
  RGBA background{0, 0, 0, 0};
  int lastCopyColumn = 0;
  int lastCopyRow = 0;
  int pressure = 100;
  const uint8_t* referencePixels = nullptr;
  ModifierStop* stop = nullptr;
  XYWH resultPlacement{0, 0, 0, 0};

 protected:
  bool StopAsked() const { return stop && (stop->flags & kModifierStopBit); }

 private:
  const uint8_t* SavedPixel(int x, int memoryRow) const;
  const uint8_t* SnapshotPixel(int r, int c) const;
};

// One pass of a modifier over a picture of RGBA pixels (rows bottom-up),
// lent the way every owner lends: a working copy becomes the image bits and
// the untouched source the saved copy. The modifier forgets the lent
// pictures when the loan ends, whatever way the pass ended.
class ModifierLoan {
 public:
  struct Weights {
    const RGBA* pixels = nullptr;
    int width = 0;
    int height = 0;
    const uint8_t* mask = nullptr;
  };
  // Lends the area x, y, w, h of the picture; Lent() tells whether the
  // area met the picture and the working copy was made.
  ModifierLoan(ImageModifier& modifier, const RGBA* source, int width, int height, int x, int y, int w, int h,
               const Weights& weights);
  // The whole picture, without weights.
  ModifierLoan(ImageModifier& modifier, const RGBA* source, int width, int height);
  ~ModifierLoan();
  ModifierLoan(const ModifierLoan&) = delete;
  ModifierLoan& operator=(const ModifierLoan&) = delete;

  bool Lent() const { return lent_; }
  // Runs the modifier's pass when the picture is lent.
  void Modify(ImageInBlocks* coverage = nullptr);
  // The working copy, modified by the passes run; ends the loan.
  PixelBlock TakeResult();

 private:
  void End();

  ImageModifier* modifier_;
  PixelBlock bits_;
  ImageInBlocks blocks_;
  bool lent_ = false;
};

class ObjClass;
// The script class "ImageModifier" under "Object" (made on the first call):
// the attribute "pressure" and the method "IsAreaDependent".
ObjClass* InitializeImageModifierClass();
// Declares the method "IsAreaDependent" on a modifier class.
void AddIsAreaDependentMethod(ObjClass* cls);
