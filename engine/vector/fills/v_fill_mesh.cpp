/*
 * Paints a shape with a bicubic patch surface, as shaded quads or, when a picture is set, as
 * textured ones. Fill brings the control mesh into line with the patch counts, builds or fits it,
 * has Evaluate work out grid points and colours, and sends the cells to the device inside the
 * outline's clip. The evaluated grid is kept between drawings, so code that changes the mesh, the
 * colours or the intensities has to call DropComputed, or the old surface is painted again. Where
 * there is a colour matrix, it decides the patch counts and the mesh must follow.
 */
#include "engine/vector/fills/v_fill_mesh.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/texture_style.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/outline.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value.h"
#include "engine/vector/texture_pictures.h"
#include "engine/vector/v_shape.h"

namespace {


std::string GridText(int rows, int columns) { return std::to_string(rows) + " × " + std::to_string(columns); }

// A control grid whose sides are 3k + 1 points, at least one patch and no
// more patches than a surface takes.
bool WholePatches(int rows, int columns) {
  // Neighbouring patches share their border points: 7 × 10 points make 2 × 3 patches, while 6 rows
  // fail because 5 % 3 is 2. The product below is formed in 64 bits so that huge sides can't
  // overflow before the comparison.
  if (rows < 4 || columns < 4 || (rows - 1) % 3 != 0 || (columns - 1) % 3 != 0) return false;
  return int64_t((rows - 1) / 3) * ((columns - 1) / 3) <= BezierPatchGrid::kMostPatches;
}

// A patch lies between two neighbouring corners, so 3 × 4 colours stand for 2 × 3 patches and a
// single row or column spans none.
bool UsableCorners(int rows, int columns) {
  return rows >= 2 && columns >= 2 && int64_t(rows - 1) * (columns - 1) <= BezierPatchGrid::kMostPatches;
}

void Refuse(const std::string& what) {
  if (g_scriptContext) g_scriptContext->LogRefusal(what);
}

// The clamp comes before the cast because a float beyond the range of uint8_t has no defined
// conversion: 200 by 1.5 is 300 and becomes 255. Fractions are cut off, not rounded.
uint8_t Scaled(uint8_t v, float by) { return uint8_t(std::clamp(float(v) * by, 0.0f, 255.0f)); }

}  // namespace

VFillMesh::VFillMesh(const char* name, NamedObject* parent) : VFillMesh(ClassIdByName("VFillMesh"), name, parent) {}

VFillMesh::VFillMesh(unsigned long classId, const char* name, NamedObject* parent) : VFill(classId, name, parent) {}

void VFillMesh::Clearance() {
  // The pictures are shared entries that know their users.
  for (void** picture : {&pixmap, &mask}) {
    // The entry is released under the same owner that SharePicture names when it stores one.
    if (*picture) UnregisterSharedData(static_cast<DataShared*>(*picture), this);
    *picture = nullptr;
  }
  MemFree(mesh);
  mesh = nullptr;
  MemFree(colors);
  colors = nullptr;
  VFill::Clearance();
}

// Null passes the checks here, which leaves the fill to its built mesh or default colours. The two
// matrices are not compared with each other; WhenAttributeChanged and Fill settle a mismatch.
bool VFillMesh::AllowAttrChange(void* field, TaggedValue& value) {
  if (field == &mesh) {
    const auto* grid = static_cast<const XYMatrix*>(value.value.p);
    if (grid && !WholePatches(grid->rows, grid->columns)) {
      Refuse("a colour mesh of " + GridText(grid->rows, grid->columns) + " control points, which make no whole patches");
      return false;
    }
  } else if (field == &colors) {
    const auto* corners = static_cast<const ColorMatrix*>(value.value.p);
    if (corners && !UsableCorners(corners->rows, corners->columns)) {
      Refuse("a colour mesh of " + GridText(corners->rows, corners->columns) + " corner colours");
      return false;
    }
  }
  return VFill::AllowAttrChange(field, value);
}

// Nothing is freed before the object is initialized; Fill compares the sizes again and catches a
// mesh that doesn't suit the colours.
void VFillMesh::WhenAttributeChanged(void* field) {
  if (flags & kObjInitialized) {
    if (field == &colors && mesh && colors &&
        (mesh->rows != 3 * (colors->rows - 1) + 1 || mesh->columns != 3 * (colors->columns - 1) + 1)) {
      // The patch counts follow the colours: the mesh is built again.
      MemFree(mesh);
      // A 3 × 4 colour matrix needs a 7 × 10 mesh. The null pointer makes the next Fill build a
      // regular one from the shape's bounds.
      mesh = nullptr;
      fitted_ = false;
    }
    DropComputed();
  }
  VFill::WhenAttributeChanged(field);
}

// Clearing evaluated_ is what makes Evaluate load the control points again; surface_ keeps its
// contents until then.
void VFillMesh::DropComputed() {
  evaluated_ = false;
  gridColours_.clear();
}

// Only marks the work, as no shape is at hand; ResetImage then stretches the existing mesh instead
// of building a new one.
void VFillMesh::MarkForRebuilding() {
  fitted_ = false;
  DropComputed();
}

// The colours take precedence, so the result can differ from what the mesh holds until Fill
// replaces it. Three colour rows give 2, and so do 7 mesh rows: (7 - 1) / 3.
int VFillMesh::PatchRows() const {
  if (colors) return colors->rows - 1;
  return mesh ? (mesh->rows - 1) / 3 : 2;
}

int VFillMesh::PatchColumns() const {
  if (colors) return colors->columns - 1;
  return mesh ? (mesh->columns - 1) / 3 : 2;
}

// Both counts must be at least 1 because the spacing divides by them; Fill checks that first. For
// 2 × 2 patches over a unit box the 7 × 7 points lie 1/6 apart. The old mesh is freed only once
// the new one exists, so a failed allocation leaves it in place.
void VFillMesh::BuildMesh(const XYWH& box) {
  const int m = PatchRows(), n = PatchColumns();
  XYMatrix* grid = NewXYMatrix(3 * m + 1, 3 * n + 1);
  if (!grid) return;
  XY* points = grid->Points();
  for (int i = 0; i <= 3 * m; ++i)
    for (int j = 0; j <= 3 * n; ++j)
      points[i * (3 * n + 1) + j] = XY{box.x + float(j) * box.w / float(3 * n), box.y + float(i) * box.h / float(3 * m)};
  MemFree(mesh);
  mesh = grid;
  DropComputed();
}

std::vector<RGBA> VFillMesh::CornerColours() const {
  if (colors) {
    const RGBA* first = const_cast<ColorMatrix*>(colors)->Colors();
    return std::vector<RGBA>(first, first + size_t(colors->rows) * size_t(colors->columns));
  }
  // In the default spread red falls and blue rises along a row, and green rises from row to row:
  // the first row runs from (255, 0, 0) to (0, 0, 255), the last from (255, 255, 0) to (0, 255,
  // 255).
  const int m = PatchRows(), n = PatchColumns();
  std::vector<RGBA> out;
  out.reserve(size_t(m + 1) * size_t(n + 1));
  for (int i = 0; i <= m; ++i)
    for (int j = 0; j <= n; ++j)
      out.push_back(RGBA{uint8_t(255 - 255 * j / n), uint8_t(255 * i / m), uint8_t(255 * j / n), 255});
  return out;
}

bool VFillMesh::ResetImage(VObject* owner) {
  auto* shape = dynamic_cast<VShape*>(owner);
  if (!mesh || !shape || !shape->outline || mesh->PointCount() == 0) return false;
  XY low = mesh->Points()[0], high = low;
  for (int64_t k = 0; k < mesh->PointCount(); ++k) {
    const XY p = mesh->Points()[k];
    low = XY{std::min(low.x, p.x), std::min(low.y, p.y)};
    high = XY{std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  const XYWH box = shape->BoundRect(1);
  // A mesh flattened to a line has no extent to divide by; the factor 1 then merely moves it to
  // the edge of the bounds.
  const float sx = high.x > low.x ? box.w / (high.x - low.x) : 1, sy = high.y > low.y ? box.h / (high.y - low.y) : 1;
  for (int64_t k = 0; k < mesh->PointCount(); ++k) {
    XY& p = mesh->Points()[k];
    p = XY{box.x + (p.x - low.x) * sx, box.y + (p.y - low.y) * sy};
  }
  DropComputed();
  return true;
}

// evaluated_ is set only at the very end, so a failed evaluation is tried again at the next
// drawing.
bool VFillMesh::Evaluate() {
  if (evaluated_) return true;
  if (!mesh) return false;
  std::vector<XYZ> points(size_t(mesh->PointCount()));
  for (size_t k = 0; k < points.size(); ++k) points[k] = XYZ{mesh->Points()[k].x, mesh->Points()[k].y, 0};
  if (!surface_.SetControlPoints(mesh->rows, mesh->columns, points)) return false;
  gridColours_ = surface_.GetInternalColorMatrix(CornerColours());
  if (gridColours_.empty()) return false;
  // The intensities are multiplied into the stored colours, so changing one must drop them. A
  // transparency of 0.25 turns an alpha of 200 into 150.
  const float alpha = 1 - transparency;
  for (RGBA& c : gridColours_)
    c = RGBA{Scaled(c.red, redIntense), Scaled(c.green, greenIntense), Scaled(c.blue, blueIntense), Scaled(c.alpha, alpha)};
  surface_.GetDrawPoints();
  evaluated_ = true;
  return true;
}

void VFillMesh::Fill(VShape* shape, XY& origin, WH& size) {
  if (!shape || !shape->outline) return;
  const int m = PatchRows(), n = PatchColumns();
  // A colour matrix of one row would give 0 patches, and BuildMesh would divide by zero.
  if (m < 1 || n < 1 || int64_t(m) * n > BezierPatchGrid::kMostPatches) return;
  // A mesh assigned after the colours may have other patch counts; it gives way to a regular one.
  if (mesh && (mesh->rows != 3 * PatchRows() + 1 || mesh->columns != 3 * PatchColumns() + 1)) {
    MemFree(mesh);
    mesh = nullptr;
  }
  // A mesh built over the bounds already counts as fitted. If there was no memory for it, mesh is
  // still null and Evaluate ends the drawing below.
  if (!mesh) {
    BuildMesh(shape->BoundRect(1));
    fitted_ = true;
  }
  if (!fitted_) {
    ResetImage(shape);
    fitted_ = true;
  }
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  if (!device || !Evaluate()) return;
  const std::vector<XYZ>& grid = surface_.GetDrawPoints();
  const int rows = surface_.GridRows(), columns = surface_.GridColumns();
  auto at = [&](int r, int c) {
    // Mesh coordinates are fractions of the size: with origin.x 100 and size.w 200, a p.x of 0.25
    // lands at 150.
    const XYZ& p = grid[size_t(r) * size_t(columns) + size_t(c)];
    return XY{origin.x + p.x * size.w, origin.y + p.y * size.h};
  };
  auto colour = [&](int r, int c) { return gridColours_[size_t(r) * size_t(columns) + size_t(c)]; };
  std::unique_ptr<os::Surface> picture = Picture();
  const TexturePlacement place = Placement(rows, columns);
  std::vector<ShadedQuad> quads;
  std::vector<TexturedQuad> textured;
  (picture ? textured.reserve(size_t(rows - 1) * size_t(columns - 1))
           : quads.reserve(size_t(rows - 1) * size_t(columns - 1)));
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < columns; ++c) {
      // The corners go round the cell instead of row by row. Colours and texture points must keep
      // the same order, or they would belong to the wrong corners.
      const XY corners[4] = {at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)};
      const RGBA colours[4] = {colour(r, c), colour(r, c + 1), colour(r + 1, c + 1), colour(r + 1, c)};
      if (!picture) {
        quads.push_back(ShadedQuad{{corners[0], corners[1], corners[2], corners[3]},
                                   {colours[0], colours[1], colours[2], colours[3]}});
        continue;
      }
      textured.push_back(TexturedQuad{{corners[0], corners[1], corners[2], corners[3]},
                                      {place.At(r, c), place.At(r, c + 1), place.At(r + 1, c + 1), place.At(r + 1, c)},
                                      {colours[0], colours[1], colours[2], colours[3]}});
    }
  }
  // The clip is saved before the outline changes it and put back whether or not SetClip succeeded,
  // so that later drawing isn't confined to this shape.
  std::optional<os::Region> saved = device->GetClipRegion();
  if (shape->outline->SetClip(origin.x, origin.y, size, kFillClipAnd)) {
    if (picture)
      device->FillTexturedQuads(textured, *picture, place.mirrored);
    else
      device->FillShadedQuads(quads);
  }
  device->SelectClipRegion(saved ? &*saved : nullptr);
}

std::unique_ptr<os::Surface> VFillMesh::Picture() const {
  ImageStruct* picture = SharedEntryPicture(static_cast<DataShared*>(pixmap));
  return picture ? TextureOfPicture(picture, SharedEntryPicture(static_cast<DataShared*>(mask))) : nullptr;
}

XY VFillMesh::TexturePlacement::At(int row, int column) const {
  // Needs at least two rows and columns. A flip turns the whole run of copies, not each one: with
  // 5 columns and spanU 3, column 1 lies at 0.75, or at 2.25 when flipped.
  float u = float(column) / float(columns - 1) * spanU, v = float(row) / float(rows - 1) * spanV;
  if (flipU) u = spanU - u;
  if (flipV) v = spanV - v;
  return XY{u, v};
}

VFillMesh::TexturePlacement VFillMesh::Placement(int rows, int columns) const {
  // The picture repeats u_number × v_number times, plainly or, with
  // "Mirror", every other copy mirrored; once when neither count is above 1.
  const bool repeats = uNumber > 1 || vNumber > 1;
  // Counts of 3 and -1 give the spans 3 and 1.
  const float spanU = repeats ? float(std::max(1, uNumber)) : 1, spanV = repeats ? float(std::max(1, vNumber)) : 1;
  return TexturePlacement{rows,
                          columns,
                          spanU,
                          spanV,
                          (style & kTextureUFlip) != 0,
                          (style & kTextureVFlip) != 0,
                          repeats && (style & kTextureMirror) != 0};
}

namespace {

// Each control point of `from` moved towards the point of `to` at the
// corresponding row and column.
XYMatrix* MeshBetween(const XYMatrix& from, const XYMatrix& to, float t) {
  XYMatrix* out = NewXYMatrix(from.rows, from.columns);
  if (!out) return nullptr;
  for (int r = 0; r < from.rows; ++r) {
    for (int c = 0; c < from.columns; ++c) {
      const XY a = from.Points()[r * from.columns + c];
      // Scaling the indices pairs meshes of different sizes: row 2 of 4 reads row 3 of 7. Since r
      // is below from.rows, the result stays below to.rows.
      const XY b = to.Points()[(r * to.rows / from.rows) * to.columns + c * to.columns / from.columns];
      out->Points()[r * from.columns + c] = XY{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
  }
  return out;
}

// The result has the size of `from`, as in MeshBetween, so a mesh and colours that agree in the
// first fill still agree in the blend.
ColorMatrix* ColoursBetween(ColorMatrix& from, ColorMatrix& to, float t) {
  ColorMatrix* out = NewColorMatrix(from.rows, from.columns);
  if (!out) return nullptr;
  for (int r = 0; r < from.rows; ++r)
    for (int c = 0; c < from.columns; ++c)
      out->Colors()[r * from.columns + c] = RGBABetween(
          from.Colors()[r * from.columns + c], to.Colors()[(r * to.rows / from.rows) * to.columns + c * to.columns / from.columns], t);
  return out;
}

// The picture entry `from` holds, shared by `owner` at `to`.
void SharePicture(void* from, void*& to, NamedObject* owner) {
  // The type's value calls name `owner` as a user of the entry, which a plain pointer copy would
  // not do; Clearance later unregisters that user.
  ObjType* type = KernelType(kKernelImageStruct);
  if (!type || !from) return;
  TaggedValue value;
  type->GetInstanceValue(&from, value, 0);
  type->SetInstanceValue(&to, value, owner);
}

// A deep copy, because each fill frees its own mesh. If it comes back null, Fill builds a mesh.
XYMatrix* MeshCopy(const XYMatrix* source) {
  if (!source) return nullptr;
  XYMatrix* out = NewXYMatrix(source->rows, source->columns);
  if (out) std::copy(source->Points(), source->Points() + source->PointCount(), out->Points());
  return out;
}

}  // namespace

VFill* VFillMesh::MakeInBetween(VShape* other, float t, VObject* newShape) {
  if (!other || !newShape) return nullptr;
  auto* made = new VFillMesh(nullptr, newShape);
  auto between = [t](float a, float b) { return a + (b - a) * t; };
  if (auto* far = dynamic_cast<VFillMesh*>(other->fill)) {
    made->transparency = between(transparency, far->transparency);
    made->redIntense = between(redIntense, far->redIntense);
    made->greenIntense = between(greenIntense, far->greenIntense);
    made->blueIntense = between(blueIntense, far->blueIntense);
    // Style, repeat counts and pictures can't be blended, so they switch to the other fill's at t
    // = 0.5.
    const VFillMesh& lead = t < 0.5f ? *this : *far;
    made->style = lead.style;
    made->uNumber = lead.uNumber;
    made->vNumber = lead.vNumber;
    SharePicture(lead.pixmap, made->pixmap, made);
    SharePicture(lead.mask, made->mask, made);
    made->mesh = mesh && far->mesh ? MeshBetween(*mesh, *far->mesh, t) : MeshCopy(mesh ? mesh : far->mesh);
    made->colors = colors && far->colors ? ColoursBetween(*colors, *far->colors, t)
                                         : NewColorMatrix(colors ? colors : far->colors);
  } else {
    made->transparency = transparency;
    made->redIntense = redIntense;
    made->greenIntense = greenIntense;
    made->blueIntense = blueIntense;
    made->style = style;
    made->uNumber = uNumber;
    made->vNumber = vNumber;
    SharePicture(pixmap, made->pixmap, made);
    SharePicture(mask, made->mask, made);
    made->mesh = MeshCopy(mesh);
    made->colors = NewColorMatrix(colors);
    // Against another kind of fill the corners move towards the other shape's one colour. Without
    // a matrix the new fill falls back on the default spread.
    if (made->colors) {
      const RGBA towards = other->GetRGBA();
      for (int64_t k = 0; k < int64_t(made->colors->rows) * made->colors->columns; ++k)
        made->colors->Colors()[k] = RGBABetween(made->colors->Colors()[k], towards, t);
    }
  }
  // A mesh not yet fitted here is fitted to the new shape at its first drawing.
  made->fitted_ = fitted_;
  newShape->TakeFill(made);
  return made;
}

void VFillMesh::Transform(const Matrix3& m, VShape*) {
  if (!mesh) return;
  ::Transform(m, mesh);
  DropComputed();
}

void VFillMesh::SetFillColor(RGBA colour, bool whole) {
  if (!colors) return;
  RGBA* corners = colors->Colors();
  for (int64_t k = 0; k < int64_t(colors->rows) * colors->columns; ++k) {
    const uint8_t alpha = corners[k].alpha;
    corners[k] = colour;
    // Unless the whole colour is to be replaced, each corner keeps its own alpha, so a
    // transparency pattern survives recolouring.
    if (!whole) corners[k].alpha = alpha;
  }
  DropComputed();
}

RGBA VFillMesh::GetFillRGBA() { return colors ? colors->Colors()[0] : RGBA{255, 255, 255, 255}; }

RGBA VFillMesh::GetFillRGBAIntensity() { return IntensityRGBA(redIntense, greenIntense, blueIntense, transparency); }

void VFillMesh::SetFillRGBAIntensity(const float* rgba) {
  TakeIntensities(rgba, redIntense, greenIntense, blueIntense, transparency);
  DropComputed();
}
