/*
 * Converts between hotspots, which are plain records of an outline, an action and an info text,
 * and hotspot shapes, which are drawable and can be hit-tested. CreateHotspotShape turns records
 * into shapes under a drawing, and GetHotspot turns shapes marked kShapeHotspot back into records.
 * Both copy outlines and strings, so either side can be changed or freed without touching the
 * other. InitializeHotspotClasses makes the two classes known to the script context, where the
 * constructors look up their class ids by name.
 */
#include "engine/vector/hotspots.h"

#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/platform/outline.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"

namespace {

// An unknown name may come back as the void class instead of null; both give the id 0.
unsigned long HotspotClassId(const char* name) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(name) : nullptr;
  return type && type != KernelType(kKernelVoid) ? type->ClassID() : 0;
}

template <typename T>
using HotspotFactoryClass = MakingClass<T, MakeForm::kByName>;

// The objects a holder keeps its hotspots among: a drawable's control
// nodes, else its children.
NamedObject* HotspotList(NamedObject* holder) {
  // A drawable without control nodes gives null here, which CreateHotspotShape treats as having no
  // hotspots.
  if (auto* drawable = dynamic_cast<NamedDrawingObject*>(holder)) return drawable->controlNodes;
  return holder;
}

}  // namespace

// ---- HotSpot ------------------------------------------------------------------------------

HotSpot::HotSpot(const char* name, NamedObject* parent) : NamedObject(HotspotClassId("HotSpot"), name, parent) {
  // The hotspot joins the parent's control nodes, the list HotspotList reads for a drawable.
  if (parent) parent->AddControlNode(this);
}

// The outline is a counted reference, so it is given back here and not freed with the strings in
// Clearance.
void HotSpot::BeforeChildClearance() {
  if (outline) outline->SubRefObject(this);
  outline = nullptr;
  NamedObject::BeforeChildClearance();
}

void HotSpot::Clearance() {
  MemFree(action);
  action = nullptr;
  MemFree(info);
  info = nullptr;
  NamedObject::Clearance();
}

void* HotSpot::RefObjectDeleted(NamedObject* gone) {
  // Clears the pointer without SubRefObject, since the outline is already on its way out.
  if (gone && gone == outline) {
    outline = nullptr;
    return &outline;
  }
  return NamedObject::RefObjectDeleted(gone);
}

void HotSpot::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // If the replacement is not an outline, the hotspot is left without one and CreateHotspotShape
  // skips it.
  if (old && old == outline) outline = dynamic_cast<Outline*>(now);
  NamedObject::RefObjectChanged(old, now);
}

// ---- HotSpotShape -------------------------------------------------------------------------

HotSpotShape::HotSpotShape(const char* name, NamedObject* parent)
    : HotSpotShape(HotspotClassId("HotSpotShape"), name, parent) {}

HotSpotShape::HotSpotShape(unsigned long classId, const char* name, NamedObject* parent)
    : VShape(classId, name, parent) {}

void HotSpotShape::Initialize() {
  VShape::Initialize();
  // The bit is added after the base class has run and on top of the style already set. It is the
  // mark by which GetHotspot and HotspotShapeCovers recognize a hotspot.
  style |= kShapeHotspot;
}

void HotSpotShape::Clearance() {
  MemFree(info);
  info = nullptr;
  VShape::Clearance();
}

// An empty text counts as none, so callers need to test only for null.
const char* HotSpotShape::GetInfoText() { return info && *info ? info : nullptr; }

void HotSpotShape::TakeOutlineCopy(Outline* source) {
  // The copy is made with this shape as its parent. If there is no source or the copying fails,
  // the present outline stays.
  auto* copy = source ? dynamic_cast<Outline*>(source->Copy(this, nullptr, 0, 1)) : nullptr;
  if (!copy) return;
  copy->flags |= kObjSharedReference;
  SetOutline(copy);
}

// Shapes without a flat outline or without points cover nothing. `hit` has to start at 0, as its
// final value is the answer.
bool HotSpotShape::Covers(float u, float v) {
  const GeoStream* points = outline && outline->Dimension() == 2 ? outline->GetDrawPoints() : nullptr;
  if (!points) return false;
  uint32_t hit = 0;
  int index = 0;
  CommonHitTest(points, u, v, hit, 1, 0.0f, index);
  return hit != 0;
}

// ---- Conversions --------------------------------------------------------------------------

bool CreateHotspotShape(NamedDrawingObject* drawing, NamedObject* holder, RGBA lineColour, RGBA fillColour) {
  NamedObject* list = holder ? HotspotList(holder) : nullptr;
  if (!drawing || !list) return false;
  bool made = false;
  for (TreeNode* node : ChildrenOf(list)) {
    auto* hotspot = dynamic_cast<HotSpot*>(NamedObjectOf(node));
    // A hotspot without an outline has no area and makes no shape; if that holds for the whole
    // list, the result is false.
    if (!hotspot || !hotspot->outline) continue;
    auto* shape = new HotSpotShape(nullptr, drawing);
    // This assignment replaces the whole style, so it must come before Initialize, which adds the
    // hotspot bit; the other way round the bit would be lost.
    shape->style = kVShapeDontKeepRatio;
    shape->pen.penColor = lineColour;
    shape->pen.fillColor = fillColour;
    shape->TakeOutlineCopy(hotspot->outline);
    // The strings are duplicated because hotspot and shape each free their own.
    if (hotspot->action) shape->link = NewString(hotspot->action);
    if (hotspot->info) shape->info = NewString(hotspot->info);
    shape->Initialize();
    made = true;
  }
  return made;
}

bool GetHotspot(NamedDrawingObject* drawing, NamedObject* holder) {
  if (!drawing || !holder) return false;
  bool made = false;
  for (TreeNode* node : ChildrenOf(drawing)) {
    auto* shape = dynamic_cast<VShape*>(NamedObjectOf(node));
    // The mark decides, not the class: an ordinary VShape that carries the bit is converted too.
    if (!shape || !(shape->style & kShapeHotspot)) continue;
    // This changes the source shape as well, and tells it so, but only if the bit was missing.
    if (!(shape->style & kVShapeDontKeepRatio)) {
      shape->style |= kVShapeDontKeepRatio;
      shape->WhenAttributeChanged(&shape->style);
    }
    auto* hotspot = new HotSpot(nullptr, holder);
    auto* copy = shape->outline ? dynamic_cast<Outline*>(shape->outline->Copy(hotspot, "outline", 0, 1)) : nullptr;
    if (copy) {
      copy->flags |= kObjSharedReference;
      hotspot->outline = copy;
      // Pairs with the SubRefObject in BeforeChildClearance. A shape without an outline still
      // makes a hotspot, just one without an area.
      copy->AddRefObject(hotspot);
    }
    if (shape->link) hotspot->action = NewString(shape->link);
    auto* hotspotShape = dynamic_cast<HotSpotShape*>(shape);
    // Only a HotSpotShape has an info text; for other shapes the field stays null.
    if (hotspotShape && hotspotShape->info) hotspot->info = NewString(hotspotShape->info);
    hotspot->Initialize();
    made = true;
  }
  return made;
}

void ScaleGraphShapesToRect(NamedDrawingObject* graph, XYWH rect) {
  // Widths and heights that are negative or nearly zero are refused, since they would mirror the
  // outlines or collapse them beyond recovery.
  if (!graph || rect.w < 0.00001f || rect.h < 0.00001f) return;
  // The unit rectangle would change nothing, so the outlines are left untouched.
  if (rect.x == 0 && rect.y == 0 && rect.w == 1 && rect.h == 1) return;
  Matrix3 move, scale, both;
  translation_2d(rect.x, rect.y, move);
  scale_2d(rect.w, rect.h, scale);
  // Scaling and shift are joined into one matrix, so that each outline is transformed once.
  array_multiplication_333(move, scale, both);
  for (TreeNode* node : ChildrenOf(graph)) {
    auto* shape = dynamic_cast<VShape*>(NamedObjectOf(node));
    if (shape && (shape->style & kShapeHotspot)) shape->TransformOutline(both);
  }
}

bool HotspotShapeCovers(NamedObject* shape, float u, float v) {
  // Null and objects of other classes fail the cast and give false, so the caller may pass
  // whatever it has.
  auto* hotspotShape = dynamic_cast<HotSpotShape*>(shape);
  return hotspotShape && (hotspotShape->style & kShapeHotspot) && hotspotShape->Covers(u, v);
}

void InitializeHotspotClasses() {
  if (!g_scriptContext) return;
  ObjType* existing = g_scriptContext->GetObjectClass("HotSpot");
  // Makes a second call harmless: once the class exists, nothing is registered again.
  if (existing && existing != KernelType(kKernelVoid)) return;
  ObjType* outlineClass = g_scriptContext->GetObjectClass("Outline");
  // Both are parts of other objects, not classes a user picks.
  auto* hotspotClass = new HotspotFactoryClass<HotSpot>("HotSpot", KernelType(kKernelObject));
  hotspotClass->classFlags |= kClassUnlisted;
  // A temporary instance, needed only to work out where the fields lie. It has no parent, so it
  // joins no control nodes, and it must live until the last AddField.
  auto* hotspot = new HotSpot(nullptr, nullptr);
  hotspotClass->AddField("outline", outlineClass, FieldAt(hotspot, &hotspot->outline), ZeroValue(), 1);
  hotspotClass->AddField("action", KernelType(kKernelString), FieldAt(hotspot, &hotspot->action), ZeroValue(), 1);
  hotspotClass->AddField("info", KernelType(kKernelString), FieldAt(hotspot, &hotspot->info), ZeroValue(), 1);
  TreeNode::Free(hotspot);
  ObjType* shapeBase = g_scriptContext->GetObjectClass("VShape");
  auto* shapeClass = new MakingClass<HotSpotShape>("HotSpotShape", shapeBase);
  shapeClass->classFlags |= kClassUnlisted;
  SampleFields<HotSpotShape> fields(shapeClass);
  fields.Add("info", KernelType(kKernelString), &HotSpotShape::info);
}
