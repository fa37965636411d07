/*
 * Gives the kinds of a plant their starting values, their ties to other objects and their place in
 * the plant, along with the small random and interpolation helpers that growth draws on.
 * Construction fills the evolving fields from one table, and the same table later answers whether
 * a field still stands at its default. Initialisation turns a texture into an embedded material
 * and registers the kind with its parent, after which a forking kind numbers its child kinds.
 * Later changes to fields or referenced objects can drop the cached profiles and make the owning
 * plant regrow.
 */
#include "engine/3d/objects/plants/branch_node_spec.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/3d/objects/plants/branch_system.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/texture_image.h"
#include "engine/core/memory.h"
#include "engine/core/random.h"
#include "engine/files/thumb_spec.h"
#include "engine/geometry/distribution.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/image/image_types.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"

namespace {

// True for the address of the record itself and of anything within it, so a change to a single
// component of an evolving field is matched to the whole field.
template <class Record>
bool IsInsideRecord(const void* member, const Record& record) {
  const auto* at = static_cast<const char*>(member);
  const auto* first = reinterpret_cast<const char*>(&record);
  return at >= first && at < first + sizeof(Record);
}

void SetEvolve(FloatEvolvement& e, float constValue, float maxValue, float minValue, uint32_t style = 0) {
  e.constValue = constValue;
  e.maxValue = maxValue;
  e.minValue = minValue;
  e.base.style = style;
}

// The floats are compared exactly, which works because an untouched field still holds the very
// constants it was built with. A field with curve points never counts as default, whatever its
// other values.
bool EvolveAt(FloatEvolvement& e, float constValue, float maxValue, float minValue, uint32_t style) {
  return !e.base.curvePoints && e.base.style == style && e.constValue == constValue && e.maxValue == maxValue &&
         e.minValue == minValue;
}

constexpr uint32_t kPercentage = kEvolvePercentage;

}  // namespace

// Matrix blocks are released through MemFree, so a unique_ptr to one must carry this deleter
// instead of the standard delete.
void MatrixBlockFree::operator()(void* block) const { MemFree(block); }

float PlantUniform() { return float(EngineRand()) / 32670.0f; }

// low must not exceed high, since std::clamp is undefined otherwise.
float ClampedNormalDistribution(float spread, float mean, float low, float high) {
  return std::clamp(NormalDistribution(spread, mean), low, high);
}

// Returns a copy, so the result stays valid when the script block is freed or replaced.
std::vector<float> FloatListOf(void* floats) {
  ObjType* stream = KernelType(kKernelFloats);
  if (!floats || !stream) return {};
  const StreamView view = ViewStream(stream, floats);
  const auto* values = reinterpret_cast<const float*>(view.data);
  return std::vector<float>(values, values + view.count);
}

float InterpolateFloatList(int i, int n, void* floats, float fallback) {
  const std::vector<float> values = FloatListOf(floats);
  if (values.empty()) return fallback;
  if (values.size() == 1) return values[0];
  int k = 0;
  float f = 0;
  DistributionDelta(i, n, int(values.size()), k, f);
  // Both values[k] and values[k + 1] are read below, so k may be at most size - 2. With the values
  // 2, 4, 8, a k of 1 and an f of 0.5 the result is 4 + (8 - 4) * 0.5 = 6.
  k = std::clamp(k, 0, int(values.size()) - 2);
  return values[k] + (values[k + 1] - values[k]) * f;
}

int UniformPick(float bias, int k) {
  if (k <= 0) return 0;
  // The bias favours the low indices. With a bias of 0.1 and k = 3, a draw of 0.4 gives 0.9 and so
  // index 0, and a draw of 0.5 gives 1.2 and so index 1. A draw below the bias turns negative, and
  // with a small or negative bias a high draw can reach k; the clamp brings both back into range.
  const int index = int((PlantUniform() - bias) * float(k));
  return std::clamp(index, 0, k - 1);
}

BranchNodeSpec* AsBranchNodeSpec(TreeNode* node) { return dynamic_cast<BranchNodeSpec*>(node); }

// ---- BranchNodeSpec

BranchNodeSpec::BranchNodeSpec(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, parent) {
  for (const EvolveDefault& d : FloatEvolveDefaults())
    SetEvolve(*d.field, d.constValue, d.maxValue, d.minValue, d.style);
  twist.constValue = 0;
  twist.maxValue = kPlantPi;
  twist.minValue = -kPlantPi;
}

// The entries point into this very object, so the table is built anew on each call and must not
// outlive the kind. Constructor and default test both read it, which keeps the two in agreement;
// an evolving float field added to the base belongs here.
std::vector<BranchNodeSpec::EvolveDefault> BranchNodeSpec::FloatEvolveDefaults() {
  return {
      {&hardness, 100, 200, 0, 0},
      {&thick, 1, 10, 0.01f, 0},
      {&curve_amp, 0, 100, 0, 0},
      {&curve_length, 0, 100, 0, 0},
      {&fork_length, 0.3f, 10, 0.01f, 0},
      {&sweep_thick, 1, 10, 0.01f, 0},
      {&sweep_length, 1, 10, 0.01f, 0},
      {&layer_thick, 1, 10, 0.01f, 0},
      {&layer_length, 1, 10, 0.01f, 0},
      {&red_evolve, 100, 100, 0, kPercentage},
      {&green_evolve, 100, 100, 0, kPercentage},
      {&blue_evolve, 100, 100, 0, kPercentage},
      {&alpha_evolve, 100, 100, 0, kEvolveForceMax | kEvolveForceMin | kPercentage},
  };
}

// The base kind grows nothing and leaves the summed direction as it is; BranchSpec and LeafSpec
// override this.
void BranchNodeSpec::GrowForks(BranchGrowState&, bool, int, XYZ&) {}

bool BranchNodeSpec::IsTransparentSpec() {
  Material* paint = AsMaterial(material);
  return paint && paint->IsTransparentMaterial();
}

void BranchNodeSpec::ClearSpecDeviceHandle() {
  if (Material* paint = AsMaterial(material)) paint->ClearDeviceHandle();
}

void BranchNodeSpec::FreeColorCache() { colorCache.clear(); }

void BranchNodeSpec::Clearance() {
  FreeColorCache();
  MemFree(cross_section_dist);
  MemFree(fork_spectrum);
  MemFree(layer_angles);
  MemFree(influence);
  MemFree(color_variation);
  // The pointers are nulled so that no later step finds a freed block.
  cross_section_dist = fork_spectrum = layer_angles = influence = color_variation = nullptr;
  NamedObject::Clearance();
}

// Release, deletion and replacement of referenced objects all loop over this list. A derived kind
// with further references must override it and repeat these three, or the base code will not
// handle them.
std::vector<NamedObject**> BranchNodeSpec::ReferenceFields() { return {&spine, &material, &cross_section}; }

// The call to ReferenceFields is virtual, so the references of the derived kinds are given back
// here as well. The profiles are plain pointers and are dropped before the outline reference is.
void BranchNodeSpec::BeforeChildClearance() {
  profiles_.clear();
  for (NamedObject** field : ReferenceFields()) {
    if (*field) (*field)->SubRefObject(this);
    *field = nullptr;
  }
  if (texture) UnregisterSharedData(texture, this);
  texture = nullptr;
  NamedObject::BeforeChildClearance();
}

// Returns the address of the field that was emptied, which tells the caller where the reference
// stood. Losing the material does not regrow the plant, in line with IsRegrowNeutral.
void* BranchNodeSpec::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** field : ReferenceFields())
    if (gone && *field == gone) {
      *field = nullptr;
      profiles_.clear();
      if (field != &material) RegrowSystem();
      return field;
    }
  return NamedObject::RefObjectDeleted(gone);
}

void BranchNodeSpec::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** field : ReferenceFields())
    if (old && *field == old) {
      *field = now;
      profiles_.clear();
      if (field != &material) RegrowSystem();
    }
  NamedObject::RefObjectChanged(old, now);
}

// The return value says whether the question was decided here, and the answer itself goes into
// `answer`. For a member outside the evolving fields `answer` is left untouched.
bool BranchNodeSpec::IsDefaultAttrValue(void* member, void*, unsigned char& answer) {
  for (const EvolveDefault& d : FloatEvolveDefaults())
    if (IsInsideRecord(member, *d.field)) {
      answer = EvolveAt(*d.field, d.constValue, d.maxValue, d.minValue, d.style) ? 1 : 0;
      return true;
    }
  if (IsInsideRecord(member, twist)) {
    // The twist limits are narrowed to float before the test because they were set from float
    // constants; a comparison at the same precision avoids a false mismatch.
    answer = !twist.base.curvePoints && twist.base.style == 0 && twist.constValue == 0 &&
                     float(twist.maxValue) == kPlantPi && float(twist.minValue) == -kPlantPi
                 ? 1
                 : 0;
    return true;
  }
  return false;
}

// Without a decoded picture nothing happens and the texture stays registered to this kind. An
// existing material is kept, and so is a diffuse map it already has; in that case the texture is
// simply given up.
void BranchNodeSpec::EmbedTextureMaterial() {
  ImageStruct* picture = texture ? SharedEntryPicture(texture) : nullptr;
  if (!picture) return;
  Material* paint = AsMaterial(material);
  if (!paint) {
    paint = new Material("material", this);
    paint->flags |= kObjSharedReference;
    paint->AddRefObject(this);
    paint->Initialize();
    material = paint;
  }
  ObjType* textureClass = RegisteredType("TextureImage");
  if (!paint->diffuse_map && textureClass) {
    auto* map = new TextureImage(textureClass->ClassID(), "diffuse_map", paint);
    map->flags |= kObjSharedReference;
    map->AddRefObject(paint);
    // The map registers as a user of the texture before this kind unregisters below, so the shared
    // data has a user throughout the handover.
    texture->Register(map);
    map->pixmap = texture;
    map->Initialize();
    paint->diffuse_map = map;
    paint->WhenAttributeChanged(&paint->diffuse_map);
  }
  UnregisterSharedData(texture, this);
  texture = nullptr;
}

void BranchNodeSpec::LogRefusedStep(int value) {
  if (g_scriptContext)
    g_scriptContext->LogRefusal(std::string("\"") + (Name() ? Name() : "") + "\": a cross_section_step of " +
                                std::to_string(value) + " is below 2 points per ring and is not taken");
}

void BranchNodeSpec::Initialize() {
  // A ring needs at least 2 points. Here a smaller value is replaced by 8 so that initialisation
  // can go on, whereas AllowAttrChange keeps the old value.
  if (cross_section_step < 2) {
    LogRefusedStep(cross_section_step);
    cross_section_step = 8;
  }
  EmbedTextureMaterial();
  flags |= kObjSingleton;
  if (NamedObject* owner = NamedObjectOf(parent)) {
    // Only a kind placed directly under a plant stores it. A nested kind leaves plant_ null and
    // finds the plant through OwningSystem.
    if (BranchSystem* plant = AsBranchSystem(owner)) plant_ = plant;
    owner->AddControlNode(this);
  }
  NamedObject::Initialize();
}

// The walk starts at the kind itself and stops at a plant or at a kind that remembers one. A leaf
// kind below a trunk kind has no plant_ of its own, so the loop moves up to the trunk kind and
// returns the plant stored there.
BranchSystem* BranchNodeSpec::OwningSystem() {
  for (TreeNode* up = this; up; up = up->parent) {
    if (BranchSystem* plant = AsBranchSystem(up)) return plant;
    if (BranchNodeSpec* kind = AsBranchNodeSpec(up); kind && kind->plant_) return kind->plant_;
  }
  return nullptr;
}

void BranchNodeSpec::RegrowSystem() {
  if (BranchSystem* plant = OwningSystem()) plant->Regenerate();
}

bool BranchNodeSpec::IsRegrowNeutral(void* member) { return member == &material || member == &transparency; }

void BranchNodeSpec::WhenAttributeChanged(void* member) {
  if (member == &cross_section || member == &spine) profiles_.clear();
  // Fields set before initialisation is complete do not trigger a regrowth.
  if ((flags & kObjInitialized) && !IsRegrowNeutral(member)) RegrowSystem();
  NamedObject::WhenAttributeChanged(member);
}

bool BranchNodeSpec::AllowAttrChange(void* member, TaggedValue& value) {
  if (member == &cross_section_step && value.value.i < 2) {
    LogRefusedStep(value.value.i);
    return false;
  }
  // The cached grids were coloured from the old variation, so they go before the new one is
  // stored.
  if (member == &color_variation) FreeColorCache();
  return NamedObject::AllowAttrChange(member, value);
}

// ---- BranchSpec

BranchSpec::BranchSpec(unsigned long classId, const char* name, NamedObject* parent)
    : BranchNodeSpec(classId, name, parent) {
  SetEvolve(contour, 1, 10, 0);
  SetEvolve(scale, 1, 10, 0);
}

// The contour and the scale count as at their start only with the
// Percentage style, which a new kind does not carry: a kind's file always
// holds them.
bool BranchSpec::IsDefaultAttrValue(void* member, void* value, unsigned char& answer) {
  for (FloatEvolvement* e : {&contour, &scale})
    if (IsInsideRecord(member, *e)) {
      answer = EvolveAt(*e, 1, 10, 0, kPercentage) ? 1 : 0;
      return true;
    }
  return BranchNodeSpec::IsDefaultAttrValue(member, value, answer);
}

std::vector<NamedObject**> BranchSpec::ReferenceFields() {
  return {&spine, &material, &cross_section, &top_branch, &root_branch};
}

// childSpecs_ holds tree children and leaves out the top and root kinds. The recursion therefore
// only goes down the tree and ends even if a kind names itself as its own top branch.
bool BranchSpec::IsTransparentSpec() {
  if (BranchNodeSpec::IsTransparentSpec()) return true;
  return std::any_of(childSpecs_.begin(), childSpecs_.end(), [](BranchNodeSpec* k) { return k->IsTransparentSpec(); });
}

void BranchSpec::ClearSpecDeviceHandle() {
  BranchNodeSpec::ClearSpecDeviceHandle();
  for (BranchNodeSpec* kind : childSpecs_) kind->ClearSpecDeviceHandle();
}

void BranchSpec::Clearance() {
  contour.base.Clearance();
  scale.base.Clearance();
  // The list does not own the kinds, so clearing it only forgets them.
  childSpecs_.clear();
  BranchNodeSpec::Clearance();
}

// Top and root kinds are skipped without using up an index. With the children A, top kind T and
// leaf kind L, A gets 0 and L gets 1, matching their places in childSpecs_.
void BranchSpec::CollectChildSpecs() {
  childSpecs_.clear();
  for (TreeNode* child : ChildrenOf(this)) {
    BranchNodeSpec* kind = AsBranchNodeSpec(child);
    if (!kind || kind == top_branch || kind == root_branch) continue;
    kind->childIndex = int(childSpecs_.size());
    childSpecs_.push_back(kind);
  }
}

void BranchSpec::Initialize() {
  BranchNodeSpec::Initialize();
  CollectChildSpecs();
  // Naming a root kind is enough to get one root branch; a nonzero root_num is kept.
  if (root_branch && root_num == 0) root_num = 1;
}

// ---- LeafSpec

LeafSpec::LeafSpec(unsigned long classId, const char* name, NamedObject* parent)
    : BranchNodeSpec(classId, name, parent) {}

std::vector<NamedObject**> LeafSpec::ReferenceFields() { return {&spine, &material, &cross_section, &surface}; }

void LeafSpec::Initialize() {
  BranchNodeSpec::Initialize();
  UpdateLeafSize();
}
