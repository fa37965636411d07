// A stroke that bends the shapes of an ink graph along the outline: once
// over its whole length, or in repeat_number pieces spaced along it.
#pragma once

#include <vector>

#include "engine/vector/strokes/ribbon.h"
#include "engine/vector/strokes/v_stroke.h"

class VGraph;

class VStrokeBend : public VStroke {
 public:
  VStrokeBend(const char* name, NamedObject* parent);
  VStrokeBend(unsigned long classId, const char* name, NamedObject* parent);

  bool SetText(const char* text, unsigned char redraw) override;
  // A new scale changes the shape's bounds.
  void WhenAttributeChanged(void* field) override;
  void ClearResult() override;
  bool Need3DDrawDevice() override;
  void DrawSelf(Outline* outline, XY& origin, WH& size, float drawStart, float drawEnd) override;
  bool ResetImage(VObject* owner) override;
  bool ExtendBounds(XYWH& box, Outline* outline, WH graph) override;
  float HitTest(float x, float y, unsigned long& code, Outline* outline, WH& size) override;
  void SetRGBAIntensity(const float* rgba) override;
  void SetFillColor(RGBA colour, bool whole) override;
  VStroke* MakeInBetween(VShape* other, float t, VObject* newShape) override;

  // The graph of the ink's shapes bent along the outline, built when
  // missing; null without a graph ink or an outline.
  VGraph* BentGraph(Outline* outline);
  // The length of each of `repeat` pieces with `spacing` between them on
  // an outline of `length`, in units of the ink's bound width.
  static float PieceLength(float length, int repeat, float spacing, float inkWidth);

  float spacing = 0;
  float startAnchor = 0;  // script "start_anchor"
  float endAnchor = 1;    // script "end_anchor"
  float scale = 1;
  double angle = 0;
  int repeatNumber = 1;  // script "repeat_number"
  float pieceLength = 1;
  float widthScale = 1;
  float transparency = 0;
  float redIntense = 1;
  float greenIntense = 1;
  float blueIntense = 1;

 private:
  // Where an ink point at x lies along the path and how wide the ink is
  // there, when the anchors keep the ends of the ink at their own length
  // and stretch the part between them.
  struct AnchoredPlace {
    float along;
    float across;
  };
  AnchoredPlace Anchored(float x, float length) const;
  void BendShape(VShape& source, Outline& path, int piece);
  // The ink's picture along the outline; see ribbon.h.
  void DrawRibbon(Outline* outline, XY& origin, WH& size, float drawStart, float drawEnd);
  // What the ribbon's strips were cut for: they are cut again for another.
  struct RibbonKey {
    Outline* outline = nullptr;
    float thickness = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    float graphWidth = 0;
    bool operator==(const RibbonKey&) const = default;
  };
  const std::vector<RibbonStrip>& Ribbon(Outline* outline, const RibbonKey& key);
  VGraph* bent_ = nullptr;  // a child of the stroke, owned
  RibbonKey ribbonKey_;
  std::vector<RibbonStrip> ribbon_;
};
