// Plant kinds as an author writes them: what a new kind writes
// back, a texture turned into an embedded material, the refused ring sizes
// and which changes regrow the plant.
#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/texture.h"
#include "engine/script/eval/eval_nodes.h"
#include "engine/script/objects/object_writer.h"
#include "tests/3d/objects/plants/plant_test_support.h"

namespace plant_test {
namespace {

using BranchSpecs = PlantFixture;

// Builds plants and plant kinds from script text, changes them through attributes or notices, and
// reads back their fields or the grown tree. A plant has no tree to look at until ProcessBranches
// grows it, so the tree tests call that before Tree, Trunk or Nodes. A change that shapes the
// plant frees the tree, and Tree then returns null until the next ProcessBranches; one that only
// alters the look leaves the same root pointer in place.
TEST_F(BranchSpecs, ANewBranchSpecWritesOnlyItsContourAndScale) {
  auto* kind = MakeAs<BranchSpec>("kind", "BranchSpec { }");
  ASSERT_NE(kind, nullptr);
  const std::string text = ObjectFileText(kind, "kind", 0);
  EXPECT_NE(text.find("contour"), std::string::npos) << text;
  EXPECT_NE(text.find("scale"), std::string::npos) << text;
  // The " =" restricts the search to written assignments. As "length =" is also a part of
  // "fork_length =", its check passes only when both fields are left out.
  for (const char* quiet : {"hardness", "thick", "twist", "fork_length", "red_evolve", "alpha_evolve", "length",
                            "cross_section_step", "fork_axis", "top_num"})
    EXPECT_EQ(text.find(std::string(quiet) + " ="), std::string::npos) << quiet << " in " << text;
}

TEST_F(BranchSpecs, ATextureBecomesTheDiffuseMapOfAnEmbeddedMaterial) {
  auto* kind =
      MakeAs<LeafSpec>("leaf", "LeafSpec { texture = \"" + decor_test::kDecorPictures + "eight_frames.png\"; }");
  ASSERT_NE(kind, nullptr);
  Material* paint = AsMaterial(kind->material);
  ASSERT_NE(paint, nullptr);
  EXPECT_STREQ(paint->Name(), "material");
  // The material belongs to the kind as its child, although the script named only a picture.
  EXPECT_EQ(paint->parent, kind);
  EXPECT_TRUE(paint->flags & kObjSharedReference);
  ASSERT_NE(paint->diffuse_map, nullptr);
  EXPECT_STREQ(paint->diffuse_map->Name(), "diffuse_map");
  EXPECT_TRUE(paint->diffuse_map->flags & kObjSharedReference);
  // The field ends up null: the picture is held by the material's diffuse map and not a second
  // time by the kind.
  EXPECT_EQ(kind->texture, nullptr);
  // The leaf takes the picture's size times its leaf scale.
  EXPECT_GT(kind->leafWidth, 1.0f);
  EXPECT_GT(kind->leafHeight, 1.0f);
}

// A plane keeping its ratio inside a leaf kind has no shape whose texture
// it could ask: it takes the aspect of the leaf's picture, and again when
// the material gets a new map.
TEST_F(BranchSpecs, ALeafPlaneThatKeepsItsRatioTakesTheAspectOfTheLeafsPicture) {
  auto* kind = MakeAs<LeafSpec>("leaf", "LeafSpec { texture = \"" + decor_test::kDecorPictures + "eight_frames.png\"; }");
  ASSERT_NE(kind, nullptr);
  ObjType* planes = context_.GetObjectClass("Plane");
  ASSERT_NE(planes, nullptr);
  // Being a child of the kind does not make the plane its surface; the attribute set below does
  // that.
  auto* plane = dynamic_cast<Plane*>(planes->NewObject("flat", kind));
  ASSERT_NE(plane, nullptr);
  plane->keep_ratio = 1;
  TaggedValue value;
  SetObjectValue(value, plane);
  ASSERT_TRUE(kind->SetAttributeValue("surface", value));
  value.Clearance();
  ASSERT_EQ(kind->surface, plane);
  Texture* picture = GetLeafSpecImage(*kind);
  ASSERT_NE(picture, nullptr);
  const float aspect = picture->Aspect();
  // With an aspect of 1 both sides would be 10 and the size checks would pass even if the ratio
  // were ignored.
  ASSERT_NE(aspect, 1.0f);
  XYZMatrix* grid = plane->GetPoints();
  ASSERT_NE(grid, nullptr);
  const XYZ* at = grid->Points();
  const size_t last = size_t(grid->PointCount()) - 1;
  // First and last grid points are opposite corners. The longer side stays 10 and the other
  // shrinks: aspect 2 gives 10 by 5, aspect 0.5 gives 5 by 10.
  EXPECT_NEAR(at[last].x - at[0].x, aspect < 1 ? 10 * aspect : 10, 1e-4f);
  EXPECT_NEAR(at[last].y - at[0].y, aspect > 1 ? 10 / aspect : 10, 1e-4f);
  EXPECT_FLOAT_EQ(plane->ratio, aspect);

  // Spoils the ratio, so the check after the notice passes only if the aspect is taken from the
  // picture again. The map itself is unchanged; the notice alone triggers the update.
  plane->ratio = 1;
  Material* paint = AsMaterial(kind->material);
  ASSERT_NE(paint, nullptr);
  paint->WhenAttributeChanged(&paint->diffuse_map);
  EXPECT_FLOAT_EQ(plane->ratio, aspect);
  EXPECT_EQ(GetLeafSpecImage(*MakeAs<LeafSpec>("bare", "LeafSpec { }")), nullptr);
}

TEST_F(BranchSpecs, ARingOfFewerThanTwoPointsIsRefused) {
  auto* kind = MakeAs<BranchSpec>("kind", "BranchSpec { }");
  ASSERT_NE(kind, nullptr);
  // A refused value leaves the field as it was, here at its default of 8.
  for (int refused : {1, 0, -4}) {
    SetNumber(kind, "cross_section_step", refused);
    EXPECT_EQ(kind->cross_section_step, 8) << refused;
  }
  // Two is the smallest ring accepted.
  SetNumber(kind, "cross_section_step", 2);
  EXPECT_EQ(kind->cross_section_step, 2);
  // The limit also holds for a value given in the script body, where the default stays.
  auto* declared = MakeAs<BranchSpec>("declared", "BranchSpec { cross_section_step = 1; }");
  ASSERT_NE(declared, nullptr);
  EXPECT_EQ(declared->cross_section_step, 8);
}

TEST_F(BranchSpecs, AgeRedrawsTheKeptPlantWhileShapingFieldsRegrowIt) {
  // Without forks or tops the plant is little more than its trunk, which Trunk finds as the root's
  // first child.
  BranchSystem* plant = Plant("object trunk : BranchSpec { fork_min_num = 0; fork_max_num = 0; top_num = 0; };");
  ASSERT_NE(plant, nullptr);
  plant->ProcessBranches();
  // Kept to tell a redraw from a regrowth: the same pointer later means the tree was not rebuilt.
  TreeNode* grown = plant->Tree();
  ASSERT_NE(grown, nullptr);
  SetNumber(plant, "age", 0.5, kKernelFloat);
  EXPECT_FLOAT_EQ(plant->age, 0.5f);
  EXPECT_EQ(plant->Tree(), grown);
  auto* trunk = AsBranchNodeSpec(plant->branch_spec);
  ASSERT_NE(trunk, nullptr);
  SetNumber(trunk, "transparency", 0.5, kKernelFloat);
  EXPECT_EQ(plant->Tree(), grown);
  // The length is set on the kind, not the plant, yet the plant that uses the kind must drop its
  // tree.
  SetNumber(trunk, "length", 2.0, kKernelFloat);
  EXPECT_EQ(plant->Tree(), nullptr);
  plant->ProcessBranches();
  ASSERT_NE(Trunk(*plant), nullptr);
  EXPECT_FLOAT_EQ(Trunk(*plant)->length, 2.0f);
  SetNumber(plant, "trunk_number", 2);
  EXPECT_EQ(plant->Tree(), nullptr);
}

TEST_F(BranchSpecs, APullOtherThanStraightDownIsNormalisedAtInitialisation) {
  struct PullCase {
    const char* given;
    XYZ kept;
  };
  // The vector is divided by its length: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8), while
  // (0, -2, 0) is halved.
  const PullCase cases[] = {{"(0, -2, 0)", {0, -1, 0}}, {"(0, -1, 0)", {0, -1, 0}}, {"(3, 0, 4)", {0.6f, 0, 0.8f}}};
  for (const PullCase& c : cases) {
    SCOPED_TRACE(c.given);
    auto* plant = MakeAs<BranchSystem>("pulled", std::string("BranchSystem { attraction_dir = ") + c.given + "; }");
    ASSERT_NE(plant, nullptr);
    decor_test::ExpectPointNear(plant->attraction_dir, c.kept, 1e-6f);
    // Each plant is deleted before the next is made under the same name.
    plant->RemoveForDelete();
    TreeNode::Free(plant);
  }
}

TEST_F(BranchSpecs, NoticesOfChangeFreeTheGrownTreeAndABranchWithoutColoursHasNone) {
  BranchSystem* plant = Plant("object trunk : BranchSpec { fork_min_num = 0; fork_max_num = 0; top_num = 0; };");
  ASSERT_NE(plant, nullptr);
  for (unsigned short code : {4, 5, 94}) {
    // Grown afresh in each pass, as the notice before has freed the tree and the next code needs
    // one to free.
    plant->ProcessBranches();
    ASSERT_NE(plant->Tree(), nullptr);
    // Without colours and without an alpha curve a branch has no colour.
    EXPECT_EQ(Trunk(*plant)->colorIndex, -1);
    EXPECT_EQ(plant->ActionNotify(plant, code, nullptr), 0) << code;
    EXPECT_EQ(plant->Tree(), nullptr) << code;
  }
}

TEST_F(BranchSpecs, ARootBranchWithoutACountGrowsOneRootFork) {
  BranchSystem* plant = Plant(
      "object trunk : BranchSpec { fork_min_num = 0; fork_max_num = 0; top_num = 0;"
      " object low : BranchSpec { length = 1; fork_min_num = 0; fork_max_num = 0; top_num = 0; }; root_branch = low; "
      "};");
  ASSERT_NE(plant, nullptr);
  auto* trunk = dynamic_cast<BranchSpec*>(plant->branch_spec);
  ASSERT_NE(trunk, nullptr);
  // The script sets root_branch but no root_num, so this 1 is what makes a single root grow.
  EXPECT_EQ(trunk->root_num, 1);
  plant->ProcessBranches();
  const auto roots = Nodes(*plant, [](const BranchNode& n) { return n.HasFlag(kBranchRoot); });
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->forkStep, 0);
}

}  // namespace
}  // namespace plant_test
