#include "engine/3d/objects/extrusions/extrusion.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/3d/geometry/combine_indexed_geometry.h"
#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/face_set_conversion.h"
#include "engine/3d/geometry/polygon_face_draw.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/decal.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/shape_3d_texcoord.h"
#include "engine/3d/scene/texture.h"
#include "engine/geometry/geo_stream.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_matrix.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

bool InMirroredPass() { return CurrentV3dState().flags & kV3dFlipNormals; }

unsigned char ChooseDrawSide(Model3D* world, uint32_t faceStyle, bool inverse) {
  return inverse ? SetInverseDrawSide(world, faceStyle) : SetDrawSide(world, faceStyle);
}

// The section's parent is a group of outlines that combines its strokes by
// exclusive or: the swept surface is seen from its other side.
bool UnderXorGroup(Outline* section) {
  Outline* group = section ? OutlineOf(section->parent) : nullptr;
  return group && (group->style & kOutlineXorRegion);
}

void CopyCapMatrix(const Matrix4& from, Matrix4& to) { std::copy(&from[0][0], &from[0][0] + 16, &to[0][0]); }

XYZ Normalised(XYZ v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0 ? XYZ{v.x / length, v.y / length, v.z / length} : v;
}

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
  top_indent = std::max(top_indent, 0.0f);
  bottom_indent = std::max(bottom_indent, 0.0f);
  record.Initialize();
}

void Extrusion::Clearance() {
  record.Clearance();
  top_cap.clear();
  bottom_cap.clear();
  FreeShapes();
  MemFree(colors);
  colors = nullptr;
  Geometry3D::Clearance();
}

void Extrusion::BeforeChildClearance() {
  for (NamedObject** held : {&record.cross_section, &record.spine, &top_decal, &bottom_decal})
    if (*held) {
      (*held)->SubRefObject(this);
      *held = nullptr;
    }
  record.ClearMultiSec();
  for (Shape3D* shape : shapes_) shape->colors = nullptr;
  Geometry3D::BeforeChildClearance();
}

bool Extrusion::SetText(const char* text, unsigned char /*flag*/) {
  bool accepted = false;
  if (record.sections.size() >= 2) {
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
    for (Outline* section : record.sections) changed = section->EnvironmentChanged(code) || changed;
  } else if (Outline* section = record.CrossSection()) {
    changed = section->EnvironmentChanged(code);
  }
  if (changed && code == 1) ClearComponent();
  return changed;
}

bool Extrusion::IsDefaultAttrValue(void* member, void* /*value*/, unsigned char& isDefault) {
  bool atDefault = false;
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
      if (held == &record.cross_section || held == &record.spine) {
        record.ClearMultiSec();
        ClearComponent();
      }
      return held;
    }
  return Geometry3D::RefObjectDeleted(gone);
}

void Extrusion::RefObjectChanged(NamedObject* old, NamedObject* now) {
  bool sweepChanged = false;
  for (NamedObject** held : {&record.cross_section, &record.spine, &top_decal, &bottom_decal})
    if (old && *held == old) {
      *held = now;
      sweepChanged = sweepChanged || held == &record.cross_section || held == &record.spine;
    }
  if (sweepChanged) {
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
  const void* sweepInputs[] = {&r.style,           &r.cross_section,       &r.orientation,
                               &r.section_spectrum, &r.rotation,            &r.scale,
                               &r.xcenter,          &r.ycenter,             &r.xscale_center,
                               &r.yscale_center,    &r.spine_step,          &r.spine};
  const bool sweepChanged = std::find(std::begin(sweepInputs), std::end(sweepInputs), member) != std::end(sweepInputs);
  if (sweepChanged && Realized()) {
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
  if (!shapes_.empty() || !record.CrossSection() || !record.Spine()) return;
  record.CreateMultiCrossSection();
  if ((record.style & kExtrusionMultiCrossSection) && !record.sections.empty()) {
    BuildMultiSectionShapes();
    if (shapes_.empty()) return;
    record.sections.front()->GetDrawPoints();
    top_cap = record.sections.front()->GetTriangleStrips();
    bottom_cap = record.sections.back()->GetTriangleStrips();
    return;
  }
  BuildSectionShapes(record.CrossSection());
  if (shapes_.empty()) return;
  top_cap = record.CrossSection()->GetTriangleStrips();
  bottom_cap.clear();
}

void Extrusion::BuildSectionShapes(Outline* section) {
  if (!section) return;
  if (!section->IsSingleStroke()) {
    section->GetDrawPoints();
    for (Outline* stroke : OutlineChildren(section)) BuildSectionShapes(stroke);
    return;
  }
  MakeSweepShapes(section, record.Spine());
}

void Extrusion::MakeSweepShapes(Outline* section, Outline* spine) {
  if (!spine) return;
  if (!spine->IsSingleStroke()) {
    for (Outline* stroke : OutlineChildren(spine)) MakeSweepShapes(section, stroke);
    return;
  }
  NamedObject* keptSection = record.cross_section;
  NamedObject* keptSpine = record.spine;
  record.cross_section = section;
  record.spine = spine;
  MakeSweepShape(UnderXorGroup(section));
  record.cross_section = keptSection;
  record.spine = keptSpine;
}

void Extrusion::BuildMultiSectionShapes() {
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
  for (size_t at = 0; at < strokes.front().size(); ++at) {
    std::vector<Outline*> step;
    for (size_t k = 0; k < groups.size(); ++k) {
      const bool own = !groups[k]->IsSingleStroke() && at < strokes[k].size();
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
  if (!grid && refused.rows > 0) {
    LogExtrusionFault("a sweep of " + std::to_string(refused.rows) + " x " + std::to_string(refused.columns) +
                      " points is too large");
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
  shape->draw_style |= kDrawStyleHidden;
  shape->Initialize();
  surface->points = grid;
  shape->colors = colors;
  shape->Detach();
  shapes_.push_back(shape);
  inverseSides_.push_back(inverseSide);
  return shape;
}

void Extrusion::FreeShapes() {
  std::vector<Shape3D*> shapes;
  shapes.swap(shapes_);
  inverseSides_.clear();
  for (Shape3D* shape : shapes) {
    shape->colors = nullptr;
    TreeNode::Free(shape);
  }
}

void Extrusion::ClearComponent() {
  FreeShapes();
  top_cap.clear();
  bottom_cap.clear();
  ClearDrawList();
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
  const XYZ head = (style & kFaceReverseTrack) ? XYZ{-track.x, -track.y, -track.z} : track;
  if (const std::optional<std::vector<XYZ>> moved = SpineFollowingHead(*spine, head)) spine->SetControlPoints(*moved);
}

bool Extrusion::IsAttribute(Object3D* object) {
  if (object && (object == top_decal || object == bottom_decal)) return true;
  return Object3D::IsAttribute(object);
}

bool Extrusion::GetHeight(XYZ point, float& height) {
  BuildExtrusion();
  for (Shape3D* shape : shapes_)
    if (shape->GetHeight(point, height)) return true;
  return false;
}

bool Extrusion::IsTransparentMaterial() {
  for (TreeNode* node : ChildrenOf(this)) {
    NamedObject* child = NamedObjectOf(node);
    if (auto* paint = dynamic_cast<Material*>(child)) {
      if (paint->IsTransparentMaterial()) return true;
      break;
    }
  }
  for (TreeNode* node : ChildrenOf(this))
    if (auto* texture = dynamic_cast<Texture*>(NamedObjectOf(node))) {
      if (texture->IsTransparentMaterial()) return true;
      break;
    }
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
  const std::optional<SectionMatrix>& section = top ? record.first_matrix : record.last_matrix;
  Outline* spine = record.Spine();
  const float indent = top ? top_indent : bottom_indent;
  if (indent == 0 || !spine) return section ? &section->m : nullptr;
  const float length = spine->CurveLength();
  XYZ point{0, 0, 0}, direction{0, 0, 0}, end{0, 0, 0}, endDirection{0, 0, 0};
  spine->CalculatePointAtLength(top ? length * top_indent : length * (1 - bottom_indent), point, direction);
  spine->CalculatePointAtLength(top ? 0 : length, end, endDirection);
  if (spine->Dimension() == 2 && record.section_axis.z == 1.0f) {
    point = LaidInXZ(point);
    direction = LaidInXZ(direction);
    end = LaidInXZ(end);
    endDirection = LaidInXZ(endDirection);
  }
  translation_3d(point.x - end.x, point.y - end.y, point.z - end.z, made);
  Matrix4 turn;
  if (GetAlignRotationMatrix(end, record.section_axis, endDirection, direction, turn))
    array_multiplication_444(made, turn, made);
  if (section) array_multiplication_444(made, section->m, made);
  return &made;
}

bool Extrusion::DrawCap(bool top, Model3D* world, DrawStyle drawStyle, Material* material, FaceRenderStruct& render) {
  const uint32_t faceStyle = render.face_style;
  const bool inverse = top == InMirroredPass();
  if (!ChooseDrawSide(world, faceStyle, inverse)) return false;
  RGBA colour = top ? top_color : bottom_color;
  const bool colourMaterial = !material || colour.alpha != 0;
  if (!material && colour.alpha == 0) colour.alpha = 255;
  if (colourMaterial) V3dEnableColorMaterial(0);
  Matrix4 made;
  const Matrix4* placement = GetCapMatrix(top, made);
  Matrix4 identity;
  InitialMatrix(identity);
  Matrix4 capMatrix;
  CopyCapMatrix(placement ? *placement : identity, capMatrix);
  Outline* outline = CapOutline(top);
  NamedObject* decalObject = top ? top_decal : bottom_decal;
  auto* decal = dynamic_cast<Decal*>(decalObject);
  NamedObject* diffuse = material ? material->diffuse_map : nullptr;
  if (decal && decal->EnableDecal() && material) material->diffuse_map = nullptr;
  const XYWH bounds = CapTextureRect(outline, material);
  render.left = bounds.x;
  render.top = bounds.y;
  render.width = bounds.w;
  render.height = bounds.h;
  XYZ point{0, 0, 0}, direction{0, 0, 1};
  if (Outline* spine = record.Spine())
    spine->CalculatePointAtLength(top ? spine->CurveLength() * top_indent
                                      : spine->CurveLength() * (1 - bottom_indent),
                                  point, direction);
  if (!(style & kFaceClockwise)) direction = XYZ{-direction.x, -direction.y, -direction.z};
  // The bottom cap is drawn from its other side, whose normals the device
  // turns round.
  render.normal = Normalised(direction);
  render.matrix = &capMatrix;
  render.stream = (top || bottom_cap.empty()) ? std::span<const float>(top_cap) : std::span<const float>(bottom_cap);
  render.colour = colour;
  if ((faceStyle & kFaceDrawWire) || int32_t(drawStyle) < 0) DrawPolygonStreamWire(&render);
  else DrawPolygonStreamShaded(&render);
  if (decal) {
    Texture::DisableTexture();
    if (material) material->diffuse_map = diffuse;
  }
  if (colourMaterial) glDisable(GL_COLOR_MATERIAL);
  V3dDefaultColor();
  return true;
}

void Extrusion::DrawCaps(Model3D* world, DrawStyle drawStyle, uint32_t faceStyle, Material* material,
                         ModifierStack3D* stack) {
  FaceRenderStruct render;
  InitFaceRenderStruct(&render);
  render.world = world;
  render.material = material;
  render.owner = this;
  render.face_style = faceStyle;
  render.modifier_stack = stack;
  render.color_modifiers = stack ? &stack->ColorModifiers() : nullptr;
  Matrix4 reflect{};
  Matrix4 placement{};
  if (material) {
    material->EnableMaterial(this);
    if (material->style & kMaterialPlaneReflect) {
      render.plane_mapping = 1;
      render.plane_normal = material->plane_normal;
    } else if (material->reflectionTexture.name || material->refractionTexture.name) {
      GetViewProjectedTextureMatrix(this, reflect);
      render.reflect_matrix = &reflect;
    }
    auto* colouring = dynamic_cast<Modifier*>(material->clr_modifier);
    if (colouring && (colouring->style & kModifierSpace))
      if (Object3D* above = AsObject3D(ParentObject()); above && above->GetGeometryMatrix(placement))
        render.geometry_matrix = &placement;
  }
  const bool topDrawn = (faceStyle & kFaceNoTop) || DrawCap(true, world, drawStyle, material, render);
  if (topDrawn && !(faceStyle & kFaceNoBottom)) DrawCap(false, world, drawStyle, material, render);
  if (material) material->DisableMaterial();
}

XYWH Extrusion::CapTextureRect(Outline* outline, Material* material) {
  auto* texture = material ? dynamic_cast<Texture*>(material->diffuse_map) : nullptr;
  if ((record.style & kExtrusionMultiCrossSection) && texture && texture->wrap_mode == kWrapPlane) {
    XYZWHD box{0, 0, 0, 0, 0, 0};
    BoundBoxBeforeTransform(box, 0);
    if (texture->wrap_axis == kWrapDimensionY) return XYWH{box.x, box.z, box.w, box.d};
    if (texture->wrap_axis == kWrapDimensionX) return XYWH{box.z, box.y, box.d, box.h};
    return XYWH{box.x, box.y, box.w, box.h};
  }
  return outline ? outline->BoundRect(0) : XYWH{0, 0, 0, 0};
}

// ---- Drawing

bool Extrusion::DrawPass(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack, Material* material) {
  const uint32_t faceStyle = style | ((drawStyle & kDrawStyleWireFrame) ? uint32_t(kFaceDrawWire) : 0u);
  if (!top_cap.empty()) DrawCaps(world, drawStyle, faceStyle, material, stack);
  if (material) material->EnableMaterial(this);
  bool drawn = true;
  for (size_t k = 0; k < shapes_.size(); ++k) {
    Shape3D* shape = shapes_[k];
    if (!shape->surface) continue;
    if (!ChooseDrawSide(world, faceStyle, InMirroredPass() != bool(inverseSides_[k]))) {
      drawn = false;
      break;
    }
    SurfaceRenderStruct render;
    InitSurfaceRenderStruct(&render);
    render.face_style = faceStyle;
    render.material = material;
    render.scale_matrix = GetScaleMatrix();
    render.colors = shape->GetInternalColors();
    render.world = world;
    render.alpha = 1.0f;
    render.object = shape;
    render.modifier_stack = stack;
    render.color_modifiers = stack ? &stack->ColorModifiers() : nullptr;
    render.crease_angle = shape->crease_angle;
    if (material && (material->diffuse_map || material->bump_map)) render.tex_coords = shape->GetInternalTexCoord();
    Matrix4 reflect{};
    if (material && (material->style & kMaterialPlaneReflect)) {
      render.plane_mapping = 1;
      render.plane_normal = material->plane_normal;
      if (material->reflectionTexture.name || material->refractionTexture.name)
        render.tex_coords = shape->GetInternalTexCoord();
    } else if (material && (material->reflectionTexture.name || material->refractionTexture.name)) {
      GetViewProjectedTextureMatrix(this, reflect);
      render.reflect_matrix = &reflect;
    }
    shape->surface->DrawSelf(&render);
  }
  if (material) material->DisableMaterial();
  return drawn;
}

void Extrusion::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  if ((drawStyle & kDrawStylePassBit) != (draw_style & kDrawStylePassBit)) return;
  BuildExtrusion();
  if (shapes_.empty()) return;
  const uint32_t savedStyle = style;
  const bool twoPasses = back_material && !(style & (kFaceFrontFaceOnly | kFaceBackFaceOnly));
  if (twoPasses) style |= kFaceFrontFaceOnly;
  const bool drawn = DrawPass(world, drawStyle, stack, dynamic_cast<Material*>(GetMaterial()));
  if (twoPasses && drawn) {
    style = (style & ~uint32_t(kFaceFrontFaceOnly)) | kFaceBackFaceOnly;
    CullFrontFaces();
    DrawPass(world, drawStyle, stack, dynamic_cast<Material*>(back_material));
    glDisable(GL_CULL_FACE);
  }
  style = savedStyle;
}

// ---- Picking

bool Extrusion::HitTestCap(bool top, XY point, Matrix4* matrix) {
  Outline* outline = CapOutline(top);
  const GeoStream* drawn = outline ? outline->GetDrawPoints() : nullptr;
  const int dimension = outline ? outline->Dimension() : 2;
  const int count = drawn ? int(ElementCount(drawn)) / dimension : 0;
  if (count < 3) return false;
  Matrix4 made, placement, whole;
  const Matrix4* cap = GetCapMatrix(top, made);
  if (cap) CopyCapMatrix(*cap, whole);
  else InitialMatrix(whole);
  if (GetGeometryMatrix(placement)) array_multiplication_444(placement, whole, whole);
  if (matrix) array_multiplication_444(*matrix, whole, whole);
  OwnedGeoStream flat(NewGeoStream(count * 2));
  if (!flat) return false;
  for (int k = 0; k < count; ++k) {
    XYZ p{drawn->Elements()[k * dimension], drawn->Elements()[k * dimension + 1], 0};
    Transform(whole, p);
    flat->Elements()[2 * k] = p.x;
    flat->Elements()[2 * k + 1] = p.y;
  }
  uint32_t hit = 0;
  int index = 0;
  CommonHitTest(flat.get(), point.x, point.y, hit, GetHitSettings().interiorTest, GetHitSettings().hitTolerance, index);
  return hit != 0;
}

NamedDrawingObject* Extrusion::PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                        XYZ& normal, XY& texcoord, bool flag) {
  BuildExtrusion();
  for (Shape3D* shape : shapes_)
    if (shape->PickSelf(point, matrix, mode, value, hit, normal, texcoord, flag)) return this;
  if ((style & kFaceNoTop) && (style & kFaceNoBottom)) return nullptr;
  if (!record.Spine() || !record.CrossSection()) return nullptr;
  if (!(style & kFaceNoTop) && HitTestCap(true, point, matrix)) return this;
  if (!(style & kFaceNoBottom) && HitTestCap(false, point, matrix)) return this;
  return nullptr;
}

// ---- Conversion

FaceSet* Extrusion::CapFaceSet(bool top) {
  const std::vector<float>& strips = (!top && !bottom_cap.empty()) ? bottom_cap : top_cap;
  FaceSet* faces = BuildFaceSetFromPolygonStream(strips);
  if (!faces || !record.Spine()) return faces;
  Matrix4 made;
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
  result->center = center;
  result->scale = scale;
  result->angle = angle;
  result->axis = axis;
  result->style = style;
  result->draw_style = draw_style;
  result->PlacementChanged();
  if (matrix) {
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
    faces->material = nullptr;
    paint->SubRefObject(faces);
    if (paint->parent == faces) {
      paint->RemoveForDelete();
      TreeNode::Free(paint);
    }
  }
  faces->Reparent(owner);
  faces->flags |= kObjInternal;
  modifier->Modify(faces->points);
  return faces;
}

// ---- The straight spine

void MakeStraightSpine(Extrusion* extrusion, float a, float b, bool alongY) {
  auto* line = new OutlineCurveLine(nullptr, extrusion);
  line->flags |= kObjSharedReference;
  extrusion->record.spine = line;
  line->AddRefObject(extrusion);
  line->step = 1;
  line->style = kOutline3D;
  const XYZ ends[2] = {alongY ? XYZ{0, a, 0} : XYZ{0, 0, a}, alongY ? XYZ{0, b, 0} : XYZ{0, 0, b}};
  line->SetControlPoints(ends);
  line->Initialize();
}
