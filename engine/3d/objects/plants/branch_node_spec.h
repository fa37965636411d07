// The kinds of a procedural plant's branches and leaves. A kind object
// describes how its branches grow: its length and step, its thickness and ring
// profile along the way, how it forks, bends and is coloured. BranchSpec is
// a kind that forks (its child kind objects are the kinds that grow from
// it), LeafSpec a leaf kind; BranchNodeSpec is their common base, which
// scripts never create. The growth routines themselves live in
// branch_growth.cpp (branches) and leaf_growth.cpp (leaves).
//
// Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/evolvement.h"
#include "engine/script/types/type_matrix.h"

class BranchNode;
class BranchSystem;
class DataShared;
class Outline;
struct BranchGrowState;

// The set "BranchStyle".
enum BranchStyleBit : uint32_t {
  kBranchConeRandomGrow = 1u << 0,
  kBranchFanGrow = 1u << 1,
  kBranchNonProportional = 1u << 2,
  kBranchParentAsStem = 1u << 3,
  kBranchLeafFaceCenter = 1u << 4,
  kBranchFanFaceCenter = 1u << 5,
  kBranchNoTextureInherit = 1u << 6,
  kBranchPatternedFork = 1u << 7,
  kBranchBillboardLeaf = 1u << 8,
};

// The plant's kind word (ObjTag2).
constexpr unsigned long kTagBranchSystem = 110;
// The first component of a point or direction that is not set.
constexpr float kPlantUnset = 100000.0f;
constexpr float kPlantPi = 3.1415926f;
constexpr float kPlantTwoPi = 6.2831852f;
// A turn counts as half a turn strictly inside these bounds.
constexpr float kPlantHalfTurnLow = 3.141f;
constexpr float kPlantHalfTurnHigh = 3.142f;
constexpr float kPlantHalfTurn = 3.1415925f;

// Bounds that keep a small script from growing a huge plant: the steps of
// one branch, the forks (and layers) of one group, the nodes and grid
// points of one plant, and the levels of forks on forks (a kind may name
// itself as its own fork).
constexpr int kMaxBranchSteps = 4096;
constexpr int kMaxForkGroup = 256;
constexpr int kMaxPlantNodes = 100000;
constexpr int64_t kMaxPlantPoints = int64_t(1) << 22;
constexpr int kMaxPlantLevels = 64;

inline bool IsUnsetPoint(const XYZ& p) { return p.x == kPlantUnset; }
inline bool IsHalfTurn(float angle) { return angle > kPlantHalfTurnLow && angle < kPlantHalfTurnHigh; }

struct MatrixBlockFree {
  void operator()(void* block) const;
};
using ColorMatrixPtr = std::unique_ptr<ColorMatrix, MatrixBlockFree>;

// One colour of a kind's colour cache: the grid colours of that colour
// along the steps, shared by the branches that picked it.
struct BranchColorEntry {
  ColorMatrixPtr colors;
  uint8_t hasAlpha = 0;  // some alpha is below 255
};

class BranchNodeSpec : public NamedObject {
 public:
  BranchNodeSpec(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Kind operations
  // Grows a group of n forks (or leaves) at the state's current step and
  // adds their directions into `summed`.
  virtual void GrowForks(BranchGrowState& state, bool atEnd, int n, XYZ& summed);
  // Whether this kind's material, or any child kind's, is transparent.
  virtual bool IsTransparentSpec();
  virtual bool IsLeafSpec() { return false; }
  // Builds the branch described by the state: its steps, rings and colours.
  virtual void BuildBody(BranchGrowState& state);
  // Drops what the drawing device holds for this kind and its child kinds.
  virtual void ClearSpecDeviceHandle();

  // ---- Object model
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool IsDefaultAttrValue(void* member, void* value, unsigned char& answer) override;
  // A "texture" becomes the diffuse map of an embedded material; then the
  // kind joins its parent's control nodes.
  void Initialize() override;
  // Any change but "material" and "transparency" regrows the plant.
  void WhenAttributeChanged(void* member) override;
  // Frees the colour cache before "color_variation" changes; refuses a
  // "cross_section_step" below 2.
  bool AllowAttrChange(void* member, TaggedValue& value) override;

  // ---- Growth helpers (branch_growth.cpp)
  void PrepareCrossSections();
  std::vector<float> MakeStepPositions(const BranchGrowState& state);
  void SteerDirection(BranchGrowState& state);
  void AdvanceAlongDirection(BranchGrowState& state, float delta);
  float EvaluateHardness(const BranchGrowState& state);
  void EvaluateThickness(BranchGrowState& state);
  void EvaluateCurveOffset(BranchGrowState& state);
  void BuildRing(BranchGrowState& state, XYZMatrix& grid, int i, int n);
  void EvaluateSweep(BranchGrowState& state, int j, int n);
  void CopyTwistEvolve(BranchGrowState& state);
  void CopyCurveEvolves(BranchGrowState& state);
  XYZ BaseForkDirection(BranchGrowState& state, XYZ base, double turn, int k, int layers);
  XYZ ForkDirection(BranchGrowState& state, XYZ base, XYZ layerBase, int j, int n);
  // Sets a fork's direction (the node's kept one, else the fork rule's, then
  // kept) and moves it out by the node's displacement, drawn once and kept,
  // so that a regrowth starts the fork where it started.
  void StartFork(BranchGrowState& fork, const BranchGrowState& parent, BranchNode& node, XYZ base, XYZ& layerBase,
                 int k, int layers, int j, int n, bool atEnd);
  int PickColorMatrix(const BranchGrowState& state, const XYZMatrix* grid);
  void FreeColorCache();
  // The points of one ring column count: "cross_section_step" with profiles,
  // else 1.
  int RingColumns() const { return profiles_.empty() ? 1 : std::max(cross_section_step, 2); }

  // The plant this kind grows in: the nearest ancestor that is one.
  BranchSystem* OwningSystem();
  // Frees the grown tree of the plant so that the next draw grows anew.
  void RegrowSystem();
  // The plant is going: the kind no longer reaches it.
  void ForgetSystem() { plant_ = nullptr; }

  // Script fields.
  float length = 4.0f;
  float length_shift = 0;
  float step_length = 0.3f;
  float step_length_shift = 0;
  uint32_t style = 0;            // BranchStyleBit
  NamedObject* spine = nullptr;  // referenced "OutlineCurve"
  FloatEvolvement hardness;
  float hardness_shift = 0;
  float displacement = 0;
  float displacement_shift = 0;
  NamedObject* cross_section = nullptr;  // referenced "Outline"
  void* cross_section_dist = nullptr;    // "Floats"
  int32_t cross_section_step = 8;
  FloatEvolvement thick;
  float thick_shift = 0;
  AngleEvolvement twist;
  float twist_shift = 0;
  FloatEvolvement curve_amp;
  float curve_amp_shift = 0;
  FloatEvolvement curve_length;
  float curve_length_shift = 0;
  XYZ curve_axis_shift{0, 0, 0};
  float start_fork_length = 2.0f;
  FloatEvolvement fork_length;
  float fork_length_shift = 0;
  int32_t fork_min_num = 1;
  int32_t fork_max_num = 2;
  int32_t fork_layer = 1;
  double fork_angle = 1.0471975333;
  float fork_angle_shift = 0;
  XYZ fork_axis{kPlantUnset, kPlantUnset, kPlantUnset};
  XYZ fork_axis_shift{0, 0, 0};
  void* fork_spectrum = nullptr;  // "Floats"
  double sweep_angle = kPlantTwoPi;
  FloatEvolvement sweep_thick;
  FloatEvolvement sweep_length;
  void* layer_angles = nullptr;  // "AngleStream"
  FloatEvolvement layer_thick;
  FloatEvolvement layer_length;
  XYZ fan_face{kPlantUnset, kPlantUnset, kPlantUnset};
  void* influence = nullptr;  // "Floats"
  float influence_shift = 0;
  void* color_variation = nullptr;  // "ColorStream"
  FloatEvolvement red_evolve;
  FloatEvolvement green_evolve;
  FloatEvolvement blue_evolve;
  FloatEvolvement alpha_evolve;
  float red_shift = 0;
  float green_shift = 0;
  float blue_shift = 0;
  float alpha_shift = 0;
  DataShared* texture = nullptr;    // "ImageStruct", handed to the material at initialisation
  NamedObject* material = nullptr;  // referenced "Material"
  float transparency = 0;

  // Index among the parent kind's child kinds (0 for none).
  int childIndex = 0;
  std::vector<BranchColorEntry> colorCache;

 protected:
  // The evolving fields with their constructed const, max, min and style.
  struct EvolveDefault {
    FloatEvolvement* field;
    float constValue, maxValue, minValue;
    uint32_t style;
  };
  std::vector<EvolveDefault> FloatEvolveDefaults();
  virtual bool IsRegrowNeutral(void* member);
  // The reference fields: cleared when their object goes, followed when it
  // is replaced.
  virtual std::vector<NamedObject**> ReferenceFields();
  void EmbedTextureMaterial();
  void LogRefusedStep(int value);

  std::vector<Outline*> profiles_;
  // The plant whose control node this kind became (not owned).
  BranchSystem* plant_ = nullptr;
};

class BranchSpec : public BranchNodeSpec {
 public:
  BranchSpec(unsigned long classId, const char* name, NamedObject* parent);

  void GrowForks(BranchGrowState& state, bool atEnd, int n, XYZ& summed) override;
  void BuildBody(BranchGrowState& state) override;
  bool IsTransparentSpec() override;
  void ClearSpecDeviceHandle() override;

  void Clearance() override;
  void Initialize() override;
  bool IsDefaultAttrValue(void* member, void* value, unsigned char& answer) override;

  // Every child of class "BranchNodeSpec" except the top and root kinds,
  // in child order; each learns its index among them.
  void CollectChildSpecs();
  const std::vector<BranchNodeSpec*>& ChildSpecs() const { return childSpecs_; }
  // Chooses the kind of a fork group among the child kinds and grows it.
  void PickChildSpec(BranchGrowState& state, bool atEnd, int n, XYZ& summed);
  void GrowForkGroup(BranchGrowState& parent, bool atEnd, int n, XYZ& summed);
  // Tilts the branch away from its forks' summed direction by fraction b.
  void ApplyForkInfluence(BranchGrowState& state, const XYZ& summed, float b);

  // Script fields.
  int32_t top_num = 1;
  NamedObject* top_branch = nullptr;   // referenced "BranchNodeSpec"
  NamedObject* root_branch = nullptr;  // referenced "BranchNodeSpec"
  int32_t root_num = 0;
  FloatEvolvement contour;
  FloatEvolvement scale;
  double turn_angle = kPlantUnset;
  float turn_shift = 0;
  double turn_start = kPlantUnset;

 protected:
  std::vector<NamedObject**> ReferenceFields() override;

 private:
  // The index chosen by the fork spectrum or uniformly among k kinds.
  int ChooseChildIndex(BranchGrowState& state, int k);
  void GrowEndGroup(BranchGrowState& state, NamedObject* kind, int n, XYZ& summed);

  std::vector<BranchNodeSpec*> childSpecs_;
};

class LeafSpec : public BranchNodeSpec {
 public:
  LeafSpec(unsigned long classId, const char* name, NamedObject* parent);

  void GrowForks(BranchGrowState& state, bool atEnd, int n, XYZ& summed) override;
  bool IsLeafSpec() override { return true; }
  void Initialize() override;

  // ---- Leaves (leaf_growth.cpp)
  void UpdateLeafSize();
  void GrowLeafGroup(BranchGrowState& parent, bool atEnd, int n);
  // The leaf's points in its own coordinates when the kind has no surface;
  // null when none can be made.
  XYZMatrix* BuildLeafPoints(const BranchGrowState& state);
  void PlaceLeaf(BranchGrowState& state);
  void OrientLeafFace(BranchGrowState& state, XYZ face);

  // Script fields.
  NamedObject* surface = nullptr;  // referenced "Surface"
  int32_t spine_step = 0;
  XYZ leaf_scale{1, 1, 1};
  XYZ leaf_scale_shift{0, 0, 0};
  XYZ stem_position{0, 0, 0};
  XYZ stem_orientation{kPlantUnset, kPlantUnset, kPlantUnset};
  XYZ face_orientation{kPlantUnset, kPlantUnset, kPlantUnset};
  XYZ leaf_face{kPlantUnset, kPlantUnset, kPlantUnset};

  float leafWidth = 1.0f;
  float leafHeight = 1.0f;

 protected:
  std::vector<NamedObject**> ReferenceFields() override;
};

BranchNodeSpec* AsBranchNodeSpec(TreeNode* node);

class Texture;
// The diffuse-map texture of the leaf kind's material; null without one.
Texture* GetLeafSpecImage(LeafSpec& leaf);
// A leaf kind whose surface is a plane keeping its ratio gives the plane
// the texture's aspect, and the plane builds its points again.
void UpdateLeafTextureAspect(Texture* texture, LeafSpec& leaf);
// Fills the hooks through which materials and planes reach the leaf kinds.
void ConnectLeafPictures();

// A uniform draw of the engine's generator: 0 to slightly above 1.
float PlantUniform();
// NormalDistribution clamped to [low, high].
float ClampedNormalDistribution(float spread, float mean, float low, float high);
// The value at step i of n interpolated over the list, `fallback` without one.
float InterpolateFloatList(int i, int n, void* floats, float fallback);
// The elements of a "Floats" block (empty for none).
std::vector<float> FloatListOf(void* floats);
// A uniform index among k choices after subtracting `bias` from the draw.
int UniformPick(float bias, int k);
