/*
 * Lays a picture over part of a parent shape's draw grid, with variants that take it from an image
 * file or from another drawing object. Two caches feed a draw: the RGBA pixels with their texture,
 * and the patch of points, normals and texture coordinates cut from the parent's grid. Each is
 * kept until an attribute it depends on changes. A draw asks for the pixels before the patch,
 * because DecalObject may change the working size while it makes them.
 */
#include "engine/3d/scene/decal.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/3d/scene/texture_image.h"
#include "engine/3d/scene/texture_object.h"
#include "engine/core/core_context.h"
#include "engine/geometry/grid_normals.h"
#include "engine/pixels/image_rotation.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/image/files/shared_images.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/platform_context.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/load/compiled_file.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"

namespace {

constexpr double kOneTurn = 6.2831852;
// The decal's patch is drawn a hair in front of its parent.
constexpr double kDecalFarDepth = 0.9999;

XYZ Between(XYZ a, XYZ b, float t) { return XYZ{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }

// Where the patch lies on the parent grid: the first grid row and column
// it touches, the fractions its first and last rows and columns lie
// between grid lines, and its size in points.
struct PatchPlace {
  int row0 = 0, col0 = 0;
  float rowFrac = 0, colFrac = 0;
  float endR = 0, endC = 0;
  int rows = 0, columns = 0;
};

// One axis of the patch: start and span in grid units, the drawn range's
// first and last line (-1: unlimited) and the grid's line count. False for
// a patch that falls outside.
bool PlaceAxis(float start, float span, int first, int last, int lines, int& line0, float& frac, float& endFrac,
               int& count) {
  if (last == 0) return false;
  line0 = int(start);  // truncated toward zero
  if (line0 < 0) line0 = 0;
  if (line0 >= lines - 1) return false;
  if (first > 0 && line0 < first) {
    span -= float(first) - start;
    if (span <= 0) return false;
    start = float(first);
    line0 = first;
    if (line0 >= lines - 1) return false;
  }
  // For start 3.75 and span 2.5, frac is 0.75 and whole is 2, so count begins at 4 and endFrac at
  // 1.25. The end has passed one more grid line, so they become 5 and 0.25, and the patch lines
  // lie at 3.75, 4, 5, 6 and 6.25.
  frac = start - std::trunc(start);
  const int whole = int(span);
  count = whole + 2;
  endFrac = span - float(whole) + frac;
  if (endFrac > 1.0001f) {
    ++count;
    endFrac -= 1;
  } else if (std::abs(endFrac) < 1e-4f) {
    // A patch that ends on a grid line stops there.
    --count;
    endFrac = 0;
  }
  // A last line beyond the grid is the grid's last line.
  const int lastLine = last >= 1 ? std::min(last, lines - 1) : lines - 1;
  // Cutting at the last line keeps SpanOf inside the grid. With 11 lines, start 8.5 and span 4,
  // count falls from 6 to 3 and the patch lines are 8.5, 9 and 10.
  if (line0 + count > lastLine + 1) {
    if (lastLine - line0 < 1) return false;
    count = lastLine - line0 + 1;
    endFrac = 0;
  }
  count = std::max(count, 2);
  return true;
}

// The two grid lines that patch line `index` of `count` lies between along
// one axis, and where between them: only the first and the last patch line
// may fall inside a cell.
struct LineSpan {
  int a = 0, b = 0;
  float t = 0;
};

// A patch line that lies on a grid line names it twice with t 0, so blending returns that line's
// value and no neighbour past the grid is read.
LineSpan SpanOf(int index, int count, int line0, float startFrac, float endFrac) {
  if (index == 0 && startFrac != 0) return LineSpan{line0, line0 + 1, startFrac};
  if (index == count - 1 && endFrac != 0) return LineSpan{line0 + count - 2, line0 + count - 1, endFrac};
  return LineSpan{line0 + index, line0 + index, 0};
}

// The patch point (r, c) of a grid by the patch's in-between rules.
XYZ PatchPoint(const XYZMatrix* grid, const PatchPlace& p, int r, int c) {
  const int columns = grid->columns;
  auto at = [&](int row, int column) { return grid->Points()[ptrdiff_t(row) * columns + column]; };
  // Blends along the columns first, then between the two results along the rows. CutPatch runs
  // this on points and normals alike, which keeps the two the same size.
  const LineSpan row = SpanOf(r, p.rows, p.row0, p.rowFrac, p.endR);
  const LineSpan col = SpanOf(c, p.columns, p.col0, p.colFrac, p.endC);
  const XYZ top = Between(at(row.a, col.a), at(row.a, col.b), col.t);
  const XYZ bottom = Between(at(row.b, col.a), at(row.b, col.b), col.t);
  return Between(top, bottom, row.t);
}

OwnedBlock<XYZMatrix> CutPatch(const XYZMatrix* grid, const PatchPlace& place) {
  OwnedBlock<XYZMatrix> out(NewXYZMatrix(place.rows, place.columns, 0, 0));
  if (!out) return nullptr;
  for (int r = 0; r < place.rows; ++r)
    for (int c = 0; c < place.columns; ++c)
      out->Points()[ptrdiff_t(r) * place.columns + c] = PatchPoint(grid, place, r, c);
  return out;
}

bool SameSize(const XYZMatrix* a, const XYZMatrix* b) { return a && b && a->rows == b->rows && a->columns == b->columns; }

}  // namespace

Decal::Decal(unsigned long classId, const char* name, NamedObject* parent) : Shape3D(classId, name, parent) {}

void Decal::Initialize() {
  Shape3D::Initialize();
  workingSize_ = size;
  CheckInput();
}

// Brings the angle into one turn, as TurnedBox expects: -1 becomes 5.2831852. A value that is not
// finite is set to 0 first, since fmod would give NaN for it.
void Decal::CheckInput() {
  if (!std::isfinite(angle)) angle = 0;
  angle = std::fmod(angle, kOneTurn);
  if (angle < 0) angle += kOneTurn;
  size.w = std::max(size.w, 0.0f);
  size.h = std::max(size.h, 0.0f);
  workingSize_.w = std::max(workingSize_.w, 0.0f);
  workingSize_.h = std::max(workingSize_.h, 0.0f);
}

void Decal::WhenAttributeChanged(void* member) {
  const bool initialised = flags & kObjInitialized;
  if (member == &size || member == &center) {
    workingSize_ = size;
    if (initialised) {
      CheckInput();
      ClearInternalPoints();
    }
  } else if (member == &transparency) {
    // DecalImage works the opacity into its pixels, as it does the turn, so a change of either
    // needs them made anew.
    DropPixels();
  } else if (member == &angle) {
    DropPixels();
    if (initialised) {
      CheckInput();
      ClearInternalPoints();
    }
  } else if (member == &decal_style) {
    ClearTexCoord();
  }
  Shape3D::WhenAttributeChanged(member);
}

void Decal::Clearance() {
  DropPixels();
  patch_.reset();
  patchNormals_.reset();
  texCoords_.reset();
  Shape3D::Clearance();
}

// The pixels are kept, so the next EnableDecal can make the texture again from them.
void Decal::ClearDeviceHandle() {
  V3dClearTexture(texture_);
  Shape3D::ClearDeviceHandle();
}

bool Decal::IsTransparentMaterial() { return transparency > 0; }

void Decal::DropPixels() {
  pixels_.clear();
  pixels_.shrink_to_fit();
  textureWidth_ = textureHeight_ = 0;
  V3dClearTexture(texture_);
}

void Decal::ClearTexCoord() { texCoords_.reset(); }

void Decal::ClearInternalPoints() {
  patch_.reset();
  patchNormals_.reset();
  ClearTexCoord();
  ClearDrawList();
  // Decal children hold copies of this patch, so theirs would be out of date.
  for (TreeNode* node : ChildrenOf(this))
    if (Shape3D* child = AsShape3D(node); child && (child->ObjTag3D() & kTag3DDecal)) child->ClearInternalPoints();
}

XYZMatrix* Decal::GetDrawPoints() {
  if (patch_) return patch_.get();
  Shape3D* parent = AsShape3D(Encloser());
  if (!parent || !(parent->ObjTag3D() & kTag3DSurfaceShape)) return nullptr;
  XYZMatrix* grid = parent->GetDrawPoints();
  if (!grid) return nullptr;
  FillChildCaches(grid, parent->GetNormals());
  return patch_.get();
}

void Decal::FillChildCaches(XYZMatrix* grid, XYZMatrix* normals) {
  patch_.reset(GetChildDrawPoints(grid, normals));
  if (!patch_) return;
  // The decal children lie on the same patch.
  for (TreeNode* node : ChildrenOf(this)) {
    auto* child = dynamic_cast<Decal*>(node);
    if (!child) continue;
    child->patch_.reset(NewXYZMatrix(patch_.get()));
    child->patchNormals_.reset(patchNormals_ ? NewXYZMatrix(patchNormals_.get()) : nullptr);
  }
}

// Returns a new grid that the caller owns and sets patchNormals_ beside it. Normals that do not
// match the grid's size are replaced by computed ones, which `computed` frees on return, so
// patchNormals_ must take a copy or a cut of them.
XYZMatrix* Decal::GetChildDrawPoints(XYZMatrix* grid, XYZMatrix* normals) {
  if (!grid || grid->rows < 2 || grid->columns < 2) return nullptr;
  OwnedBlock<XYZMatrix> computed;
  if (!SameSize(normals, grid)) {
    XYZMatrix* made = nullptr;
    CalculateNormals(grid, made);
    computed.reset(made);
    normals = made;
  }
  if (center.x == 0.5f && center.y == 0.5f && workingSize_.w == 1 && workingSize_.h == 1) {
    patchNormals_.reset(normals ? NewXYZMatrix(normals) : nullptr);
    return NewXYZMatrix(grid);
  }
  // Centre and size are fractions of the grid, turned here into cells: 11 rows give R = 10, so a
  // centre of 0.5 and a height of 0.25 start the patch at 3.75 with span 2.5.
  const float C = float(grid->columns - 1), R = float(grid->rows - 1);
  int first_i = 0, first_j = 0, last_i = -1, last_j = -1;
  Shape3D* parent = AsShape3D(Encloser());
  // Without a surface the range stays at 0 to -1, which PlaceAxis reads as the whole grid.
  if (Surface* range = parent ? parent->surface : nullptr) {
    first_i = range->start_i;
    first_j = range->start_j;
    last_i = range->end_i;
    last_j = range->end_j;
  }
  PatchPlace place;
  if (!PlaceAxis(R * (center.y - workingSize_.h / 2), R * workingSize_.h, first_i, last_i, grid->rows, place.row0,
                 place.rowFrac, place.endR, place.rows) ||
      !PlaceAxis(C * (center.x - workingSize_.w / 2), C * workingSize_.w, first_j, last_j, grid->columns,
                 place.col0, place.colFrac, place.endC, place.columns))
    return nullptr;
  OwnedBlock<XYZMatrix> patch = CutPatch(grid, place);
  if (!patch) return nullptr;
  patchNormals_ = normals ? CutPatch(normals, place) : nullptr;
  return patch.release();
}

XYMatrix* Decal::GetTextureCoord() {
  if (texCoords_) return texCoords_.get();
  XYZMatrix* patch = GetDrawPoints();
  if (!patch) return nullptr;
  texCoords_.reset(GetTexCoord(patch));
  XYMatrix* coords = texCoords_.get();
  if (!coords) return nullptr;
  const int rows = coords->rows, columns = coords->columns;
  XY* uv = coords->Points();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // Only the first half of the columns swaps: with 5, columns 0 and 1 trade with 4 and 3 and
      // the middle one stays. Running over the whole row would swap each pair back.
      if ((decal_style & kDecalUFlip) && c < columns - 1 - c)
        std::swap(uv[ptrdiff_t(r) * columns + c].x, uv[ptrdiff_t(r) * columns + columns - 1 - c].x);
      if ((decal_style & kDecalVFlip) && r < rows - 1 - r)
        std::swap(uv[ptrdiff_t(r) * columns + c].y, uv[ptrdiff_t(rows - 1 - r) * columns + c].y);
    }
  return coords;
}

// The base has just what SetTexture stored; after DropPixels this is empty until SetTexture runs
// again. The derived classes make the pixels here on demand.
std::span<const uint8_t> Decal::GetImagePixels() { return pixels_; }

void Decal::StoreFitted(std::vector<uint8_t> pixels, int width, int height) {
  // Turning comes before fitting because it changes the size. If it yields no picture, the
  // unturned one is used.
  if (angle != 0) {
    int turnedW = 0, turnedH = 0;
    std::vector<uint8_t> turned = RotateImage(angle, width, height, pixels, turnedW, turnedH);
    if (!turned.empty() && turnedW > 0 && turnedH > 0) {
      pixels = std::move(turned);
      width = turnedW;
      height = turnedH;
    }
  }
  int fittedW = width, fittedH = height;
  if (ImageSizeAdjustment(width, height, pixels, fittedW, fittedH, 32, 0)) {
    width = fittedW;
    height = fittedH;
  }
  StorePixels(std::move(pixels), width, height);
}

void Decal::StorePixels(std::vector<uint8_t> pixels, int width, int height) {
  // The old texture goes with the old pixels, so the next draw uploads the new ones.
  V3dClearTexture(texture_);
  pixels_ = std::move(pixels);
  textureWidth_ = width;
  textureHeight_ = height;
}

void Decal::SetTexture(std::vector<uint8_t> pixels, int width, int height, bool fit) {
  // Four bytes a pixel: 64 x 64 needs 16384. The factors are widened before they are multiplied,
  // since large int values could overflow. Refused input leaves the present picture in place.
  if (pixels.empty() || width < 1 || height < 1 || pixels.size() < size_t(width) * size_t(height) * 4) return;
  if (fit) {
    StoreFitted(std::move(pixels), width, height);
    return;
  }
  StorePixels(std::move(pixels), width, height);
}

bool Decal::EnableDecal() {
  // On this second request within a draw the pixels are already stored, so DecalObject does not
  // drop the patch that DrawSelf holds a pointer to.
  const std::span<const uint8_t> pixels = GetImagePixels();
  if (pixels.empty()) return false;
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glEnable(GL_TEXTURE_2D);
  V3dTexture2D(textureWidth_, textureHeight_, pixels, texture_, false, kV3dEnvDecal, kV3dTextureRGBA);
  return true;
}

void Decal::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  if ((drawStyle & kDrawStylePassBit) != (draw_style & kDrawStylePassBit) || int32_t(drawStyle) < 0 ||
      (style & kFaceDrawWire))
    return;
  // The patch has its parent's winding: it takes the sides the parent takes.
  if (!SetDrawSide(world, style)) return;
  // The picture first: a drawn object's picture sets the size of the patch.
  if (GetImagePixels().empty()) return;
  XYZMatrix* patch = GetDrawPoints();
  if (!patch) return;
  XYMatrix* coords = GetTextureCoord();
  // EnableDecal fails before it touches OpenGL, so returning here needs no DisableTexture.
  if (!EnableDecal()) return;
  Material* material = AsMaterial(GetMaterial());
  if (material) material->EnableMaterial(this);
  SurfaceRenderStruct render;
  InitSurfaceRenderStruct(&render);
  render.points = patch;
  render.normals = material ? patchNormals_.get() : nullptr;
  render.tex_coords = coords;
  render.face_style = style;
  render.crease_angle = crease_angle;
  render.world = world;
  render.modifier_stack = stack;
  render.color_modifiers = stack ? &stack->ColorModifiers() : nullptr;
  render.material = nullptr;
  // Depths shrink by the factor 0.9999, so 0.5 becomes 0.49995 and lies in front of the parent's
  // surface at the same place. The full range must come back, or later drawing would be moved
  // forward too.
  glDepthRange(0, kDecalFarDepth);
  DrawSurface(&render);
  glDepthRange(0, 1);
  Texture::DisableTexture();
  if (material) material->DisableMaterial();
}

// ---- DecalImage

void DecalImage::Release(DataShared*& entry) {
  if (entry) UnregisterSharedData(entry, this);
  entry = nullptr;
}

void DecalImage::BeforeChildClearance() {
  Release(pixmap);
  Release(mask);
  Decal::BeforeChildClearance();
}

void DecalImage::LogPictureFault(const char* what) {
  if (g_scriptContext)
    g_scriptContext->LogFault(std::string("DecalImage \"") + (Name() ? Name() : "") + "\": " + what +
                              "; the decal shows nothing");
}

void DecalImage::WhenAttributeChanged(void* member) {
  // `member` may be a field's address or the shared entry itself, so a notice about the entry also
  // has the pixels made anew.
  if (member == &pixmap || member == &mask || (pixmap && member == pixmap) || (mask && member == mask)) {
    DropPixels();
    faultLogged_ = false;
  }
  Decal::WhenAttributeChanged(member);
}

bool DecalImage::IsTransparentMaterial() {
  if (Decal::IsTransparentMaterial()) return true;
  ImageStruct* picture = pixmap ? SharedEntryPicture(pixmap) : nullptr;
  return picture && picture->HasTransparency();
}

std::span<const uint8_t> DecalImage::GetImagePixels() {
  if (HasPixels()) return Pixels();
  if (!pixmap) return {};
  ImageStruct* picture = PictureOf(pixmap);
  ImageStruct* maskPicture = mask ? PictureOf(mask) : nullptr;
  int width = 0, height = 0;
  // The opacity goes into the pixels here: a transparency of 0.25 passes 0.75.
  std::vector<uint8_t> pixels =
      picture ? PicturePixels(*picture, maskPicture, 1 - transparency, 0, width, height) : std::vector<uint8_t>{};
  if (pixels.empty()) {
    // Logged once until the picture changes.
    if (!faultLogged_) LogPictureFault("the picture is missing or cannot be read");
    faultLogged_ = true;
    return {};
  }
  StoreFitted(std::move(pixels), width, height);
  return Pixels();
}

void DecalImage::SetImage(const char* pixmapFile, const char* maskFile) {
  bool changed = false;
  for (auto [name, slot] : {std::pair{pixmapFile, &pixmap}, std::pair{maskFile, &mask}}) {
    // An empty name leaves its slot alone, so one picture can be changed without the other;
    // EnvironmentChanged relies on this.
    if (!name || !*name) continue;
    DataShared* loaded =
        LoadOneSharedImage(name, nullptr, this, 0, CompiledPasswords::Get().ContentPassword());
    if (!loaded || !SharedEntryPicture(loaded)) {
      if (loaded) UnregisterSharedData(loaded, this);
      LogPictureFault((std::string("the picture \"") + name + "\" is missing or cannot be read").c_str());
      continue;
    }
    // The same entry came back with a second registration for this decal; only that one is given
    // up, and the stored pixels still match.
    if (loaded == *slot) {
      loaded->Unregister(this);
      continue;
    }
    Release(*slot);
    *slot = loaded;
    changed = true;
  }
  if (changed) {
    DropPixels();
    faultLogged_ = false;
  }
}

void DecalImage::LoadImage(const char* file, bool forMask) {
  if (!file || !*file) return;
  // The preload kind carries the choice of slot to LoadContent.
  Preload(file, nullptr, nullptr, nullptr, forMask ? kPreloadTextureMask : kPreloadTexture);
}

NamedObject* DecalImage::LoadContent(const char* path, ObjType* type, const char* key, const char* folder,
                                     ThreadPreload* worker) {
  const bool picture = worker && (worker->kind == kPreloadTexture || worker->kind == kPreloadTextureMask);
  if (!picture) return Decal::LoadContent(path, type, key, folder, worker);
  // The lock is held until the return, so the load, the exchange of the slot and the drop of the
  // pixels happen under it.
  GlobalLock lock;
  DataShared* loaded = LoadSharedImage(path, nullptr, this, 0, worker, nullptr);
  if (!loaded || !SharedEntryPicture(loaded)) {
    if (loaded) UnregisterSharedData(loaded, this);
    LogPictureFault((std::string("the picture \"") + (path ? path : "") + "\" is missing or cannot be read").c_str());
    return nullptr;
  }
  DataShared*& slot = worker->kind == kPreloadTextureMask ? mask : pixmap;
  if (loaded == slot) {
    loaded->Unregister(this);
    return nullptr;
  }
  Release(slot);
  slot = loaded;
  DropPixels();
  faultLogged_ = false;
  // The picture is stored in its slot, so null is returned for success and failure alike.
  return nullptr;
}

bool DecalImage::EnvironmentChanged(unsigned short kind) {
  if (kind == kStyleChange || kind == kLanguageChange) {
    const std::string pixmapName = EnvironmentReloadName(pixmap, kind);
    const std::string maskName = EnvironmentReloadName(mask, kind);
    if (!pixmapName.empty() || !maskName.empty()) SetImage(pixmapName.c_str(), maskName.c_str());
  }
  return Decal::EnvironmentChanged(kind);
}

// ---- DecalObject

namespace {

constexpr double kHalfTurn = 3.1415926;
constexpr double kQuarterTurn = 1.5707963;
constexpr double kThreeQuarterTurns = 4.7123889;

// The box around a w x h rectangle turned by the angle (in [0, 2 pi)).
WH TurnedBox(WH size, double angle) {
  // c and s are the absolute cosine and sine, each branch measuring from the start of its own
  // quarter. A 4 x 2 box at a quarter turn has c 0 and s 1 and gives 2 x 4.
  double c = 0, s = 0;
  if (angle < kQuarterTurn) {
    c = std::cos(angle);
    s = std::sin(angle);
  } else if (angle < kHalfTurn) {
    c = std::sin(angle - kQuarterTurn);
    s = std::cos(angle - kQuarterTurn);
  } else if (angle < kThreeQuarterTurns) {
    c = std::cos(angle - kHalfTurn);
    s = std::sin(angle - kHalfTurn);
  } else {
    c = std::sin(angle - kThreeQuarterTurns);
    s = std::cos(angle - kThreeQuarterTurns);
  }
  return WH{float(c * size.w + s * size.h), float(s * size.w + c * size.h)};
}

}  // namespace

NamedDrawingObject* DecalObject::Drawing() const { return dynamic_cast<NamedDrawingObject*>(obj); }

void DecalObject::Initialize() {
  Decal::Initialize();
  NamedDrawingObject* drawing = Drawing();
  // Only a drawing below the decal is taken over: moved to the origin, hidden and flagged for
  // texture drawing. One that lives elsewhere keeps its own place and flags.
  if (!drawing || !IsAncestorOf(drawing, nullptr)) return;
  drawing->PositionConfigure(0, 0, true);
  drawing->ConfigureChildren(nullptr);
  drawing->SetSelfDrawFlag(false);
  drawing->draw_style |= kDrawStyleHidden;
  SetTextureDrawFlag(drawing, true);
}

void DecalObject::WhenAttributeChanged(void* member) {
  // A new size is turned again with the next picture.
  if (member == &obj || (obj && member == obj) || member == &size) DropPixels();
  // For a new size the base sets the working size back to `size`, so GetImagePixels has to run
  // again to adapt it to the angle.
  Decal::WhenAttributeChanged(member);
}

void DecalObject::BeforeChildClearance() {
  if (obj) obj->SubRefObject(this);
  obj = nullptr;
  Decal::BeforeChildClearance();
}

void* DecalObject::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == obj) {
    obj = nullptr;
    DropPixels();
    return &obj;
  }
  return Decal::RefObjectDeleted(gone);
}

void DecalObject::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == obj) {
    obj = now;
    DropPixels();
  }
  Decal::RefObjectChanged(old, now);
}

int DecalObject::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code != kTextureObjectChanged && code != kTextureObjectChangedAll) return Decal::ActionNotify(sender, code, data);
  DropPixels();
  // One notice has the enclosing world erased, the other only asks for an update of the outermost
  // model; either way the next draw makes the picture anew.
  if (code == kTextureObjectChangedAll) {
    EraseEnclosingWorld(this);
  } else if (Model3D* world = GetOutmostModel(); world && g_platformContext) {
    g_platformContext->RequestUpdate(world, std::nullopt);
  }
  return 0;
}

bool DecalObject::SetText(const char* text, unsigned char update) {
  if (!obj || !obj->SetText(text, update)) return false;
  DropPixels();
  if (update) UpdateSelf(false);
  return true;
}

bool DecalObject::IsTransparentMaterial() {
  if (Decal::IsTransparentMaterial()) return true;
  NamedDrawingObject* drawing = Drawing();
  return drawing && drawing->IsTransparent();
}

std::span<const uint8_t> DecalObject::GetImagePixels() {
  if (HasPixels()) return Pixels();
  NamedDrawingObject* drawing = Drawing();
  if (!drawing) return {};
  int width = 0, height = 0;
  bool opaque = true;
  // The object is asked for pixels already turned by `angle`, so they go to StorePixels;
  // StoreFitted would turn them a second time.
  std::vector<uint8_t> pixels = drawing->GetRGBAPixels(width, height, angle, true, opaque, nullptr, false);
  if (pixels.empty() || width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height) * 4) return {};
  StorePixels(std::move(pixels), width, height);
  const WH turned = TurnedBox(size, angle);
  // The patch must hold the turned picture: a size of 0.4 x 0.2 at a quarter turn needs 0.2 x 0.4.
  // An unchanged box keeps the patch, which saves cutting it again.
  if (turned.w != WorkingSize().w || turned.h != WorkingSize().h) {
    SetWorkingSize(turned);
    ClearInternalPoints();
  }
  return Pixels();
}
