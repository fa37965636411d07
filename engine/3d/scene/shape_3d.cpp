/*
 * Implements a shape that joins a surface with colours, texture coordinates, materials and a
 * placement, and draws, picks, flips and blends it. The surface supplies the point grid and
 * normals; the shape derives a colour matrix and texture coordinates from it on first request and
 * keeps them until a change drops them. WhenAttributeChanged decides which caches, boxes and draw
 * lists a changed field makes stale. Drawing fills a render record from the caches and lets the
 * surface draw once, or twice when a back material needs its own pass. The shape registers as a
 * user of its surface and withdraws before its children are cleared.
 */
#include "engine/3d/scene/shape_3d.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

#include "engine/3d/geometry/extrusion_surface.h"
#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/scene_members.h"
#include "engine/3d/scene/shape_3d_texcoord.h"
#include "engine/3d/scene/texture.h"
#include "engine/app/app_context.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/image/files/shared_images.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"

#include <GL/gl.h>

ImageStruct* PictureOf(DataShared* shared) {
  if (!shared) return nullptr;
  // Data marked to be read when asked is loaded on its first use here. The mark is cleared whether
  // or not the load worked, so a failed load is not repeated at each call.
  if ((shared->dataFlags & kSharedReadWhenAsked) && !shared->data) ReloadShareData(shared, nullptr);
  shared->dataFlags &= ~kSharedReadWhenAsked;
  return static_cast<ImageStruct*>(shared->GetDataInType(KernelType(kKernelImageStruct)));
}

namespace {

// The rows of a colour matrix reduced to `rows` by blending neighbours.
OwnedBlock<ColorMatrix> ReducedRows(const ColorMatrix* source, int rows) {
  const int r = source->rows, c = source->columns;
  OwnedBlock<ColorMatrix> out(NewColorMatrix(rows, c));
  if (!out) return out;
  const RGBA* in = const_cast<ColorMatrix*>(source)->Colors();
  for (int i = 0; i < rows; ++i) {
    int k = 0;
    float f = 0;
    DistributionDelta(i, rows, r, k, f);
    // The last source row has no successor and is blended with itself: with r = 5 and k = 4, next
    // stays 4 instead of reading past the block.
    const int next = std::min(k + 1, r - 1);
    for (int j = 0; j < c; ++j)
      out->Colors()[size_t(i) * c + j] = RGBABetween(in[size_t(k) * c + j], in[size_t(next) * c + j], f);
  }
  return out;
}

// The transpose, so that columns can be reduced as rows.
OwnedBlock<ColorMatrix> Transposed(const ColorMatrix* source) {
  const int r = source->rows, c = source->columns;
  OwnedBlock<ColorMatrix> out(NewColorMatrix(c, r));
  if (!out) return out;
  const RGBA* in = const_cast<ColorMatrix*>(source)->Colors();
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < c; ++j) out->Colors()[size_t(j) * r + i] = in[size_t(i) * c + j];
  return out;
}

void LogShapeFault(NamedObject& shape, const std::string& text) {
  if (g_scriptContext)
    g_scriptContext->LogFault("Shape3D \"" + std::string(shape.Name() ? shape.Name() : "") + "\": " + text);
}

}  // namespace

Shape3D* AsShape3D(TreeNode* node) {
  Object3D* object = AsObject3D(node);
  // The tag is tested first, so the costlier cast runs only for objects tagged as surface shapes.
  return object && (object->ObjTag3D() & kTag3DSurfaceShape) ? dynamic_cast<Shape3D*>(object) : nullptr;
}

Shape3D* MakeGridShape(NamedObject* parent, XYZMatrix* grid) {
  auto* shape = new Shape3D(nullptr, parent);
  auto* surface = new Surface(nullptr, shape);
  // The grid is stored by pointer, not copied, and has to be in place before Initialize runs.
  // AddRefObject below is the counterpart of SubRefObject in BeforeChildClearance.
  surface->points = grid;
  surface->flags |= kObjSharedReference;
  shape->surface = surface;
  surface->AddRefObject(shape);
  surface->Initialize();
  return shape;
}

Shape3D::Shape3D(unsigned long classId, const char* name, NamedObject* parent) : Geometry3D(classId, name, parent) {}

Shape3D::Shape3D(const char* name, NamedObject* parent)
    : Shape3D(RegisteredType("Shape3D") ? RegisteredType("Shape3D")->ClassID() : 0, name, parent) {}

// ---- Object model

void Shape3D::Clearance() {
  internalColors_.reset();
  internalTexCoords_.reset();
  MemFree(colors);
  colors = nullptr;
  // The caches and the colour matrix belong to the shape and are freed; the two images are shared
  // data, so the shape only withdraws as their user.
  for (DataShared** image : {&color_image, &mask}) {
    if (*image) UnregisterSharedData(*image, this);
    *image = nullptr;
  }
  Geometry3D::Clearance();
}

void Shape3D::BeforeChildClearance() {
  // The surface may be a child of this shape. Withdrawing and dropping the pointer now keeps the
  // later steps from reaching a surface that the clearance of the children has already removed.
  if (surface) surface->SubRefObject(this);
  surface = nullptr;
  Geometry3D::BeforeChildClearance();
}

void* Shape3D::RefObjectDeleted(NamedObject* gone) {
  // Colours and texture coordinates were derived from the surface that is gone, so they go with
  // it. The result is the address of the field that held the reference.
  if (gone && gone == surface) {
    surface = nullptr;
    ClearShapeCaches();
    return &surface;
  }
  return Geometry3D::RefObjectDeleted(gone);
}

void Shape3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == surface) surface = AsSurface(now);
  Geometry3D::RefObjectChanged(old, now);
}

// The member is the address of the changed field and is compared with the addresses of the shape's
// own fields. The base class hears of the change in every case, after the caches here have been
// dropped.
void Shape3D::WhenAttributeChanged(void* member) {
  if (member == &color_image || member == &mask) {
    // Only notes that the image or mask is new; ImageColors applies the mask when the colours are
    // next built.
    imageChanged_ = true;
    if (Realized()) ClearInternalColor();
  } else if (member == &colors || member == &color_delta) {
    // Written as a negated range so that NaN is caught too: both comparisons with NaN are false,
    // and the delta becomes 0.5.
    if (!(color_delta >= 0 && color_delta <= 1)) {
      LogShapeFault(*this, "a colour delta lies between 0 and 1; it is set to 0.5");
      color_delta = 0.5f;
    }
    if (Realized()) ClearInternalColor();
  } else if (member == &surface || (surface && member == surface)) {
    if (Realized()) {
      ClearInternalColor();
      ClearTexCoord();
    }
    ResetBoxes();
  } else if (member == &crease_angle) {
    // The small tolerance lets through a pi that was rounded slightly upwards.
    if (!std::isfinite(crease_angle) || crease_angle < 0 || crease_angle > kDefaultCreaseAngle + 1e-6) {
      LogShapeFault(*this, "a crease angle lies between 0 and pi; it is set to pi");
      crease_angle = kDefaultCreaseAngle;
    }
    if (surface) {
      // The crease angle affects the normals but not the points, so the grid is kept.
      surface->ClearPointNormals();
      ClearDrawList();
    }
  } else if (member == &style) {
    if (surface) {
      surface->ClearPoints();
      ResetBoxes();
      ClearDrawList();
    }
  } else if (WithinField(member, center) || WithinField(member, scale) || WithinField(member, axis) ||
             member == &angle) {
    // A new placement makes the cached centre and the placed box stale. The box before the
    // transform does not depend on placement and stays.
    centreCache = XYZ{kUnsetValue, kUnsetValue, kUnsetValue};
    box.w = -1;
  }
  Geometry3D::WhenAttributeChanged(member);
}

void Shape3D::SetRGBAIntensity(float* rgba) {
  if (SceneMaterial* paint = AsSceneMaterial(GetMaterial())) paint->MaterialSetRGBAIntensity(rgba);
  // The cached colours have the material's transparency worked into their alpha, so they must be
  // rebuilt after the material changes.
  ClearInternalColor();
}

// ---- Caches

void Shape3D::ResetBoxes() {
  // A width of 0 marks this box as not known, since BoundBoxBeforeTransform accepts it only when
  // the width is above 0; the placed box uses -1 as its mark.
  boxBeforeTransform = XYZWHD{0, 0, 0, 0, 0, 0};
  box.w = -1;
}

void Shape3D::ClearInternalColor() {
  internalColors_.reset();
  // The draw list was recorded with the old colours, so it has to go with them.
  ClearDrawList();
}

void Shape3D::ClearTexCoord() {
  internalTexCoords_.reset();
  ClearDrawList();
}

void Shape3D::ClearShapeCaches() {
  ClearInternalColor();
  ClearTexCoord();
  boxBeforeTransform = XYZWHD{0, 0, 0, 0, 0, 0};
  // Decals among the children lose their points as well. Their ClearInternalPoints comes back to
  // this method, so decals on decals are reached too.
  for (TreeNode* node : ChildrenOf(this))
    if (Shape3D* decal = AsShape3D(node); decal && (decal->ObjTag3D() & kTag3DDecal)) decal->ClearInternalPoints();
}

void Shape3D::ClearInternalPoints() {
  if (surface) surface->ClearInternalPoints();
  ClearDrawList();
  ClearShapeCaches();
}

// Resamples the spine's control points from the new head onwards, so that they trail behind it.
// The result is only returned; SetTrack writes it into the spine.
std::optional<std::vector<XYZ>> SpineFollowingHead(OutlineCurve& spine, const XYZ& head) {
  const int dimension = spine.Dimension();
  OwnedGeoStream points = GeoStreamOfPoints(spine.ControlPoints(), dimension);
  if (!points) return std::nullopt;
  // The n points are spread over (n - 1) / n of the length given: given
  // n / (n - 1) of its length, the spine keeps its length step after step.
  std::vector<XYZ> moved(size_t(points->count) / size_t(dimension));
  const float length = spine.CurveLength();
  const size_t n = moved.size();
  // With 5 points and a length of 8, the walk is given 8 * 5 / 4 = 10 and the points cover 4/5 of
  // that, again 8. A single point would divide by zero, so it gets the plain length.
  ResampleStreamFromPoint(points.get(), dimension, n > 1 ? length * float(n) / float(n - 1) : length, head);
  const float* f = points->Elements();
  for (size_t k = 0; k < moved.size(); ++k)
    moved[k] = XYZ{f[k * dimension], f[k * dimension + 1], dimension == 3 ? f[k * dimension + 2] : 0.0f};
  // A point the walk did not reach leaves the spine as it was.
  for (const XYZ& p : moved)
    if (p.x == kUnsetPoint.x || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::nullopt;
  return moved;
}

void Shape3D::SetTrack(XYZ& track) {
  auto* extrusion = dynamic_cast<ExtrusionSurface*>(surface);
  auto* spine = extrusion ? dynamic_cast<OutlineCurve*>(extrusion->record.spine) : nullptr;
  if (!spine || spine->PointNumber() == 0) return;
  // A reversed track negates all three coordinates: 1, 2, 3 becomes -1, -2, -3.
  const XYZ head = (style & kFaceReverseTrack) ? XYZ{-track.x, -track.y, -track.z} : track;
  const std::optional<std::vector<XYZ>> moved = SpineFollowingHead(*spine, head);
  if (!moved) return;
  // Caches are dropped only once the resampling has worked, so a failed step leaves the shape as
  // it was.
  extrusion->ClearInternalPoints();
  ClearDrawList();
  ClearShapeCaches();
  spine->SetControlPoints(*moved);
}

// ---- Surface

bool Shape3D::SetSurface(Surface* given) {
  if (!given) return false;
  if (given == surface) return true;
  ClearInternalPoints();
  if (surface) {
    // A surface already in place stays and only shares its internal points with the given one.
    // False tells the caller that the given surface was not taken in.
    surface->ShareInternalPoints(*given);
    return false;
  }
  // From here the given surface becomes the shape's own node: it is moved under the shape, listed
  // as a control node and referenced, in line with the release in BeforeChildClearance.
  given->Reparent(this);
  AddControlNode(given);
  given->AddRefObject(this);
  given->flags |= kObjSharedReference;
  surface = given;
  return true;
}

XYZMatrix* Shape3D::GetControlPoints() { return surface ? surface->GetControlPoints() : nullptr; }

XYZMatrix* Shape3D::GetInternalPoints() { return surface ? surface->GetDrawPoints() : nullptr; }

XYZMatrix* Shape3D::GetNormals() { return surface ? surface->GetNormals() : nullptr; }

XYZMatrix* Shape3D::GetDrawPoints() {
  XYZMatrix* grid = surface ? surface->GetDrawPoints() : nullptr;
  if (!grid) return nullptr;
  // Both calls are made for their effect: they bring colours and normals up to date with the grid
  // before the caller gets it.
  GetInternalColors();
  surface->GetNormals();
  return grid;
}

XYZMatrix* Shape3D::SetInternalPoints(int rows, int columns) {
  if (!surface) return nullptr;
  unsigned char changed = 0;
  XYZMatrix* grid = surface->ReSetInternalPoints(rows, columns, changed);
  // The colour matrix has the size of the grid, so a changed grid must not be paired with the old
  // colours.
  if (changed) ClearInternalColor();
  GetInternalColors();
  surface->GetNormals();
  return grid;
}

XYMatrix* Shape3D::GetInternalTexCoord() {
  // Built once and kept until ClearTexCoord; the returned matrix remains the shape's. A texture of
  // another class is passed on as null.
  if (!internalTexCoords_ && surface)
    internalTexCoords_.reset(GetSurfaceTexCoord(dynamic_cast<Texture*>(GetTexture()), surface));
  return internalTexCoords_.get();
}

bool Shape3D::GetHeight(XYZ point, float& height) {
  if (!surface) return false;
  Matrix4 placement;
  return surface->GetHeight(point, GetGeometryMatrix(placement) ? &placement : nullptr, height);
}

// The matrix of a pick or ray test: `matrix` times the shape's placement,
// or either alone; false for neither.
bool Shape3D::PickMatrix(Matrix4* matrix, Matrix4& out) {
  // When neither matrix exists, the output is left unset. Callers therefore turn a false result
  // into a null matrix pointer and never read it.
  Matrix4 placement;
  const bool placed = GetGeometryMatrix(placement);
  if (matrix && placed) array_multiplication_444(*matrix, placement, out);
  else if (matrix) std::copy(&(*matrix)[0][0], &(*matrix)[0][0] + 16, &out[0][0]);
  else if (placed) std::copy(&placement[0][0], &placement[0][0] + 16, &out[0][0]);
  return matrix || placed;
}

bool Shape3D::GetRayHitPosition(Matrix4* matrix, XYZ& hit, XYZ& normal, XY& texcoord, float& distance) {
  if (!surface) return false;
  Matrix4 m;
  const bool moved = PickMatrix(matrix, m);
  return surface->GetRayHitPosition(GetInternalTexCoord(), moved ? &m : nullptr, hit, normal, texcoord, distance);
}

NamedDrawingObject* Shape3D::PickSelf(XY point, Matrix4* matrix, unsigned long, float& value, XYZ& hit, XYZ& normal,
                                      XY& texcoord, bool flag) {
  Model3D* world = GetOutmostModel();
  if (!surface || !world) return nullptr;
  Matrix4 m;
  const bool moved = PickMatrix(matrix, m);
  SurfacePickInfo info;
  if (!surface->Pick(point, GetInternalTexCoord(), moved ? &m : nullptr, EditState{}, info, flag)) return nullptr;
  // The limit is the distance from eye to centre less the near distance: with 100 and 10 it is 90,
  // so a depth of 95 is refused and one of 80 is kept.
  if (info.depth > Distance(world->eye, world->centre) - world->viewNear) return nullptr;
  value = info.depth;
  hit = info.position;
  normal = info.normal;
  texcoord = info.texCoord;
  if (g_appContext) {
    // Row and column have no parameter of their own and travel through the application's pick
    // record, from which the sensor hooks read them.
    g_appContext->pickInfo.row = info.row;
    g_appContext->pickInfo.column = info.column;
  }
  // The surface reports world positions; the shape's own are wanted.
  Matrix4 back;
  // The hit is mapped back only when the flag is set and the placement exists and can be inverted;
  // otherwise it stays as the surface reported it.
  if (flag && GetGeometryMatrix(back) && GetInverseMatrix(back)) Transform(back, hit);
  return this;
}

OutlineCurveLine* Shape3D::FindPath(XYZ from, XYZ to) { return surface ? surface->FindPath(from, to, XYZ{0, 0, 0}) : nullptr; }

bool Shape3D::SetNewInternalPoints(XYZMatrix* points) {
  if (!surface) return false;
  ClearInternalPoints();
  // On success the surface takes over the points. A false result means there was no surface, and
  // the points are still the caller's.
  surface->drawPoints.Own(points);
  return true;
}

void Shape3D::Flip(unsigned short axis, float position) {
  if (!surface) return;
  if (position != kUnsetValue && axis >= kAxisX && axis <= kAxisZ) {
    float& c = axis == kAxisX ? center.x : axis == kAxisY ? center.y : center.z;
    // Mirrors the centre at the given position: with position 5, a centre coordinate of 2 becomes
    // 8. An unset position leaves the centre alone.
    c = 2 * position - c;
    PlacementChanged();
  }
  // The surface is flipped without a position because the centre above has already carried the
  // offset.
  surface->Flip(axis, kUnsetValue);
  ResetBoxes();
  // The children are mirrored about 0 on the same axis, so a child with its centre at 3 moves to
  // -3. Their own children follow by recursion.
  for (TreeNode* node : ChildrenOf(this))
    if (Shape3D* child = AsShape3D(node)) child->Flip(axis, 0);
}

Material* Shape3D::InBetweenMaterial(NamedObject* a, NamedObject* b, float t, Shape3D* made) {
  Material* first = AsMaterial(a);
  Material* second = AsMaterial(b);
  if (!first || !second) return nullptr;
  // Two ends with the same material need no blending and get a copy. If either end has no
  // material, the result is null and the made shape goes without one.
  Material* blend = first == second ? dynamic_cast<Material*>(first->Copy(made, nullptr, 0, 1))
                                    : first->MakeInBetween(second, t, made);
  if (!blend) return nullptr;
  blend->flags |= kObjSharedReference | kObjInternal;
  blend->AddRefObject(made);
  return blend;
}

Shape3D* Shape3D::MakeShapeInBetween(Shape3D* other, float t, NamedObject* parent, Surface* blended) {
  if (!other || !surface || !other->surface) return nullptr;
  auto* made = new Shape3D(nullptr, parent);
  // A surface passed in is used as it is; otherwise one is blended from the two shapes' surfaces.
  if (Surface* blend = blended ? blended : MakeInBetweenSurface(surface, other->surface, t, made)) {
    blend->flags |= kObjSharedReference | kObjInternal;
    blend->AddRefObject(made);
    made->surface = blend;
  }
  made->material = InBetweenMaterial(GetMaterial(), other->GetMaterial(), t, made);
  made->back_material = InBetweenMaterial(back_material, other->back_material, t, made);
  // Linear blend: from 2 to 6 at t = 0.25 gives 3. At t = 0 it gives the first value, and at t = 1
  // the second.
  auto between = [t](float a, float b) { return a + (b - a) * t; };
  auto betweenPoints = [&](XYZ a, XYZ b) { return XYZ{between(a.x, b.x), between(a.y, b.y), between(a.z, b.z)}; };
  made->color_delta = between(color_delta, other->color_delta);
  made->center = betweenPoints(center, other->center);
  made->scale = betweenPoints(scale, other->scale);
  made->axis = betweenPoints(axis, other->axis);
  made->angle = angle + t * (other->angle - angle);
  // One-sidedness shared by both ends is kept throughout. Otherwise the nearer end decides: if
  // only this shape is front-only, t = 0.3 gives a front-only result and t = 0.5 one without
  // either flag. Other style bits are not carried over.
  const uint32_t both = style & other->style;
  const uint32_t nearer = t < 0.5f ? style : other->style;
  if (both & kFaceFrontFaceOnly)
    made->style = kFaceFrontFaceOnly;
  else if (both & kFaceBackFaceOnly)
    made->style = kFaceBackFaceOnly;
  else
    made->style = nearer & kFaceFrontFaceOnly ? kFaceFrontFaceOnly : nearer & kFaceBackFaceOnly;
  // Initialize comes last, when surface, materials, placement and style have been set.
  made->Initialize();
  return made;
}

// ---- Colours

ColorMatrix* Shape3D::GetInternalColors() {
  if (internalColors_) return internalColors_.get();
  // Without an image or a colour matrix there are no colours per point, and null is the normal
  // answer.
  if (!color_image && !colors) return nullptr;
  const XYZMatrix* grid = surface ? surface->GetDrawPoints() : nullptr;
  if (!grid || grid->rows < 1 || grid->columns < 1) return nullptr;
  OwnedBlock<ColorMatrix> fromImage = ImageColors(grid->rows, grid->columns);
  OwnedBlock<ColorMatrix> fromMatrix = MatrixColors(grid->rows, grid->columns);
  // With both sources the two are mixed by color_delta into a fresh matrix; with one, that matrix
  // itself becomes the cache.
  if (fromImage && fromMatrix) {
    internalColors_.reset(NewColorMatrix(grid->rows, grid->columns));
    BlendColor(fromImage.get(), fromMatrix.get());
  } else {
    internalColors_ = fromImage ? std::move(fromImage) : std::move(fromMatrix);
  }
  // The fade multiplies the alpha in place, so it belongs to the building of the cache; repeated
  // on each call, it would make the shape fainter every time.
  FadeByMaterial(internalColors_.get());
  return internalColors_.get();
}

OwnedBlock<ColorMatrix> Shape3D::ImageColors(int rows, int columns) {
  ImageStruct* picture = PictureOf(color_image);
  if (!picture) return nullptr;
  // The mask is put into the picture only after an image or mask change, not at every rebuild of
  // the colours.
  if (imageChanged_) {
    picture->SetNewAlphaMask(PictureOf(mask), 1.0f);
    imageChanged_ = false;
  }
  int rowBytes = 0;
  const RGBA* pixels = picture->GetRGBABuffer(rowBytes, false);
  const int width = picture->Width(), height = picture->Height();
  // The sampler is told only height and width, so rows must follow each other without padding: a
  // picture 100 pixels wide has to have 400 bytes per row.
  if (!pixels || width < 1 || height < 1 || rowBytes != 4 * width) return nullptr;
  OwnedBlock<ColorMatrix> out(NewColorMatrix(rows, columns));
  ColorMatrix* target = out.get();
  if (target) ::GetInternalColors(reinterpret_cast<const unsigned char*>(pixels), height, width, target);
  return out;
}

OwnedBlock<ColorMatrix> Shape3D::MatrixColors(int rows, int columns) {
  if (!colors || colors->rows < 1 || colors->columns < 1) return nullptr;
  // A surface given its colours per patch corner spreads them itself.
  OwnedBlock<ColorMatrix> spread(surface ? surface->GetInternalColorMatrix(colors) : nullptr);
  // The surface's own spread is used only if it matches the grid exactly; otherwise the plain
  // matrix is fitted below.
  if (spread && spread->rows == rows && spread->columns == columns) return spread;
  OwnedBlock<ColorMatrix> fitted;
  const ColorMatrix* source = colors;
  // Only a matrix larger than the grid is reduced here, rows first. A 10 by 8 matrix on a 4 by 6
  // grid becomes 4 by 8, is turned to 8 by 4, reduced to 6 by 4 and turned back to 4 by 6.
  if (source->rows > rows) {
    fitted = ReducedRows(source, rows);
    source = fitted.get();
  }
  if (source && source->columns > columns) {
    OwnedBlock<ColorMatrix> turned = Transposed(source);
    OwnedBlock<ColorMatrix> reduced = turned ? ReducedRows(turned.get(), columns) : nullptr;
    // The source may point into the fitted block, so that block is replaced only after the turned
    // copy has been made. A failed allocation leaves null, which ends the method below.
    fitted = reduced ? Transposed(reduced.get()) : nullptr;
    source = fitted.get();
  }
  if (!source) return nullptr;
  OwnedBlock<ColorMatrix> out(NewColorMatrix(rows, columns));
  if (out) ::GetInternalColors(source, out.get(), style);
  return out;
}

void Shape3D::BlendColor(const ColorMatrix* first, const ColorMatrix* last) {
  ColorMatrix* cache = internalColors_.get();
  if (!cache || !first || !last) return;
  const int64_t count = int64_t(cache->rows) * cache->columns;
  // Either source may be larger than the cache but not smaller, as the loop reads as many entries
  // from each as the cache holds.
  if (int64_t(first->rows) * first->columns < count || int64_t(last->rows) * last->columns < count) return;
  const auto* a = reinterpret_cast<const uint8_t*>(const_cast<ColorMatrix*>(first)->Colors());
  const auto* b = reinterpret_cast<const uint8_t*>(const_cast<ColorMatrix*>(last)->Colors());
  auto* out = reinterpret_cast<uint8_t*>(cache->Colors());
  // Runs over single bytes, so alpha is mixed like the colours: 100 and 200 with a delta of 0.25
  // give 125. A delta within 0 to 1 keeps the result between the two bytes.
  for (int64_t k = 0; k < 4 * count; ++k) out[k] = uint8_t(std::trunc(a[k] + (b[k] - a[k]) * color_delta));
}

void Shape3D::FadeByMaterial(ColorMatrix* colours) {
  Material* paint = AsMaterial(GetMaterial());
  if (!colours || !paint || !(paint->transparency > 0)) return;
  // A transparency of 0.25 turns an alpha of 200 into 150. Values above 1 count as 1, so the
  // factor cannot become negative.
  const float keep = 1 - std::min(paint->transparency, 1.0f);
  RGBA* c = colours->Colors();
  for (int64_t k = 0; k < int64_t(colours->rows) * colours->columns; ++k) c[k].alpha = uint8_t(keep * c[k].alpha);
}

// ---- Queries

void Shape3D::GetCenter(XYZ& centre) {
  Matrix4 m;
  // The centre is where the placement takes the shape's own origin; a shape without a placement
  // has it at 0, 0, 0.
  centre = GetGeometryMatrix(m) ? Mapped(m, XYZ{0, 0, 0}) : XYZ{0, 0, 0};
  centreCache = centre;
}

void Shape3D::BoundBoxBeforeTransform(XYZWHD& out, int) {
  if (boxBeforeTransform.w > 0) {
    out = boxBeforeTransform;
  } else if (surface) {
    surface->BoundBox(out, kBoxCached);
  } else {
    out = XYZWHD{0, 0, 0, 0, 0, 0};
  }
}

bool Shape3D::IsTransparentMaterial() {
  ImageStruct* picture = PictureOf(color_image);
  // A picture with transparent pixels makes the shape transparent even if its material is opaque.
  if (picture && picture->HasTransparency()) return true;
  return Geometry3D::IsTransparentMaterial();
}

// ---- Drawing

Shape3D* Shape3D::SurfaceOwner() {
  // A surface can be held by another shape. That holder counts as the owner; a shape whose surface
  // has no shape as holder stands in for itself.
  Shape3D* owner = surface ? AsShape3D(surface->HoldingNode()) : nullptr;
  return owner ? owner : this;
}

void Shape3D::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  // The visibility check is skipped when range flags are set.
  if (!rangeFlags && !VisibilityCheck(world)) return;
  // The shape is drawn only in the pass whose bit agrees with its own draw style, so a call for
  // the other pass returns here.
  if ((drawStyle & kDrawStylePassBit) != (draw_style & kDrawStylePassBit) || !surface) return;
  Shape3D* owner = SurfaceOwner();
  if (owner != this) deformWord = owner->deformWord;
  NamedObject* backMaterial = back_material;
  // A second pass is needed only when there is a back material and the style does not already
  // limit the shape to one side.
  const bool twoPasses = backMaterial && !(style & (kFaceFrontFaceOnly | kFaceBackFaceOnly));
  const uint32_t savedStyle = style;
  // The style is changed just for the first pass, so that the front material stays off the back
  // faces. Each way out from here has to restore it.
  if (twoPasses) style = (style & ~uint32_t(kFaceBackFaceOnly)) | kFaceFrontFaceOnly;
  if (!SetDrawSide(world, style)) {
    style = savedStyle;
    return;
  }
  SurfaceRenderStruct render;
  InitSurfaceRenderStruct(&render);
  FillRender(render, world, drawStyle, stack, owner);
  // The material is enabled before the surface draws and disabled after it, so that its settings
  // do not reach the next pass or shape.
  if (render.material) render.material->EnableMaterial(this);
  surface->DrawSelf(&render);
  if (render.material) render.material->DisableMaterial();
  if (twoPasses) {
    DrawBackFaces(render, backMaterial);
    style = savedStyle;
  }
}

void Shape3D::FillRender(SurfaceRenderStruct& render, Model3D* world, uint32_t drawStyle, ModifierStack3D* stack,
                         Shape3D* owner) {
  // Wire drawing is asked for by this one draw, so the flag goes into the record and not into the
  // shape's style.
  render.face_style = style | ((drawStyle & kDrawStyleWireFrame) ? uint32_t(kFaceDrawWire) : 0u);
  render.material = AsMaterial(GetMaterial());
  render.range_flags = rangeFlags;
  if (Material* paint = render.material) {
    // A plane set by the material takes precedence over the surface's direction; a direction of 0,
    // 0, 0 means the surface has none.
    if (paint->style & kMaterialPlaneReflect) {
      render.plane_mapping = 1;
      render.plane_normal = paint->plane_normal;
    } else if (!SamePoint(surface->direction, XYZ{0, 0, 0})) {
      render.plane_mapping = 1;
      render.plane_normal = surface->direction;
    }
    const bool mapped = paint->diffuse_map || paint->bump_map;
    const bool mirrored = paint->reflectionTexture.name || paint->refractionTexture.name;
    // Texture coordinates are requested only when a map, or a mirror texture with a plane, will
    // use them, since the request may have to build them. They come from the owner, so shapes that
    // share its surface also share its cache.
    if (mapped || (mirrored && render.plane_mapping)) render.tex_coords = owner->GetInternalTexCoord();
  }
  render.scale_matrix = GetScaleMatrix();
  render.colors = GetInternalColors();
  render.crease_angle = crease_angle;
  render.modifier_stack = stack;
  render.color_modifiers = stack ? &stack->ColorModifiers() : nullptr;
  render.alpha = 1.0f;
  render.world = world;
  render.object = this;
}

void Shape3D::DrawBackFaces(SurfaceRenderStruct& render, NamedObject* backMaterial) {
  // The record of the first pass is used again with only the material and the side exchanged;
  // colours, texture coordinates and plane stay as they were filled in for the front.
  render.material = AsMaterial(backMaterial);
  render.face_style = (render.face_style & ~uint32_t(kFaceFrontFaceOnly)) | kFaceBackFaceOnly;
  CullFrontFaces();
  if (render.material) render.material->EnableMaterial(this);
  surface->DrawSelf(&render);
  if (render.material) render.material->DisableMaterial();
  // Culling is switched off again so that it does not hide faces of whatever is drawn next.
  glDisable(GL_CULL_FACE);
}
