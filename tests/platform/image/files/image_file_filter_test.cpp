/*
 * Drives the engine's picture functions through a filter registered for the extension "tst", whose
 * answers depend on the text in the file. A test writes such a file and calls a function for
 * reading, sharing, saving, turning or showing pictures; the extension picks the filter class, and
 * the filter it creates does the work. Refused saves are seen as messages collected by the
 * fixture's services. Pictures made along the way are plain pointers, so the tests delete those
 * they still hold.
 */
#include "engine/platform/image/files/image_file_filter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/pixels/image_stream.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/image/files/image_file_io.h"
#include "engine/platform/image/files/shared_images.h"
#include "engine/platform/image/image_create.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/support/file_text.h"

namespace {

using image_files_testing::ImageFilesTest;

// Makes a picture two rows high with 4 bytes per pixel. The tests tell pictures apart by their
// width, and whoever receives one has to delete it or the list that holds it.
ImageStruct* SmallPicture(int width) {
  return CreateImage(NewPixelBlock(size_t(width) * 2 * 4), width, 2, true, RGBA{10, 20, 30, 255}, false);
}

// A plug-in's picture filter for ".tst" files whose text says what it
// answers: "one" one picture, "three" three, "liar" a picture but a count
// of 0, "negative" a count of -2, anything else nothing.
class TextPictureFilter : public ImageFileFilter {
 public:
  using ImageFileFilter::ImageFileFilter;

  // The text "liar" leaves a picture in the list and still returns 0, while "negative" returns
  // before adding one. The text "one" also gives 0 here, since only LoadOneImage answers it, so a
  // reader has to try both methods.
  int LoadImageA(const char* path, const char*, List<ImageStruct*>& frames, unsigned long) override {
    const std::string text = ReadFileText(path);
    if (text == "negative") return -2;
    if (text == "liar") frames.Append(SmallPicture(1));
    if (text != "three") return 0;
    for (int i = 0; i < 3; ++i) frames.Append(SmallPicture(i + 1));
    return 3;
  }
  ImageStruct* LoadOneImage(const char* path, const char*, unsigned long) override {
    return ReadFileText(path) == "one" ? SmallPicture(2) : nullptr;
  }
  using ImageFileFilter::SaveImage;
  // Writes the quality into the file in place of pixels, so a test can read which value reached
  // the filter. A picture of width 3 is refused before the file is opened.
  bool SaveImage(const char* path, const char*, ImageStruct* image, unsigned long, const char*) override {
    if (image->Width() == 3) return false;
    std::ofstream(path) << "saved at " << quality;
    return true;
  }
  int IsImageType(const char* path, const char*) override { return ReadFileText(path) == "one"; }
  bool SupportAlphaSave(const char*) override { return true; }
  // Appends to the file rather than replacing it, so the test sees both the old content and the
  // transform number passed on.
  bool LosslessTransform(const char* path, uint16_t transform, int) override {
    std::ofstream(path, std::ios::app) << " turned " << transform;
    return true;
  }
  // The full size differs from the 2 by 2 thumbnail and is filled in only when flags is 4, so a
  // test that gets 640 by 480 also knows which flags were passed.
  ImageStruct* GetThumbImageStruct(const char*, const char*, unsigned long flags) override {
    ImageStruct* thumbnail = SmallPicture(2);
    if (flags == 4) {
      thumbnail->fullWidth = 640;
      thumbnail->fullHeight = 480;
    }
    return thumbnail;
  }
};

class TextPictureFilterClass : public ImageFileFilterClass {
 public:
  using ImageFileFilterClass::ImageFileFilterClass;
  // The extension stands before the comma and a description after it; filters are looked up by
  // "tst" alone.
  std::vector<std::string> SupportedFileTypes() override { return {"tst,Test pictures"}; }
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    return new TextPictureFilter(ClassID(), name, parent);
  }
};

// A filter of another kind of content (3D worlds).
class WorldFilterClass : public FileFilterClass {
 public:
  using FileFilterClass::FileFilterClass;
  std::vector<std::string> SupportedFileTypes() override { return {"w3d"}; }
};

class ImageFileFilters : public ImageFilesTest {
 protected:
  // The parent classes are looked up in the script context, so the base fixture has to set that up
  // first; its constructor runs before this one.
  ImageFileFilters() {
    RegisterFileFilter(
        new TextPictureFilterClass("TextPictureFilter", g_scriptContext->GetObjectClass("ImageFileFilter")));
    RegisterFileFilter(new WorldFilterClass("WorldFilter", g_scriptContext->GetObjectClass("FileFilter")));
  }

  // Writes the file anew before reading it, so the text passed here chooses what the filter
  // answers.
  int Read(const std::string& name, const std::string& text, List<ImageStruct*>& list, unsigned long flags) {
    const std::string path = Write(name, text);
    return ReadImageFile(path.c_str(), list, flags, path.c_str(), nullptr);
  }
};

TEST_F(ImageFileFilters, FiltersAreFoundByExtensionOnlyForPictures) {
  EXPECT_TRUE(CreateImageFileFilter("tst"));
  EXPECT_TRUE(CreateImageFileFilter("TST"));
  EXPECT_FALSE(CreateImageFileFilter("w3d"));  // a filter, but not of pictures
  EXPECT_FALSE(CreateImageFileFilter("xyz"));  // no filter at all
  EXPECT_FALSE(CreateImageFileFilter(""));
  EXPECT_FALSE(CreateImageFileFilter(nullptr));
  ImageFileFilterHandle filter = CreateImageFileFilter("tst");
  // These are the values of a new filter before anyone sets them; the quality of 75 is the one
  // used when a picture is saved with -1.
  EXPECT_EQ(filter->quality, 75);
  EXPECT_EQ(filter->selection, -1);
}

TEST_F(ImageFileFilters, TheBaseFilterReadsAndWritesNothing) {
  ImageFileFilter base(g_scriptContext->GetObjectClass("ImageFileFilter")->ClassID(), nullptr, nullptr);
  List<ImageStruct*> list;
  EXPECT_EQ(base.LoadImageA("a.tst", "tst", list, 0), 0);
  EXPECT_EQ(base.LoadOneImage("a.tst", "tst", 0), nullptr);
  EXPECT_TRUE(list.Empty());
  EXPECT_FALSE(base.SupportAlphaSave("tst"));
  EXPECT_EQ(base.IsImageType("a.tst", "tst"), 0);
}

TEST_F(ImageFileFilters, ExtensionsWithoutBuiltInReaderLoadThroughTheirFilter) {
  struct Case {
    const char* text;
    unsigned long flags;
    int result;
    size_t pictures;
  } cases[] = {
      {"one", 0, 1, 1},
      {"three", 0, 3, 3},
      {"three", kLoadOnePicture, 1, 1},  // the first picture stays
      {"negative", 0, -2, 0},            // passed on
      {"liar", 0, 0, 0},                 // what a failing filter left goes
      {"nothing", kLoadOnePicture, 0, 0},
  };
  // For "three" with kLoadOnePicture, LoadOneImage gives null, so the picture has to come from the
  // full list; the one of width 1 is kept and the other two go. For "liar" the count of 0 decides,
  // and the picture already added is removed.
  for (const Case& c : cases) {
    List<ImageStruct*> list;
    EXPECT_EQ(Read("p.tst", c.text, list, c.flags), c.result) << c.text;
    EXPECT_EQ(list.Size(), c.pictures) << c.text;
    if (c.pictures == 1 && std::string(c.text) == "three") {
      EXPECT_EQ(list.Head()->item->Width(), 1);
    }
    DeleteImageList(list);
  }
  List<ImageStruct*> list;
  // The same text gives a picture in a ".tst" file, so the extension alone keeps this one from
  // being read.
  EXPECT_EQ(Read("p.xyz", "one", list, 0), 0);  // no filter for the extension
}

TEST_F(ImageFileFilters, AFailingFilterChangesNoSharedPicture) {
  const std::string path = Write("shared.tst", "one");
  DataShared* entry = LoadSharedImage(path.c_str(), nullptr, nullptr, 0, nullptr, nullptr);
  ASSERT_TRUE(entry);
  ObjType* type = nullptr;
  void* before = entry->GetData(type);
  // The file now holds a text the filter cannot answer, so both ways of reloading give 0. The data
  // pointer must stay the same: the old picture may be replaced only once a new one has been read.
  Write("shared.tst", "nothing");
  EXPECT_EQ(ReloadImage(entry, nullptr), 0);
  EXPECT_EQ(entry->GetData(type), before);
  EXPECT_EQ(ReloadShareData(entry, nullptr), 0);
  EXPECT_EQ(entry->GetData(type), before);
  const std::string failing = Write("failing.tst", "liar");
  EXPECT_EQ(LoadSharedImage(failing.c_str(), nullptr, nullptr, 0, nullptr, nullptr), nullptr);
  // A failed first load must not leave an entry behind, or a later search by path would find
  // shared data without a picture.
  EXPECT_EQ(FindSharedDataByPath(failing.c_str(), KernelType(kKernelImageStruct), KernelType(kKernelImageStream)),
            nullptr);
}

TEST_F(ImageFileFilters, PicturesAreSavedThroughTheFilterAtTheAskedQuality) {
  ImageStruct* picture = SmallPicture(2);
  const std::string path = folder / "out.tst";
  EXPECT_TRUE(SaveImage(path.c_str(), picture, kSaveReportFailure, 40));
  EXPECT_EQ(ReadFileText(path), "saved at 40");
  // A quality of -1 leaves the filter's own value in place, hence "saved at 75".
  EXPECT_TRUE(SaveImage(path.c_str(), picture, 0, -1));
  EXPECT_EQ(ReadFileText(path), "saved at 75");
  ImageStruct* refused = SmallPicture(3);
  EXPECT_FALSE(SaveImage(path.c_str(), refused, kSaveReportFailure, -1));
  // Exactly one message also shows that the two successful saves reported nothing. Saving does not
  // take over the pictures, so both are deleted here, the refused one too.
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].first, "savefail");
  EXPECT_EQ(services.messages[0].second, path);
  DeleteImageStruct(picture);
  DeleteImageStruct(refused);
}

TEST_F(ImageFileFilters, OnlyFiltersWriteListsAndAMissingOneNamesTheExtension) {
  List<ImageStruct*> list;
  list.Append(SmallPicture(2));
  const std::string gif = folder / "anim.gif";
  // Writing a list returns a count, 0 here, and the message carries the extension instead of the
  // path.
  EXPECT_EQ(SaveImage(gif.c_str(), list, kSaveReportFailure, -1), 0);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].first, "fnosupp");
  EXPECT_EQ(services.messages[0].second, "gif");
  DeleteImageList(list);
}

TEST_F(ImageFileFilters, TypeTestsAlphaTransformsAndThumbnailsAskTheFilter) {
  const std::string one = Write("a.tst", "one");
  EXPECT_TRUE(IsImageTypeByFilter(one.c_str()));
  // This file has a filter, but the filter denies its content; the next one has no filter to ask.
  EXPECT_FALSE(IsImageTypeByFilter(Write("b.tst", "three").c_str()));
  EXPECT_FALSE(IsImageTypeByFilter(Write("c.xyz", "one").c_str()));
  EXPECT_TRUE(FilterSupportsAlphaSave("tst"));
  EXPECT_FALSE(FilterSupportsAlphaSave("xyz"));
  EXPECT_TRUE(LosslessTransformByFilter(one.c_str(), 3, 0));
  EXPECT_EQ(ReadFileText(one), "one turned 3");
  EXPECT_FALSE(LosslessTransformByFilter(Write("d.xyz", "x").c_str(), 3, 0));
  int width = 0;
  int height = 0;
  ImageStruct* thumbnail = FilterThumbnail(one.c_str(), width, height);
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(width, 640);  // the size in the file, not the thumbnail's
  EXPECT_EQ(height, 480);
  DeleteImageStruct(thumbnail);
  // Without a filter the size is reset as well, so the 640 from the call before does not linger.
  EXPECT_EQ(FilterThumbnail(Write("e.xyz", "x").c_str(), width, height), nullptr);
  EXPECT_EQ(width, 0);
}

}  // namespace
