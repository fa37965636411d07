// ScaleDispersal (script class "ScaleDispersal"): a scale that shows its
// value with several thumbs spread along its thumb path, copies of the thumb
// object or its children, each scaled, turned and coloured by its place;
// the thumbs inside the stretch the value covers are drawn.
#pragma once

#include <vector>

#include "engine/ui/controls/scales/scale.h"

// The most thumbs a dispersal lays out, whatever `thumb_num` asks.
constexpr int kMaxDispersalThumbs = 4096;

class ScaleDispersal : public Scale {
 public:
  ScaleDispersal(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  void Clearance() override;
  void DrawThumb(float x, float y) override;

  // The number of thumbs: the thumb object's children when above one, else
  // `thumb_num` (2 when not above 0); 0 without a thumb object.
  // `children` receives the thumb object's number of children.
  int DispersalThumbCount(int* children = nullptr);
  // The scale factors at a length along the path, spread from
  // `thumb_scale`; (1, 1) and false without the stream.
  bool DispersalThumbScale(float position, XY& scale);
  // The colour of thumb i, spread from `thumb_color`; white and false
  // without colours.
  bool DispersalThumbColor(int index, float (&rgba)[4]);
  void LayoutDispersalThumbs();
  // Sizes, places (in the scale's coordinates), turns and colours one
  // thumb; `size` receives its raw size.
  void PlaceDispersalThumb(NamedDrawingObject* object, int index, WH& size);
  void FreeDispersalLayout();
  bool HasDispersalLayout() const { return !thumb_positions.empty(); }

  int thumb_num = 8;
  std::vector<float> thumb_positions;
  std::vector<XY> thumb_points;
  std::vector<XY> thumb_directions;
  void* thumb_scale = nullptr;  // owned "XYScaleStream" block
  void* thumb_color = nullptr;  // owned "Floats" block

 private:
  // Whether each thumb is the thumb object itself rather than a child.
  bool RepeatsThumbObject(int children) const;
  // The thumb object's drawable children in order.
  std::vector<NamedDrawingObject*> ThumbChildren();
  // A straight path through the middle, or a curve through the children's
  // centres, in the scrolling area's shares; null when none is made.
  Outline* MakeThumbPath();
  std::vector<XY> ScaleEntries();
};
