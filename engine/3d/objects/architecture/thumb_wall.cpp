/*
 * Turns a thumbnail index and its grid picture into textured tiles, kept as built-in children of a
 * group. A draw that finds no tiles builds the wall: it loads the index, reads the picture, makes
 * the shared material and then one tile a record from start_num on. A change to a field that
 * shapes the wall only frees the tiles, and the next draw builds them again. The flag kObjInternal
 * tells built tiles from other shapes in the group, so counting, removal and picking all test it.
 */
#include "engine/3d/objects/architecture/thumb_wall.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/objects/lines/outline_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture_image.h"
#include "engine/core/memory.h"
#include "engine/files/thumb_index_file.h"
#include "engine/files/thumb_spec.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/image/files/image_file_io.h"
#include "engine/platform/image/files/image_file_services.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/outline.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_search.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/buttons/icon_image.h"

namespace {

// Marks a place that the distribute object did not fill. It is compared for exact equality, so it
// must be assigned as it stands and never computed.
constexpr float kUnsetPosition = 100000.0f;

// A tile: a shape that shows its own rectangle of the shared picture.
class ThumbTile : public Shape3D {
 public:
  // The tile takes over the block of corners, which may be null when its allocation failed.
  // GetInternalTexCoord lends the pointer out and the tile keeps it.
  ThumbTile(unsigned long classId, NamedObject* parent, XYMatrix* corners)
      : Shape3D(classId, nullptr, parent), corners_(corners) {}
  XYMatrix* GetInternalTexCoord() override { return corners_.get(); }

 private:
  OwnedBlock<XYMatrix> corners_;
};

// The 2 x 2 texture coordinates of the rectangle (x, y, w, h) of a picture
// W x H: rows (left, bottom), (right, bottom) and (left, top), (right, top).
XYMatrix* RectangleTexCoords(const int32_t (&rect)[4], float W, float H) {
  // One block holds the header and its four points, so a single free releases both.
  auto* grid = static_cast<XYMatrix*>(MemAlloc(sizeof(XYMatrix) + 4 * sizeof(XY)));
  if (!grid) return nullptr;
  grid->rows = 2;
  grid->columns = 2;
  const float left = float(rect[0]) / W, right = float(rect[0] + rect[2]) / W;
  // Picture rows count down from the top while texture coordinates count up from the bottom, hence
  // the H - y. In a 256 x 128 picture the rectangle (64, 0, 64, 32) gives left 0.25, right 0.5,
  // bottom 0.75 and top 1.
  const float bottom = (H - float(rect[1]) - float(rect[3])) / H, top = (H - float(rect[1])) / H;
  XY* at = grid->Points();
  at[0] = XY{left, bottom};
  at[1] = XY{right, bottom};
  at[2] = XY{left, top};
  at[3] = XY{right, top};
  return grid;
}

// The index file the path names, found as the application finds its files.
std::string FoundIndexFile(const char* name, NamedObject* user) {
  std::string found;
  if (!name || !*name || !g_scriptContext) return found;
  FileSearchPlaces places;
  g_scriptContext->GetSearchPlaces(user, places);
  FileSearchRequest request;
  request.name = name;
  // The search hands back an open file, but only the path it found is wanted, so the file is
  // closed at once. An empty result means that nothing was found.
  if (FILE* file = SearchFile(request, places, found)) std::fclose(file);
  else found.clear();
  return found;
}

ImagePtr ReadGridPicture(const std::string& path) {
  if (path.empty()) return nullptr;
  List<ImageStruct*> pictures;
  ReadImageFile(path.c_str(), pictures, kLoadOnePicture, path.c_str(), nullptr);
  // The first picture passes to the caller through ImagePtr. Any further ones are deleted here,
  // since nothing else would own them once the list is emptied.
  ImagePtr first(pictures.First());
  for (ImageStruct* other = pictures.Next(); other; other = pictures.Next()) DeleteImageStruct(other);
  pictures.Clearance();
  return first;
}

// Answers null when the class is not registered. Callers pass the result through dynamic_cast,
// which keeps null as null, so one test covers both a missing class and a wrong type.
NamedObject* NewWallPart(const char* className, const char* name, NamedObject* parent) {
  ObjType* cls = RegisteredType(className);
  return cls ? cls->NewObject(name, parent) : nullptr;
}

void FreeWallPart(NamedObject* child) {
  if (!child) return;
  child->RemoveForDelete();
  TreeNode::Free(child);
}

}  // namespace

Thumb3D::Thumb3D(unsigned long classId, const char* name, NamedObject* parent) : Group3D(classId, name, parent) {}

void Thumb3D::Clearance() {
  MemFree(path);
  path = nullptr;
  Group3D::Clearance();
}

void Thumb3D::BeforeChildClearance() {
  // The reference is given back while the distribute object is still known; afterwards the field
  // no longer names it.
  if (distribute) distribute->SubRefObject(this);
  distribute = nullptr;
  Group3D::BeforeChildClearance();
}

// Answers the address of the field that held the object, after setting it to null. No SubRefObject
// is called here, because the object itself is going away.
void* Thumb3D::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == distribute) {
    distribute = nullptr;
    // While the wall itself is being destroyed its tiles go with it.
    if (!(flags & kObjMarkedDestroy)) ClearComponent();
    return &distribute;
  }
  return Group3D::RefObjectDeleted(gone);
}

void Thumb3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == distribute) {
    distribute = now;
    ClearComponent();
  }
  Group3D::RefObjectChanged(old, now);
}

// A negative start_num is raised to 0 before the tiles are dropped, so that the next build never
// indexes the records below 0. Before initialization there is nothing to drop.
void Thumb3D::WhenAttributeChanged(void* member) {
  if (member == &start_num && start_num < 0) start_num = 0;
  if ((flags & kObjInitialized) && (member == &path || member == &size || member == &start_num ||
                                    member == &thumb_style || member == &distribute))
    ClearComponent();
  Group3D::WhenAttributeChanged(member);
}

bool Thumb3D::HasTiles() {
  for (TreeNode* node : ChildrenOf(this))
    if (Shape3D* shape = AsShape3D(node); shape && (shape->flags & kObjInternal)) return true;
  return false;
}

void Thumb3D::ClearComponent() {
  // The tiles are collected first, because freeing a child changes the list of children being
  // walked.
  std::vector<Shape3D*> tiles;
  for (TreeNode* node : ChildrenOf(this))
    if (Shape3D* shape = AsShape3D(node); shape && (shape->flags & kObjInternal)) tiles.push_back(shape);
  for (Shape3D* tile : tiles) FreeWallPart(tile);
}

void Thumb3D::FreeIndex() {
  IconImage* old = index_;
  index_ = nullptr;
  FreeWallPart(old);
}

void Thumb3D::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  // A build that makes no tiles, for example with an empty path or a start_num past the last
  // record, is tried again at the next draw.
  if (!HasTiles()) BuildThumbWall();
  Group3D::DrawSelf(world, drawStyle, stack);
}

// The caller's value takes part in the comparison: a tile wins when value is still kNoPick or its
// own value is greater. The outputs are written only for a winner, so without a hit they keep what
// the caller put there.
NamedDrawingObject* Thumb3D::PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                      XYZ& normal, XY& texcoord, bool flag) {
  NamedDrawingObject* found = nullptr;
  for (TreeNode* node : ChildrenOf(this)) {
    Shape3D* tile = AsShape3D(node);
    if (!tile || !(tile->flags & kObjInternal)) continue;
    float tileValue = kNoPick;
    XYZ tileHit{}, tileNormal{};
    XY tileTexcoord{};
    NamedDrawingObject* picked = tile->Pick(point, matrix, mode, tileValue, tileHit, tileNormal, tileTexcoord, flag);
    if (!picked || !(value == kNoPick || tileValue > value)) continue;
    found = picked;
    value = tileValue;
    hit = tileHit;
    normal = tileNormal;
    texcoord = tileTexcoord;
  }
  return found;
}

NamedObject* Thumb3D::MakeMaterial(DataShared* picture) {
  if (material) {
    NamedObject* old = material;
    material->SubRefObject(this);
    material = nullptr;
    // Only a material that is a child of this wall is freed; one that belongs elsewhere just loses
    // the wall's reference. The field is already null by then and cannot point at a freed object.
    if (old->ParentObject() == this) FreeWallPart(old);
  }
  auto* made = dynamic_cast<Material*>(NewWallPart("Material", "material", this));
  if (!made) return nullptr;
  made->ambient = RGBA{255, 255, 255, made->ambient.alpha};
  made->diffuse = RGBA{255, 255, 255, made->diffuse.alpha};
  made->flags |= kObjInternal | kObjSharedReference;
  made->AddRefObject(this);
  made->Initialize();
  AddControlNode(made);
  material = made;
  if (auto* texture = dynamic_cast<TextureImage*>(NewWallPart("TextureImage", "diffuse_map", made))) {
    texture->pixmap = picture;
    // The texture registers as a user of the picture itself. BuildThumbWall relies on this when it
    // gives up its own registration.
    picture->Register(texture);
    texture->flags |= kObjInternal | kObjSharedReference;
    texture->AddRefObject(made);
    texture->Initialize();
    // The pixmap was written straight into the field, so the texture has to be told of the change.
    texture->WhenAttributeChanged(&texture->pixmap);
    made->diffuse_map = texture;
  }
  return made;
}

// The count covers the records from 0, including those before start_num, so that record n keeps
// place n whatever the wall starts with. False means no usable distribute object, and the grid
// layout is used.
bool Thumb3D::GetThumbPositions(int count, std::vector<XYZ>& positions, std::vector<XYZ>& directions) {
  if (!distribute || count <= 0) return false;
  const XYZ unset{kUnsetPosition, kUnsetPosition, kUnsetPosition};
  auto alongOutline = [&](Outline& shape, const Matrix4* placement) {
    const float length = shape.CurveLength();
    std::vector<float> distances(size_t(count), 0.0f);
    // The places run from end to end: 5 records on a length of 100 stand at 0, 25, 50, 75 and 100.
    // A single record stands at 0, which also avoids a division by zero.
    for (int i = 0; i < count; ++i) distances[size_t(i)] = count > 1 ? float(i) * length / float(count - 1) : 0;
    positions.assign(size_t(count), unset);
    directions.assign(size_t(count), XYZ{0, 0, 1});
    shape.CalculatePointsAtLength(count, 0, distances.data(), positions.data(), directions.data(), false);
    if (placement)
      for (int i = 0; i < count; ++i) TransformVector(*placement, positions[size_t(i)], directions[size_t(i)]);
  };
  if (auto* shape = dynamic_cast<Outline*>(distribute)) {
    alongOutline(*shape, nullptr);
    return true;
  }
  if (auto* line = dynamic_cast<Outline3D*>(distribute)) {
    // The curve is in the line's own coordinates, so the line's geometry matrix, when it has one,
    // is applied to positions and directions.
    Outline* shape = line->GetOutline();
    if (!shape) return false;
    Matrix4 placement;
    alongOutline(*shape, line->GetGeometryMatrix(placement) ? &placement : nullptr);
    return true;
  }
  if (auto* surface = dynamic_cast<Surface*>(distribute)) {
    const XYZMatrix* grid = surface->GetDrawPoints();
    const XYZStream* normals = surface->GetPosNormals(0);
    const int64_t gridPoints = grid ? grid->PointCount() : 0;
    positions.assign(size_t(count), unset);
    directions.assign(size_t(count), XYZ{0, 0, 1});
    // Grid points are taken in stored order. With 25 points and 30 records the last 5 places stay
    // unset; a point without a normal keeps the direction (0, 0, 1).
    for (int i = 0; i < count && i < gridPoints; ++i) {
      positions[size_t(i)] = grid->Points()[i];
      if (i < ElementCount(normals)) directions[size_t(i)] = (*normals)[i];
    }
    return true;
  }
  return false;
}

// Each stage returns early when it fails, which leaves the wall without tiles. The previous index
// is freed only once an index file has been found.
void Thumb3D::BuildThumbWall() {
  const std::string file = FoundIndexFile(path, this);
  if (file.empty()) return;
  FreeIndex();
  const ThumbIndexRead read = LoadThumbIndex(file, std::filesystem::path(file).parent_path().string(), this);
  if (!read.index) return;
  index_ = read.index;
  index_->flags |= kObjInternal;
  ImagePtr grid = ReadGridPicture(read.grid);
  DataPool* pool = GetImageFileServices().SharedDataPool();
  if (!grid || !pool || grid->Width() <= 0 || grid->Height() <= 0) return;
  // Both sizes are read here because the picture is released to the pool below. They were checked
  // to be above 0, as the texture coordinates divide by them.
  const float W = float(grid->Width()), H = float(grid->Height());
  const std::vector<ThumbSpec*> records = ThumbIndexRecords(index_);
  if (start_num < 0) start_num = 0;
  if (size_t(start_num) >= records.size()) return;
  DataShared* picture = pool->RegisterData(nullptr, grid.release(), KernelType(kKernelImageStruct), this);
  if (!picture) return;
  MakeMaterial(picture);
  // The wall's registration only bridges the time until the texture has made its own.
  pool->UnregisterData(picture, this);

  std::vector<XYZ> positions, directions;
  const bool spread = GetThumbPositions(int(records.size()), positions, directions);
  const float k = size * kThumbPixelUnit;
  ObjType* shapeClass = RegisteredType("Shape3D");
  if (!shapeClass) return;
  for (size_t n = size_t(start_num); n < records.size(); ++n) {
    // Places are filled from the front, so the first unset one ends the wall.
    if (spread && positions[n].x == kUnsetPosition) break;
    const int32_t (&rect)[4] = records[n]->rect;
    auto* tile = new ThumbTile(shapeClass->ClassID(), this, RectangleTexCoords(rect, W, H));
    // In the grid layout the origin is the middle of the picture and y points up. With a picture
    // of 800 x 600 and size 1, k is 0.0125, and a rectangle at (0, 0) puts the centre at (-5,
    // 3.75, 0).
    tile->center = spread ? positions[n]
                          : XYZ{(float(rect[0]) - W / 2) * k, (H / 2 - float(rect[1])) * k, 0};
    tile->flags |= kObjInternal;
    tile->Initialize();
    auto* plane = dynamic_cast<Plane*>(NewWallPart("Plane", "surface", tile));
    if (!plane) continue;
    // Two by two points match the four texture coordinates of the tile, one for each corner.
    plane->i_num = 2;
    plane->j_num = 2;
    plane->x_size = float(rect[2]) * k;
    plane->y_size = float(rect[3]) * k;
    if (spread && (thumb_style & kThumbOrientation)) plane->normal = directions[n];
    plane->flags |= kObjInternal | kObjSharedReference;
    plane->Initialize();
    tile->SetSurface(plane);
  }
}
