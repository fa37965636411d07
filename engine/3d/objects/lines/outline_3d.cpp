/*
 * Draws, picks and measures a referenced outline in space. DrawSelf asks GetMaterial which way to
 * go: without a material the strokes go straight to OpenGL, with one they pass through
 * BuildOutlineRibbons and BuildRibbon into surfaces cached in ribbons_. Changes of shape go
 * through ClearComponent, which drops that cache and marks the boxes stale, and DrawSelf also
 * compares the outline's shape generation. Intensity changes leave color alone and write
 * currentColour, the colour the line drawing uses.
 */
#include "engine/3d/objects/lines/outline_3d.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/3d/geometry/extrusion_record.h"
#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/lines/lightning.h"
#include "engine/3d/objects/lines/ray.h"
#include "engine/3d/objects/lines/site_3d.h"
#include "engine/3d/scene/camera.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/app/app_context.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/script/types/type_matrix.h"
#include "engine/vector/modifiers/modifier.h"
#include "engine/vector/primitives/outline_polygon.h"
#include "engine/vector/primitives/outline_primitive_3d.h"

namespace {

// Marks a value not worked out yet. It must equal the number centreCache_ starts with in the
// header, because GetCenter knows an empty cache by this comparison.
constexpr float kUnset = 100000.0f;

// Tests by address whether a member lies inside a composite record, so that a notice about one
// inner value, such as thick_evolve.maxValue, counts as one about the whole record. The end
// address is excluded.
template <class Record>
bool IsWithin(const void* member, const Record& record) {
  const auto* at = static_cast<const char*>(member);
  const auto* first = reinterpret_cast<const char*>(&record);
  return at >= first && at < first + sizeof(Record);
}

// The numbers here and in SetThickEvolveDefault must stay the same, or IsDefaultAttrValue would
// report an untouched line as changed.
bool ThickEvolveAtDefault(const FloatEvolvement& e) {
  return e.base.style == kEvolvePercentage && !e.base.curvePoints && e.constValue == 100 && e.maxValue == 200 &&
         e.minValue == 0;
}

void SetThickEvolveDefault(FloatEvolvement& e) {
  e.base.style = kEvolvePercentage;
  e.constValue = 100;
  e.maxValue = 200;
  e.minValue = 0;
}

uint8_t Scaled(uint8_t channel, float factor) {
  return uint8_t(std::clamp(float(channel) * factor, 0.0f, 255.0f));
}

// The lines across a mesh's border points: b − 1 lines from the first side
// to the third, a − 1 from the second to the fourth.
void DrawMeshGridLines(const GeoStream* points, int dimension, int a, int b, RGBA colour, float width) {
  const int n = PointCount(points, dimension);
  auto point = [&](int k) { return PathPoint(points, dimension, k); };
  auto line = [&](int from, int to) {
    // A stream with fewer border points than a and b call for loses the lines it cannot supply
    // instead of being read past its end.
    if (from < 0 || to < 0 || from >= n || to >= n) return;
    const XYZ p = point(from), q = point(to);
    V3dVertex(p.x, p.y, p.z);
    V3dVertex(q.x, q.y, q.z);
  };
  // Lighting would shade the lines instead of showing their plain colour, so it is off while they
  // are drawn and comes back only if it was on before.
  const GLboolean lit = glIsEnabled(GL_LIGHTING);
  if (lit) glDisable(GL_LIGHTING);
  glLineWidth(width);
  V3dStartRenderLine();
  V3dColor(colour);
  // The border points run round the mesh, so the numbers of facing points have a constant sum.
  // With a = 2 and b = 3 this loop joins 1 to 7 and 2 to 6, and the next joins 4 to 9.
  for (int j = 1; j < b; ++j) line(j, a + 2 * b - j);
  for (int j = 1; j < a; ++j) line(b + j, 2 * (a + b) - j);
  V3dEndRender();
  glLineWidth(1.0f);
  V3dDefaultColor();
  if (lit) glEnable(GL_LIGHTING);
}

// Picks a single stroke directly and goes down into the children of a compound outline. The depth
// is written by a hit; the pick record is filled only when there is an application context.
bool PickOutlineCurve(Outline& shape, XY point, const Matrix4* matrix, float& depth) {
  if (shape.IsSingleStroke()) {
    const GeoStream* points = shape.GetDrawPoints();
    const float tolerance = GetHitSettings().hitTolerance;
    unsigned long kind = 0;
    int index = -1;
    XYZ position{0, 0, 0};
    if (!PickOnCurve(point, tolerance, tolerance, tolerance, matrix, points, shape.Dimension(), kind, depth, index,
                     position))
      return false;
    if (g_appContext) {
      PickStruct& record = g_appContext->pickInfo;
      record.hitIndices.clear();
      record.hitIndices.push_back(index);
      // A hit on an edge lies between two points, so both are recorded: index 4 gives 4 and 5.
      if (kind == kCurveHitEdge) record.hitIndices.push_back(index + 1);
      record.hitKind = kind;
    }
    return true;
  }
  (void)shape.GetDrawPoints();
  bool any = false;
  for (Outline* child : OutlineChildren(&shape)) {
    float childDepth = kUnset;
    if (!PickOutlineCurve(*child, point, matrix, childDepth)) continue;
    // The greatest depth among the hit children wins: 0.2 followed by 0.7 leaves 0.7. The first
    // hit replaces whatever the caller passed in.
    if (!any || childDepth > depth) depth = childDepth;
    any = true;
  }
  return any;
}

}  // namespace

float LineWidthInPixels(float length, float low, float high) {
  float pixels = 0;
  if (length >= kGeoPixelBandStart && length < kGeoRelativeStart)
    pixels = std::round(length - kGeoPixelZero);
  else
    pixels = float(CurrentDrawGC().PixelX(length));
  // The clamp also catches pixel codes below the zero code, which come out negative and are raised
  // to low.
  return std::clamp(pixels, low, high);
}

// Finds the angle between the z axis and the line from centre to eye, and turns by it about an
// axis through the centre. When it returns false, turn has not been written and must not be used.
bool CameraTurn(Model3D* world, Matrix4& turn) {
  if (!world) return false;
  XYZ eye = world->eye, centre = world->centre, up = world->up;
  if (auto* camera = dynamic_cast<Camera*>(world->camera)) {
    eye = camera->eye_position;
    centre = camera->look_center;
    up = camera->up_vector;
  }
  const XYZ v{eye.x - centre.x, eye.y - centre.y, eye.z - centre.z};
  const float a = VectorAngle(v, XYZ{0, 0, 1});
  // At half a turn the two directions are opposite and their cross product is zero, which gives no
  // axis, so the up vector serves as one.
  if (a > 3.141f && a < 3.142f) {
    rotation_arbitrary(3.1415925f, up, centre, turn);
    return true;
  }
  // An angle of 0 needs no turn, and one that is not finite, as may come from an eye lying on the
  // centre, allows none.
  if (a == 0 || !std::isfinite(a)) return false;
  XYZ about{0, 0, 0};
  // With the eye at (10, 0, 0) and the centre at the origin, the axis is (0, -10, 0) and the angle
  // a quarter turn, which carries x onto z.
  CrossProduct(v, XYZ{0, 0, 1}, about);
  rotation_arbitrary(a, about, centre, turn);
  return true;
}

Outline3D::Outline3D(unsigned long classId, const char* name, NamedObject* parent)
    : Geometry3D(classId, name, parent) {
  thick = drawable_clip::PixelLength(1);
  SetThickEvolveDefault(thick_evolve);
}

Outline3D::Outline3D(const char* name, NamedObject* parent)
    : Outline3D(RegisteredType("Outline3D") ? RegisteredType("Outline3D")->ClassID() : 0, name, parent) {}

Outline3D* AsOutline3D(TreeNode* node) { return dynamic_cast<Outline3D*>(node); }

Outline* Outline3D::GetOutline() { return dynamic_cast<Outline*>(outline); }

// ---- Object model

void Outline3D::Initialize() {
  // The drawn colour must start from the set one, as fields may have been given values since
  // construction.
  currentColour = color;
  Geometry3D::Initialize();
}

void Outline3D::Clearance() {
  // The ribbons are detached from the tree, so freeing the children would not reach them; they
  // have to be freed here.
  FreeRibbons();
  thick_evolve.base.Clearance();
  color_evolve.Clearance();
  Geometry3D::Clearance();
}

void Outline3D::BeforeChildClearance() {
  // The reference is given back and the pointer cleared before the base goes on, so that later
  // teardown cannot reach the outline through this line.
  if (outline) outline->SubRefObject(this);
  outline = nullptr;
  Geometry3D::BeforeChildClearance();
}

bool Outline3D::IsDefaultAttrValue(void* member, void*, unsigned char& answer) {
  if (!IsWithin(member, thick_evolve)) return false;
  answer = ThickEvolveAtDefault(thick_evolve) ? 1 : 0;
  return true;
}

void* Outline3D::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == outline) {
    // The outline is already going away, so its reference is not given back here; the pointer is
    // cleared and everything built from the outline dropped. The address of the cleared field is
    // the answer.
    outline = nullptr;
    ClearComponent();
    return &outline;
  }
  return Geometry3D::RefObjectDeleted(gone);
}

void Outline3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && outline == old) {
    outline = now;
    ClearComponent();
  }
  Geometry3D::RefObjectChanged(old, now);
}

bool Outline3D::AllowAttrChange(void* member, TaggedValue& value) {
  // Written as a negated comparison so that a NaN, for which every comparison is false, is refused
  // along with 0 and negative values.
  if (member == &thick && !(value.value.f > 0)) {
    if (g_scriptContext)
      g_scriptContext->LogFault(std::string("Outline3D \"") + (Name() ? Name() : "") +
                                "\": \"thick\" must be above 0; the value is refused");
    return false;
  }
  return Geometry3D::AllowAttrChange(member, value);
}

void Outline3D::WhenAttributeChanged(void* member) {
  // Before Initialize there is nothing built to drop, so the shape fields clear the caches only
  // once the object is initialised.
  const bool initialised = flags & kObjInitialized;
  if (member == &color) {
    currentColour = color;
  } else if (member == &outline || member == &axis || member == &angle || member == &thick ||
             IsWithin(member, thick_evolve)) {
    if (initialised) ClearComponent();
  } else if (IsWithin(member, color_evolve)) {
    // Ribbons take their width from thick_evolve but nothing from color_evolve, so they can stay
    // and only the draw list goes.
    if (initialised) ClearDrawList();
  }
  Geometry3D::WhenAttributeChanged(member);
}

void Outline3D::FreeRibbons() {
  for (Shape3D* ribbon : ribbons_) TreeNode::Free(ribbon);
  ribbons_.clear();
}

void Outline3D::ClearComponent() {
  // A negative width marks a box as stale; BoundBoxBeforeTransform takes only a positive one as
  // cached.
  box.w = -1;
  boxBeforeTransform.w = -1;
  FreeRibbons();
  ClearDrawList();
}

void Outline3D::ClearTexCoord() {
  for (Shape3D* ribbon : ribbons_) ribbon->ClearTexCoord();
}

void Outline3D::RotateSimple(double turn, XYZ about, XYZ point, bool keepPivot) {
  ClearComponent();
  Geometry3D::RotateSimple(turn, about, point, keepPivot);
}

void Outline3D::Rotate(XYZ from, XYZ to, unsigned long mode, XYZ centre, bool keepPivot) {
  ClearComponent();
  Geometry3D::Rotate(from, to, mode, centre, keepPivot);
}

void Outline3D::Flip(unsigned short axisCode, float position) {
  Outline* shape = GetOutline();
  if (!shape) return;
  if (axisCode == 4) shape->HFlip(position);
  if (axisCode == 5) shape->VFlip(position);
  // The mirror maps z to 2 * position - z: with position 5, a point at z = 2 goes to 8. A 2D
  // outline has no z to mirror and is left as it is.
  if (axisCode == 6 && shape->Dimension() == 3) {
    // Mirrored in z about the plane z = position.
    Matrix4 mirror = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 2 * position}, {0, 0, 0, 1}};
    shape->Transform(mirror);
  }
  // Only the boxes are marked stale here. Ribbons are replaced when DrawSelf finds that the
  // outline's shape generation differs from the one they were built from.
  box.w = -1;
  boxBeforeTransform.w = -1;
  for (TreeNode* child : ChildrenOf(this))
    if (Object3D* node = AsObject3D(child)) node->Flip(axisCode, 0);
}

void Outline3D::Modify(Modifier* modifier) {
  if (!modifier) return;
  Outline* shape = GetOutline();
  if (!shape) return;
  Outline* before = shape;
  static_cast<ModifierBase*>(modifier)->Modify(shape, static_cast<unsigned char>(0));
  // A modifier that works in place leaves the pointer alone, and the reference held stays right.
  // Only a replacement needs the old reference given back and a new one taken.
  if (shape == before) return;
  if (outline) outline->SubRefObject(this);
  outline = shape;
  if (outline) outline->AddRefObject(this);
  ClearComponent();
}

// ---- Colours

RGBA Outline3D::GetRGBA() {
  if (SceneMaterial* paint = AsSceneMaterial(material)) return paint->MaterialRGBA();
  return currentColour;
}

RGBA Outline3D::GetRGBAIntensity() {
  if (SceneMaterial* paint = AsSceneMaterial(material)) return paint->MaterialRGBAIntensity();
  auto ratio = [](uint8_t now, uint8_t base) { return base == 0 ? uint8_t(255) : uint8_t(now / base); };
  return RGBA{ratio(currentColour.red, color.red), ratio(currentColour.green, color.green),
              ratio(currentColour.blue, color.blue), 255};
}

void Outline3D::SetRGBAIntensity(float* rgba) {
  if (!rgba) return;
  if (SceneMaterial* paint = AsSceneMaterial(material)) {
    paint->MaterialSetRGBAIntensity(rgba);
    return;
  }
  // Scaling starts from color and not from the last result, so repeated calls do not pile up: a
  // channel of 200 gives 100 at 0.5, then 255 at 1.5, where 300 is clamped.
  currentColour = RGBA{Scaled(color.red, rgba[0]), Scaled(color.green, rgba[1]), Scaled(color.blue, rgba[2]),
                       Scaled(color.alpha, rgba[3])};
}

void Outline3D::SetFillColor(const RGBA& colour, bool changeAlpha) {
  if (SceneMaterial* paint = AsSceneMaterial(material)) paint->MaterialSetFillColor(colour, changeAlpha);
  // Both colours are written so that the change shows at once and a later SetRGBAIntensity scales
  // from the new colour.
  for (RGBA* held : {&color, &currentColour}) {
    held->red = colour.red;
    held->green = colour.green;
    held->blue = colour.blue;
  }
}

// ---- Geometry queries

void Outline3D::GetCenter(XYZ& centre) {
  // One coordinate equal to the mark is enough to count the cache as empty. The centre is then the
  // local origin carried by the placement, or the origin itself when there is no placement matrix.
  if (centreCache_.x == kUnset || centreCache_.y == kUnset || centreCache_.z == kUnset) {
    centreCache_ = XYZ{0, 0, 0};
    Matrix4 placement;
    if (GetGeometryMatrix(placement)) Transform(placement, centreCache_);
  }
  centre = centreCache_;
}

void Outline3D::BoundBoxBeforeTransform(XYZWHD& out, int flag) {
  if (boxBeforeTransform.w > 0) {
    out = boxBeforeTransform;
    return;
  }
  Outline* shape = GetOutline();
  if (!shape) {
    out = XYZWHD{0, 0, 0, 0, 0, 0};
    return;
  }
  // Ribbons have a width that the bare stroke lacks, so once they exist the box is taken from
  // them.
  if (!ribbons_.empty()) {
    XYZWHD united{0, 0, 0, 0, 0, 0};
    for (Shape3D* ribbon : ribbons_) {
      XYZWHD own{0, 0, 0, 0, 0, 0};
      ribbon->BoundBoxBeforeTransform(own, flag);
      united = CombineBox(united, own);
    }
    boxBeforeTransform = united;
  } else {
    boxBeforeTransform = OutlineBoundBox(shape, flag);
  }
  out = boxBeforeTransform;
}

void Outline3D::SetTrack(XYZ& track) {
  Outline* shape = GetOutline();
  auto* curve = dynamic_cast<OutlineCurve*>(shape);
  // Only a curve with control points can be moved along its track; for other outlines the call
  // returns before dropping anything.
  if (!curve || !curve->points) return;
  ClearComponent();
  XYZ move = track;
  if (style & kFaceReverseTrack) move = XYZ{-move.x, -move.y, -move.z};
  std::span<float> controls = FloatsOfBlock(curve->points);
  const int d = shape->Dimension();
  // The resampling works on an owned copy of the control values. The curve keeps its own block
  // until SetControlPoints hands it the finished list.
  OwnedGeoStream stream(NewGeoStream(int(controls.size())));
  if (!stream) return;
  std::copy(controls.begin(), controls.end(), stream->Elements());
  ResampleStreamFromPoint(stream.get(), d, shape->CurveLength(), move);
  std::vector<XYZ> moved;
  for (int k = 0; k < PointCount(stream.get(), d); ++k) moved.push_back(PathPoint(stream.get(), d, k));
  curve->SetControlPoints(moved);
}

NamedObject* Outline3D::GetMaterial() {
  if (material) return material;
  for (NamedObject* above = ParentObject(); above; above = above->ParentObject()) {
    if (!(above->ObjTag() & kTag3DObject)) continue;
    Object3D* node = AsObject3D(above);
    if (!node) continue;
    const uint32_t tag = node->ObjTag3D();
    // An enclosing line without a material does not end the search; the walk goes on to its
    // parents.
    if (tag & kTag3DLine)
      if (Geometry3D* line = AsGeometry3D(node); line && line->material) return line->material;
    // A modified copy ends the walk with its own answer, even when that is null.
    if (tag & kTag3DModifiedCopy) return node->GetMaterial();
  }
  return nullptr;
}

Object3D* Outline3D::CreateModified(Modifier* modifier, Object3D* owner) {
  Outline* shape = GetOutline();
  if (!modifier || !shape) return nullptr;
  auto* made = new Outline3D(nullptr, owner);
  // The fields are set before Initialize, which copies color into currentColour; set later, the
  // colour would not be the one drawn.
  made->color = color;
  made->thick = thick;
  Object* copied = shape->Copy(made, nullptr, 0, 1);
  made->outline = copied ? copied->AsNamedObject() : nullptr;
  if (made->outline) made->outline->AddRefObject(made);
  made->center = center;
  made->scale = scale;
  made->axis = axis;
  made->angle = angle;
  made->PlacementChanged();
  made->flags |= kObjInternal;
  made->Initialize();
  // The modifier works on the copied outline, so this line's own outline keeps its shape. If the
  // copy failed, Modify finds no outline and returns.
  made->Modify(modifier);
  return made;
}

NamedDrawingObject* Outline3D::PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& depth, XYZ& hit,
                                       XYZ& normal, XY& texcoord, bool detail) {
  if (!ribbons_.empty()) {
    // The first ribbon hit decides. The answer is this line and not the ribbon, which is private
    // to it.
    for (Shape3D* ribbon : ribbons_)
      if (ribbon->PickSelf(point, matrix, mode, depth, hit, normal, texcoord, detail)) return this;
    return nullptr;
  }
  Outline* shape = GetOutline();
  if (!shape) return nullptr;
  Matrix4 placement;
  Matrix4 product;
  const Matrix4* m = matrix;
  // The placement is applied to the points first and the caller's matrix after it. With no
  // caller's matrix the placement serves alone, and with no placement the caller's is used as it
  // came.
  if (GetGeometryMatrix(placement)) {
    if (matrix) {
      Multiply4(*matrix, placement, product);
      m = &product;
    } else {
      m = &placement;
    }
  }
  return PickOutlineCurve(*shape, point, m, depth) ? this : nullptr;
}

// ---- Drawing

void Outline3D::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  Outline* shape = GetOutline();
  if (!shape || draw_end <= draw_start) return;
  if (!GetMaterial()) {
    DrawOutlineLines(*shape);
    return;
  }
  if (!SetDrawSide(world, style)) return;
  // Ribbons of an outline that changed shape since are built again.
  if (!ribbons_.empty() && shape->ShapeGeneration() != ribbonsGeneration_) ClearComponent();
  // Ribbons are kept from one drawing to the next; they are built when there are none, either at
  // first or after ClearComponent.
  if (ribbons_.empty()) {
    BuildOutlineRibbons(world, *shape);
    ribbonsGeneration_ = shape->ShapeGeneration();
  }
  for (Shape3D* ribbon : ribbons_) {
    ribbon->draw_style = draw_style;
    ribbon->DrawSelf(world, drawStyle, stack);
  }
}

void Outline3D::DrawOutlineLines(Outline& shape) {
  if (!shape.IsSingleStroke()) {
    (void)shape.GetDrawPoints();
    for (Outline* child : OutlineChildren(&shape)) DrawOutlineLines(*child);
    return;
  }
  auto* points = const_cast<GeoStream*>(shape.GetDrawPoints());
  const int d = shape.Dimension();
  const float width = LineWidthInPixels(thick, kOutline3DMinWidth, kOutline3DMaxWidth);
  if (auto* mesh = dynamic_cast<OutlineMesh*>(&shape)) {
    // The border of a mesh is drawn whole, from 0 to 1 and without evolvements, and its inner
    // lines are added after it. For meshes draw_start and draw_end only decide in DrawSelf whether
    // anything is drawn.
    DrawOutline3D(points, d, currentColour, width, -1.0f, nullptr, nullptr, 0, 1.0f);
    DrawMeshGridLines(points, d, mesh->aNum, mesh->bNum, currentColour, width);
  } else if (auto* mesh3D = dynamic_cast<OutlineMesh3D*>(&shape)) {
    DrawOutline3D(points, d, currentColour, width, -1.0f, nullptr, nullptr, 0, 1.0f);
    DrawMeshGridLines(points, d, mesh3D->aNum, mesh3D->bNum, currentColour, width);
  } else {
    DrawOutline3D(points, d, currentColour, width, -1.0f, &thick_evolve, &color_evolve, draw_start, draw_end);
  }
}

void Outline3D::BuildOutlineRibbons(Model3D* world, Outline& shape) {
  if (!shape.IsSingleStroke()) {
    (void)shape.GetDrawPoints();
    for (Outline* child : OutlineChildren(&shape)) BuildOutlineRibbons(world, *child);
    return;
  }
  Matrix4 turn;
  const bool turned = CameraTurn(world, turn);
  BuildRibbon(turn, turned, shape);
}

// Turns the stroke so that the view runs along z, widens it in the xy plane, gives the two sides
// their depth back and turns the result back into place. Widening across the view is what makes
// the band face the camera.
void Outline3D::BuildRibbon(const Matrix4& turn, bool turned, Outline& stroke) {
  const GeoStream* drawn = stroke.GetDrawPoints();
  const int d = stroke.Dimension();
  const int count = PointCount(drawn, d);
  // A single point has no direction to widen across, so it gives no ribbon.
  if (count < 2) return;
  std::vector<XYZ> carried;
  carried.reserve(size_t(count));
  for (int k = 0; k < count; ++k) {
    XYZ p = PathPoint(drawn, d, k);
    if (d == 2) p.z = 0;
    if (turned) Transform(turn, p);
    carried.push_back(p);
  }
  // The helper line is a tree object and must end through TreeNode::Free; the deleter sees to that
  // on the early returns below as well.
  std::unique_ptr<OutlineCurveLine, void (*)(OutlineCurveLine*)> flat(new OutlineCurveLine(nullptr, nullptr),
                                                                       [](OutlineCurveLine* l) { TreeNode::Free(l); });
  flat->SetControlPoints(carried);
  flat->Initialize();
  PenShape pen;
  pen.halfWidth = thick / 2;
  // The width varies only when the evolvement has a curve or values; otherwise the pen keeps its
  // constant width. The pen lives no longer than this call, so the captured pointer to the member
  // stays valid.
  if (thick_evolve.base.curvePoints || thick_evolve.base.values) {
    FloatEvolvement* evolve = &thick_evolve;
    pen.thickness = [evolve](float distance, float total) { return float(evolve->base.GetEvolveValue(distance, total)); };
  }
  flat->MakeUniformOutlines(pen, false);
  const GeoStream* left = flat->LeftSidePoints();
  const GeoStream* right = flat->RightSidePoints();
  const int n = PointCount(left, 2);
  // Both sides are read with the same index below, so the right one needs at least as many points
  // as the left.
  if (n < 2 || PointCount(right, 2) < n) return;
  XYZMatrix* grid = NewXYZMatrix(2, n, 0, 0);
  if (!grid) return;
  for (int j = 0; j < n; ++j) {
    float z = carried[size_t(std::min(j, count - 1))].z;
    // The sides are flat and may have another number of points than the stroke, so their depth is
    // interpolated between the stroke points around them. With depths 2 and 6 and f = 0.5, z = 2 +
    // 4 * 0.5 = 4.
    if (n != count) {
      int i = 0;
      float f = 0;
      DistributionDelta(j, n, count, i, f);
      i = std::clamp(i, 0, count - 1);
      const int next = std::min(i + 1, count - 1);
      z = carried[size_t(i)].z + (carried[size_t(next)].z - carried[size_t(i)].z) * f;
    }
    // The grid has two rows of n points, the left side first: with n = 3 the left side takes 0 to
    // 2 and the right side 3 to 5.
    grid->Points()[j] = XYZ{left->Elements()[2 * j], left->Elements()[2 * j + 1], z};
    grid->Points()[n + j] = XYZ{right->Elements()[2 * j], right->Elements()[2 * j + 1], z};
  }
  Matrix4 back;
  // The inverse replaces the matrix it is given, so it is taken on a copy and the caller's turn
  // stays as it was.
  std::memcpy(back, turn, sizeof(Matrix4));
  if (turned && GetInverseMatrix(back))
    for (int k = 0; k < 2 * n; ++k) Transform(back, grid->Points()[k]);
  auto* ribbon = new Shape3D(nullptr, this);
  auto* band = new Surface(nullptr, ribbon);
  band->points = grid;
  band->flags |= kObjSharedReference;
  ribbon->surface = band;
  band->AddRefObject(ribbon);
  band->Initialize();
  ribbon->flags |= kObjInternal;
  ribbon->Initialize();
  // Once detached, the ribbon is no longer among this line's children. From here on ribbons_ is
  // its owner, and FreeRibbons must free it.
  ribbon->Detach();
  ribbons_.push_back(ribbon);
}

// ---- Registration

void InitializeLightningClasses() {
  // This has to come first: RegisterLightningClasses looks up Outline3D as its base and registers
  // nothing when it is not there.
  RegisterOutline3DClass();
  RegisterRayClasses();
  RegisterLightningClasses();
  RegisterSite3DClass();
}

void RegisterOutline3DClass() {
  ObjType* base = RegisteredType("Geometry");
  // The second test makes a repeated call harmless, and the first leaves the class out while its
  // base is not registered.
  if (!base || RegisteredType("Outline3D")) return;
  auto* cls = new MakingClass<Outline3D>("Outline3D", base);
  cls->DisableMember("motion");
  SampleFields<Outline3D> f(cls);
  f.Add("outline", RegisteredTypeOrObject("Outline"), &Outline3D::outline);
  // Read from the lowest byte up, 0xFF00FFFF is red 255, green 255, blue 0 and alpha 255, the same
  // yellow the member starts with. The two must be changed together.
  f.Add("color", KernelType(kKernelRGBA), &Outline3D::color, WordValue(0xFF00FFFFu));
  f.AddAsMade("thick", KernelType(kKernelGeoScalar), &Outline3D::thick);
  f.AddAt("thick_evolve", KernelType(kKernelFloatEvolve), &f.Sample()->thick_evolve);
  f.AddAt("color_evolve", KernelType(kKernelColorEvolve), &f.Sample()->color_evolve);
  f.Add("draw_start", KernelType(kKernelFloat01), &Outline3D::draw_start);
  f.Add("draw_end", KernelType(kKernelFloat01), &Outline3D::draw_end, FloatValue(1.0f));
}
