/*
 * Sweeps a cross section along a spine into surface shapes and keeps the section's triangle strips
 * as caps. BuildExtrusion does this on demand for the queries and conversions, reading the inputs
 * from record. The shapes stay in shapes_, with inverseSides_ running parallel to it, until
 * ClearComponent drops them after a change. ToFaceSet merges shapes and caps into one face set,
 * which CreateModified hands to a modifier. The shapes borrow the extrusion's colour array, so
 * their pointers to it must be cleared before they are freed.
 */
#include "engine/3d/objects/extrusions/extrusion.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/3d/geometry/combine_indexed_geometry.h"
#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/face_set_conversion.h"
#include "engine/3d/geometry/polygon_face_draw.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/geometry/geo_stream.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_matrix.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

// The section's parent is a group of outlines that combines its strokes by
// exclusive or: the swept surface is seen from its other side.
bool UnderXorGroup(Outline* section) {
  Outline* group = section ? OutlineOf(section->parent) : nullptr;
  return group && (group->style & kOutlineXorRegion);
}

// Lays a point of the x-y plane into the x-z plane: (3, 4, 0) becomes (3, 0, 4).
XYZ LaidInXZ(XYZ v) { return XYZ{v.x, 0, v.y}; }

}  // namespace

Extrusion::Extrusion(unsigned long classId, const char* name, NamedObject* parent)
    : Geometry3D(classId, name, parent) {
  record.initState();
}

Extrusion::Extrusion(const char* name, NamedObject* parent)
    : Extrusion(RegisteredType("Extrusion") ? RegisteredType("Extrusion")->ClassID() : 0, name, parent) {}

Extrusion* AsExtrusion(TreeNode* node) { return dynamic_cast<Extrusion*>(node); }

// ---- Object model

void Extrusion::Initialize() {
  Object3D::Initialize();
  // A negative indent would place a cap beyond the end of the spine, so it is raised to 0.
  top_indent = std::max(top_indent, 0.0f);
  bottom_indent = std::max(bottom_indent, 0.0f);
  record.Initialize();
}

void Extrusion::Clearance() {
  record.Clearance();
  top_cap.clear();
  bottom_cap.clear();
  // The shapes go before the colours, because they hold borrowed pointers to that array.
  FreeShapes();
  MemFree(colors);
  colors = nullptr;
  Geometry3D::Clearance();
}

void Extrusion::BeforeChildClearance() {
  // Each reference is given back and its field emptied, so nothing is released a second time
  // later.
  for (NamedObject** held : {&record.cross_section, &record.spine, &top_decal, &bottom_decal})
    if (*held) {
      (*held)->SubRefObject(this);
      *held = nullptr;
    }
  // The section list is derived from the cross section just released, so it goes as well.
  record.ClearMultiSec();
  for (Shape3D* shape : shapes_) shape->colors = nullptr;
  Geometry3D::BeforeChildClearance();
}

bool Extrusion::SetText(const char* text, unsigned char /*flag*/) {
  bool accepted = false;
  if (record.sections.size() >= 2) {
    // The first section that accepts the text ends the search; the ones after it are not asked.
    for (Outline* section : record.sections)
      if ((accepted = section->SetText(text, 0))) break;
  } else if (Outline* section = record.CrossSection()) {
    accepted = section->SetText(text, 0);
  }
  if (accepted) ClearComponent();
  return accepted;
}

bool Extrusion::EnvironmentChanged(unsigned short code) {
  bool changed = false;
  if (record.sections.size() >= 2) {
    // The call stands before the "or" on purpose: with the operands swapped, sections after the
    // first changed one would not be told.
    for (Outline* section : record.sections) changed = section->EnvironmentChanged(code) || changed;
  } else if (Outline* section = record.CrossSection()) {
    changed = section->EnvironmentChanged(code);
  }
  // Other codes are passed on and reported, but only code 1 discards the built shapes.
  if (changed && code == 1) ClearComponent();
  return changed;
}

bool Extrusion::IsDefaultAttrValue(void* member, void* /*value*/, unsigned char& isDefault) {
  bool atDefault = false;
  // A result of false means the record does not know the member, and isDefault is left untouched.
  if (!record.IsDefaultEvolvement(member, atDefault)) return false;
  isDefault = atDefault ? 1 : 0;
  return true;
}

bool Extrusion::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  if (Realized()) ClearComponent();
  return NamedDrawingObject::WhenChildRemoved(child, update, region);
}

void* Extrusion::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** held : {&record.cross_section, &record.spine, &top_decal, &bottom_decal})
    if (gone && *held == gone) {
      *held = nullptr;
      // Losing a decal leaves the geometry as it is; losing the section or the spine invalidates
      // the section list and the shapes.
      if (held == &record.cross_section || held == &record.spine) {
        record.ClearMultiSec();
        ClearComponent();
      }
      // The answer is the address of the field that was emptied.
      return held;
    }
  return Geometry3D::RefObjectDeleted(gone);
}

void Extrusion::RefObjectChanged(NamedObject* old, NamedObject* now) {
  bool sweepChanged = false;
  // All matching fields are replaced, since one object may be held by more than one of them.
  for (NamedObject** held : {&record.cross_section, &record.spine, &top_decal, &bottom_decal})
    if (old && *held == old) {
      *held = now;
      sweepChanged = sweepChanged || held == &record.cross_section || held == &record.spine;
    }
  if (sweepChanged) {
    // The list still names sections of the old object and has to be rebuilt before the next sweep.
    record.ClearMultiSec();
    record.CreateMultiCrossSection();
    ClearComponent();
  }
  Geometry3D::RefObjectChanged(old, now);
}

void Extrusion::LogExtrusionFault(const std::string& what) {
  if (g_scriptContext)
    g_scriptContext->LogFault(std::string("Extrusion \"") + (Name() ? Name() : "") + "\": " + what);
}

bool Extrusion::AllowAttrChange(void* member, TaggedValue& value) {
  if (member == &record.spine_step) {
    const std::optional<double> steps = drawable_natives::NumberOf(value);
    // A value that is not a number is not judged here but left to the base class.
    if (steps && (*steps < 0 || *steps >= double(kMaxMatrixElements))) {
      LogExtrusionFault(std::to_string(int64_t(*steps)) + " spine steps are not taken (0 to " +
                        std::to_string(kMaxMatrixElements - 1) + ")");
      return false;
    }
  }
  return Geometry3D::AllowAttrChange(member, value);
}

void Extrusion::WhenAttributeChanged(void* member) {
  ExtrusionRecord& r = record;
  // The fields whose change alters the swept grid, compared by address. A new sweep input must be
  // added here, or the old shapes stay in use.
  const void* sweepInputs[] = {&r.style,           &r.cross_section,       &r.orientation,
                               &r.section_spectrum, &r.rotation,            &r.scale,
                               &r.xcenter,          &r.ycenter,             &r.xscale_center,
                               &r.yscale_center,    &r.spine_step,          &r.spine};
  const bool sweepChanged = std::find(std::begin(sweepInputs), std::end(sweepInputs), member) != std::end(sweepInputs);
  if (member == &colors) {
    // The shapes borrow the colours: the new ones replace the old, which
    // are gone.
    for (Shape3D* shape : shapes_) {
      shape->colors = colors;
      shape->ClearInternalColor();
    }
  }
  if (sweepChanged && Realized()) {
    // The section list depends on the cross section and the style alone; the other inputs just
    // need a new sweep.
    if (member == &r.cross_section || member == &r.style) {
      record.ClearMultiSec();
      record.CreateMultiCrossSection();
    }
    ClearComponent();
  }
  Geometry3D::WhenAttributeChanged(member);
}

// ---- Building

void Extrusion::BuildExtrusion() {
  // A refused sweep is remembered, so it is not tried and logged again at every query.
  // ClearComponent lifts the refusal.
  if (!shapes_.empty() || sweepRefused_ || !record.CrossSection() || !record.Spine()) return;
  record.CreateMultiCrossSection();
  if ((record.style & kExtrusionMultiCrossSection) && !record.sections.empty()) {
    BuildMultiSectionShapes();
    if (shapes_.empty()) return;
    record.sections.front()->GetDrawPoints();
    // With several sections the two ends can differ, so the first supplies the top cap and the
    // last the bottom one.
    top_cap = record.sections.front()->GetTriangleStrips();
    bottom_cap = record.sections.back()->GetTriangleStrips();
    return;
  }
  BuildSectionShapes(record.CrossSection());
  if (shapes_.empty()) return;
  top_cap = record.CrossSection()->GetTriangleStrips();
  // An empty bottom cap tells CapFaceSet to use the top strips for both ends.
  bottom_cap.clear();
}

void Extrusion::BuildSectionShapes(Outline* section) {
  if (!section) return;
  // Groups are taken apart recursively until single strokes remain, and each stroke is swept on
  // its own.
  if (!section->IsSingleStroke()) {
    section->GetDrawPoints();
    for (Outline* stroke : OutlineChildren(section)) BuildSectionShapes(stroke);
    return;
  }
  MakeSweepShapes(section, record.Spine());
}

void Extrusion::MakeSweepShapes(Outline* section, Outline* spine) {
  if (!spine) return;
  // The spine is split in the same way, so a section of 2 strokes on a spine of 3 strokes makes 6
  // shapes when all are accepted.
  if (!spine->IsSingleStroke()) {
    for (Outline* stroke : OutlineChildren(spine)) MakeSweepShapes(section, stroke);
    return;
  }
  // GetPoints reads its inputs from the record, so the current strokes are lent to it and the real
  // objects put back afterwards. No reference is counted for the loan, so nothing may return
  // before the fields are restored.
  NamedObject* keptSection = record.cross_section;
  NamedObject* keptSpine = record.spine;
  record.cross_section = section;
  record.spine = spine;
  MakeSweepShape(UnderXorGroup(section));
  record.cross_section = keptSection;
  record.spine = keptSpine;
}

void Extrusion::BuildMultiSectionShapes() {
  // A reference to the record's own list: assigning to it below changes what GetPoints sweeps,
  // which is why a copy is kept in groups.
  std::vector<Outline*>& sections = record.sections;
  Outline* first = sections.front();
  if (first->IsSingleStroke()) {
    MakeSweepShape(UnderXorGroup(first));
    return;
  }
  // Group sections: their strokes are swept together by position; a
  // section without a stroke at that position lends the previous one's.
  const std::vector<Outline*> groups = sections;
  std::vector<std::vector<Outline*>> strokes;
  for (Outline* section : groups) {
    section->GetDrawPoints();
    strokes.push_back(section->IsSingleStroke() ? std::vector<Outline*>{} : OutlineChildren(section));
  }
  // The first section decides how many shapes are made; additional strokes in later sections are
  // ignored.
  for (size_t at = 0; at < strokes.front().size(); ++at) {
    std::vector<Outline*> step;
    for (size_t k = 0; k < groups.size(); ++k) {
      const bool own = !groups[k]->IsSingleStroke() && at < strokes[k].size();
      // With 3, 2 and 3 strokes, the third pass uses the first section's third stroke twice, then
      // the last section's third. The first section has a stroke at every position, so step is
      // never empty when back() is called.
      step.push_back(own ? strokes[k][at] : (k > 0 ? step.back() : groups[k]));
    }
    sections = step;
    MakeSweepShape(UnderXorGroup(step.front()));
  }
  sections = groups;
}

Shape3D* Extrusion::MakeSweepShape(bool inverseSide) {
  // The grid is sized before anything is made: one too large leaves the
  // extrusion without this shape.
  ExtrusionRecord::GridSize refused;
  XYZMatrix* grid = record.GetPoints(&refused);
  // A null grid with a row count means too many points; a null grid without one means there was
  // nothing to sweep.
  if (!grid && refused.rows > 0) {
    LogExtrusionFault("a sweep of " + std::to_string(refused.rows) + " x " + std::to_string(refused.columns) +
                      " points is too large");
    sweepRefused_ = true;
    return nullptr;
  }
  if (!grid) {
    LogExtrusionFault("a cross section or spine without points is not swept");
    sweepRefused_ = true;
    return nullptr;
  }
  auto* shape = new Shape3D(nullptr, this);
  auto* surface = new Surface(nullptr, shape);
  surface->flags |= kObjSharedReference;
  shape->surface = surface;
  surface->AddRefObject(shape);
  surface->Initialize();
  shape->crease_angle = crease_angle;
  shape->flags |= kObjInternal;
  // The shape is hidden and, further down, detached from the tree; from then on shapes_ is what
  // keeps track of it, and FreeShapes frees it.
  shape->draw_style |= kDrawStyleHidden;
  shape->Initialize();
  surface->points = grid;
  // Borrowed, not copied: WhenAttributeChanged updates the pointer and FreeShapes clears it.
  shape->colors = colors;
  shape->Detach();
  shapes_.push_back(shape);
  // Pushed together with the shape, so that the same index serves both lists.
  inverseSides_.push_back(inverseSide);
  return shape;
}

void Extrusion::FreeShapes() {
  std::vector<Shape3D*> shapes;
  // The list is emptied before anything is freed, so a call that comes back during the teardown
  // finds no half-deleted shapes.
  shapes.swap(shapes_);
  inverseSides_.clear();
  for (Shape3D* shape : shapes) {
    shape->colors = nullptr;
    TreeNode::Free(shape);
  }
}

void Extrusion::ClearComponent() {
  // Changed inputs may give a sweep that fits, so an earlier refusal no longer counts.
  sweepRefused_ = false;
  FreeShapes();
  top_cap.clear();
  bottom_cap.clear();
  ClearDrawList();
  // A width of 0 makes BoundBoxBeforeTransform measure again.
  boxBeforeTransform = XYZWHD{0, 0, 0, 0, 0, 0};
  box = XYZWHD{0, 0, 0, -1, 0, 0};
}

void Extrusion::ClearTexCoord() {
  for (Shape3D* shape : shapes_) shape->ClearTexCoord();
}

void Extrusion::ClearDrawList() {
  for (Shape3D* shape : shapes_) shape->ClearDrawList();
  Geometry3D::ClearDrawList();
}

// ---- Queries

void Extrusion::BoundBoxBeforeTransform(XYZWHD& result, int flag) {
  if (boxBeforeTransform.w > 0) {
    result = boxBeforeTransform;
    return;
  }
  BuildExtrusion();
  bool first = true;
  for (Shape3D* shape : shapes_) {
    XYZWHD part{0, 0, 0, 0, 0, 0};
    shape->BoundBoxBeforeTransform(part, flag);
    // The first part replaces the reset box instead of being combined with it; otherwise the
    // origin would be drawn into the result.
    boxBeforeTransform = first ? part : CombineBox(boxBeforeTransform, part);
    first = false;
  }
  if (boxBeforeTransform.w > 0) result = boxBeforeTransform;
  else result = XYZWHD{0, 0, 0, 0, 0, 0};
}

void Extrusion::SetTrack(XYZ& track) {
  auto* spine = dynamic_cast<OutlineCurve*>(record.Spine());
  if (!spine || spine->PointNumber() == 0) return;
  ClearComponent();
  // With a reversed track the movement is applied with its signs flipped.
  const XYZ head = (style & kFaceReverseTrack) ? XYZ{-track.x, -track.y, -track.z} : track;
  // When no new points are answered, the spine keeps its old ones.
  if (const std::optional<std::vector<XYZ>> moved = SpineFollowingHead(*spine, head)) spine->SetControlPoints(*moved);
}

bool Extrusion::IsAttribute(Object3D* object) {
  if (object && (object == top_decal || object == bottom_decal)) return true;
  return Object3D::IsAttribute(object);
}

bool Extrusion::GetHeight(XYZ point, float& height) {
  BuildExtrusion();
  // The first shape that answers decides the height, even if a later one lies higher.
  for (Shape3D* shape : shapes_)
    if (shape->GetHeight(point, height)) return true;
  return false;
}

bool Extrusion::IsTransparentMaterial() {
  for (TreeNode* node : ChildrenOf(this)) {
    NamedObject* child = NamedObjectOf(node);
    if (auto* paint = dynamic_cast<Material*>(child)) {
      if (paint->IsTransparentMaterial()) return true;
      // Only the first material child counts, and in the loop below only the first texture child.
      break;
    }
  }
  for (TreeNode* node : ChildrenOf(this))
    if (auto* texture = dynamic_cast<Texture*>(NamedObjectOf(node))) {
      if (texture->IsTransparentMaterial()) return true;
      break;
    }
  // Alpha 0 and 255 both count as not translucent; 128 does.
  const auto translucent = [](const RGBA& c) { return c.alpha > 0 && c.alpha < 255; };
  return translucent(top_color) || translucent(bottom_color);
}

// ---- Caps

Outline* Extrusion::CapOutline(bool top) {
  if ((record.style & kExtrusionMultiCrossSection) && !record.sections.empty())
    return top ? record.sections.front() : record.sections.back();
  return record.CrossSection();
}

const Matrix4* Extrusion::GetCapMatrix(bool top, Matrix4& made) {
  // The matrices of the first and last section, present once the sweep has set them.
  const std::optional<SectionMatrix>& section = top ? record.first_matrix : record.last_matrix;
  Outline* spine = record.Spine();
  const float indent = top ? top_indent : bottom_indent;
  // Without an indent the cap sits where the section does. Null means it needs no placement, and
  // otherwise the pointer leads into the record or to made, so it lives no longer than they do.
  if (indent == 0 || !spine) return section ? &section->m : nullptr;
  const float length = spine->CurveLength();
  XYZ point{0, 0, 0}, direction{0, 0, 0}, end{0, 0, 0}, endDirection{0, 0, 0};
  // Indents are fractions of the spine's length: on a length of 200, an indent of 0.1 puts the top
  // cap at 20 and the bottom cap at 180.
  spine->CalculatePointAtLength(top ? length * top_indent : length * (1 - bottom_indent), point, direction);
  spine->CalculatePointAtLength(top ? 0 : length, end, endDirection);
  // For a flat spine with z as the section axis, points and directions are all moved into the x-z
  // plane before they are compared.
  if (spine->Dimension() == 2 && record.section_axis.z == 1.0f) {
    point = LaidInXZ(point);
    direction = LaidInXZ(direction);
    end = LaidInXZ(end);
    endDirection = LaidInXZ(endDirection);
  }
  // The shift leads from the spine's end to the indented point. The turn from the end's direction
  // to the direction there is added next, and the section's own matrix last.
  translation_3d(point.x - end.x, point.y - end.y, point.z - end.z, made);
  Matrix4 turn;
  if (GetAlignRotationMatrix(end, record.section_axis, endDirection, direction, turn))
    array_multiplication_444(made, turn, made);
  if (section) array_multiplication_444(made, section->m, made);
  return &made;
}

// ---- Conversion

FaceSet* Extrusion::CapFaceSet(bool top) {
  // Falls back to the top strips when the bottom has none of its own, as after a sweep with one
  // section.
  const std::vector<float>& strips = (!top && !bottom_cap.empty()) ? bottom_cap : top_cap;
  FaceSet* faces = BuildFaceSetFromPolygonStream(strips);
  if (!faces || !record.Spine()) return faces;
  Matrix4 made;
  // The strips lie where the section was drawn, so the cap has to be moved to its end of the
  // spine.
  if (const Matrix4* placement = GetCapMatrix(top, made)) Transform(*placement, faces->points);
  return faces;
}

FaceSet* Extrusion::ToFaceSet(bool retarget, NamedObject* /*owner*/, Matrix4* matrix) {
  BuildExtrusion();
  if (shapes_.empty()) return nullptr;
  NamedObject* encloser = GetGraphicEncloser();
  FaceSet* result = nullptr;
  for (Shape3D* shape : shapes_)
    if (FaceSet* part = shape->ToFaceSet(false, nullptr, nullptr)) result = CombineIndexedGeometry(result, part, encloser);
  // Without top strips neither cap is made, and the style bits can leave out either one.
  if (!top_cap.empty()) {
    for (bool top : {true, false}) {
      if (style & (top ? kFaceNoTop : kFaceNoBottom)) continue;
      FaceSet* cap = CapFaceSet(top);
      if (!cap) continue;
      cap->Reparent(encloser);
      result = CombineIndexedGeometry(result, cap, encloser);
    }
  }
  if (!result) return nullptr;
  // The parts were merged in the extrusion's own coordinates, so its placement is handed to the
  // result as a whole.
  result->center = center;
  result->scale = scale;
  result->angle = angle;
  result->axis = axis;
  result->style = style;
  result->draw_style = draw_style;
  result->PlacementChanged();
  if (matrix) {
    // The matrix changes the points themselves, and the script arrays are written again to match
    // them.
    BakeMatrixIntoPoints(result, *matrix);
    result->WriteScriptArrays();
  }
  ConvertChildToFaceSet(result, nullptr);
  if (!IsAnonymous() && Name()) result->Rename(Name());
  CopyControlNodesToFaceSet(this, result);
  result->Initialize();
  if (retarget) ChangeModifiedSource(result);
  return result;
}

Object3D* Extrusion::CreateModified(Modifier* modifier, Object3D* owner) {
  if (!modifier) return nullptr;
  BuildExtrusion();
  if (shapes_.empty()) return nullptr;
  FaceSet* faces = ToFaceSet(false, nullptr, nullptr);
  if (!faces) return nullptr;
  if (faces->material) {
    NamedObject* paint = faces->material;
    // The field is emptied before the reference is released. The material is freed only when the
    // face set is its parent; a shared one lives on with its owner.
    faces->material = nullptr;
    paint->SubRefObject(faces);
    if (paint->parent == faces) {
      paint->RemoveForDelete();
      TreeNode::Free(paint);
    }
  }
  faces->Reparent(owner);
  faces->flags |= kObjInternal;
  // The modifier works on the converted points, so the extrusion's own shapes stay unmodified.
  modifier->Modify(faces->points);
  return faces;
}

// ---- The straight spine

void MakeStraightSpine(Extrusion* extrusion, float a, float b, bool alongY) {
  auto* line = new OutlineCurveLine(nullptr, extrusion);
  // The spine is held like one set from a script: marked as shared and counted, so
  // BeforeChildClearance can release it in the usual way.
  line->flags |= kObjSharedReference;
  extrusion->record.spine = line;
  line->AddRefObject(extrusion);
  line->step = 1;
  line->style = kOutline3D;
  // With a = -5 and b = 5 the line runs from (0, -5, 0) to (0, 5, 0) along y, or from (0, 0, -5)
  // to (0, 0, 5) along z.
  const XYZ ends[2] = {alongY ? XYZ{0, a, 0} : XYZ{0, 0, a}, alongY ? XYZ{0, b, 0} : XYZ{0, 0, b}};
  line->SetControlPoints(ends);
  line->Initialize();
}
