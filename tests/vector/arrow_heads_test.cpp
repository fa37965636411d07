// Arrow heads: the built-in shapes and their placement at the ends of the
// path, and named heads shared through the graph's dictionary, also after
// the graph was written and read back.
#include "engine/vector/arrow_heads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/load/script_loader.h"
#include "engine/core/memory.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_shape.h"
#include "engine/vector/vector_module.h"

namespace {

// Checks arrow heads from their bare outline up to a graph that is saved and loaded again.
// Built-in heads are point streams made in pixels from a kind and a pen width, then carried to an
// end of the path by a matrix. Named heads are graphs kept in the arrow dictionary of the owning
// graph and counted by the shapes that name them. The later tests follow that count through
// setting, clearing, deleting, loading and script assignment, because a head must go with its last
// name and not before.
constexpr EngineModule kArrowHeadModules[] = {kDrawingModule, kVectorModule};

class ArrowHeads : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kArrowHeadModules); }

  ArrowHeads() : root_(new NamedDrawingObject(0, "root", nullptr)) {}
  // The context is declared before the root, so it is still alive while the tree is freed here.
  ~ArrowHeads() override { TreeNode::Free(root_); }

  // Each graph measures 100 by 100, so one pixel of a head is 0.01 in the normalized coordinates
  // of the graph. The expected values below rest on that.
  VGraph* Graph(const char* name, NamedObject* parent = nullptr) {
    auto* graph = new VGraph(name, parent ? parent : root_);
    graph->width = 100;
    graph->height = 100;
    graph->Initialize();
    return graph;
  }
  // A shape under `parent` along the points (normalized).
  VShape* Path(const char* name, NamedObject* parent, std::vector<XYZ> points) {
    auto* shape = new VShape(name, parent);
    // The outline is created as a child of the shape and then also set as its outline. It gets its
    // points and is initialized before the shape is.
    auto* line = new OutlineCurveLine("path", shape);
    line->SetControlPoints(points);
    line->Initialize();
    shape->SetOutline(line);
    shape->Initialize();
    return shape;
  }
  // Through the class's declaration of the attribute, which hands over a
  // copy of the text.
  void SetArrowAsAScriptDoes(VShape* shape, const char* field, const char* name) {
    auto* declared = dynamic_cast<ObjFrozenName*>(NamedObjectOf(context_.GetObjectClass("VShape")->MyChild(field)));
    // A failed assertion leaves this helper only; the calling test goes on.
    ASSERT_TRUE(declared);
    Value text = ZeroValue();
    // A null name stands for a script that clears the attribute.
    text.p = name ? NewString(name) : nullptr;
    TaggedValue value(KernelType(kKernelString), text);
    declared->SetValue(shape, value, shape);
  }
  static std::vector<XY> Points(const GeoStream* s) {
    std::vector<XY> points;
    // The stream is flat, x and y in turn. The bound i + 1 drops a single value left at the end
    // instead of reading past it.
    for (int i = 0; i + 1 < ElementCount(s); i += 2) points.push_back(XY{(*s)[i], (*s)[i + 1]});
    return points;
  }

  AppContext context_;
  NamedDrawingObject* root_;
};

// The scale m is half the pen width but at least the unit u: a pen of 4u gives 2u, while pens of u
// and 0.5u would give less than u and are raised to it. Head 1 then has its tip at 10m and its
// corners 5m to either side.
TEST_F(ArrowHeads, BuiltInHeadsFollowThePenWidthNeverBelowTheUnit) {
  const float u = VectorScaleUnit();
  struct Case {
    float width;
    float m;
  };
  for (const Case& c : {Case{4 * u, 2 * u}, Case{u, u}, Case{0.5f * u, u}, Case{120003, 1.5f * u}}) {
    unsigned char filled = 0;
    OwnedGeoStream head = MakeArrowHead(1, c.width, filled);
    ASSERT_TRUE(head) << c.width;
    const std::vector<XY> points = Points(head.get());
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points[0].x, 10 * c.m) << c.width;
    EXPECT_FLOAT_EQ(points[1].y, 5 * c.m) << c.width;
    EXPECT_FLOAT_EQ(points[2].y, -5 * c.m) << c.width;
    EXPECT_EQ(filled, 1);
  }
  unsigned char filled = 0;
  // Kinds outside the range yield no head at all, not a default one.
  for (int kind : {0, 10, -1}) EXPECT_FALSE(MakeArrowHead(kind, u, filled)) << kind;
  for (const char* name : {"#0", "#10", "#x", "#"}) EXPECT_EQ(BuiltInArrowKind(name), 0) << name;
  // The '#' must be the very first character, but a space between it and the digit is accepted.
  EXPECT_EQ(BuiltInArrowKind(" #3"), 0);
  EXPECT_EQ(BuiltInArrowKind("# 3"), 3);
}

TEST_F(ArrowHeads, HeadEightIsAnOpenCircleThatTouchesTheEndOfThePath) {
  VGraph* graph = Graph("g");
  VShape* shape = Path("s", graph, {{0, 0, 0}, {0.5f, 0, 0}});
  const float u = VectorScaleUnit();
  // Starts with the opposite of the expected value, so the check proves that the function wrote
  // it.
  unsigned char filled = 1;
  OwnedGeoStream head = MakeArrowHead(8, 4 * u, filled);
  ASSERT_TRUE(head);
  EXPECT_EQ(filled, 0);
  // 26 values are 13 points. The last meets the first at the far side, which makes point 6, the
  // middle one, the near side.
  ASSERT_EQ(head->count, 26);
  const WH size{100, 100};
  Matrix3 end;
  EndArrowMatrix(shape->outline, size, end);
  // Changes the stream in place, from pixels around the origin to graph coordinates at the end of
  // the path.
  Transform(end, head.get());
  // m = 2u: a circle of radius 5u pixels, 0.05u of the graph, whose near
  // side is the path's end (0.5, 0) and which lies beyond it.
  const float g = 2.5f * 2 * u / 100;
  const std::vector<XY> points = Points(head.get());
  EXPECT_NEAR(points.front().x, 0.5f + 2 * g, 1e-4);
  EXPECT_NEAR(points.back().x, points.front().x, 1e-6);
  float nearest = 1;
  for (const XY& p : points) {
    // The tolerance is a fraction of the radius, so it stays meaningful whatever the scale unit
    // is.
    EXPECT_NEAR(std::hypot(p.x - (0.5f + g), p.y), g, 1e-3 * g) << p.x << "," << p.y;
    EXPECT_GE(p.x, 0.5f - 1e-5);
    nearest = std::min(nearest, std::hypot(p.x - 0.5f, p.y));
  }
  EXPECT_NEAR(nearest, 0, 1e-6);
  EXPECT_NEAR(points[6].x, 0.5f, 1e-6);  // at 180 degrees
}

// The path runs to the right from 0, so the head at its start has to point left. The tip at 10
// pixels becomes 10 / 100 = 0.1 of the width, and the turn makes it -0.1.
TEST_F(ArrowHeads, TheStartHeadTurnsBackAlongThePath) {
  VGraph* graph = Graph("g");
  VShape* shape = Path("s", graph, {{0, 0, 0}, {1, 0, 0}});
  Matrix3 start;
  StartArrowMatrix(shape->outline, WH{100, 50}, start);
  XY tip{10, 0};
  Transform(start, tip);
  EXPECT_NEAR(tip.x, -0.1f, 1e-5);
  EXPECT_NEAR(tip.y, 0, 1e-5);
  // A zero side leaves the head in pixels.
  StartArrowMatrix(shape->outline, WH{0, 50}, start);
  // Transform overwrote the point, so it is set to pixels again before the second matrix is tried.
  tip = XY{10, 0};
  Transform(start, tip);
  EXPECT_NEAR(tip.x, -10, 1e-4);
}

TEST_F(ArrowHeads, BuiltInHeadsTouchNoDictionaryAndGrowTheBounds) {
  VGraph* graph = Graph("g");
  VShape* shape = Path("s", graph, {{0.2f, 0.5f, 0}, {0.8f, 0.5f, 0}});
  shape->pen.penWidth = 4 * VectorScaleUnit();
  // The pen width was written directly, so the shape has to be told before its bounds are asked
  // for.
  shape->WhenAttributeChanged(&shape->pen.penWidth);
  const XYWH plain = shape->BoundRect(0);
  shape->SetStartArrow(3, nullptr, nullptr);
  // Setting the same built-in head twice must be harmless. Its name "#3" is stored in the shape
  // alone, and the graph does not even create a dictionary.
  shape->SetStartArrow(3, nullptr, nullptr);
  EXPECT_STREQ(shape->arrow1, "#3");
  EXPECT_EQ(graph->arrows, nullptr);
  shape->SetEndArrow(1, nullptr, nullptr);
  const XYWH headed = shape->BoundRect(0);
  // Head 1 reaches 20u pixels beyond the end, 0.2u of the graph.
  EXPECT_NEAR(headed.x + headed.w, 0.8f + 0.2f * VectorScaleUnit(), 1e-4);
  EXPECT_GT(headed.h, plain.h);
  EXPECT_LT(headed.x, plain.x);
  // Kind 0 takes the head away and sets the name back to null.
  shape->SetStartArrow(0, nullptr, nullptr);
  EXPECT_EQ(shape->arrow1, nullptr);
  // A pen without colour adds nothing for its heads.
  shape->pen.penColor.alpha = 0;
  // Drops the stored bounds, so that the next BoundRect takes the colourless pen into account. The
  // right edge is then the bare end of the path, 0.8.
  shape->EmptyBox();
  const XYWH unpainted = shape->BoundRect(0);
  EXPECT_NEAR(unpainted.x + unpainted.w, 0.8f, 1e-5);
}

TEST_F(ArrowHeads, NamedHeadsAreSharedAndFreedWithTheirLastName) {
  VGraph* graph = Graph("g");
  VGraph* source = Graph("source");
  Path("dot", source, {{0, 0, 0}, {1, 1, 0}});
  VGraph* x = graph->AddArrow(source, "x");
  ASSERT_TRUE(x);
  // Adding a name that is already there returns the existing head and raises its count to 2; no
  // second copy is made.
  EXPECT_EQ(graph->AddArrow(source, "x"), x);
  EXPECT_EQ(x->referenceCount, 2);
  EXPECT_EQ(graph->ChildNumber(), 0u) << "the dictionary is no child";
  // Takes the count from 2 to 1, so the head is still found. The next removal frees it, and from
  // then on the pointer x must not be used.
  graph->RemoveArrow("x");
  EXPECT_EQ(graph->FindArrow("x"), x);
  graph->RemoveArrow("x");
  EXPECT_EQ(graph->FindArrow("x"), nullptr);

  graph->AddArrow(source, nullptr);
  graph->AddArrow(source, nullptr);
  // Without a name the dictionary makes one up, with a running number: the third such head ends in
  // 2.
  VGraph* third = graph->AddArrow(source, nullptr);
  ASSERT_TRUE(third);
  EXPECT_STREQ(third->Name(), "A#2");

  VShape* a = Path("a", graph, {{0, 0, 0}, {1, 0, 0}});
  VShape* b = Path("b", graph, {{0, 1, 0}, {1, 1, 0}});
  // Kind -1 with a source graph and a name asks for a named head. Both shapes give the same name,
  // so they share one entry with a count of 2.
  a->SetEndArrow(-1, source, "head");
  b->SetEndArrow(-1, source, "head");
  EXPECT_STREQ(a->arrow2, "head");
  ASSERT_TRUE(graph->FindArrow("head"));
  EXPECT_EQ(graph->FindArrow("head")->referenceCount, 2);
  a->SetEndArrow(0, nullptr, nullptr);
  ASSERT_TRUE(graph->FindArrow("head"));
  // Shape a has already let go, so b holds the last name. Deleting the shape must release the head
  // just as clearing the attribute does.
  graph->DeleteChild(b, 0, 1);
  EXPECT_EQ(graph->FindArrow("head"), nullptr);
}

// A graph as an object file holds it: its shapes name the head "head" of
// the graph's arrow dictionary, which keeps no counts.
constexpr char kSheetWithSharedHead[] =
    "object sheet : VGraph\n"
    "{\n"
    "  width = 100; height = 100;\n"
    "  object a : VShape { object path : Line { points = (0, 0, 1, 0); }; outline = path; arrow2 = \"head\"; };\n"
    "  object b : VShape { object path : Line { points = (0, 1, 1, 1); }; outline = path; arrow2 = \"head\"; };\n"
    "  object c : VShape { object path : Line { points = (0, 1, 1, 0); }; outline = path; arrow1 = \"#2\"; };\n"
    "  object __arrows : Dictionary\n"
    "  {\n"
    "    object head : VGraph { object dot : VShape { object path : Line { points = (0, 0, 1, 1); }; outline = path; }; };\n"
    "  };\n"
    "};\n";

TEST_F(ArrowHeads, AGraphReadBackCountsTheNamesItsShapesGive) {
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "arrow_heads_sheet.yobj";
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_TRUE(f);
  std::fputs(kSheetWithSharedHead, f);
  std::fclose(f);
  auto* sheet = dynamic_cast<VGraph*>(LoadObjFromSpec(file.c_str(), root_, -1, nullptr, kLoadInitialize, "sheet"));
  // Removed before the result is asserted, so that a failed load leaves no file behind.
  std::filesystem::remove(file);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->ChildNumber(), 3u) << "the dictionary is no child";
  VGraph* head = sheet->FindArrow("head");
  ASSERT_TRUE(head);
  // The file holds no counts, so loading has to work them out from the names: a and b make 2,
  // while "#2" of shape c is a built-in head and adds nothing.
  EXPECT_EQ(head->referenceCount, 2);
  auto* a = dynamic_cast<VShape*>(NamedObjectOf(sheet->MyChild("a")));
  auto* b = dynamic_cast<VShape*>(NamedObjectOf(sheet->MyChild("b")));
  ASSERT_TRUE(a && b);
  sheet->DeleteChild(a, 0, 1);
  EXPECT_EQ(sheet->FindArrow("head"), head) << "b still names it";
  EXPECT_STREQ(b->arrow2, "head");
  EXPECT_EQ(head->referenceCount, 1);
  // A script that gives the name to another shape counts it too.
  auto* c = dynamic_cast<VShape*>(NamedObjectOf(sheet->MyChild("c")));
  ASSERT_TRUE(c);
  // Raises the count to 2; clearing the name on b takes it back to 1. Assigning the attribute must
  // keep the count as SetEndArrow does.
  SetArrowAsAScriptDoes(c, "arrow2", "head");
  SetArrowAsAScriptDoes(b, "arrow2", nullptr);
  EXPECT_EQ(head->referenceCount, 1);
  // Shape b no longer names the head, so deleting it must not lower the count a second time.
  sheet->DeleteChild(b, 0, 1);
  EXPECT_EQ(sheet->FindArrow("head"), head) << "c names it now";
  sheet->DeleteChild(c, 0, 1);
  EXPECT_EQ(sheet->FindArrow("head"), nullptr);
}

TEST_F(ArrowHeads, ShapesSharingAHeadKeepItAfterTheGraphIsWrittenAndReadBack) {
  VGraph* graph = Graph("sheet");
  VGraph* source = Graph("source");
  Path("dot", source, {{0, 0, 0}, {1, 1, 0}});
  Path("a", graph, {{0, 0, 0}, {1, 0, 0}})->SetEndArrow(-1, source, "head");
  Path("b", graph, {{0, 1, 0}, {1, 1, 0}})->SetEndArrow(-1, source, "head");
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "arrow_heads_written.yobj";
  // The writer decides on the final path, so it is asked for it here; loading and removing use
  // that path rather than the one passed in.
  const std::string written = SaveToClassPath(graph, "sheet", file.c_str(), nullptr, false);
  ASSERT_TRUE(SaveToClass(graph, "sheet", file.c_str(), nullptr, false));
  auto* copy = dynamic_cast<VGraph*>(LoadObjFromSpec(written.c_str(), root_, -1, nullptr, kLoadInitialize, "copy"));
  std::filesystem::remove(written);
  ASSERT_TRUE(copy);
  VGraph* head = copy->FindArrow("head");
  ASSERT_TRUE(head);
  // The copy must own a head of its own. Were it shared with the first graph, deleting shapes of
  // the copy would take away a head still in use there.
  EXPECT_NE(head, graph->FindArrow("head"));
  copy->DeleteChild(NamedObjectOf(copy->MyChild("a")), 0, 1);
  EXPECT_EQ(copy->FindArrow("head"), head) << "b still names it";
  copy->DeleteChild(NamedObjectOf(copy->MyChild("b")), 0, 1);
  // Proves that the count after loading was exactly 2: a higher one would keep the head alive
  // here, a lower one would have lost it at the first deletion.
  EXPECT_EQ(copy->FindArrow("head"), nullptr);
}

}  // namespace
