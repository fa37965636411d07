// Hotspots and their shapes, and an image object whose picture carries a
// record with hotspots: a press on a shape follows its link while the
// global "ActionImageSpec" holds the record.
#include "engine/vector/hotspots.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_image_files.h"
#include "engine/app/app_setting.h"
#include "engine/app/library/global_values.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/image/image_attached_object.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/image/objects/image_object_hotspots.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/sizable.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/vector_module.h"
#include "tests/support/compile_body.h"
#include "tests/vector/hotspot_test_support.h"

namespace {

using hotspot_testing::LinkRecordingContext;
using hotspot_testing::PointEvent;

constexpr EngineModule kHotspotTestModules[] = {kDrawingModule, kVectorModule};

class Hotspots : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kHotspotTestModules); }

  Hotspots() {
    SetCurrentDrawGC(&gc);
    record = context.GetObjectClass("Object")->NewObject("record", context.GetEnvironment(nullptr));
  }
  ~Hotspots() override { SetCurrentDrawGC(nullptr); }

  // A hotspot of the record: with an outline through the points (in the
  // picture's share), or without one.
  HotSpot* AddHotspot(const char* name, std::vector<XYZ> points, const char* action, const char* info) {
    auto* hotspot = dynamic_cast<HotSpot*>(context.GetObjectClass("HotSpot")->NewObject(name, record));
    if (!points.empty()) {
      auto* line = new OutlineCurveLine(nullptr, hotspot);
      line->SetControlPoints(points);
      line->Initialize();
      hotspot->outline = line;
      line->AddRefObject(hotspot);
    }
    hotspot->action = action ? NewString(action) : nullptr;
    hotspot->info = info ? NewString(info) : nullptr;
    hotspot->Initialize();
    return hotspot;
  }

  // An image object at (0, 0) showing a picture of 20 x 10 pixels.
  ImageObject* Picture() {
    auto* image =
        dynamic_cast<ImageObject*>(context.GetObjectClass("Image")->NewObject("pic", context.GetEnvironment(nullptr)));
    image->x = 0;
    image->y = 0;
    image->pixmap = CreateSharedImage(*context.imageFiles->SharedDataPool(), nullptr, nullptr, 20, 10, true,
                                      RGBA{1, 2, 3, 255});
    image->pixmap->Register(image);
    image->Initialize();
    // The graphics context measures the picture's pixels in its units.
    const WH raw = image->RawSize();
    gc.logicalPitchX = 20 / raw.w;
    gc.logicalPitchY = 10 / raw.h;
    return image;
  }
  // The point of the picture at a share of its width and height.
  static XY At(ImageObject* image, float u, float v) {
    const WH raw = image->RawSize();
    return XY{raw.w * u, raw.h * v};
  }

  LinkRecordingContext context;
  DrawGC gc;
  NamedObject* record = nullptr;
};

// The top-left quarter of the picture.
const std::vector<XYZ> kQuarter{XYZ{0, 0, 0}, XYZ{0.5f, 0, 0}, XYZ{0.5f, 0.5f, 0}, XYZ{0, 0.5f, 0}, XYZ{0, 0, 0}};

TEST_F(Hotspots, ShapesAreMadeOnlyForHotspotsWithAnOutline) {
  AddHotspot("area", kQuarter, "page.yobj", "The corner");
  AddHotspot("bare", {}, "other.yobj", nullptr);
  auto* drawing = dynamic_cast<NamedDrawingObject*>(context.GetObjectClass("Sizable")->NewObject("holder", nullptr));
  EXPECT_TRUE(CreateHotspotShape(drawing, record, RGBA{255, 255, 255, 255}, RGBA{255, 255, 255, 255}));
  std::vector<HotSpotShape*> shapes;
  for (TreeNode* node : ChildrenOf(drawing))
    if (auto* shape = dynamic_cast<HotSpotShape*>(NamedObjectOf(node))) shapes.push_back(shape);
  ASSERT_EQ(shapes.size(), 1u);
  HotSpotShape* shape = shapes[0];
  EXPECT_STREQ(shape->link, "page.yobj");
  EXPECT_STREQ(shape->GetInfoText(), "The corner");
  EXPECT_EQ(shape->ObjTag2(), kKindVectorShape);
  EXPECT_EQ(shape->style, kVShapeDontKeepRatio | kShapeHotspot);
  ASSERT_TRUE(shape->outline);
  auto* area = dynamic_cast<HotSpot*>(NamedObjectOf(record->MyChild("area")));
  ASSERT_TRUE(area);
  EXPECT_NE(shape->outline, area->outline);  // a copy
  EXPECT_TRUE(HotspotShapeCovers(shape, 0.25f, 0.25f));
  EXPECT_FALSE(HotspotShapeCovers(shape, 0.75f, 0.25f));
  EXPECT_FALSE(HotspotShapeCovers(drawing, 0.25f, 0.25f));  // no hotspot shape
  EXPECT_FALSE(CreateHotspotShape(drawing, nullptr, RGBA{}, RGBA{}));
  TreeNode::Free(drawing);
}

TEST_F(Hotspots, APressOnAShapeFollowsItsLinkWithThePicturesRecord) {
  AddHotspot("area", kQuarter, "page.yobj#top", "The corner");
  ImageObject* image = Picture();
  ASSERT_TRUE(SetImageObjectHotspot(record, image));
  ImageStruct* picture = image->GetPixmapImageStruct();
  NamedObject* carried = PictureAttachedObject(picture);
  ASSERT_TRUE(carried);
  EXPECT_NE(carried, record);  // the picture keeps a copy
  auto* holder = DrawableOf(image->NamedNode::MyChild(kImageHotspotChild));
  ASSERT_TRUE(holder);
  EXPECT_TRUE(holder->draw_style & kDrawStyleHidden);

  EXPECT_TRUE(FindHotspotAt(image, At(image, 0.2f, 0.3f), picture));
  EXPECT_FALSE(FindHotspotAt(image, At(image, 0.75f, 0.3f), picture));
  EXPECT_FALSE(FindHotspotAt(image, At(image, 0.2f, 0.7f), picture));

  PointEvent press(kEventButtonPress, At(image, 0.2f, 0.3f));
  image->WhenEvent(nullptr, kEventButtonPress, &press);
  ASSERT_EQ(context.links, (std::vector<std::string>{"page.yobj#top"}));
  EXPECT_EQ(context.specs[0], carried);
  TaggedValue after;
  EXPECT_FALSE(GetGlobalValue(kActionImageSpec, after));
  PointEvent elsewhere(kEventButtonPress, At(image, 0.75f, 0.8f));
  image->WhenEvent(nullptr, kEventButtonPress, &elsewhere);
  EXPECT_EQ(context.links.size(), 1u);

  PointEvent move(kEventPointerMove, At(image, 0.2f, 0.3f));
  image->WhenEvent(nullptr, kEventPointerMove, &move);
  ASSERT_EQ(context.cursorChanges.size(), 1u);  // the hand, and not the drawable's own
  EXPECT_EQ(context.hints, (std::vector<std::string>{"The corner"}));  // the shape's hint
  EXPECT_EQ(context.cursorChanges[0].first, image);
  EXPECT_EQ(context.cursorChanges[0].second, context.StockCursor(kStockHandPoint));

  // A second record replaces the shapes; none drops the record.
  ASSERT_TRUE(SetImageObjectHotspot(record, image));
  EXPECT_EQ(ChildrenOf(holder).size(), 1u);
  EXPECT_FALSE(SetImageObjectHotspot(nullptr, image));
  EXPECT_EQ(PictureAttachedObject(picture), nullptr);
}

TEST_F(Hotspots, ScriptHotspotsShowThroughTheHolderTheImageMadeAndHideWithIt) {
  EXPECT_TRUE(context.GetObjectClass("HotSpot")->classFlags & kClassUnlisted);
  EXPECT_TRUE(context.GetObjectClass("HotSpotShape")->classFlags & kClassUnlisted);
  EXPECT_FALSE(context.GetObjectClass("Sizable")->classFlags & kClassUnlisted);

  std::string recordText;
  ASSERT_EQ(CompileBodyInto(record,
                            "object area : HotSpot {\n"
                            "  action = \"page.yobj\"; info = \"The corner\";\n"
                            "  object edge : Line { points = (0, 0, 0.5, 0, 0.5, 0.5, 0, 0.5, 0, 0); };\n"
                            "  outline = edge;\n"
                            "};",
                            recordText),
            0);
  ImageObject* image = Picture();
  // The script's own child of that name is not the holder.
  std::string imageText;
  ASSERT_EQ(CompileBodyInto(image, "object hotspot : Sizable { };", imageText), 0);
  auto* own = dynamic_cast<Sizable*>(NamedObjectOf(image->NamedNode::MyChild(kImageHotspotChild)));
  ASSERT_TRUE(own);
  ASSERT_TRUE(SetImageObjectHotspot(record, image));
  EXPECT_TRUE(ChildrenOf(own).empty());
  EXPECT_EQ(own->holderMarks, 0u);
  Sizable* holder = nullptr;
  for (TreeNode* node : ChildrenOf(image))
    if (auto* sizable = dynamic_cast<Sizable*>(NamedObjectOf(node)); sizable && sizable != own) holder = sizable;
  ASSERT_TRUE(holder);
  EXPECT_TRUE(holder->holderMarks & kHolderOfHotspots);
  EXPECT_TRUE(holder->draw_style & kDrawStyleHidden);  // never drawn over the picture
  // The holder's marks leave the drawable's own state bits alone.
  EXPECT_FALSE(holder->state & (kDrawStateMoved | kDrawStateCapturingChildren | kDrawStateInAncestorTexture));
  ImageStruct* picture = image->GetPixmapImageStruct();
  NamedDrawingObject* shape = FindHotspotAt(image, At(image, 0.2f, 0.3f), picture);
  ASSERT_TRUE(shape);
  EXPECT_STREQ(shape->link, "page.yobj");
  EXPECT_STREQ(shape->GetInfoText(), "The corner");

  // Hidden hotspots answer no press; a new record brings them back.
  holder->Hide(0);
  EXPECT_FALSE(FindHotspotAt(image, At(image, 0.2f, 0.3f), picture));
  PointEvent press(kEventButtonPress, At(image, 0.2f, 0.3f));
  image->WhenEvent(nullptr, kEventButtonPress, &press);
  EXPECT_TRUE(context.links.empty());
  ASSERT_TRUE(SetImageObjectHotspot(record, image));
  EXPECT_TRUE(FindHotspotAt(image, At(image, 0.2f, 0.3f), picture));
  image->WhenEvent(nullptr, kEventButtonPress, &press);
  EXPECT_EQ(context.links, (std::vector<std::string>{"page.yobj"}));
}

TEST_F(Hotspots, HotspotsComeBackFromTheirShapesWithTheSameOutlineActionAndInfo) {
  AddHotspot("area", kQuarter, "page.yobj", "The corner");
  AddHotspot("bare", {{0.5f, 0.5f, 0}, {1, 0.5f, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}}, "other.yobj", nullptr);
  auto* drawing = dynamic_cast<NamedDrawingObject*>(context.GetObjectClass("Sizable")->NewObject("holder", nullptr));
  ASSERT_TRUE(CreateHotspotShape(drawing, record, RGBA{255, 255, 255, 255}, RGBA{255, 255, 255, 255}));
  // A plain shape beside them is no hotspot, and a hotspot shape that keeps
  // its proportions is freed of them on the way back.
  auto* plain = new VShape(nullptr, drawing);
  plain->Initialize();
  auto* last = dynamic_cast<VShape*>(NamedObjectOf(drawing->LastChild()->Prev()));
  ASSERT_TRUE(last);
  last->style &= ~kVShapeDontKeepRatio;

  NamedObject* back = context.GetObjectClass("Object")->NewObject("back", context.GetEnvironment(nullptr));
  ASSERT_TRUE(GetHotspot(drawing, back));
  EXPECT_TRUE(last->style & kVShapeDontKeepRatio);
  std::vector<HotSpot*> hotspots;
  for (TreeNode* node : ChildrenOf(back))
    if (auto* hotspot = dynamic_cast<HotSpot*>(NamedObjectOf(node))) hotspots.push_back(hotspot);
  ASSERT_EQ(hotspots.size(), 2u);
  std::vector<HotSpot*> sources;
  for (TreeNode* node : ChildrenOf(record))
    if (auto* hotspot = dynamic_cast<HotSpot*>(NamedObjectOf(node))) sources.push_back(hotspot);
  ASSERT_EQ(sources.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(hotspots[i]->outline);
    EXPECT_STREQ(hotspots[i]->outline->Name(), "outline");
    auto* line = dynamic_cast<OutlineCurveLine*>(hotspots[i]->outline);
    auto* source = dynamic_cast<OutlineCurveLine*>(sources[i]->outline);
    ASSERT_TRUE(line && source);
    const std::vector<XYZ> got = line->ControlPoints();
    const std::vector<XYZ> want = source->ControlPoints();
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_FLOAT_EQ(got[k].x, want[k].x);
      EXPECT_FLOAT_EQ(got[k].y, want[k].y);
    }
    EXPECT_STREQ(hotspots[i]->action, sources[i]->action);
    EXPECT_EQ(hotspots[i]->info == nullptr, sources[i]->info == nullptr);
  }
  EXPECT_STREQ(hotspots[0]->info, "The corner");
  EXPECT_FALSE(GetHotspot(nullptr, back));
  TreeNode::Free(drawing);
}

TEST_F(Hotspots, ScalingToARectangleMovesOnlyHotspotShapes) {
  AddHotspot("area", kQuarter, "page.yobj", nullptr);
  auto* drawing = dynamic_cast<NamedDrawingObject*>(context.GetObjectClass("Sizable")->NewObject("holder", nullptr));
  ASSERT_TRUE(CreateHotspotShape(drawing, record, RGBA{}, RGBA{}));
  auto* shape = dynamic_cast<HotSpotShape*>(NamedObjectOf(drawing->FirstChild()));
  ASSERT_TRUE(shape);
  auto* plain = new VShape(nullptr, drawing);
  auto* plainLine = new OutlineCurveLine(nullptr, plain);
  plainLine->SetControlPoints(kQuarter);
  plainLine->Initialize();
  plain->SetOutline(plainLine);
  plain->Initialize();

  ScaleGraphShapesToRect(drawing, XYWH{0, 0, 1, 1});
  ScaleGraphShapesToRect(drawing, XYWH{0.5f, 0.5f, 0, 0.5f});
  EXPECT_FLOAT_EQ(shape->outline->BoundRect(1).x, 0);
  ScaleGraphShapesToRect(drawing, XYWH{0.5f, 0.5f, 0.5f, 0.5f});
  const XYWH moved = shape->outline->BoundRect(1);
  EXPECT_FLOAT_EQ(moved.x, 0.5f);
  EXPECT_FLOAT_EQ(moved.y, 0.5f);
  EXPECT_FLOAT_EQ(moved.w, 0.25f);
  EXPECT_FLOAT_EQ(plain->outline->BoundRect(1).x, 0);
  EXPECT_FLOAT_EQ(plain->outline->BoundRect(1).w, 0.5f);
  TreeNode::Free(drawing);
}

}  // namespace
