/*
 * Builds a framed panel from a few sizes, on demand: the getters run Generate, which fills only
 * the streams that are missing, points before faces. Changing a size on an initialized door frees
 * points and index, so the next getter builds them anew; the texture coordinates have a stream and
 * a margin of their own. The corner list, the face tables and the (u, v) list share one corner
 * numbering and must change together.
 */
#include "engine/3d/objects/architecture/door.h"

#include <vector>

#include "engine/3d/objects/architecture/generated_streams.h"
#include "engine/core/memory.h"

namespace {

// The eight corners of one sheet: outer and inner corner, counter-clockwise
// from the upper right.
std::vector<XYZ> SheetCorners(float w, float h, float m, float z) {
  // Even numbers are outer corners, odd ones inner: at width 8, height 10 and m = 1, corner 0 is
  // (4, 5) and corner 1 is (3, 4).
  return {{w, h, z},   {w - m, h - m, z},   {-w, h, z},  {-(w - m), h - m, z},
          {-w, -h, z}, {-(w - m), -(h - m), z}, {w, -h, z}, {w - m, -(h - m), z}};
}

// The first eight triangles form the border, the last two (1, 3, 5 and 1, 5, 7) the inner panel.
constexpr int32_t kFrontFaces[] = {0, 3, 1, 0, 2, 3, 2, 5, 3, 2, 4, 5, 4, 7, 5,
                                   4, 6, 7, 6, 1, 7, 6, 0, 1, 1, 3, 5, 1, 5, 7};
// The front triangles with 8 added and their winding reversed, so this sheet faces the other way.
constexpr int32_t kBackFaces[] = {8,  9,  11, 8,  11, 10, 10, 11, 13, 10, 13, 12, 12, 13, 15,
                                  12, 15, 14, 14, 15, 9,  14, 9,  8,  13, 11, 9,  13, 9,  15};
// The four outer sides; the inner edges of the frame get none.
constexpr int32_t kSideFaces[] = {0, 6, 8, 6, 14, 8, 0, 8, 10, 2, 0, 10, 2, 10, 12, 4, 2, 12, 6, 4, 14, 4, 12, 14};

void AppendTriangles(std::vector<int32_t>& out, std::span<const int32_t> corners) {
  // Each triangle takes four entries, the -1 ending the face: the 30 front corners become 40
  // entries.
  for (size_t k = 0; k + 2 < corners.size(); k += 3) out.insert(out.end(), {corners[k], corners[k + 1], corners[k + 2], -1});
}

}  // namespace

Door::Door(unsigned long classId, const char* name, NamedObject* parent) : FaceSet(classId, name, parent) {}

void Door::Clearance() {
  MemFree(doorTexCoords_);
  doorTexCoords_ = nullptr;
  FaceSet::Clearance();
}

void Door::WhenAttributeChanged(void* member) {
  if ((flags & kObjInitialized) &&
      (member == &width || member == &height || member == &thickness || member == &door_marge))
    ClearPoints();
  if (member == &image_marge) ClearTexCoord();
  FaceSet::WhenAttributeChanged(member);
}

XYZStream* Door::GetPoints() {
  Generate();
  return points;
}

IntegerStream* Door::GetIndex() {
  Generate();
  return index;
}

const IntegerStream* Door::FaceIndices() {
  Generate();
  return FaceSet::FaceIndices();
}

void Door::Generate() {
  const bool thick = thickness != 0;
  if (!points) {
    const float w = width / 2, h = height / 2, z = thickness / 2;
    std::vector<XYZ> corners = SheetCorners(w, h, door_marge, z);
    if (thick) {
      const std::vector<XYZ> back = SheetCorners(w, h, door_marge, -z);
      corners.insert(corners.end(), back.begin(), back.end());
    }
    points = XYZStreamOf(corners);
  }
  // Faces wait for points; if making those failed, both stay null and the next getter tries again.
  if (points && !index) {
    std::vector<int32_t> faces;
    AppendTriangles(faces, kFrontFaces);
    if (thick) {
      AppendTriangles(faces, kBackFaces);
      AppendTriangles(faces, kSideFaces);
    }
    index = IntegerStreamOf(faces);
  }
}

XYStream* Door::GetFaceTexCoords() {
  if (point_tex) return point_tex;
  if (index_tex) return index_tex;
  if (!doorTexCoords_) {
    const float k = image_marge;
    // In SheetCorners order: with k = 0.25, corner 1 gets (0.75, 0.75).
    std::vector<XY> uv{{1, 1}, {1 - k, 1 - k}, {0, 1}, {k, 1 - k}, {0, 0}, {k, k}, {1, 0}, {1 - k, k}};
    if (ElementCount(GetPoints()) == 16) uv.insert(uv.end(), uv.begin(), uv.end());
    doorTexCoords_ = XYStreamOf(uv);
  }
  return doorTexCoords_;
}

void Door::ClearPoints() {
  MemFree(points);
  points = nullptr;
  MemFree(index);
  index = nullptr;
  FaceSet::ClearPoints();
}

void Door::ClearTexCoord() {
  MemFree(doorTexCoords_);
  doorTexCoords_ = nullptr;
  FaceSet::ClearTexCoord();
}
