// BorderImage (script class "BorderImage", under "Image"): a picture drawn
// as nine slices, so that its border bands keep their size and its middle
// stretches or repeats over a frame of any size. An outline of fractions
// of the picture may shape the frame's clip, and the sizes of see-through
// rectangles may name where the frame shows what lies behind it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/geometry/geo_stream.h"
#include "engine/os/region.h"
#include "engine/platform/image/objects/image_object.h"

class Frame;

class BorderImage : public ImageObject {
 public:
  BorderImage(unsigned long classId, const char* name, NamedObject* parent);
  ~BorderImage() override;

  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // A negative border or one past kBorderImageMaxBorder is taken back to
  // 0 with one logged error, at set-up and when a script sets one.
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  // Its own bound rectangle through GetBorderTransparentRegion.
  bool GetTransparentRegion(os::Region& out) override;

  // The widest of the four borders, resolved.
  float WidestBorder();
  // The clip outline mapped onto a frame of `size` at (x, y): the border
  // bands keep their size, the middle stretches. False without an outline
  // or without points.
  bool CreateClipRegion(float x, float y, const WH& size, os::Region& out);
  // The see-through part of the picture drawn at `position` and `size`, in
  // device pixels; false when there is none.
  bool GetBorderTransparentRegion(const XY& position, const WH& size, os::Region& out);

  float left_border = 0;
  float right_border = 0;
  float top_border = 0;
  float bottom_border = 0;
  NamedObject* border_clip = nullptr;  // referenced Outline
  GeoStream* trans_region = nullptr;   // owned
  uint16_t trans_inside = 0;  // Bool

 private:
  void DropBadBorders();
};

// The largest border a script may give, in the engine's length: far past
// any picture, small enough that no piece size overflows.
constexpr float kBorderImageMaxBorder = 100.0f;

// How many copies of a source slice `slice` long fill an edge `length`
// long when the edge repeats a whole number of times: the nearest whole
// count, at least 1.
int BorderTileCount(float length, float slice);

// The scale of the middle band of a nine-slice mapping: (target - bands) /
// (source - bands), 0 when the bands cover the whole source.
float NineSliceScale(float target, float source, float bands);

// A frame coordinate of a point at `at` along a source of length `source`
// whose bands are `low` and `high`, stretched to `target` with `scale`.
float NineSliceMap(float at, float source, float target, float low, float high, float scale);

// Paints the picture as nine slices over (position, size); `style` is a
// BackgroundStyle mask; `frame` (may be null) gives the clip and, with
// NoClient, the colour under the ring.
void DrawBorderImage(BorderImage* image, const XY& position, const WH& size, unsigned long style, Frame* frame);

// The frame's border-image clip at `position`: the style image for border
// styles 8 to 13, else a BorderImage background; false without one.
bool GetBorderClipRegion(const XY& position, Frame* frame, os::Region& out);

// The border image of the interface style for a border style of 8 to 13
// (null, and `style` set to 2, when there is none).
BorderImage* GetStyleBorderImage(unsigned short& style, bool active, NamedObject* object);
