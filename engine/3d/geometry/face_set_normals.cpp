// The normals of a face set: one per face, one per point and one per index
// entry smoothed up to the crease angle, each cached until a clear
// operation, and the copies bent by the object's scale for devices that do
// not rescale normals themselves.
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/gl_context_record.h"

namespace {

XYZ EdgeFrom(const XYZ& from, const XYZ& to) { return XYZ{to.x - from.x, to.y - from.y, to.z - from.z}; }
XYZ NormalSum(const XYZ& a, const XYZ& b) { return XYZ{a.x + b.x, a.y + b.y, a.z + b.z}; }
XYZ MidPoint(const XYZ& a, const XYZ& b) { return XYZ{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }
// The tolerance is absolute and applies to each axis by itself, so it does not grow with the size
// of the model.
bool CornersCoincide(const XYZ& a, const XYZ& b) {
  return std::fabs(a.x - b.x) < 0.00001f && std::fabs(a.y - b.y) < 0.00001f && std::fabs(a.z - b.z) < 0.00001f;
}

}  // namespace

// Fills two caches in one walk: the unit normal of each face and the centre that ScaledNormals
// later needs for the face kind. Returns null without points or with fewer than four index
// entries. The result stays owned by the face set and is valid until ClearNormals.
XYZStream* FaceSet::GetFaceNormals() {
  if (faceNormals_) return faceNormals_.get();
  faceCentres_.reset();
  XYZStream* p = GetPoints();
  const int32_t pointCount = ElementCount(p);
  if (pointCount == 0 || ElementCount(index) < 4) return nullptr;
  const int32_t faces = CountFaces(index, pointCount);
  OwnedBlock<XYZStream> normals(NewXYZStream(faces));
  OwnedBlock<XYZStream> centres(NewXYZStream(faces));
  if (!normals || !centres) return nullptr;
  const bool clockwise = style & kFaceClockwise;
  ForEachFace(index, pointCount, [&](int32_t face, int32_t first, int32_t end) {
    XYZ corner[4] = {};
    // At most four corners are read, so a larger polygon takes its normal from its first corners
    // alone. A face with fewer than three keeps a zero normal.
    const int32_t corners = std::min(end - first, 4);
    for (int32_t c = 0; c < corners; ++c) corner[c] = (*p)[(*index)[first + c]];
    XYZ normal{0, 0, 0};
    if (corners >= 3) {
      // When a quad's first two corners coincide, the edge between them has no length and the
      // cross product would be zero. Starting at corner 1 uses corners 1, 2 and 3 instead.
      const int base = corners == 4 && CornersCoincide(corner[0], corner[1]) ? 1 : 0;
      const XYZ a = EdgeFrom(corner[base], corner[base + 1]);
      const XYZ b = EdgeFrom(corner[base], corner[base + 2]);
      // Swapping the operands flips the normal: edges (1,0,0) and (0,1,0) give (0,0,1), or
      // (0,0,-1) for a clockwise face.
      CrossProduct(clockwise ? b : a, clockwise ? a : b, normal);
      Normalization(normal);
    }
    // Short faces repeat their last corner so that the centre has three to work with. That centre
    // weighs the third corner double: (0,0,0), (4,0,0), (0,4,0) give (2,0,0) and then (1,2,0).
    for (int32_t c = std::max(corners, 1); c < 3; ++c) corner[c] = corner[c - 1];
    (*normals)[face] = normal;
    (*centres)[face] = MidPoint(MidPoint(corner[0], corner[1]), corner[2]);
  });
  // Both arrays are stored only once complete, so a failed allocation leaves the caches empty and
  // the next call tries again.
  faceCentres_ = std::move(centres);
  faceNormals_ = std::move(normals);
  return faceNormals_.get();
}

// Adds up the unit normals of the faces at each point, so a small face counts as much as a large
// one and the crease angle plays no part.
XYZStream* FaceSet::GetVertexNormals() {
  if (vertexNormals_) return vertexNormals_.get();
  XYZStream* p = GetPoints();
  XYZStream* faceNormals = GetFaceNormals();
  const int32_t pointCount = ElementCount(p);
  if (pointCount == 0 || !index || !faceNormals) return nullptr;
  OwnedBlock<XYZStream> sums(NewXYZStream(pointCount));
  if (!sums) return nullptr;
  std::fill_n(sums->Elements(), pointCount, XYZ{0, 0, 0});
  const int32_t faces = ElementCount(faceNormals);
  ForEachFace(index, pointCount, [&](int32_t face, int32_t first, int32_t end) {
    // Keeps the lookup inside the face normals when the walk meets more faces than they hold.
    if (face >= faces) return;
    for (int32_t k = first; k < end; ++k) {
      XYZ& sum = (*sums)[(*index)[k]];
      sum = NormalSum(sum, (*faceNormals)[face]);
    }
  });
  for (int32_t k = 0; k < pointCount; ++k) Normalization((*sums)[k]);
  vertexNormals_ = std::move(sums);
  return vertexNormals_.get();
}

// Every face around a point takes part: the faces of each point are listed
// in full (point by point in one array), however many there are.
XYZStream* FaceSet::GetSmoothNormals() {
  if (smoothNormals_) return smoothNormals_.get();
  XYZStream* p = GetPoints();
  const int32_t pointCount = ElementCount(p);
  const int32_t entries = ElementCount(index);
  if (pointCount == 0 || entries < 2) return nullptr;
  XYZStream* faceNormals = GetFaceNormals();
  if (!faceNormals) return nullptr;
  const int32_t faces = ElementCount(faceNormals);
  const IntegerStream& ix = *index;

  // The corners that list a face at a point: all but a repeat of the face's
  // first corner.
  auto forEachIncidence = [&](auto&& take) {
    ForEachFace(index, pointCount, [&](int32_t face, int32_t first, int32_t end) {
      if (face >= faces) return;
      for (int32_t k = first; k < end; ++k)
        if (k == first || ix[k] != ix[first]) take(ix[k], face);
    });
  };
  // The counts go one slot late so that the running sum turns them into start positions. Points
  // with 2, 0 and 3 faces give 0, 2, 2, 5, and the last point owns entries 2 to 4 of the list.
  std::vector<int32_t> start(size_t(pointCount) + 1, 0);
  forEachIncidence([&](int32_t point, int32_t) { ++start[size_t(point) + 1]; });
  for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  std::vector<int32_t> around(size_t(start.back()));
  // A moving copy of the starts marks the next free slot of each point, leaving the starts intact
  // for the lookup below.
  std::vector<int32_t> fill(start.begin(), start.end() - 1);
  forEachIncidence([&](int32_t point, int32_t face) { around[size_t(fill[size_t(point)]++)] = face; });

  OwnedBlock<XYZStream> corners(NewXYZStream(entries));
  if (!corners) return nullptr;
  // Index entries that belong to no face keep this zero normal.
  std::fill_n(corners->Elements(), entries, XYZ{0, 0, 0});
  const float crease = float(crease_angle);
  ForEachFace(index, pointCount, [&](int32_t face, int32_t first, int32_t end) {
    if (face >= faces) return;
    const XYZ own = (*faceNormals)[face];
    for (int32_t k = first; k < end; ++k) {
      XYZ normal = own;
      bool added = false;
      if (crease > 0) {
        const int32_t point = ix[k];
        for (int32_t s = start[size_t(point)]; s < start[size_t(point) + 1]; ++s) {
          const int32_t other = around[size_t(s)];
          // The face's own normal is already the starting value and must not count twice.
          if (other == face) continue;
          const XYZ& theirs = (*faceNormals)[other];
          // The angle is measured against the sum so far, not the face's own normal, so the order
          // of the faces matters. With a crease of 30, a neighbour at 25 moves the sum to 12.5,
          // and one at 40 is then accepted at 27.5.
          if (VectorAngle(theirs, normal) > crease) continue;
          normal = NormalSum(normal, theirs);
          added = true;
        }
      }
      if (added) Normalization(normal);
      (*corners)[k] = normal;
    }
  });
  smoothNormals_ = std::move(corners);
  return smoothNormals_.get();
}

// Returns the index itself when every entry is below the point count, else a cached copy with the
// others set to -1. With 4 points, 0 1 7 -1 becomes 0 1 -1 -1. The face set's own index is not
// altered.
const IntegerStream* FaceSet::FaceIndices() {
  const int32_t pointCount = ElementCount(GetPoints());
  const int32_t n = ElementCount(index);
  const IntegerStream* ix = index;
  auto outside = [&](int32_t k) { return (*ix)[k] >= pointCount; };
  int32_t k = 0;
  while (k < n && !outside(k)) ++k;
  if (k == n) return index;
  if (!collisionIndex_) {
    collisionIndex_.reset(NewIntegerStream(index));
    if (!collisionIndex_) return nullptr;
    for (int32_t e = 0; e < n; ++e)
      if (outside(e)) (*collisionIndex_)[e] = -1;
  }
  return collisionIndex_.get();
}

void FaceSet::DropScaledNormals() {
  scaledNormals_.reset();
  scaledKind_ = ScaledKind::kNone;
}

// Pointers handed out earlier by the getters are invalid after this. The children that share the
// data are cleared too, as their caches derive from the same source.
void FaceSet::ClearNormals() {
  ClearSmoothNormals();
  faceCentres_.reset();
  faceNormals_.reset();
  collisionIndex_.reset();
  ForSharingChildren([](FaceSet& child) { child.ClearNormals(); });
}

// Face normals and centres survive, so the next smoothing can start from them.
void FaceSet::ClearSmoothNormals() {
  vertexNormals_.reset();
  smoothNormals_.reset();
  DropScaledNormals();
  ForSharingChildren([](FaceSet& child) { child.ClearSmoothNormals(); });
}

// Sets out to the plain normals first, so each early return leaves the caller something to draw
// with, or null if there were none. Only one bent copy is kept: asking for another kind replaces
// it. The copy is not compared with the current matrix, so it must be dropped when the scale
// changes.
void FaceSet::ScaledNormals(XYZStream* normals, ScaledKind kind, XYZStream*& out) {
  out = normals;
  if (GetDeviceCapabilities() & kGLCapRescaleNormal) {
    SetNormalRescaling();
    return;
  }
  if (scaledNormals_) {
    if (scaledKind_ == kind) {
      out = scaledNormals_.get();
      return;
    }
    DropScaledNormals();
  }
  Matrix4* m = GetScaleMatrix();
  if (!m || !normals) return;
  OwnedBlock<XYZStream> copy(NewXYZStream(normals));
  if (!copy) return;
  XYZStream* p = GetPoints();
  const int32_t pointCount = ElementCount(p);
  const int32_t n = ElementCount(copy.get());
  // Each normal is bent together with the position it stands at: its point, its face's centre, or
  // the point its index entry names.
  auto bend = [&](int32_t k, XYZ base) { TransformVector(*m, base, (*copy)[k]); };
  if (kind == ScaledKind::kVertex) {
    for (int32_t k = 0; k < n && k < pointCount; ++k) bend(k, (*p)[k]);
  } else if (kind == ScaledKind::kFace) {
    for (int32_t k = 0; k < n && k < ElementCount(faceCentres_.get()); ++k) bend(k, (*faceCentres_)[k]);
  } else {
    // Entries that name no valid point, such as -1, keep the copied normal unbent.
    for (int32_t k = 0; k < n && k < ElementCount(index); ++k)
      if ((*index)[k] >= 0 && (*index)[k] < pointCount) bend(k, (*p)[(*index)[k]]);
  }
  scaledNormals_ = std::move(copy);
  scaledKind_ = kind;
  out = scaledNormals_.get();
}

void FaceSet::GetScaledVertexNormals(XYZStream*& out) { ScaledNormals(GetVertexNormals(), ScaledKind::kVertex, out); }

void FaceSet::GetScaledSmoothNormals(XYZStream*& out) { ScaledNormals(GetSmoothNormals(), ScaledKind::kCorner, out); }

void FaceSet::GetScaledFaceNormals(XYZStream*& out) { ScaledNormals(GetFaceNormals(), ScaledKind::kFace, out); }

// One scale matrix on this face set or on any parent is enough to switch rescaling on. The other
// branch switches it off explicitly, since OpenGL keeps the state from earlier drawing.
void FaceSet::SetNormalRescaling() {
  bool scaled = false;
  for (FaceSet* at = this; at && !scaled; at = at->ParentFaceSet()) scaled = at->GetScaleMatrix() != nullptr;
  if (scaled) {
    glEnable(GL_RESCALE_NORMAL);
    glEnable(GL_NORMALIZE);
  } else {
    glDisable(GL_RESCALE_NORMAL);
    glDisable(GL_NORMALIZE);
  }
}
