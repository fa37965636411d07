// The picture value types: their kernel slots, shared entries that own
// their pictures, conversions between pictures and streams, attribute
// values that join and leave entries, and the text form.
#include "engine/platform/image/image_types.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/pixels/image_stream.h"
#include "engine/pixels/image_struct.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/dynamic_string.h"
#include "tests/support/kernel_types.h"

namespace {

using namespace testing_support;

// Exercises the picture and stream types on entries of a data pool. The fixture builds a small
// tree, with the pool and two possible users under one root, and Share registers a picture under a
// name for one of those users. From then on the entry owns the picture, so tests release it by
// unregistering the user rather than deleting it. Attribute values hold a pointer to an entry, and
// joining or leaving shows in the entry's referrers.
class ImageTypesTest : public ::testing::Test {
 protected:
  // The body runs after the members below are built, so the context and kernel types exist before
  // the image types are defined.
  ImageTypesTest() { DefineImageTypes(); }
  // Freeing the root here, not in a destructor, means the tree goes while the context and kernel
  // types are still alive.
  void TearDown() override { TreeNode::Free(root); }

  ObjType* PictureType() { return KernelType(kKernelImageStruct); }
  ObjType* StreamType() { return KernelType(kKernelImageStream); }

  DataShared* Share(const char* name, ImageStruct* image, NamedObject* user) {
    return pool->RegisterData(name, image, PictureType(), user);
  }

  static std::string Text(ObjType* type, DataShared* entry) {
    DynamicString out;
    // A value is the address of a pointer to an entry, so a null entry is still passed as a valid
    // address.
    type->ValueName(out, &entry, nullptr);
    return out.Text();
  }

  ScriptContext context;
  KernelTypes kernel;
  // Members are built in declaration order, and the three below take root as their parent, so it
  // has to come first.
  NamedObject* root = new NamedObject(0, "root");
  DataPool* pool = new DataPool("$AppData", root);
  NamedObject* user = new NamedObject(0, "user", root);
  NamedObject* other = new NamedObject(0, "other", root);
};

TEST_F(ImageTypesTest, TypesTakeTheirSlotsOnce) {
  ASSERT_NE(PictureType(), nullptr);
  EXPECT_STREQ(PictureType()->Name(), "ImageStruct");
  EXPECT_STREQ(StreamType()->Name(), "ImageStream");
  EXPECT_EQ(PictureType()->Tag(), kValueTypeDefined);
  ObjType* first = PictureType();
  DefineImageTypes();
  EXPECT_EQ(PictureType(), first);
  EXPECT_TRUE(PictureType()->AcceptType(PictureType()));
  // A string type is accepted here, yet SetInstanceValue further down still refuses a text value.
  EXPECT_TRUE(PictureType()->AcceptType(KernelType(kKernelString)));
  EXPECT_FALSE(PictureType()->AcceptType(KernelType(kKernelInt)));
  // Streams aren't accepted as pictures, although an entry can convert between the two through
  // GetDataInType.
  EXPECT_FALSE(PictureType()->AcceptType(StreamType()));
}

TEST_F(ImageTypesTest, TheEntryFreesItsPictureEvenWhenMarkedShared) {
  const long before = MemBlocksInUse();
  ImageStruct* image = CreateEmptyImage();
  image->control.b |= kImageSharedData;
  image->rgbaPixels = NewPixelBlock(64);
  DataShared* entry = Share("a.bmp", image, user);
  ASSERT_NE(entry, nullptr);
  pool->UnregisterData(entry, user);
  // At most, not exactly, the earlier count: what matters is that no block of the picture, its
  // pixels or its entry remains.
  EXPECT_LE(MemBlocksInUse(), before);  // picture and pixels are gone
}

TEST_F(ImageTypesTest, PicturesAndStreamsConvertInPlace) {
  ImageStruct* image = CreateEmptyImage();
  DataShared* entry = Share("b.bmp", image, user);
  auto* stream = static_cast<ImageStream*>(entry->GetDataInType(StreamType()));
  ASSERT_NE(stream, nullptr);
  // Conversion wraps the same picture object instead of copying it, and the entry itself now holds
  // the stream.
  EXPECT_EQ(stream->FirstImage(), image);
  ObjType* held = nullptr;
  entry->GetData(held);
  EXPECT_EQ(held, StreamType());
  stream->AppendImage(CreateEmptyImage());
  // Going back to a picture yields the first one in the stream, not the one just appended.
  EXPECT_EQ(entry->GetDataInType(PictureType()), image);
  EXPECT_EQ(entry->GetDataInType(KernelType(kKernelInt)), nullptr);
  pool->UnregisterData(entry, user);
}

TEST_F(ImageTypesTest, AttributeValuesJoinAndLeaveEntries) {
  // The entries are registered for another user, so they survive when the user under test leaves
  // them.
  DataShared* first = Share("c.bmp", CreateEmptyImage(), other);
  DataShared* second = Share("d.bmp", CreateEmptyImage(), other);
  DataShared* held = nullptr;
  Value v = ZeroValue();
  v.p = first;
  TaggedValue in(PictureType(), v);
  EXPECT_TRUE(PictureType()->SetInstanceValue(&held, in, user));
  EXPECT_EQ(held, first);
  EXPECT_TRUE(first->referrers.Contains(user));
  v.p = second;
  TaggedValue next(PictureType(), v);
  // Overwriting a held value leaves the old entry and joins the new one in a single call; missing
  // either half would leave the referrers wrong.
  EXPECT_TRUE(PictureType()->SetInstanceValue(&held, next, user));
  EXPECT_FALSE(first->referrers.Contains(user));
  EXPECT_TRUE(second->referrers.Contains(user));
  TaggedValue text = TextVal("e.bmp");
  EXPECT_FALSE(PictureType()->SetInstanceValue(&held, text, user));
  text.Clearance();
  EXPECT_TRUE(PictureType()->ClearInstanceValue(&held, user, 0));
  EXPECT_EQ(held, nullptr);
  EXPECT_FALSE(second->referrers.Contains(user));
  pool->UnregisterData(first, other);
  pool->UnregisterData(second, other);
}

TEST_F(ImageTypesTest, TextFormShortensThePathAndAddsTheColourKey) {
  context.systemPath = "/sys/wym/";
  context.workingPath = "/apps/demo/";
  ImageStruct* image = CreateEmptyImage();
  DataShared* entry = Share("/sys/wym/image/logo.bmp", image, user);
  // The system path together with its image folder shrinks to a percent sign.
  EXPECT_EQ(Text(PictureType(), entry), "\"%logo.bmp\"");
  DataShared* local = Share("/apps/demo/pics\\x.png", CreateEmptyImage(), user);
  // Besides dropping the working path, the text form turns the backslash into a slash.
  EXPECT_EQ(Text(PictureType(), local), "\"pics/x.png\"");
  DataShared* elsewhere = Share("/else/y.png", CreateEmptyImage(), user);
  EXPECT_EQ(Text(PictureType(), elsewhere), "\"/else/y.png\"");
  // A folder given without its closing separator: a file in it is written
  // relative to it, a file of a folder whose name only begins alike is not.
  context.workingPath = "/apps/demo";
  EXPECT_EQ(Text(PictureType(), local), "\"pics/x.png\"");
  DataShared* beside = Share("/apps/demo2/z.png", CreateEmptyImage(), user);
  EXPECT_EQ(Text(PictureType(), beside), "\"/apps/demo2/z.png\"");
  image->SetTransparentColor(0x0000FF, 0, 0, false);
  const std::string keyed = Text(PictureType(), entry);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // colour key that follows isn't compared.
  EXPECT_EQ(keyed.rfind("(\"%logo.bmp\", ", 0), 0u) << keyed;
  EXPECT_EQ(keyed.back(), ')');
  DataShared* none = nullptr;
  EXPECT_EQ(Text(PictureType(), none), "null");
  pool->UnregisterData(entry, user);
  pool->UnregisterData(local, user);
  pool->UnregisterData(elsewhere, user);
  pool->UnregisterData(beside, user);
}

}  // namespace
