// The frame of any shape (script class "ImageNonSquareFrame"): the picture
// is set into the see-through hole of a frame picture, through a soft mask
// of the hole. Either the frame is scaled so that its hole holds the
// picture, or, with fit frame, the picture is cropped and scaled into the
// hole of the frame at its own size.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/platform/image/modifiers/image_modifier.h"

class DataShared;

class ImageNonSquareFrame : public ImageModifier {
 public:
  ImageNonSquareFrame(const char* name, NamedObject* parent);
  ImageNonSquareFrame(unsigned long classId, const char* name, NamedObject* parent);

  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* attribute) override;
  // The framed picture. False, the picture left as it is, without a frame
  // picture or a hole in it, for a hole narrower or lower than 64 pixels
  // (unless fit frame is set) or a result too large (logged).
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  // The size of the framed picture and where the picture lies in it.
  void ModifySize(int& width, int& height, int& dx, int& dy) override;
  bool SupportImageModify() override { return false; }
  int ModifyPriority() override { return 2; }
  // Scales the grow margin by the mean of the factors; with a mode other
  // than 0 the frame picture is resampled by them too.
  virtual void ScaleFrameSizes(float fx, float fy, int unused, int mode);

  DataShared* border = nullptr;
  uint16_t fitFrame = 0;  // Bool
  int grow = 0;

  // The hole's box in the frame picture's memory rows (inclusive; left -1
  // while not known) and its mask, one byte a frame pixel.
  RECT holeBox{-1, -1, -1, -1};
  PixelBlock holeMask;

 private:
  // Where a picture of width x height goes when the frame is scaled to
  // hold it in its hole.
  struct Placement {
    float scale = 0;
    int width = 0, height = 0;  // the scaled frame
    int x = 0, y = 0;           // the picture's corner in it, y from the top
  };
  // The hole of the current frame picture, found on first use; false
  // without a frame picture or a hole.
  bool FindHole();
  void ForgetHole();
  // False for a hole narrower or lower than 64 pixels.
  bool PlaceInScaledFrame(int width, int height, Placement& place) const;
  bool FitIntoFrame(PixelBlock& out, const RGBA* in, int& width, int& height);

  int holeFrameWidth_ = 0;
  int holeFrameHeight_ = 0;
};

// Registers "ImageNonSquareFrame" under "ImageModifier".
void InitializeNonSquareFrameClass(ObjClass* modifierClass);
