// Stairs of 3D worlds.
//
// Stair (script class "Stair", a face set): a flight of `steps` treads
// between two ground curves, right_curve and left_curve, the tread of step
// i at height i · height / steps. Treads may be slabs `thickness` thick;
// when a step is no higher than that, the flight is one solid profile.
// Otherwise the risers are a built-in base face set. Rails on posts may run
// along either side. The stair fills its own points and faces when first
// asked and answers height queries, so that walkers can climb it.
//
// SpiralStair (script class "SpiralStair"): the curves are two concentric
// circles of radii inner_r and outer_r, turned by `angle` a step from
// `start_angle`.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/3d/geometry/face_set.h"

class LineSet;
class Outline;

// Bits of `stair_style` (the set "StairStyle").
enum StairStyleBit : uint32_t {
  kStairNoBase = 1u << 0,
  kStairRightRail = 1u << 1,
  kStairLeftRail = 1u << 2,
};

// The kind (ObjTag2) of stairs; spiral stairs answer kKindSpiralStair.
constexpr unsigned long kKindStair = 200;

// The most steps a stair is built with; more are refused.
constexpr int32_t kMaxStairSteps = 100000;

class Stair : public FaceSet {
 public:
  Stair(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  // Makes the default curves (x = -3 and x = 3, from z = 0 to z = -14)
  // when none are given and hides given rail objects.
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  unsigned long ObjTag2() override { return kKindStair; }
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // A new steps value must be above 0 (and within kMaxStairSteps).
  bool AllowAttrChange(void* member, TaggedValue& value) override;
  void WhenAttributeChanged(void* member) override;

  // ---- Scene node
  bool IsAttribute(Object3D* object) override;
  using NamedDrawingObject::DrawSelf;
  // The base, the treads, then the rails on their posts.
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  // The tread under the point: its height; false below every tread.
  bool GetHeight(XYZ point, float& height) override;

  // ---- Geometry
  // The tread points (slab bottoms after them), built on demand with the
  // faces; null when the curves are unusable.
  XYZStream* GetPoints() override;
  IntegerStream* GetIndex() override;
  const IntegerStream* FaceIndices() override;
  // Frees points, faces, posts and the base; the room the stair stands in
  // builds its walls again from the stairs.
  void ClearPoints() override;
  // The points before the indent, handed over (null without an indent):
  // the base's risers stand on them.
  XYZStream* TakeBasePoints();

  // The generated base, or null.
  FaceSet* Base() const { return base_; }
  // The rail posts, computed at the first draw.
  const std::vector<XYZ>& RailPosts() { return ComputeRailPosts(); }

  // Script fields.
  float height = 10.0f;
  float thickness = 0;
  float indent = 0;
  float guardrail_offset = 0.2f;
  int32_t steps = 10;
  uint32_t stair_style = 0;  // StairStyle
  NamedObject* right_curve = nullptr;   // an Outline, referenced
  NamedObject* left_curve = nullptr;    // an Outline, referenced
  NamedObject* base_material = nullptr;  // a Material, referenced
  NamedObject* rail = nullptr;           // a LineSet, referenced
  NamedObject* rail_support = nullptr;   // a Geometry, referenced

 protected:
  // The unindented tread points of every step: four a step.
  virtual bool TreadPoints(std::vector<XYZ>& treads, std::vector<XYZ>& rightDirections,
                           std::vector<XYZ>& leftDirections);
  virtual void Indent(std::vector<XYZ>& treads, const std::vector<XYZ>& rightDirections,
                      const std::vector<XYZ>& leftDirections);
  float StepHeight() const { return height / float(steps); }

 private:
  // The points before the indent, kept for the base.
  XYZStream* rawPoints_ = nullptr;
  void Generate();
  // Frees the generated geometry (ClearPoints without the room).
  void DropGeometry();
  void BuildIndex();
  void BuildStairBase();
  void BuildRails();
  void DressBase();
  const std::vector<XYZ>& ComputeRailPosts();
  void DrawRailSupports(Model3D* world, DrawStyle style, ModifierStack3D* stack);
  void DrawRails(Model3D* world, DrawStyle style, ModifierStack3D* stack, float raise);
  void MakeDefaultCurve(NamedObject*& curve, float x);
  void ReleaseRoomFootline();
  bool CurvesChanged();

  FaceSet* base_ = nullptr;  // a built-in child
  std::vector<XYZ> posts_;
  bool postsComputed_ = false;
  bool generating_ = false;
  bool refused_ = false;
  uint64_t rightGeneration_ = 0;
  uint64_t leftGeneration_ = 0;
};

class SpiralStair : public Stair {
 public:
  SpiralStair(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag2() override;
  void WhenAttributeChanged(void* member) override;

  // Script fields.
  float inner_r = 10.0f;
  float outer_r = 20.0f;
  double angle = 0.2617993833333333;
  double start_angle = 0;

 protected:
  bool TreadPoints(std::vector<XYZ>& treads, std::vector<XYZ>& rightDirections,
                   std::vector<XYZ>& leftDirections) override;
  void Indent(std::vector<XYZ>& treads, const std::vector<XYZ>& rightDirections,
              const std::vector<XYZ>& leftDirections) override;

 private:
  std::vector<XYZ> Helix(double nearTurn, double farTurn);
};

// The set "StairStyle", and the classes "Stair" (on "FaceSet") and
// "SpiralStair" (on "Stair").
void RegisterStairStyle();
void RegisterStairClasses();
