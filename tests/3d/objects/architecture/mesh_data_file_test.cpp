// Mesh data files: the mesh text and the polyface meshes of DXF drawings
// read through the lexer, the caps on the counts they state, the refusal of
// faces beyond the points, and the loading into a face set through the
// application's file search.
#include "engine/3d/objects/architecture/mesh_data_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/app_model.h"
#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using face_set_test::Elements;
using face_set_test::Entries;
using face_set_test::Index;
using face_set_test::Near;
using face_set_test::Points;

// The mesh a text gives, or the fault that refused it.
struct Read {
  // Points and index are optional each on its own: an unset one means that the text gave none,
  // which is not a fault.
  MeshData mesh;
  std::string fault;
  // Kept apart from the mesh because a text can be accepted and still give neither points nor
  // faces.
  bool accepted = false;
};

// currentPoints is the number of points the face set already has. It matters for faces that come
// without points of their own, whose corners are checked against it.
Read ReadText(const std::string& text, uint16_t type, int32_t currentPoints = 0) {
  Read read;
  read.accepted = ReadMeshData(text, type, currentPoints, read.mesh, read.fault);
  return read;
}

// An optional name, the point count and the face count come first. Each face then states its
// number of corners and names them counted from one, so "4 1 4 3 2" is read as 0, 3, 2, 1 and the
// end mark -1.
constexpr const char* kCube =
    "cube 8 6\n"
    "0 0 0  1 0 0  1 1 0  0 1 0\n"
    "0 0 1  1 0 1  1 1 1  0 1 1\n"
    "4 1 4 3 2\n4 5 6 7 8\n4 1 2 6 5\n4 3 4 8 7\n4 2 3 7 6\n4 1 5 8 4\n";

// DXF text: one group code and its value a line.
std::string Dxf(const std::vector<std::string>& pairs) {
  // Codes and values are separate elements, so a list must hold an even number of them or the
  // later pairs shift by one.
  std::string text;
  for (const std::string& line : pairs) text += line + "\n";
  return text;
}

// A point of the mesh. Its group 70 value, 192, tells it from a face, which is a VERTEX too but
// carries 128.
std::vector<std::string> Vertex(const char* x, const char* y, const char* z) {
  return {"  0", "VERTEX", "  8", "0", " 10", x, " 20", y, " 30", z, " 70", "192"};
}

// Corners are texts counted from one, and may carry a minus, which marks a hidden edge. The
// coordinates are zeros that add no point to the mesh.
std::vector<std::string> FaceRecord(std::vector<const char*> corners) {
  std::vector<std::string> record = {"  0", "VERTEX", "  8", "0", " 10", "0.0", " 20", "0.0", " 30", "0.0",
                                     " 70", "128"};
  for (size_t k = 0; k < corners.size(); ++k) {
    // The first corner gets group code 71 and the fourth 74.
    record.push_back(" 7" + std::to_string(k + 1));
    record.push_back(corners[k]);
  }
  return record;
}

// A polyface mesh entity of the points and faces.
std::vector<std::string> Polyface(const std::vector<std::vector<std::string>>& vertices,
                                  const std::vector<std::vector<std::string>>& faces) {
  // The 64 in group 70 makes the polyline a polyface mesh; groups 71 and 72 state how many points
  // and faces follow. The counts are taken from the lists, so tests of false counts write their
  // entity by hand.
  std::vector<std::string> out = {"  0", "POLYLINE", "  8", "0", " 66", "1", " 70", "64",
                                  " 71", std::to_string(vertices.size()), " 72", std::to_string(faces.size())};
  for (const auto& v : vertices) out.insert(out.end(), v.begin(), v.end());
  for (const auto& f : faces) out.insert(out.end(), f.begin(), f.end());
  out.insert(out.end(), {"  0", "SEQEND", "  8", "0"});
  return out;
}

// Puts a header section before the entities, so the reader has to pass over pairs that belong to
// no mesh before it reaches one.
std::string Drawing(const std::vector<std::string>& entities) {
  std::vector<std::string> lines = {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009",
                                    "  0", "ENDSEC",  "  0", "SECTION", "  2", "ENTITIES"};
  lines.insert(lines.end(), entities.begin(), entities.end());
  lines.insert(lines.end(), {"  0", "ENDSEC", "  0", "EOF"});
  return Dxf(lines);
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Four corners, the last one lowered to z = -1.5 so that a negative coordinate is read within a
// mesh. Faces name them as 1 to 4.
const std::vector<std::vector<std::string>> kSquare = {Vertex("0.0", "0.0", "0.0"), Vertex("2.0", "0.0", "0.0"),
                                                       Vertex("2.0", "2.0", "0.0"), Vertex("0.0", "2.0", "-1.5")};

// ---- Mesh text

TEST(MeshText, ANamedCubeGivesItsPointsAndFacesCountedFromZero) {
  const Read read = ReadText(kCube, kResourceMeshText);
  ASSERT_TRUE(read.accepted) << read.fault;
  ASSERT_TRUE(read.mesh.points && read.mesh.index);
  EXPECT_EQ(read.mesh.points->size(), 8u);
  EXPECT_TRUE(Near((*read.mesh.points)[6], XYZ{1, 1, 1}));
  EXPECT_EQ(read.mesh.index->size(), 30u) << "six faces of four corners, each ended by -1";
  // The first two faces of the text, "4 1 4 3 2" and "4 5 6 7 8", each corner lowered by one.
  EXPECT_EQ(std::vector<int32_t>(read.mesh.index->begin(), read.mesh.index->begin() + 10),
            (std::vector<int32_t>{0, 3, 2, 1, -1, 4, 5, 6, 7, -1}));
}

TEST(MeshText, AMinusBeforeANumberNegatesItAndNumbersNeedNoName) {
  const Read read = ReadText("3 1\n-1.5 0 2\n1 -2 .5\n0 0 -3e1\n3 1 2 3\n", kResourceMeshText);
  ASSERT_TRUE(read.accepted && read.mesh.points);
  // The three points also cover a fraction without a leading zero, .5, and an exponent, where -3e1
  // gives -30.
  EXPECT_TRUE(Near((*read.mesh.points)[0], XYZ{-1.5f, 0, 2}));
  EXPECT_TRUE(Near((*read.mesh.points)[1], XYZ{1, -2, 0.5f}));
  EXPECT_TRUE(Near((*read.mesh.points)[2], XYZ{0, 0, -30}));
  EXPECT_EQ(*read.mesh.index, (std::vector<int32_t>{0, 1, 2, -1}));
}

TEST(MeshText, HeadsThatAreNoIntegersOrNoFacesGiveWhatTheySay) {
  struct Case {
    const char* text;
    bool points;
    bool index;
  } cases[] = {
      {"name 1.5 2\n0 0 0\n", false, false},   // a point count that is no integer
      {"name word 2\n", false, false},         // two leading words
      {"2 0\n0 0 0 1 1 1\n", true, false},     // no faces: the index stays
      {"0 3\n3 1 2 3\n", false, false},        // no points: the faces are not read
      {"", false, false},
  };
  for (const Case& c : cases) {
    const Read read = ReadText(c.text, kResourceMeshText);
    // A head that cannot be used is no refusal: the text is accepted and the mesh stays unset,
    // unlike a face with a wrong corner.
    EXPECT_TRUE(read.accepted) << c.text;
    EXPECT_EQ(read.mesh.points.has_value(), c.points) << c.text;
    EXPECT_EQ(read.mesh.index.has_value(), c.index) << c.text;
  }
}

TEST(MeshText, AFaceNamingAPointTheFileLacksRefusesTheFile) {
  // With three points, corner 4 is the first one out of range. The other two do not fit a signed
  // 32-bit number: 4294967295 would wrap to -1, the mark that ends a face, and 2147483648 to a
  // negative number, so a check of the upper bound alone would let them pass.
  for (const char* text : {"3 1\n0 0 0 1 0 0 0 1 0\n3 1 2 4\n", "3 1\n0 0 0 1 0 0 0 1 0\n3 1 2 4294967295\n",
                           "3 1\n0 0 0 1 0 0 0 1 0\n3 1 2 2147483648\n"}) {
    const Read read = ReadText(text, kResourceMeshText);
    EXPECT_FALSE(read.accepted) << text;
    EXPECT_FALSE(read.fault.empty());
    EXPECT_FALSE(read.mesh.points || read.mesh.index) << "nothing of a refused file is kept";
  }
  // The same points with corner 3 are taken, so the refusals above come from the corner and not
  // from the layout.
  EXPECT_TRUE(ReadText("3 1\n0 0 0 1 0 0 0 1 0\n3 1 2 3\n", kResourceMeshText).accepted);
}

TEST(MeshText, CountsBeyondWhatTheBytesCouldHoldAreCappedBeforeAllocating) {
  // The text is 28 bytes long, so the two billion points and faces it states must shrink to at
  // most 28 points and 56 index entries.
  const std::string text = "2000000000 2000000000\n1 2 3\n";
  const Read read = ReadText(text, kResourceMeshText);
  ASSERT_TRUE(read.accepted) << read.fault;
  ASSERT_TRUE(read.mesh.points && read.mesh.index);
  EXPECT_LE(read.mesh.points->size(), text.size());
  // Capping the count does not lose the point that the text does hold.
  EXPECT_TRUE(Near(read.mesh.points->front(), XYZ{1, 2, 3}));
  EXPECT_LE(read.mesh.index->size(), 2 * text.size());
  // A face's corner count is capped the same way.
  const Read corners = ReadText("1 1\n0 0 0\n2000000000 1 1\n", kResourceMeshText);
  ASSERT_TRUE(corners.accepted && corners.mesh.index);
  // Two billion corners are stated and two are given; the index must stay near what was given.
  EXPECT_LE(corners.mesh.index->size(), 8u);
}

// ---- DXF polyface meshes

TEST(DxfMesh, QuadrilateralFacesBecomeTrianglesOfTheirFirstThreeCorners) {
  const std::string text =
      Drawing(Polyface(kSquare, {FaceRecord({"1", "2", "3", "4"}), FaceRecord({"1", "-3", "4"})}));
  const Read read = ReadText(text, kResourceDXF);
  ASSERT_TRUE(read.accepted) << read.fault;
  ASSERT_TRUE(read.mesh.points && read.mesh.index);
  ASSERT_EQ(read.mesh.points->size(), 4u);
  EXPECT_TRUE(Near((*read.mesh.points)[1], XYZ{2, 0, 0}));
  EXPECT_TRUE(Near((*read.mesh.points)[3], XYZ{0, 2, -1.5f})) << "-1.5 from its two tokens";
  // The faces "1 2 3 4" and "1 -3 4" become 0, 1, 2 and 0, 2, 3, which together cover the square.
  // A caller that wants a whole quadrilateral has to give it as two faces.
  EXPECT_EQ(*read.mesh.index, (std::vector<int32_t>{0, 1, 2, -1, 0, 2, 3, -1}))
      << "the fourth corner is dropped, the sign of a hidden edge too";
}

TEST(DxfMesh, TheLastPolyfaceMeshOfTheFileRemains) {
  const std::vector<std::vector<std::string>> triangle = {Vertex("5", "5", "5"), Vertex("6", "5", "5"),
                                                          Vertex("5", "6", "5")};
  const std::string text =
      Drawing(Joined({Polyface(kSquare, {FaceRecord({"1", "2", "3", "4"})}), Polyface(triangle, {FaceRecord({"1", "2", "3"})})}));
  const Read read = ReadText(text, kResourceDXF);
  ASSERT_TRUE(read.accepted && read.mesh.points && read.mesh.index);
  // Three points and not seven: the later mesh replaces the square instead of being added to it,
  // and its corners count from its own first point.
  EXPECT_EQ(read.mesh.points->size(), 3u);
  EXPECT_TRUE(Near(read.mesh.points->front(), XYZ{5, 5, 5}));
  EXPECT_EQ(*read.mesh.index, (std::vector<int32_t>{0, 1, 2, -1}));
}

TEST(DxfMesh, EntitiesWithNegativeValuesBeforeTheMeshKeepTheirPairsTogether) {
  // A signed value can reach the reader as two tokens, the sign and the number. If pairs were
  // counted by tokens, -5.0 would shift the codes that follow and the mesh after this line would
  // be missed; +1 tests the other sign.
  const std::vector<std::string> line = {"  0", "LINE", "  8", "0", " 10", "-5.0", " 20", "-2.5", " 30", "+1",
                                         " 11", "-1.0", " 21", "0.0", " 31", "0.0"};
  const std::string text = Drawing(Joined({line, Polyface(kSquare, {FaceRecord({"1", "2", "3"})})}));
  const Read read = ReadText(text, kResourceDXF);
  ASSERT_TRUE(read.accepted && read.mesh.points && read.mesh.index);
  EXPECT_EQ(read.mesh.points->size(), 4u);
  EXPECT_EQ(*read.mesh.index, (std::vector<int32_t>{0, 1, 2, -1}));
}

TEST(DxfMesh, DrawingsWithoutAPolyfaceMeshGiveNothing) {
  const std::string noEntities =
      Dxf({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  0", "ENDSEC", "  0", "EOF"});
  const std::string plainPolyline = Drawing({"  0", "POLYLINE", "  8", "0", " 66", "1", " 70", "8", "  0",
                                             "VERTEX", "  8", "0", " 10", "1.0", " 20", "2.0", " 30", "3.0", "  0",
                                             "SEQEND", "  8", "0"});
  // None of these is a fault. The plain polyline has vertices, but its group 70 holds 8 and not
  // 64, so they are not taken as mesh points.
  for (const std::string& text : {noEntities, plainPolyline, std::string("garbage ( ] \x01\x7f"), std::string()}) {
    const Read read = ReadText(text, kResourceDXF);
    EXPECT_TRUE(read.accepted);
    EXPECT_FALSE(read.mesh.points || read.mesh.index) << text;
  }
}

TEST(DxfMesh, AFaceBeyondThePointsRefusesTheFileAndCountsAreCapped) {
  // The square has four points, so corner 5 is the first one beyond them.
  const Read beyond = ReadText(Drawing(Polyface(kSquare, {FaceRecord({"1", "2", "5"})})), kResourceDXF);
  EXPECT_FALSE(beyond.accepted);
  EXPECT_FALSE(beyond.mesh.points || beyond.mesh.index);
  // Faces without points of their own index the points the face set has.
  const std::string facesOnly = Drawing({"  0", "POLYLINE", "  8", "0", " 70", "64", " 72", "1", "  0", "VERTEX",
                                         "  8", "0", " 71", "1", " 72", "2", " 73", "3", "  0", "SEQEND", "  8", "0"});
  // The highest corner is 3: it fits a face set of three points and is refused for one of two.
  EXPECT_TRUE(ReadText(facesOnly, kResourceDXF, 3).accepted);
  EXPECT_FALSE(ReadText(facesOnly, kResourceDXF, 2).accepted);
  const std::string huge = Drawing({"  0", "POLYLINE", "  8", "0", " 71", "2000000000", " 72", "2000000000",
                                    "  0", "SEQEND"});
  const Read capped = ReadText(huge, kResourceDXF);
  ASSERT_TRUE(capped.accepted && capped.mesh.points && capped.mesh.index);
  // No vertex follows the stated counts, so only the length of the text limits them: one point and
  // four index entries a byte at most.
  EXPECT_LE(capped.mesh.points->size(), huge.size());
  EXPECT_LE(capped.mesh.index->size(), 4 * huge.size());
}

// ---- Loading into a face set

class MeshFileLoading : public face_set_test::FaceSetWorld {
 protected:
  void SetUp() override {
    // The base comes first, since the face set below is made in its world.
    FaceSetWorld::SetUp();
    // The file search goes through the application; without one no file is found.
    context_.appModel = new AppModel("App");
    // One flat triangle, the state that Unchanged compares with.
    faces_ = face_set_test::NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Index({0, 1, 2, -1}));
  }
  void Write(const std::string& relative, const std::string& text) {
    // An output stream does not create folders, so the parent folder has to exist before the file
    // is opened.
    std::filesystem::create_directories(std::filesystem::path(folder_ / relative).parent_path());
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a test calls Load.
    std::ofstream(folder_ / relative, std::ios::binary) << text;
  }
  bool Load(const char* name) { return LoadGeometryStreamResource(*faces_, name, folder_.Path().c_str(), nullptr); }
  // Compares the number of points but not their coordinates; the index is compared in full.
  bool Unchanged() {
    return Elements(faces_->points).size() == 3 && Entries(faces_->index) == std::vector<int32_t>{0, 1, 2, -1};
  }

  TempFolder folder_;
  FaceSet* faces_ = nullptr;
};

TEST_F(MeshFileLoading, AMeshFileInTheDataFolderReplacesPointsAndIndex) {
  Write("data/cube.d", kCube);
  // The name is given without its folder: the search finds the file under data.
  ASSERT_TRUE(Load("cube.d"));
  EXPECT_EQ(ElementCount(faces_->points), 8);
  EXPECT_EQ(ElementCount(faces_->index), 30);
  EXPECT_NE(faces_->pointsField, nullptr) << "the script sees the loaded points";
  EXPECT_NE(faces_->indexField, nullptr);
  XYZWHD box{};
  faces_->BoundBoxBeforeTransform(box, 0);
  // The cube is one unit deep while the triangle before it was flat, so a depth of 1 cannot come
  // from old bounds.
  EXPECT_FLOAT_EQ(box.d, 1.0f) << "the bounds follow the new points";
}

TEST_F(MeshFileLoading, ADxfFileReplacesPointsAndIndexWithTriangles) {
  // Placed in the folder itself and with a capital extension, so both this place and this spelling
  // are covered.
  Write("square.DXF", Drawing(Polyface(kSquare, {FaceRecord({"1", "2", "3", "4"})})));
  ASSERT_TRUE(Load("square.DXF"));
  EXPECT_EQ(ElementCount(faces_->points), 4);
  EXPECT_EQ(Entries(faces_->index), (std::vector<int32_t>{0, 1, 2, -1}));
}

TEST_F(MeshFileLoading, WhatCannotBeFoundReadOrTakenLeavesTheFaceSetAsItWas) {
  // The content is a valid mesh, so only the extension can refuse it.
  Write("data/mesh.jpg", kCube);
  Write("data/beyond.d", "3 1\n0 0 0 1 0 0 0 1 0\n3 1 2 9\n");
  // Reading a drawing without a mesh succeeds, but loading it must report failure because there is
  // nothing to put into the face set.
  Write("data/header.dxf", Dxf({"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "EOF"}));
  for (const char* name : {"mesh.jpg", "missing.d", "beyond.d", "header.dxf", "", "noextension"}) {
    EXPECT_FALSE(Load(name)) << name;
    EXPECT_TRUE(Unchanged()) << name;
  }
  EXPECT_FALSE(LoadGeometryStreamResource(*faces_, nullptr, nullptr, nullptr));
}

TEST_F(MeshFileLoading, WithoutAnApplicationNoFileIsFound) {
  Write("data/cube.d", kCube);
  // The file is in place, so the missing application is the only cause of the failure. The pointer
  // is kept and put back at the end, before the fixture is torn down.
  NamedObject* application = std::exchange(context_.appModel, nullptr);
  EXPECT_FALSE(Load("cube.d"));
  EXPECT_TRUE(Unchanged());
  context_.appModel = application;
}

}  // namespace
