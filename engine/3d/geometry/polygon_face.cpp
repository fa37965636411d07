/*
 * Draws, measures, picks and converts a flat face whose shape is held by an outline. The outline
 * is cut into a float stream of triangles and strips, which Stream() keeps and cuts again once the
 * outline's shape generation differs. The height query, drawing and the face set conversions read
 * that stream, while picking tests the outline's contours and the bounding box comes from the
 * outline directly. The object model callbacks empty the stream when the outline is replaced or
 * lost, so readers go through Stream() and not to the member behind it.
 */
#include "engine/3d/geometry/polygon_face.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/face_set_conversion.h"
#include "engine/3d/geometry/polygon_face_draw.h"
#include "engine/3d/scene/decal.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/3d/scene/shape_3d_texcoord.h"
#include "engine/3d/scene/texture.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/rectangle.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/draw/texture_style.h"
#include "engine/platform/outline.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

// The result of PolygonPlaneHeight for a polygon without corners.
constexpr float kUnsetHeight = 100000.0f;

// Lays the points out as x, y, x, y, so 3 points take 6 floats. The holder is empty when no stream
// could be made, which callers check.
OwnedGeoStream FlatStream(const std::vector<XY>& points) {
  OwnedGeoStream stream(NewGeoStream(int(points.size() * 2)));
  if (!stream) return stream;
  float* out = stream->Elements();
  for (const XY& p : points) *out++ = p.x, *out++ = p.y;
  return stream;
}

float CornerDistance(const XYZ& a, const XYZ& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The point of the edge a-b at x (y and z interpolated in x).
XYZ PointOnEdgeAtX(const XYZ& a, const XYZ& b, float x) {
  // An edge with hardly any extent in x would divide by nearly 0, so its first end stands for it.
  if (std::fabs(b.x - a.x) < 1e-6f) return a;
  // Not clamped: on an edge from x 0 to 10, an x of 15 gives t = 1.5 and a point beyond the end.
  const float t = (x - a.x) / (b.x - a.x);
  return XYZ{x, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// The polygons the height query measures: a triangle's corners, a strip's
// boundary (its even points in order, then its odd points backwards).
std::vector<XYZ> RecordPolygon(std::span<const float> stream, const PolygonRecord& record) {
  // Stays empty for a record that is neither a triangle nor a strip; GetHeight skips such a
  // record.
  std::vector<XYZ> polygon;
  auto point = [&](int k) {
    // The record's first is an offset in floats, two to a point: with first 10, point 3 is read
    // from floats 16 and 17.
    return XYZ{stream[record.first + 2 * size_t(k)], stream[record.first + 2 * size_t(k) + 1], 0};
  };
  if (record.kind == kPolygonTriangle) {
    for (int k = 0; k < 3; ++k) polygon.push_back(point(k));
  } else if (record.kind == kPolygonStrip) {
    for (int k = 0; k < record.points; k += 2) polygon.push_back(point(k));
    // Starts at the last odd number or one past the end, which the check below drops. Five points
    // give 0 2 4 3 1 and four give 0 2 3 1, a boundary that does not cross itself as the strip
    // order would.
    for (int k = (record.points - 1) | 1; k >= 1; k -= 2)
      if (k < record.points) polygon.push_back(point(k));
  }
  return polygon;
}

// Whether the point touches a contour of the areas (seen through `m`)
// or lies inside an odd number of one area's contours: the area the
// triangles of the face fill, not a line chaining its contours.
bool FillAreasHit(const std::vector<Outline::FillArea>& areas, const Matrix4* m, XY point) {
  const HitSettings& settings = GetHitSettings();
  std::vector<XY> seen;
  for (const Outline::FillArea& area : areas) {
    // Counted afresh for each area, so two overlapping areas do not cancel each other out.
    bool inside = false;
    for (const std::vector<XY>& contour : area) {
      seen.clear();
      for (const XY& c : contour) {
        XYZ p{c.x, c.y, 0};
        if (m) Transform(*m, p);
        seen.push_back(XY{p.x, p.y});
      }
      OwnedGeoStream polygon = FlatStream(seen);
      if (!polygon) continue;
      uint32_t code = 0;
      int index = 0;
      CommonHitTest(polygon.get(), point.x, point.y, code, settings.interiorTest, settings.hitTolerance, index);
      // Touching a contour hits at once, whatever the count so far, so the rim of a hole can be
      // picked too.
      if (code & (kHitEdge | kHitVertex)) return true;
      // Inside an outer contour and also inside its hole, the value turns twice and ends false.
      if (code & kHitInside) inside = !inside;
    }
    if (inside) return true;
  }
  return false;
}

}  // namespace

PolygonFace::PolygonFace(unsigned long classId, const char* name, NamedObject* parent)
    : Geometry3D(classId, name, parent) {}

// The class id is 0 while the script type is not registered.
PolygonFace::PolygonFace(const char* name, NamedObject* parent)
    : PolygonFace(RegisteredType("PolygonFace") ? RegisteredType("PolygonFace")->ClassID() : 0, name, parent) {}

PolygonFace* AsPolygonFace(TreeNode* node) { return dynamic_cast<PolygonFace*>(node); }

// Null both without an outline and when the object held is of another class.
Outline* PolygonFace::FaceOutline() const { return dynamic_cast<Outline*>(outline); }

// ---- Object model

void PolygonFace::Clearance() {
  stream_.clear();
  Geometry3D::Clearance();
}

void PolygonFace::BeforeChildClearance() {
  // Both references are given back and nulled before the base class goes on with the clearance.
  for (NamedObject** held : {&outline, &decal}) {
    if (*held) (*held)->SubRefObject(this);
    *held = nullptr;
  }
  Geometry3D::BeforeChildClearance();
}

bool PolygonFace::SetText(const char* text, unsigned char update) {
  if (!outline || !outline->SetText(text, update)) return false;
  ClearComponent();
  return true;
}

// Returns whether the outline reacted; of the changes it reacts to, only code 1 drops the cut
// stream.
bool PolygonFace::EnvironmentChanged(unsigned short code) {
  if (!outline || !outline->EnvironmentChanged(code)) return false;
  if (code == 1) ClearComponent();
  return true;
}

void* PolygonFace::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** field : {&outline, &decal}) {
    // A null argument must not match an unset field. The address of the emptied field is the
    // result.
    if (!gone || *field != gone) continue;
    *field = nullptr;
    // Only the outline shapes the stream; losing the decal leaves it valid.
    if (field == &outline) ClearComponent();
    return field;
  }
  return Geometry3D::RefObjectDeleted(gone);
}

void PolygonFace::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && outline == old) {
    outline = now;
    ClearComponent();
  }
  if (old && decal == old) decal = now;
  Geometry3D::RefObjectChanged(old, now);
}

void PolygonFace::WhenAttributeChanged(void* member) {
  // Before initialization a change of the outline drops nothing here and only goes to the base
  // class.
  if (member == &outline && (flags & kObjInitialized)) {
    ClearComponent();
    // A width that is not above 0 marks a box as not computed; BoundBoxBeforeTransform then
    // measures the outline again.
    box.w = -1;
    boxBeforeTransform.w = -1;
  }
  Geometry3D::WhenAttributeChanged(member);
}

// The empty stream is the sign for Stream() to cut the outline again at its next call.
void PolygonFace::ClearComponent() {
  ClearDrawList();
  stream_.clear();
}

// The result refers to the cache itself, so it must not be used past a ClearComponent or a change
// of the outline. An outline that yields no strips is asked again on each call, because empty
// means not cut.
const std::vector<float>& PolygonFace::Stream() {
  Outline* shape = FaceOutline();
  // An outline that changed shape since the stream was cut is cut again.
  if (shape && !stream_.empty() && shape->ShapeGeneration() != streamGeneration_) {
    ClearComponent();
    box.w = -1;
    boxBeforeTransform.w = -1;
  }
  if (stream_.empty() && shape) {
    (void)shape->GetDrawPoints();
    stream_ = shape->GetTriangleStrips();
    // Belongs to the stream just stored; the comparison above relies on the two being set
    // together.
    streamGeneration_ = shape->ShapeGeneration();
  }
  return stream_;
}

// The face lies in a plane of constant z in its own space, so the winding style alone decides the
// normal.
XYZ PolygonFace::FaceNormal() const { return (style & kFaceClockwise) ? XYZ{0, 0, 1} : XYZ{0, 0, -1}; }

// ---- Measures

void PolygonFace::BoundBoxBeforeTransform(XYZWHD& out, int flag) {
  if (boxBeforeTransform.w > 0) {
    out = boxBeforeTransform;
    return;
  }
  if (Outline* shape = FaceOutline()) {
    boxBeforeTransform = OutlineBoundBox(shape, flag);
    out = boxBeforeTransform;
    return;
  }
  Object3D::BoundBoxBeforeTransform(out, flag);
}

// The point is taken into the face's own space, and both the height and the final comparison are
// in that space. The height may have been written even when the result is false, namely when the
// face is not below the point.
bool PolygonFace::GetHeight(XYZ point, float& height) {
  const std::vector<float>& stream = Stream();
  if (stream.empty()) return false;
  Matrix4 placement;
  if (GetGeometryMatrix(placement) && GetInverseMatrix(placement)) Transform(placement, point);
  bool found = false;
  ForEachPolygonRecord(stream, [&](const PolygonRecord& record) {
    // The walk over the records cannot be left early, so the remaining ones return at once and the
    // first polygon found decides.
    if (found) return;
    const std::vector<XYZ> polygon = RecordPolygon(stream, record);
    if (!polygon.empty() && PolygonHeight(point.x, point.z, polygon, height)) found = true;
  });
  return found && height < point.y;
}

// Looks along y at the polygon: corner and point are both given to the hit test as (z, x), an
// order the two must share. A corner hit takes that corner's height, an edge hit interpolates and
// an inside hit uses the plane.
bool PolygonHeight(float x, float z, const std::vector<XYZ>& polygon, float& height) {
  std::vector<XY> seen;
  seen.reserve(polygon.size());
  for (const XYZ& p : polygon) seen.push_back(XY{p.z, p.x});
  OwnedGeoStream stream = FlatStream(seen);
  if (!stream) return false;
  const HitSettings& settings = GetHitSettings();
  uint32_t hit = 0;
  int index = 0;
  CommonHitTest(stream.get(), z, x, hit, settings.interiorTest, settings.hitTolerance, index);
  const int n = int(polygon.size());
  if (hit & kHitVertex) {
    // Wraps the index into 0 to n - 1, negative values included: -1 with 4 corners becomes 3.
    height = polygon[size_t(((index % n) + n) % n)].y;
    return true;
  }
  if (hit & kHitEdge) {
    const XYZ& a = polygon[size_t(((index % n) + n) % n)];
    // For the last corner this wraps to corner 0, which is the closing edge.
    const XYZ& b = polygon[size_t((((index + 1) % n) + n) % n)];
    // Interpolates along z, or along x when the edge has no extent in z; an upright edge gives its
    // higher end. From y 2 at z 0 to y 6 at z 8, a z of 2 gives 2 + 4 * 2 / 8 = 3.
    if (std::fabs(b.z - a.z) > 0.0001f)
      height = a.y + (b.y - a.y) * (z - a.z) / (b.z - a.z);
    else if (std::fabs(b.x - a.x) > 0.0001f)
      height = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    else
      height = std::max(a.y, b.y);
    return true;
  }
  if (hit & kHitInside) {
    height = PolygonPlaneHeight(x, z, polygon);
    return true;
  }
  return false;
}

// Takes the plane from corner 0, the first corner that differs from it and the corner after that.
float PolygonPlaneHeight(float x, float z, const std::vector<XYZ>& polygon) {
  if (polygon.empty()) return kUnsetHeight;
  const XYZ& p0 = polygon[0];
  auto differs = [&](const XYZ& p) {
    return std::fabs(p.x - p0.x) >= 0.00001f || std::fabs(p.y - p0.y) >= 0.00001f || std::fabs(p.z - p0.z) >= 0.00001f;
  };
  XYZ n{0, 0, 0};
  for (size_t j = 1; j + 1 < polygon.size(); ++j) {
    // A corner equal to corner 0 would make one side zero and leave no normal.
    if (!differs(polygon[j])) continue;
    const XYZ a{polygon[j].x - p0.x, polygon[j].y - p0.y, polygon[j].z - p0.z};
    const XYZ b{polygon[j + 1].x - p0.x, polygon[j + 1].y - p0.y, polygon[j + 1].z - p0.z};
    n = XYZ{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    break;
  }
  const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // The three corners chosen lie on one line, or no corner differed: there is no plane, and corner
  // 0 gives the height.
  if (length == 0) return p0.y;
  n = XYZ{n.x / length, n.y / length, n.z / length};
  // An upright plane has no single height at (x, z), and the division below would run towards
  // infinity.
  if (std::fabs(n.y) < 0.0001f) return p0.y;
  // Solves the plane equation for y. With corner 0 at (0, 1, 0) and normal (-0.6, 0.8, 0), x = 4
  // and z = 0 give 1 + 2.4 / 0.8 = 4.
  return p0.y - ((z - p0.z) * n.z + (x - p0.x) * n.x) / n.y;
}

// ---- Drawing

void PolygonFace::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  Outline* shape = FaceOutline();
  // The face is drawn only in the pass whose bit equals that of its own draw style.
  if (!shape || (drawStyle & kDrawStylePassBit) != (draw_style & kDrawStylePassBit)) return;
  const std::vector<float>& stream = Stream();
  if (!SetDrawSide(world, style)) return;
  if (auto* sticker = dynamic_cast<Decal*>(decal)) sticker->EnableDecal();
  FaceRenderStruct r;
  InitFaceRenderStruct(&r);
  r.material = AsMaterial(GetMaterial());
  r.world = world;
  r.face_style = style;
  r.modifier_stack = stack;
  r.color_modifiers = stack ? &stack->ColorModifiers() : nullptr;
  r.stream = stream;
  r.alpha = 1.0f;
  r.owner = this;
  const XYWH bounds = shape->BoundRect();
  r.left = bounds.x;
  r.top = bounds.y;
  r.width = bounds.w;
  r.height = bounds.h;
  r.normal = FaceNormal();
  if (Matrix4* scaling = GetScaleMatrix()) Transform(*scaling, r.normal);
  // Wire drawing, asked for by the face or by the pass, comes before any material.
  if ((style & kFaceDrawWire) || (drawStyle & kDrawStyleWireFrame)) {
    DrawPolygonStreamWire(&r);
  } else if (Material* paint = r.material) {
    paint->EnableMaterial(this);
    // The render struct keeps pointers to these two matrices, so they have to outlive the draw
    // call below.
    Matrix4 reflect{};
    Matrix4 placement{};
    // Plane reflection goes first; the projected texture matrix is set up only without it.
    if (paint->style & kMaterialPlaneReflect) {
      r.plane_mapping = 1;
      r.plane_normal = paint->plane_normal;
    } else if (paint->reflectionTexture.name || paint->refractionTexture.name) {
      GetViewProjectedTextureMatrix(this, reflect);
      r.reflect_matrix = &reflect;
    }
    auto* colouring = dynamic_cast<Modifier*>(paint->clr_modifier);
    // A colour modifier with this style bit gets the geometry matrix of the parent object, not
    // that of the face.
    if (colouring && (colouring->style & kModifierSpace))
      if (Object3D* above = AsObject3D(ParentObject()); above && above->GetGeometryMatrix(placement))
        r.geometry_matrix = &placement;
    DrawPolygonStreamShaded(&r);
    paint->DisableMaterial();
  } else if (!world || world->renderMode != 8) {
    DrawPolygonStreamShaded(&r);
  }
  // Reached by all the drawing branches, so no texture stays bound or enabled for what is drawn
  // next.
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}

// ---- Picking

NamedDrawingObject* PolygonFace::PickSelf(XY point, Matrix4* matrix, unsigned long, float& depth, XYZ& hit,
                                         XYZ& normal, XY& texcoord, bool detail) {
  Outline* shape = FaceOutline();
  const GeoStream* drawn = shape ? shape->GetDrawPoints() : nullptr;
  const int d = shape ? shape->Dimension() : 2;
  const int n = PointCount(drawn, d);
  if (n < 1) return nullptr;
  Matrix4 placement;
  const bool placed = GetGeometryMatrix(placement);
  Matrix4 product;
  const Matrix4* m = nullptr;
  if (matrix && placed) {
    // The placement acts on a point first and the caller's matrix after it.
    Multiply4(*matrix, placement, product);
    m = &product;
  } else if (matrix) {
    m = matrix;
  } else if (placed) {
    m = &placement;
  }
  std::vector<Outline::FillArea> areas;
  shape->GetFillAreas(areas);
  if (!FillAreasHit(areas, m, point)) return nullptr;
  // The depth is the z of the pointer position, set at the centre's z and taken through the
  // matrix; without a matrix it is the centre's z.
  XYZ at{point.x, point.y, center.z};
  if (m) Transform(*m, at);
  depth = m ? at.z : center.z;
  // A plain pick leaves the hit point, normal and texture coordinates untouched.
  if (!detail) return this;
  // PickDetail uses the model unchecked, so a detailed pick without one ends as a miss here.
  if (!GetOutmostModel()) return nullptr;
  PickDetail(point, hit, normal, texcoord, placed ? &placement : nullptr);
  return this;
}

// Takes the pointer back through the inverse model matrix and moves it along z onto the plane of
// the face. The texture coordinates follow from where it then lies in the outline's bounding
// rectangle. Needs both a model and an outline.
void PolygonFace::PickDetail(XY point, XYZ& hit, XYZ& normal, XY& texcoord, const Matrix4* placement) {
  Model3D* world = GetOutmostModel();
  hit = XYZ{point.x, point.y, center.z};
  Matrix4 view;
  world->GetModel3DMatrix(view);
  if (GetInverseMatrix(view)) Transform(view, hit);
  normal = FaceNormal();
  const XYWH bounds = FaceOutline()->BoundRect();
  XYZ a{bounds.x, bounds.y, 0}, b{bounds.x + bounds.w, bounds.y, 0};
  XYZ c{bounds.x, bounds.y + bounds.h, 0}, e{bounds.x + bounds.w, bounds.y + bounds.h, 0};
  if (placement) {
    for (XYZ* corner : {&a, &b, &c, &e}) Transform(*placement, *corner);
    Matrix4 turn;
    std::memcpy(turn, *placement, sizeof(Matrix4));
    // A normal is a direction, so the translation in the fourth column must not move it.
    turn[0][3] = turn[1][3] = turn[2][3] = 0;
    Transform(turn, normal);
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (length > 0) normal = XYZ{normal.x / length, normal.y / length, normal.z / length};
  }
  // Solves the face's plane for z. With corner a at (0, 0, 2), normal (0.6, 0, 0.8) and a hit at x
  // 4, y 0 the result is 2 - 2.4 / 0.8 = -1. A face seen nearly edge-on keeps the z it had.
  if (std::fabs(normal.z) > 0.001f) hit.z = a.z - ((hit.x - a.x) * normal.x + (hit.y - a.y) * normal.y) / normal.z;
  texcoord = XY{0, 0};
  auto* texture = dynamic_cast<Texture*>(GetTexture());
  if (!texture) return;
  // Places the hit between two opposite edges of the rectangle: p and q lie on them at the hit's
  // x, and t is the share of the way from p to q. On an unplaced square from 0 to 10, a hit at (5,
  // 2) gives s = 0.5 and t = 0.2.
  const XYZ p = PointOnEdgeAtX(a, b, hit.x);
  const XYZ q = PointOnEdgeAtX(c, e, hit.x);
  const float ab = CornerDistance(a, b), cd = CornerDistance(c, e);
  const float s = ab < 0.001f ? 0 : CornerDistance(a, p) / ab;
  const float s2 = cd < 0.001f ? 0 : CornerDistance(c, q) / cd;
  const float pq = CornerDistance(p, q);
  if (pq < 0.001f) {
    texcoord = XY{s, 0};
  } else {
    const float t = CornerDistance(p, hit) / pq;
    texcoord = XY{s + t * (s2 - s), t};
  }
  // Flips come last, as they mirror the finished coordinate within 0 to 1: 0.2 becomes 0.8.
  if (texture->style & kTextureUFlip) texcoord.x = 1 - texcoord.x;
  if (texture->style & kTextureVFlip) texcoord.y = 1 - texcoord.y;
}

// ---- Conversions

FaceSet* PolygonFace::ToFaceSet(bool retarget, NamedObject* owner, Matrix4* matrix) {
  // Builds an independent face set from the stream and gives it the placement, styles, name and
  // control nodes of this face. Without an owner it goes under the face's own encloser.
  if (!FaceOutline()) return nullptr;
  FaceSet* faces = BuildFaceSetFromPolygonStream(Stream());
  faces->Reparent(owner ? owner : Encloser());
  faces->center = center;
  faces->scale = scale;
  faces->axis = axis;
  faces->angle = angle;
  faces->style = style;
  faces->draw_style = draw_style;
  faces->PlacementChanged();
  // The matrix goes into the points themselves, so the script arrays are written again to agree
  // with them.
  if (matrix) {
    BakeMatrixIntoPoints(faces, *matrix);
    faces->WriteScriptArrays();
  }
  ConvertChildToFaceSet(faces, nullptr);
  if (!IsAnonymous() && Name()) faces->Rename(Name());
  CopyControlNodesToFaceSet(this, faces);
  faces->Initialize();
  // On request, what was modified from this face is pointed at the new set, once that is
  // initialized.
  if (retarget) ChangeModifiedSource(faces);
  return faces;
}

// The modifier works on the points of a new face set, so the outline and the cached stream keep
// their shape. Nothing is built without a modifier, an outline or a stream.
Object3D* PolygonFace::CreateModified(Modifier* modifier, Object3D* owner) {
  if (!modifier || !FaceOutline()) return nullptr;
  const std::vector<float>& stream = Stream();
  if (stream.empty()) return nullptr;
  FaceSet* faces = BuildFaceSetFromPolygonStream(stream);
  faces->Reparent(owner);
  faces->center = center;
  faces->scale = scale;
  faces->axis = axis;
  faces->angle = angle;
  faces->style = style;
  faces->draw_style = draw_style;
  faces->PlacementChanged();
  faces->flags |= kObjInternal;
  faces->Initialize();
  // The points are modified after Initialize, in place in the new set.
  modifier->Modify(faces->points);
  return faces;
}
