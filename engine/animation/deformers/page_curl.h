// PageCurl turns a flat rectangular grid (the vertex grid of a 3D page)
// into a page being turned: past a line that moves with the level the page
// bends with a given radius, either until it lies flat on its back
// ("TurnOver") or rolling on into a spiral ("RollOver"). Every step starts
// from the undeformed page that the 3D shape hands over.
#pragma once

#include <cstdint>

#include "engine/animation/deformers/deformer.h"

// The enumeration "PageCurlStyle".
enum PageCurlStyle : int16_t { kPageTurnOver = 0, kPageRollOver = 1 };

class PageCurl : public Deformer {
 public:
  using Deformer::Deformer;

  unsigned long ModifierType() override { return kModifierDeformsVertexGrid; }
  void WhenAttributeChanged(void* field) override;
  using Modifier::Modify;
  // A grid of at least 4 × 4 points; smaller grids are left as they are.
  void Modify(XYZMatrix* grid) override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;

  double angle = 0.7853981633974483;  // script "angle", radians
  float level = 1.0f;                 // script "level"
  float radius = 35.0f;               // script "radius"
  float twist = 0;                    // script "twist"
  int16_t curlStyle = kPageTurnOver;  // script "curl_style"
  uint16_t evolveAngle = 0;           // script "evolve_angle"
  uint16_t evolveRadius = 0;          // script "evolve_radius"
};
