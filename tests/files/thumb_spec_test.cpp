// The record of a file's picture: a script class under "BitmapSpec" whose
// named values reach the image objects that show the picture.
#include "engine/files/thumb_spec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/animation_module.h"
#include "engine/app/app_image_files.h"
#include "engine/app/app_setting.h"
#include "engine/app/library/math_builtins.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/image/image_attached_object.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/vector/hotspot_test_support.h"

namespace {

using hotspot_testing::LinkRecordingContext;
using hotspot_testing::PointEvent;
using testing_support::Arguments;

// The tests create a ThumbSpec through its script class, give it a dictionary of named values and
// check what GetImageNamedValue reads back. One hands such a record to an image object through
// SetImageObjectHotspot, then sends pointer events and reads the followed links, specs and cursor
// changes from the recording context. The last asks math_builtins::ImageFileSpec for records that
// exist only in a folder's index file. The modules below are registered once for the suite, before
// any fixture's context is built.
constexpr EngineModule kRecordTestModules[] = {kDrawingModule, kVectorModule, kUiModule,
                                               kTextModule,    kAnimationModule, kFilesModule};

class PictureRecords : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kRecordTestModules); }
  // The current draw GC is a pointer to this fixture's own member. The destructor body runs before
  // the members are destroyed, so the pointer is cleared while gc still exists.
  PictureRecords() { SetCurrentDrawGC(&gc); }
  ~PictureRecords() override { SetCurrentDrawGC(nullptr); }

  NamedObject* Environment() { return context.GetEnvironment(nullptr); }

  // A record of the file whose named values hold ImgLink.
  ThumbSpec* Record(const char* link) {
    auto* record = dynamic_cast<ThumbSpec*>(context.GetObjectClass("ThumbSpec")->NewObject("record", Environment()));
    record->filename = NewString("sea.png");
    auto* values = new MapDictionary("description", record);
    auto* entry = new MapNode("ImgLink", values);
    entry->value = NewString(link);
    record->description = values;
    // Besides being created under the record, the dictionary is held by the description field, so
    // the record is entered as one of its referrers.
    values->AddRefObject(record);
    return record;
  }

  ImageObject* Picture() {
    auto* image = dynamic_cast<ImageObject*>(context.GetObjectClass("Image")->NewObject("pic", Environment()));
    image->x = 0;
    image->y = 0;
    image->pixmap = CreateSharedImage(*context.imageFiles->SharedDataPool(), nullptr, nullptr, 20, 10, true,
                                      RGBA{1, 2, 3, 255});
    image->pixmap->Register(image);
    image->Initialize();
    const WH raw = image->RawSize();
    // With pixels divided by raw size as the pitch, the raw width maps to 20 pixels and the raw
    // height to 10, so logical positions span exactly the shared image.
    gc.logicalPitchX = 20 / raw.w;
    gc.logicalPitchY = 10 / raw.h;
    return image;
  }

  LinkRecordingContext context;
  DrawGC gc;
};

TEST_F(PictureRecords, TheRecordIsABitmapPictureWithAFileAndNamedValues) {
  ObjType* cls = context.GetObjectClass("ThumbSpec");
  ASSERT_NE(cls, KernelType(kKernelVoid));
  EXPECT_TRUE(cls->IsSubtypeOf(context.GetObjectClass("BitmapSpec")));
  ThumbSpec* record = Record("next.yobj");
  EXPECT_STREQ(GetImageNamedValue(record, "ImgLink"), "next.yobj");
  EXPECT_EQ(GetImageNamedValue(record, "ImgCategory"), nullptr);
  EXPECT_EQ(GetImageNamedValue(Environment(), "ImgLink"), nullptr);  // no record
}

// The picture keeps its own copy: the record may go. A press anywhere on
// the picture follows the copy's ImgLink while ActionImageSpec holds it.
TEST_F(PictureRecords, APressOnThePictureFollowsItsRecordsLink) {
  ThumbSpec* record = Record("next.yobj");
  ImageObject* image = Picture();
  EXPECT_FALSE(SetImageObjectHotspot(record, image));  // no hotspots: no shapes
  // The source record is freed before any event is sent, so whatever the press finds below must
  // come from the object the image carries itself.
  record->RemoveForDelete();
  TreeNode::Free(record);
  NamedObject* carried = PictureAttachedObject(image->GetPixmapImageStruct());
  ASSERT_TRUE(dynamic_cast<ThumbSpec*>(carried));
  EXPECT_STREQ(GetImageNamedValue(carried, "ImgLink"), "next.yobj");

  const WH raw = image->RawSize();
  // Nine tenths of each side is pixel (18, 9) of the 20 by 10 picture, close to the far corner and
  // well away from the origin.
  PointEvent press(kEventButtonPress, XY{raw.w * 0.9f, raw.h * 0.9f});
  image->WhenEvent(nullptr, kEventButtonPress, &press);
  EXPECT_EQ(context.links, (std::vector<std::string>{"next.yobj"}));
  EXPECT_EQ(context.specs, (std::vector<NamedObject*>{carried}));
  PointEvent move(kEventPointerMove, XY{raw.w * 0.9f, raw.h * 0.9f});
  image->WhenEvent(nullptr, kEventPointerMove, &move);
  ASSERT_FALSE(context.cursorChanges.empty());
  EXPECT_EQ(context.cursorChanges[0].second, context.StockCursor(kStockHandPoint));
}

// A folder's thumbnail index is read as data: its records answer for their
// files, its start-up scripts do not run.
TEST_F(PictureRecords, AFilesRecordComesFromItsFoldersIndex) {
  TempFolder folder;
  const std::string written = folder / "written.txt";
  // The stream is a temporary, closed at the end of this statement, so the index is complete
  // before it is first asked for. Neither picture is written: the answers can come from the index
  // alone.
  std::ofstream(folder / "img_ythumb.yspc")
      << "object index: IconImage\n{\n"
         "  object first: ThumbSpec { filename = \"river.png\"; };\n"
         "  object second: ThumbSpec { filename = \"sea.png\"; };\n"
         "  enter { CreateTextFile(\"" << written << "\", \"w\", \"ran\"); }\n};\n";
  auto ask = [&](const std::string& path) {
    Arguments args;
    args.Text("path", path.c_str());
    TaggedValue result;
    math_builtins::ImageFileSpec(nullptr, args.Get(), result, nullptr);
    auto* record = dynamic_cast<ThumbSpec*>(static_cast<NamedObject*>(result.value.p));
    // The record's pointer is read before the value is cleared and compared later, so the tests
    // depend on the record outliving this result.
    result.Clearance();
    return record;
  };
  ThumbSpec* sea = ask(folder / "sea.png");
  ASSERT_TRUE(sea);
  EXPECT_STREQ(sea->Name(), "second");
  EXPECT_EQ(ask(folder / "sea.png"), sea);  // the index is read once
  EXPECT_EQ(ask(folder / "lake.png"), nullptr);
  EXPECT_EQ(ask(folder / "sub/sea.png"), nullptr);  // no index there
  EXPECT_FALSE(std::filesystem::exists(written));
}

}  // namespace
