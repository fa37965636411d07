// Fills of vector shapes: what paints a shape's inside where a solid fill
// colour cannot. VFill is the base of the kinds; VFillRainbow paints colour
// gradients across the shape: linear bands, concentric polygons or a
// conical sweep (the colour meshes and textures are under fills/).
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/geometry/matrix.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/evolvement.h"

class VShape;
class VObject;
class NamedDrawingObject;
class DrawDeviceInterface;

// The mode of an outline's clip that keeps the device's clip as well.
constexpr int kFillClipAnd = 1;

// The colour a fill's intensities (0 to 1) and transparency give.
RGBA IntensityRGBA(float red, float green, float blue, float transparency);
// Takes the intensities and the opacity a script gives (r, g, b, a); a
// negative one, or an opacity outside 0 to 1, keeps its value.
void TakeIntensities(const float* rgba, float& red, float& green, float& blue, float& transparency);

class VFill : public NamedObject {
 public:
  VFill(unsigned long classId, const char* name, NamedObject* parent);

  // One of the parent's control nodes when the parent is drawable.
  void Initialize() override;

  virtual void SetFillColor(RGBA /*colour*/, bool /*whole*/) {}
  // Follows a transform of the shape's outline.
  virtual void Transform(const Matrix3& /*m*/, VShape* /*shape*/) {}
  // Paints the shape's inside at the drawing origin and graph size.
  virtual void Fill(VShape* /*shape*/, XY& /*origin*/, WH& /*size*/) {}
  virtual bool Need3DDrawDevice() { return false; }
  virtual bool ResetImage(VObject* /*owner*/) { return false; }
  // The owner's graph when the owner is a shape.
  virtual NamedDrawingObject* GetGraph();
  virtual RGBA GetFillRGBA() = 0;
  virtual RGBA GetFillRGBAIntensity() = 0;
  virtual void SetFillRGBAIntensity(const float* rgba) = 0;
  // The fill of a shape between this fill's shape (t = 0) and `other`
  // (t = 1), made newShape's own fill; null when none is made.
  virtual VFill* MakeInBetween(VShape* /*other*/, float /*t*/, VObject* /*newShape*/) { return nullptr; }

 protected:
  // The object whose inside the fill paints (the fill itself lives among
  // its control nodes).
  NamedObject* owner_ = nullptr;
};

// Fill styles of a rainbow (the enumeration "VFillStyle").
// The value 11, which has no name, scatters coloured points.
enum VFillStyle : int16_t {
  kVFillUniform = 0,
  kVFillNone = 1,
  kVFillLinear = 2,
  kVFillPolygon = 3,
  kVFillConical = 4,
  kVFillScatter = 11
};

class VFillRainbow : public VFill {
 public:
  VFillRainbow(const char* name, NamedObject* parent);
  VFillRainbow(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  void SetFillColor(RGBA colour, bool whole) override;
  // The start and end turn about the middle of the box as the matrix turns.
  void Transform(const Matrix3& m, VShape* shape) override;
  // The gradient of the style from the start to the end position in the
  // shape's bounds, seen through the shape's outline.
  void Fill(VShape* shape, XY& origin, WH& size) override;
  bool Need3DDrawDevice() override { return true; }
  RGBA GetFillRGBA() override;
  RGBA GetFillRGBAIntensity() override;
  void SetFillRGBAIntensity(const float* rgba) override;
  VFill* MakeInBetween(VShape* other, float t, VObject* newShape) override;

  // The colours of the spectrum; none for no list.
  int ColourCount() const;

  ColorEvolvement colours;       // script "color_evolve"
  int16_t style = kVFillLinear;  // script "style"
  XY startPos{0, 0};             // script "start_pos", in the shape's bounds
  XY endPos{1, 0};               // script "end_pos"
  int edges = 30;                // script "edges": corners of the Polygon style
  float transparency = 0;
  float redIntense = 1;
  float greenIntense = 1;
  float blueIntense = 1;

  // How many rainbows were painted since the start: a count that moves
  // shows a fill went through a rainbow.
  static long FillsDrawn();

 private:
  void ScatterPoints(VShape& shape, XY origin, WH size, DrawDeviceInterface& device);
  // The working copies of start_pos and end_pos that the drawing uses.
  XY drawStart_{0, 0};
  XY drawEnd_{1, 0};
};
