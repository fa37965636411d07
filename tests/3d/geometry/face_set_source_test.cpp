// A face set's source: the geometry taken over at initialisation (placed
// once), a group's members one after the other, a changed or deleted
// source, the sources refused, and the face-set copy underneath.
#include <gtest/gtest.h>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/scene/group_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "tests/3d/geometry/face_set_test_support.h"

namespace {

using namespace face_set_test;
using face_set_test::Points;

// A kind that builds its own points and index.
class BuildingKind : public FaceSet {
 public:
  using FaceSet::FaceSet;
  // The value differs from the 0x10000 of a plain face set, and this override is all that sets the
  // class apart. The last part of SourcesThatCannotBeTakenAreRefused depends on it.
  uint32_t IndexedType() override { return 0x30000; }
};

class FaceSetSources : public FaceSetWorld {
 protected:
  // A face set that takes its geometry from `source`, initialised.
  FaceSet* Taking(NamedObject* source, const char* name = "taker") {
    auto* faces = new FaceSet(name, world_);
    // The source is set before Initialize because that is the step that takes the geometry over;
    // set later, it would need a WhenAttributeChanged call.
    SetSource(faces, source);
    faces->Initialize();
    return faces;
  }
  // Keeps the pointer and the referrer registration in step: the old source is released while the
  // pointer still names it, and then the new one is registered. Either may be null. It neither
  // asks AllowAttrChange nor reports the change, so the tests can exercise those steps separately.
  static void SetSource(FaceSet* faces, NamedObject* source) {
    if (faces->source) faces->source->SubRefObject(faces);
    faces->source = source;
    if (source) source->AddRefObject(faces);
  }
  // Pairs the pointer with the object's class, as an attribute assignment would be given it. For
  // null the class is null too, which the "none" case uses.
  static TaggedValue ObjectValue(NamedObject* object) {
    Value v = ZeroValue();
    v.p = object;
    return TaggedValue(object ? object->MyClass() : nullptr, v);
  }

};

TEST_F(FaceSetSources, TheSourceGeometryIsTakenOverPlacedOnce) {
  FaceSet* original = NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
                                 Index({0, 1, 2, 3, -1}), "original");
  original->colors = NewColorStream(4);
  original->center = XYZ{5, 0, 0};
  // The centre was assigned directly, so the face set has to be told before anything reads its
  // placement.
  original->PlacementChanged();
  FaceSet* taker = Taking(original);
  EXPECT_EQ(Entries(taker->index), (std::vector<int32_t>{0, 1, 2, -1, 0, 2, 3, -1}));
  // The centre's 5 is added to each x exactly once: corner 1 goes from 1 to 6. Applied twice it
  // would come out at 11.
  const std::vector<XYZ> expected{{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}};
  const std::vector<XYZ> got = Elements(taker->points);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_TRUE(Near(got[k], expected[k])) << k;
  EXPECT_EQ(ElementCount(taker->colors), 4);
  EXPECT_TRUE(taker->IsAttribute(original));
  EXPECT_EQ(Elements(original->points).size(), 4u) << "the source keeps its own";
  // The two children are the original and the taker; a working copy left in the world would be a
  // third. The count has to come before the further face sets are made below.
  EXPECT_EQ(ChildrenOf(world_).size(), 2u) << "no copy is left behind";

  // Own colours stay; a source without points changes nothing.
  FaceSet* coloured = new FaceSet("coloured", world_);
  // One colour against the source's four, so the count alone tells whether the taker's own stream
  // was kept.
  coloured->colors = NewColorStream(1);
  SetSource(coloured, original);
  coloured->Initialize();
  EXPECT_EQ(ElementCount(coloured->colors), 1);
  FaceSet* empty = NewFaceSet(world_, nullptr, nullptr, "empty");
  FaceSet* kept = new FaceSet("kept", world_);
  kept->points = Points({{7, 7, 7}});
  SetSource(kept, empty);
  kept->Initialize();
  EXPECT_EQ(Elements(kept->points).size(), 1u);
}

TEST_F(FaceSetSources, AGroupSourceLeavesItsLastMember) {
  auto* group = dynamic_cast<Group3D*>(context_.GetObjectClass("Group3D")->NewObject("group", world_));
  ASSERT_NE(group, nullptr);
  NewFaceSet(group, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Index({0, 1, 2, -1}), "first");
  auto* inner = dynamic_cast<Group3D*>(context_.GetObjectClass("Group3D")->NewObject("inner", group));
  NewFaceSet(inner, Points({{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}}), Index({1, 3, 2, -1}), "second");
  FaceSet* taker = Taking(group);
  // The members replace one another instead of being merged: merged, the three points and the four
  // would make seven. The last member is inside a nested group, so the walk has to go down into
  // inner groups, and its index arrives without renumbering.
  EXPECT_EQ(Elements(taker->points).size(), 4u);
  EXPECT_EQ(Entries(taker->index), (std::vector<int32_t>{1, 3, 2, -1}));
}

TEST_F(FaceSetSources, AChangedSourceIsTakenOverAgainAndADeletedOneLetGo) {
  FaceSet* one = NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Index({0, 1, 2, -1}), "one");
  FaceSet* two = NewFaceSet(world_, Points({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}}), Index({0, 1, 3, -1}), "two");
  FaceSet* taker = Taking(one);
  // Asking for the normals first makes the face set hold data derived from the old points, so the
  // change of source happens with something out of date to drop.
  ASSERT_NE(taker->GetFaceNormals(), nullptr);
  SetSource(taker, two);
  taker->WhenAttributeChanged(&taker->source);
  EXPECT_EQ(Elements(taker->points).size(), 4u);
  XYZWHD box{};
  taker->BoundBoxBeforeTransform(box, 0);
  // The points of "one" span a width of 1 and those of "two" a width of 2, so bounds kept from
  // before would show.
  EXPECT_FLOAT_EQ(box.w, 2) << "bounds of the new points";

  // The arguments are the old object and then its replacement. The source moves only when the old
  // object is the current source, which is why the second call, naming "two" again, has no effect.
  taker->RefObjectChanged(two, one);
  EXPECT_EQ(taker->source, one) << "a replaced source is followed";
  taker->RefObjectChanged(two, nullptr);
  EXPECT_EQ(taker->source, one) << "another object replaced leaves the source";
  taker->RefObjectChanged(one, two);
  // By now "one" is no longer the source, so its deletion concerns no field and null comes back.
  // For the real source, below, the address of the cleared field is returned.
  EXPECT_EQ(taker->RefObjectDeleted(one), nullptr);
  EXPECT_EQ(taker->source, two);
  // The source goes: it forgets its referrers, the face set its source.
  two->SubRefObject(taker);
  EXPECT_EQ(taker->RefObjectDeleted(two), &taker->source);
  EXPECT_EQ(taker->source, nullptr);
  EXPECT_EQ(Elements(taker->points).size(), 4u) << "the geometry stays";
}

TEST_F(FaceSetSources, SourcesThatCannotBeTakenAreRefused) {
  auto* group = dynamic_cast<Group3D*>(context_.GetObjectClass("Group3D")->NewObject("group", world_));
  FaceSet* parent = NewFaceSet(group, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Index({0, 1, 2, -1}), "parent");
  FaceSet* child = NewFaceSet(parent, nullptr, Index({0, 1, 2, -1}), "child");
  FaceSet* other = NewFaceSet(world_, Points({{0, 0, 0}}), nullptr, "other");
  struct Case {
    const char* what;
    NamedObject* source;
    bool allowed;
  };
  // The group encloses the parent, which encloses the child, so the refused cases are the child
  // itself and everything above it that could be a source. Taking geometry from those would make
  // the child depend on itself. Clearing the source stays allowed.
  const Case cases[] = {
      {"itself", child, false}, {"its parent", parent, false}, {"a group above", group, false},
      {"another", other, true}, {"none", nullptr, true},
  };
  for (const Case& c : cases) {
    TaggedValue value = ObjectValue(c.source);
    EXPECT_EQ(child->AllowAttrChange(&child->source, value), c.allowed) << c.what;
  }

  // The class has no registered type of its own here, so it is built with the class ID of FaceSet.
  auto* builder = new BuildingKind(RegisteredType("FaceSet")->ClassID(), "builder", world_);
  TaggedValue value = ObjectValue(other);
  EXPECT_FALSE(builder->AllowAttrChange(&builder->source, value));
  // This assignment goes around AllowAttrChange, so Initialize has to turn the source away itself.
  // The null points afterwards show that nothing was taken from it first.
  SetSource(builder, other);
  builder->Initialize();
  EXPECT_EQ(builder->source, nullptr) << "a kind that builds its geometry drops its source";
  EXPECT_EQ(builder->points, nullptr);
}

TEST_F(FaceSetSources, ACopyCarriesTheGeometryInItsPlacement) {
  FaceSet* original = NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}),
                                 Index({0, 1, 3, 2, -1}), "original");
  original->color_index = Index({0, 0, 0, 0});
  original->scale = XYZ{2, 2, 2};
  original->PlacementChanged();
  Matrix4 lift;
  translation_3d(0, 0, 3, lift);
  // With no parent given, the copy goes under the original's own encloser.
  FaceSet* copy = original->ToFaceSet(false, nullptr, &lift);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Encloser(), world_);
  EXPECT_STREQ(copy->Name(), "original");
  // The original's scale comes first and the given matrix second: (1, 1, 0) doubles to (2, 2, 0)
  // and is lifted to (2, 2, 3). In the other order z would be 6. The copy's scale is back at 1,
  // since it is already in the points and would otherwise count twice.
  EXPECT_TRUE(Near(Elements(copy->points)[3], XYZ{2, 2, 3}));
  EXPECT_TRUE(Near(copy->scale, XYZ{1, 1, 1}));
  EXPECT_EQ(Entries(copy->index), Entries(original->index));
  EXPECT_EQ(Entries(copy->color_index), (std::vector<int32_t>{0, 0, 0, 0}));
  FaceSet* empty = NewFaceSet(world_, nullptr, nullptr, "empty");
  // Without points there is nothing to copy, so callers must expect null.
  EXPECT_EQ(empty->ToFaceSet(false, world_, nullptr), nullptr);
}

}  // namespace
