// A stroke that places copies of its ink along the outline: their size,
// squash, spacing, spread, angle and colour follow evolvements along the
// outline, each with a random jitter.
#pragma once

#include <array>
#include <vector>

#include "engine/script/types/evolvement.h"
#include "engine/vector/strokes/v_stroke.h"

class VStrokeRepeat : public VStroke {
 public:
  VStrokeRepeat(const char* name, NamedObject* parent);
  VStrokeRepeat(unsigned long classId, const char* name, NamedObject* parent);

  bool SetText(const char* text, unsigned char redraw) override;
  // Whether an evolvement still holds its own default.
  bool IsDefaultAttrValue(void* field, void* value, unsigned char& isDefault) override;
  void ClearResult() override { placements_.clear(); }
  // The ink tells of a change: 39 erases the shape, 38 asks for its
  // update; 0 when taken.
  int ActionNotify(NamedObject* object, unsigned short code, void* data) override;
  bool Need3DDrawDevice() override;
  void DrawSelf(Outline* outline, XY& origin, WH& size, float drawStart, float drawEnd) override;
  bool ResetImage(VObject* owner) override;
  bool ExtendBounds(XYWH& box, Outline* outline, WH graph) override;
  float HitTest(float x, float y, unsigned long& code, Outline* outline, WH& size) override;
  VStroke* MakeInBetween(VShape* other, float t, VObject* newShape) override;

  // The copies of one single-stroke piece of the outline: top-left corners
  // in drawing units from the origin (or unset), sizes, angles and colours.
  struct Placement {
    std::vector<XY> positions;
    std::vector<WH> sizes;
    std::vector<double> angles;
    std::vector<std::array<float, 4>> colours;
  };
  // The placements for the outline at the graph size, built when missing;
  // none when either size is not above 0.
  const std::vector<Placement>& Placements(Outline* outline, WH size);
  // The most copies one stroke places.
  static constexpr size_t kMostCopies = 1 << 16;

  FloatEvolvement spacingEvolve;
  FloatEvolvement sizeEvolve;
  FloatEvolvement flatnessEvolve;
  FloatEvolvement xshearEvolve;
  FloatEvolvement yshearEvolve;
  FloatEvolvement xspreadEvolve;
  FloatEvolvement yspreadEvolve;
  AngleEvolvement angleEvolve;
  FloatEvolvement alphaEvolve;
  FloatEvolvement redEvolve;
  FloatEvolvement greenEvolve;
  FloatEvolvement blueEvolve;
  float spacingShift = 0;
  float sizeShift = 0;
  float flatnessShift = 0;
  float angleShift = 0;
  float xspreadShift = 0;
  float yspreadShift = 0;
  float xshearShift = 0;
  float yshearShift = 0;
  float alphaShift = 0;
  float redShift = 0;
  float greenShift = 0;
  float blueShift = 0;

 private:
  void SetDefaults();
  WH InkSize();
  void Place(Outline& piece, WH scale, WH ink, size_t room);
  std::vector<Placement> placements_;
};
