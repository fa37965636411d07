// Strokes of vector shapes: copies of another drawable, the ink, laid along
// a shape's outline in place of its pen. VStroke is the base; VStrokeBend
// bends the shapes of an ink graph along the outline, VStrokeRepeat places
// transformed copies of any drawable along it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/script/objects/named_object.h"

class NamedDrawingObject;
class Outline;
class VShape;
class VObject;

// The style bits of a stroke (the set "VStrokeStyle").
enum VStrokeStyle : uint32_t {
  kVStrokeCalligraphic1 = 1u << 2,
  kVStrokeCalligraphic2 = 1u << 3,
  kVStrokeSimpleTranslate = 1u << 4,
  kVStrokeLightEffect1 = 1u << 6,
  kVStrokeLightEffect2 = 1u << 7,
  kVStrokeAnimated = 1u << 10,
};

// The unset distance of a stroke that was not hit.
constexpr float kStrokeMissed = 100000.0f;

class VStroke : public NamedObject {
 public:
  VStroke(unsigned long classId, const char* name, NamedObject* parent);

  // One of the parent's control nodes when the parent is drawable.
  void Initialize() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // Drops the cached result of an initialised stroke.
  void WhenAttributeChanged(void* field) override;

  // Drops what the stroke built for its outline.
  virtual void ClearResult() {}
  // The shape the stroke belongs to; null when its parent is none.
  VShape* OwnerShape();
  virtual bool Need3DDrawDevice() { return false; }
  // Draws along the outline at the drawing origin and graph size, between
  // the fractions drawStart and drawEnd of its length.
  virtual void DrawSelf(Outline* /*outline*/, XY& /*origin*/, WH& /*size*/, float /*drawStart*/,
                        float /*drawEnd*/) {}
  virtual bool ResetImage(VObject* /*owner*/) { return false; }
  // Unites the box (the outline's coordinates) with what the stroke draws
  // at the graph size; true when the pen's margin is not added after it.
  virtual bool ExtendBounds(XYWH& /*box*/, Outline* /*outline*/, WH /*graph*/) { return false; }
  // 0 with code 2 when (x, y), in the outline's coordinates, lies on the
  // stroke; kStrokeMissed otherwise.
  virtual float HitTest(float /*x*/, float /*y*/, unsigned long& /*code*/, Outline* /*outline*/, WH& /*size*/) {
    return kStrokeMissed;
  }
  // The stroke of a shape between this stroke's shape (t = 0) and `other`
  // (t = 1), made newShape's own stroke; null when none is made.
  virtual VStroke* MakeInBetween(VShape* /*other*/, float /*t*/, VObject* /*newShape*/) { return nullptr; }
  // The ink's colour and intensity; all bits set without ink.
  RGBA GetRGBA();
  RGBA GetRGBAIntensity();
  virtual void SetRGBAIntensity(const float* rgba);
  virtual void SetFillColor(RGBA colour, bool whole);

  // The calligraphic width factor for the direction along the outline.
  float CalligraphicFactor(XY tangent) const;

  NamedDrawingObject* ink = nullptr;  // script "ink", a counted reference
  uint32_t style = 1;                 // script "style" (VStrokeStyle)
  XY tiltDirection{1, 0};
  XY lightDirection{1, 0};
  float tiltRate = 0.1f;
  float redRate = 0.5f;
  float greenRate = 0.5f;
  float blueRate = 0.5f;
  float alphaRate = 0.5f;

 protected:
  // Makes `made` newShape's stroke, owned by it, sharing this stroke's ink
  // unless it has one of its own.
  void Hand(VStroke* made, VObject* newShape);

  // The object whose outline the stroke follows (the stroke itself lives
  // among its control nodes).
  NamedObject* owner_ = nullptr;
};

// The single-stroke pieces of an outline: itself, or the members of its
// groups in order.
std::vector<Outline*> SingleStrokePieces(Outline* outline);
// The box covering both.
XYWH UnitedBox(const XYWH& a, const XYWH& b);
