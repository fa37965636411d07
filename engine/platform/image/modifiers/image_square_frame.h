// Square frames: a rectangular frame picture cut into nine pieces, whose
// corners and edges are laid around the picture. One native class serves
// three script classes by its kind: "ImageSquareFrame" (kind 0: the border
// widths are the frame picture's margins around its see-through centre,
// and the frame may cover the picture's edge), "ImageSquareBorder" (kind
// 1: border widths of its own, the frame's centre behind the picture) and
// "ImagePaperMask" (kind 2: no border, the frame's alpha limits the
// picture's).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/image/modifiers/image_modifier.h"

class DataShared;

enum SquareFrameKind : uint16_t { kSquareFrame = 0, kSquareBorder = 1, kPaperMask = 2 };

class ImageSquareFrame : public ImageModifier {
 public:
  ImageSquareFrame(unsigned long classId, const char* name, NamedObject* parent);

  void BeforeChildClearance() override;
  // The picture inside the frame; the result is the framed picture. False,
  // the picture left as it is, without a frame picture, for attributes out
  // of range (logged) or a result too large.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  // Grows the picture by the border widths less the covers.
  void ModifySize(int& width, int& height, int& dx, int& dy) override;
  bool SupportImageModify() override { return false; }
  int ModifyPriority() override { return kind == kPaperMask ? 1 : 3; }
  // Scales the covers and the border widths by the factors (truncated);
  // with a mode other than 0 the frame picture is resampled by them too.
  virtual void ScaleFrameSizes(float fx, float fy, int unused, int mode);

  // A tiled edge of length `length` from a piece `piece` long: the offset
  // and length of each copy, which overlap by `overlap`; without tiling
  // one copy stretched over the length.
  struct Span {
    double offset;
    double length;
  };
  static std::vector<Span> EdgeCopies(double length, double piece, double overlap, bool tile);

  DataShared* border = nullptr;
  uint16_t tileBorder = 0;  // Bool
  int leftCover = 5;
  int rightCover = 5;
  int topCover = 5;
  int bottomCover = 5;
  int leftBorder = 20;
  int rightBorder = 20;
  int topBorder = 20;
  int bottomBorder = 20;
  uint16_t kind = kSquareFrame;

 private:
  struct Margins {
    int left = 0, right = 0, top = 0, bottom = 0;
  };
  // The border widths: the frame picture's margins for kind 0, the
  // members otherwise.
  Margins Borders();
  // The covers, each limited to its border (none but for kind 0).
  Margins Covers(const Margins& borders) const;
  bool AttributesUsable(bool log);
  // Draws the eight border pieces of the frame picture over the result.
  void DrawBorderPieces(uint8_t* result, int width, int height, const Margins& borders);
};

// Registers "ImageSquareFrame", "ImageSquareBorder" and "ImagePaperMask"
// under "ImageModifier".
void InitializeSquareFrameClasses(ObjClass* modifierClass);
