// LiquidMotion turns the vertex grid of a 3D shape into a water surface: a
// height field with a velocity per vertex runs a damped wave inside a disc,
// a ruffle drops an impulse into it, the vertices rise by the heights, the
// normals tilt by the slopes and the colours are shaded through a
// brightness table lit from the viewer. A child shape named "underwater"
// gets the complementary pattern, like light on a pool floor.
//
// The 3D shape hands its grids over in a LiquidGrids on every rebuild; the
// water keeps its heights from step to step.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/animation/deformers/deformer.h"
#include "engine/script/types/type_matrix.h"

// What a 3D shape hands the water for one step. Points and colours are
// needed; the rest may be missing.
struct LiquidGrids {
  XYZMatrix* points = nullptr;      // the draw grid, moved in place
  XYZMatrix* normals = nullptr;     // one per point, tilted in place
  ColorMatrix* colours = nullptr;   // one per point, shaded in place
  XYMatrix* texCoords = nullptr;    // one per point
  bool seamRowEnds = false;         // bit 0 of the surface's kind value
  XYZ eye{0, 0, 0};                 // the viewer, which serves as the light
  uint8_t alpha = 255;              // the colours' alpha
  NamedObject* surface = nullptr;   // the water surface, referenced
  ColorMatrix* underwater = nullptr;        // the underwater shape's colours
  NamedObject* underwaterSurface = nullptr;  // referenced
};

class LiquidMotion : public Deformer {
 public:
  using Deformer::Deformer;

  unsigned long ModifierType() override { return kModifierDeformsVertexGrid; }
  void WhenAttributeChanged(void* field) override;
  void Clearance() override;
  void ClearTempSettings() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;
  // A press or drag ruffles the water where the pick lies (a picked grid
  // cell, else texture coordinates); with "AutoStart" it is only taken.
  int WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) override;

  // One simulation step on a grid of at least 4 × 4 points; smaller grids,
  // grids without colours of their size and non-finite parameters are left
  // as they are.
  void ModifyGeometry(LiquidGrids& grids);
  // Velocities drop at the grid position (u, v) in 0 … 1 by the depth:
  // nothing before the first step made the height field.
  void Ruffle(float u, float v, float strength);

  // The brightness of entry i: (((255 − i)³ div 65536) mod 256 / 255)².
  static const std::array<float, 256>& ShadingTable();
  // Height and velocity of a cell; 0 outside the field.
  float HeightAt(int row, int column) const;
  float VelocityAt(int row, int column) const;

  float depth = 0.25f;                // script "depth"
  float radius = 35.0f;               // script "radius", in grid cells
  float attenuation = 0.1f;           // script "attenuation"
  XYZ lightPos{10, 10, -10};          // script "light_pos"

 private:
  struct Cell {
    float height = 0;
    float velocity = 0;
  };
  bool Prepare(LiquidGrids& grids);
  void Follow(NamedObject*& held, NamedObject* now);
  void Simulate();
  void ShapeVertices(LiquidGrids& grids, std::vector<float>& brightness);
  void Seam(LiquidGrids& grids) const;
  void LightUnderwater(LiquidGrids& grids, const std::vector<float>& brightness);
  Cell& At(int row, int column);
  const Cell& At(int row, int column) const;
  void DropSnapshots();

  int rows_ = 0;
  int columns_ = 0;
  std::vector<Cell> field_;
  std::vector<XYZ> pointSnapshot_;
  std::vector<XYZ> normalSnapshot_;
  std::vector<RGBA> colourSnapshot_;
  std::vector<RGBA> underwaterSnapshot_;
  int underwaterRows_ = 0;
  int underwaterColumns_ = 0;
  NamedObject* surface_ = nullptr;            // referenced
  NamedObject* underwaterSurface_ = nullptr;  // referenced
  bool refusedLogged_ = false;
};
