// IndexedFace and the registration of the indexed-geometry classes: the
// class tree a script sees, which classes can be made by name, the members
// the primitives hide, and centring a mesh on its points.
#include "engine/3d/geometry/indexed_face.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/3d/geometry/indexed_geometry_classes.h"
#include "engine/app/app_model.h"
#include "engine/core/memory.h"
#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/3d/geometry/primitive_face_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using face_set_test::Elements;
using face_set_test::Near;
using face_set_test::Points;

class IndexedGeometryClasses : public face_set_test::FaceSetWorld {
 protected:
  // The object serves only to find its class: the answer holds for the class, not for the state of
  // one object.
  static bool Hidden(NamedObject* object, const char* member) {
    ObjType* type = object->MyClass();
    return type->MemberDisabled(nullptr, type->SearchMember(member), nullptr, nullptr);
  }
};

TEST_F(IndexedGeometryClasses, PrimitiveFaceCannotBeMadeByNameButItsKindsCan) {
  ObjType* primitive = context_.GetObjectClass("PrimitiveFace");
  ASSERT_NE(primitive, nullptr);
  // The class is registered and can be looked up as a base, yet it makes no object.
  EXPECT_EQ(primitive->NewObject("none", world_), nullptr);
  const char* const kinds[] = {"GeoBox",      "Pyramid",      "GeoTube",     "GeoTorus",
                               "GeoSphere",   "Tetrahedron",  "Octahedron",  "Dodecahedron",
                               "Icosahedron", "GeoCylinder",  "GeoPlane"};
  for (const char* kind : kinds) {
    PrimitiveFace* made = primitive_test::Make(context_, kind, world_);
    ASSERT_NE(made, nullptr) << kind;
    EXPECT_TRUE(made->MyClass()->IsSubtypeOf(primitive)) << kind;
    // The bit 0x20000 marks the generated kinds. A plain IndexedFace answers 0x50000, which does
    // not contain it.
    EXPECT_EQ(made->IndexedType() & 0x20000u, 0x20000u) << kind;
    // The generated arrays and the source are not the script's.
    for (const char* hidden : {"points", "index", "source", "motion"}) EXPECT_TRUE(Hidden(made, hidden)) << kind;
    // Hiding is selective: the mesh stays editable although its arrays are out of reach.
    EXPECT_FALSE(Hidden(made, "edit_mesh")) << kind;
  }
  EXPECT_TRUE(context_.GetObjectClass("Icosahedron")->IsSubtypeOf(context_.GetObjectClass("GeoSphere")));
  EXPECT_EQ(primitive_test::Make(context_, "GeoBox", world_)->ObjTag3D(), 0x8C02001u);
  EXPECT_NE(context_.GetObjectClass("IndexStyle"), nullptr);
  EXPECT_NE(context_.GetObjectClass("ShapeHint"), nullptr);
}

TEST_F(IndexedGeometryClasses, ASecondRegistrationMakesNoSecondClass) {
  ObjType* box = context_.GetObjectClass("GeoBox");
  // GeoBox was found before this call, so the classes are registered already. The lookup
  // afterwards must give the very same pointer, not just a class of the same name.
  InitializeIndexedGeometryClasses();
  EXPECT_EQ(context_.GetObjectClass("GeoBox"), box);
}

TEST_F(IndexedGeometryClasses, AnIndexedFaceIsCentredOnTheMeanOfItsPoints) {
  auto* faces = primitive_test::Make<IndexedFace>(context_, "IndexedFace", world_);
  ASSERT_NE(faces, nullptr);
  EXPECT_EQ(faces->IndexedType(), 0x50000u);
  // The reverse of the primitives' rule for points: here the script supplies them, so they stay
  // visible while source is still hidden.
  EXPECT_TRUE(Hidden(faces, "source"));
  EXPECT_FALSE(Hidden(faces, "points"));
  faces->points = Points({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  // The mean is ((0 + 2 + 2 + 0) / 4, (0 + 0 + 2 + 2) / 4, 0) = (1, 1, 0). It goes into center and
  // is taken off each point, so center plus a point gives the old position.
  faces->CentrePoints();
  EXPECT_TRUE(Near(faces->center, XYZ{1, 1, 0}));
  const std::vector<XYZ> centred = Elements(faces->points);
  ASSERT_EQ(centred.size(), 4u);
  const XYZ expected[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  for (size_t k = 0; k < 4; ++k) EXPECT_TRUE(Near(centred[k], expected[k])) << k;
  auto* empty = primitive_test::Make<IndexedFace>(context_, "IndexedFace", world_, "empty");
  // No points were given, so there is no mean to take and center stays at the origin.
  empty->CentrePoints();
  EXPECT_TRUE(Near(empty->center, XYZ{0, 0, 0}));
}

// A mesh file read into an IndexedFace of an application whose source lies
// in a folder of its own.
class IndexedFaceFiles : public face_set_test::FaceSetWorld {
 protected:
  void SetUp() override {
    FaceSetWorld::SetUp();
    context_.appModel = new AppModel("App");
    // The first line holds the point and face counts, then come the points, then the face as its
    // corner count and corner numbers. Those numbers start at 1, while the index array starts at
    // 0. The temporary stream closes at the end of the statement, so the file is complete before a
    // test reads it.
    std::ofstream(folder_ / "square.d") << "4 1\n0 0 0\n2 0 0\n2 2 0\n0 2 0\n4 1 2 3 4\n";
    std::ofstream(folder_ / "triangle.d") << "3 1\n0 0 0\n3 0 0\n0 3 3\n3 1 2 3\n";
  }
  // Folder and file name must be set before Initialize, which loads the mesh. Both are NewString
  // blocks, so a test that replaces data frees the old one with MemFree.
  IndexedFace* FromFile(const char* file) {
    auto* faces = primitive_test::Make<IndexedFace>(context_, "IndexedFace", world_);
    faces->sourceFolder = NewString(folder_.Path().c_str());
    faces->data = NewString(file);
    faces->Initialize();
    return faces;
  }
  static std::string Written(IndexedFace* faces) {
    std::FILE* f = std::tmpfile();
    int lines = 0;
    faces->WriteToFileWhenEditing(nullptr, nullptr, nullptr, f, lines, 0, 0);
    // A stream that was just written must be repositioned before it is read, and the text starts
    // at the beginning.
    std::rewind(f);
    std::string text;
    // The int keeps EOF apart from a byte of value 255.
    for (int c; (c = std::fgetc(f)) != EOF;) text += char(c);
    std::fclose(f);
    return text;
  }

  TempFolder folder_;
};

TEST_F(IndexedFaceFiles, TheFilesMeshIsCentredAndTriangulated) {
  IndexedFace* faces = FromFile("square.d");
  EXPECT_EQ(faces->loaded, 1);
  EXPECT_TRUE(Near(faces->center, XYZ{1, 1, 0}));
  ASSERT_EQ(ElementCount(faces->points), 4);
  EXPECT_TRUE(Near((*faces->points)[0], XYZ{-1, -1, 0}));
  EXPECT_TRUE(Near((*faces->points)[2], XYZ{1, 1, 0}));
  // The file's single face 1 2 3 4 becomes 0 1 2 3 and is cut into a fan from its first corner.
  EXPECT_EQ(face_set_test::Entries(faces->index), (std::vector<int32_t>{0, 1, 2, -1, 0, 2, 3, -1}));
}

TEST_F(IndexedFaceFiles, AnotherFileReplacesTheMeshAndAMissingOneLeavesIt) {
  IndexedFace* faces = FromFile("square.d");
  MemFree(faces->data);
  faces->data = NewString("triangle.d");
  // The field was replaced directly, so the object has to be told; the address of the field says
  // which attribute changed.
  faces->WhenAttributeChanged(&faces->data);
  ASSERT_EQ(ElementCount(faces->points), 3);
  // The mean of (0, 0, 0), (3, 0, 0) and (0, 3, 3) is (1, 1, 1), so the first point moves to (-1,
  // -1, -1).
  EXPECT_TRUE(Near(faces->center, XYZ{1, 1, 1}));
  MemFree(faces->data);
  faces->data = NewString("missing.d");
  faces->WhenAttributeChanged(&faces->data);
  EXPECT_EQ(ElementCount(faces->points), 3);
  // The failed load neither empties the mesh nor centres it a second time.
  EXPECT_TRUE(Near((*faces->points)[0], XYZ{-1, -1, -1}));
}

TEST_F(IndexedFaceFiles, AWrittenIndexedFaceHoldsItsPointsAndNoFileName) {
  IndexedFace* faces = FromFile("square.d");
  const std::string text = Written(faces);
  // The text carries the mesh itself in place of the file it came from.
  EXPECT_EQ(text.find("square.d"), std::string::npos) << text;
  EXPECT_NE(text.find("points"), std::string::npos) << text;
  EXPECT_NE(text.find("index"), std::string::npos) << text;
  // Leaving the name out concerns the text alone: the object still has it after writing.
  EXPECT_STREQ(faces->data, "square.d");
}

}  // namespace
