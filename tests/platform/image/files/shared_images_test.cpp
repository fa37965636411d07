/*
 * Loads pictures into the shared-data pool and checks which entry comes back, how it is named and
 * what it holds after a load or reload. Entries are compared by pointer, since getting the same
 * one back shows that a file was not registered twice. Calls within a test build on the entries
 * that earlier calls left in the pool, so their order matters. Pictures from LoadOneImage and
 * ReadImageFile belong to the test and are deleted by it; those inside an entry are left to the
 * entry.
 */
#include "engine/platform/image/files/shared_images.h"

#include <gtest/gtest.h>

#include "engine/core/content_scramble.h"
#include "engine/pixels/image_stream.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/image/files/image_file_io.h"
#include "engine/script/types/kernel_types.h"
#include "tests/platform/image/files/image_files_fixture.h"

namespace {

using image_files_testing::BmpBytes;
using image_files_testing::GifBytes;
using image_files_testing::ImageFilesTest;

class SharedImages : public ImageFilesTest {
 protected:
  NamedObject* NewUser(const char* name) {
    return new NamedObject(KernelType(kKernelObject)->ClassID(), name, host.Root());
  }
  // Does not check the entry's type, so a test that may get a stream has to look at the type
  // first.
  static ImageStruct* Picture(DataShared* entry) { return static_cast<ImageStruct*>(entry->data); }
  static int Users(DataShared* entry) { return int(entry->referrers.Size()); }
};

TEST_F(SharedImages, TheSameFileGivesOneEntryThatRecordsEveryUser) {
  const std::string path = Write("pic.bmp", BmpBytes(3, 2, 10, 20, 30));
  NamedObject* first = NewUser("first");
  NamedObject* second = NewUser("second");
  DataShared* entry = LoadOneSharedImage(path.c_str(), nullptr, first, 0, nullptr);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->type, KernelType(kKernelImageStruct));
  EXPECT_STREQ(entry->Name(), path.c_str());
  ASSERT_NE(Picture(entry), nullptr);
  EXPECT_EQ(Picture(entry)->Width(), 3);
  EXPECT_EQ(LoadOneSharedImage(path.c_str(), nullptr, second, 0, nullptr), entry);
  EXPECT_EQ(Users(entry), 2);
  // With kLoadNoUser the entry is found as before, but the count stays at 2.
  EXPECT_EQ(LoadOneSharedImage(path.c_str(), nullptr, second, kLoadNoUser, nullptr), entry);
  EXPECT_EQ(Users(entry), 2);
  // The lookup filters by type: the picture is not found as a stream unless its own type is given
  // as the second choice.
  EXPECT_EQ(FindSharedDataByPath(path.c_str(), KernelType(kKernelImageStream), nullptr), nullptr);
  EXPECT_EQ(FindSharedDataByPath(path.c_str(), KernelType(kKernelImageStream), KernelType(kKernelImageStruct)), entry);
}

TEST_F(SharedImages, AMissingFileGivesAnEmptyEntryOnlyWhenAsked) {
  const std::string missing = folder / "gone.png";
  // This call has to come first. Once the next one has registered the empty entry, a plain load
  // finds it too, as the last check shows.
  EXPECT_EQ(LoadOneSharedImage(missing.c_str(), nullptr, nullptr, 0, nullptr), nullptr);
  DataShared* empty = LoadOneSharedImage(missing.c_str(), nullptr, nullptr, kLoadEmptyIfMissing, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty->Name(), missing.c_str());
  EXPECT_EQ(empty->type, KernelType(kKernelImageStruct));
  EXPECT_EQ(empty->data, nullptr);
  // Asked again, the empty entry is found by the requested name.
  EXPECT_EQ(LoadOneSharedImage(missing.c_str(), nullptr, nullptr, 0, nullptr), empty);
}

TEST_F(SharedImages, NamesOfTheEnvironmentMarkTheirEntries) {
  const std::string style = Write("style.bmp", BmpBytes(1, 1, 0, 0, 0));
  const std::string language = Write("language.bmp", BmpBytes(1, 1, 0, 0, 0));
  // The fixture's SearchFile drops the leading mark, so the rest can be a full path. Two files are
  // used so that the second load cannot return the first entry with its flag.
  DataShared* a = LoadOneSharedImage(("#" + style).c_str(), nullptr, nullptr, 0, nullptr);
  DataShared* b = LoadOneSharedImage(("@" + language).c_str(), nullptr, nullptr, 0, nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->dataFlags, kSharedByStyleName);
  EXPECT_EQ(b->dataFlags, kSharedByLanguageName);
}

TEST_F(SharedImages, ADeferredLoadRegistersTheEntryWithoutReading) {
  const std::string path = Write("later.bmp", BmpBytes(1, 1, 0, 0, 0));
  DataShared* entry = LoadOneSharedImage(path.c_str(), nullptr, nullptr, kLoadDeferred, nullptr);
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->Name(), path.c_str());
  // Until a reload, users of a deferred entry must expect null data.
  EXPECT_EQ(entry->data, nullptr);
  // A reload fills it.
  EXPECT_EQ(ReloadShareData(entry, nullptr), 1);
  // The reload fills the existing entry, so pointers taken before it stay useful.
  ASSERT_NE(Picture(entry), nullptr);
  EXPECT_EQ(Picture(entry)->Width(), 1);
}

TEST_F(SharedImages, GifFramesMakeAStreamUnlessOnePictureIsWanted) {
  const std::string one = Write("one.gif", GifBytes(1));
  const std::string two = Write("two.gif", GifBytes(2));
  DataShared* single = LoadOneSharedImage(one.c_str(), nullptr, nullptr, 0, nullptr);
  ASSERT_NE(single, nullptr);
  // The frame count decides the type: one frame gives a plain picture, two give a stream. Code
  // that casts the data must check the type first.
  EXPECT_EQ(single->type, KernelType(kKernelImageStruct));
  DataShared* frames = LoadOneSharedImage(two.c_str(), nullptr, nullptr, 0, nullptr);
  ASSERT_NE(frames, nullptr);
  ASSERT_EQ(frames->type, KernelType(kKernelImageStream));
  EXPECT_EQ(static_cast<ImageStream*>(frames->data)->FrameCount(), 2);

  List<ImageStruct*> list;
  // The same two-frame file now yields one picture, which the caller owns through the list.
  EXPECT_EQ(ReadImageFile(two.c_str(), list, kLoadOnePicture, two.c_str(), nullptr), 1);
  EXPECT_EQ(list.Size(), 1u);
  DeleteImageList(list);
}

TEST_F(SharedImages, KindsGoByExtensionInAnyCaseAndANameWithoutOneIsNotRead) {
  const std::string upper = Write("a.BMP", BmpBytes(2, 2, 1, 2, 3));
  const std::string bare = Write("noext", BmpBytes(2, 2, 1, 2, 3));
  // Good BMP data under a .png name: the extension picks the reader and the content does not
  // correct the choice. The file without an extension holds good data as well and fails by its
  // name alone.
  const std::string wrong = Write("a.png", BmpBytes(2, 2, 1, 2, 3));
  EXPECT_NE(LoadOneSharedImage(upper.c_str(), nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(LoadOneSharedImage(bare.c_str(), nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(LoadOneSharedImage(wrong.c_str(), nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(LoadOneImage(bare.c_str(), 0, nullptr), nullptr);
  ImageStruct* own = LoadOneImage(upper.c_str(), 0, nullptr);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Height(), 2);
  DeleteImageStruct(own);
}

TEST_F(SharedImages, ScrambledFilesAreReadWithTheirPasswordOnly) {
  const std::string plain = Write("plain.bmp", BmpBytes(4, 4, 9, 8, 7));
  const std::string locked = folder / "locked.bmp";
  ASSERT_TRUE(EncrypteFile(plain.c_str(), locked.c_str(), "open sesame"));
  ImageStruct* wrong = LoadOneImage(locked.c_str(), 0, "wrong");
  EXPECT_EQ(wrong, nullptr);
  // The check above does not end the test, so a picture returned against expectation is still
  // freed.
  DeleteImageStruct(wrong);
  ImageStruct* read = LoadOneImage(locked.c_str(), 0, "open sesame");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Width(), 4);
  DeleteImageStruct(read);
}

TEST_F(SharedImages, ReloadingPutsTheNewPictureIntoTheSameEntry) {
  const std::string path = Write("swap.bmp", BmpBytes(2, 2, 0, 0, 0));
  NamedObject* user = NewUser("user");
  DataShared* entry = LoadOneSharedImage(path.c_str(), nullptr, user, 0, nullptr);
  ASSERT_NE(entry, nullptr);
  // The widths 2, 5 and 6 differ so that each reload can be told from the one before.
  Write("swap.bmp", BmpBytes(5, 3, 0, 0, 0));
  EXPECT_EQ(ReloadShareData(entry, nullptr), 1);
  // The picture is fetched from the entry again after a reload, because a pointer kept from before
  // could name the replaced one.
  EXPECT_EQ(Picture(entry)->Width(), 5);
  Write("swap.bmp", BmpBytes(6, 3, 0, 0, 0));
  // Given a path, ReloadImage returns the entry it refreshed; given an entry, as below, it returns
  // a status, 0 for failure.
  EXPECT_EQ(ReloadImage(path.c_str(), nullptr), entry);
  EXPECT_EQ(Picture(entry)->Width(), 6);
  Write("swap.bmp", "not a picture");
  EXPECT_EQ(ReloadImage(entry, nullptr), 0);
  EXPECT_EQ(Picture(entry)->Width(), 6);  // a failed reread keeps the picture
  // Three reload attempts neither dropped the user nor recorded it again.
  EXPECT_EQ(Users(entry), 1);
}

TEST_F(SharedImages, ScaledLoadsOfOtherKindsRegisterUnderThePath) {
  const std::string path = Write("small.bmp", BmpBytes(2, 2, 0, 0, 0));
  // The entry gets its name even without kLoadReuseScaled, unlike a JPEG loaded with the same
  // flags in the next test.
  DataShared* entry = LoadSharedImageScaled(path.c_str(), nullptr, nullptr, 0, nullptr, nullptr, 100, 1.0f);
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->Name(), path.c_str());
  EXPECT_EQ(LoadSharedImageScaled(path.c_str(), nullptr, nullptr, kLoadReuseScaled, nullptr, nullptr, 100, 1.0f),
            entry);
}

TEST_F(SharedImages, ReducedJpegsAreAnonymousAndFullSizeOnesAreSharedWhenAsked) {
  ImageStruct* source = LoadOneImage(Write("big.bmp", BmpBytes(64, 48, 1, 2, 3)).c_str(), 0, nullptr);
  ASSERT_NE(source, nullptr);
  const std::string jpeg = folder / "big.jpg";
  ASSERT_TRUE(SaveImage(jpeg.c_str(), source, 0, -1));
  DeleteImageStruct(source);

  // Must run before the full-size load below: once that is registered under the path, a request
  // for size 8 gets it instead of a reduced picture.
  DataShared* reduced =
      LoadSharedImageScaled(jpeg.c_str(), nullptr, nullptr, kLoadReuseScaled, nullptr, nullptr, 8, 1.0f);
  ASSERT_NE(reduced, nullptr);
  // Having no name keeps the small picture from being handed out as the file's full picture; the
  // path is kept in source for reloading.
  EXPECT_TRUE(reduced->IsAnonymous());
  EXPECT_STREQ(reduced->source, jpeg.c_str());
  // The exact reduced width is left open; it just has to be below the original 64.
  EXPECT_LT(Picture(reduced)->Width(), 64);

  DataShared* plain = LoadSharedImageScaled(jpeg.c_str(), nullptr, nullptr, 0, nullptr, nullptr, 0, 1.0f);
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->IsAnonymous());  // without the flag even a full-size picture
  // A size of 0 asks for no reduction, so width 64 is expected. With the flag the entry is named
  // by its path and can be shared.
  DataShared* full = LoadSharedImageScaled(jpeg.c_str(), nullptr, nullptr, kLoadReuseScaled, nullptr, nullptr, 0, 1.0f);
  ASSERT_NE(full, nullptr);
  EXPECT_STREQ(full->Name(), jpeg.c_str());
  EXPECT_EQ(Picture(full)->Width(), 64);
  EXPECT_EQ(LoadSharedImageScaled(jpeg.c_str(), nullptr, nullptr, kLoadReuseScaled, nullptr, nullptr, 8, 1.0f), full);
  // A reduced picture is reloaded from its source.
  EXPECT_EQ(ReloadShareData(reduced, nullptr), 1);
  // The reload reads the source at full size, so a reduced entry grows back to 64 and its users
  // must not rely on the old dimensions.
  EXPECT_EQ(Picture(reduced)->Width(), 64);
}

}  // namespace
