// Pictures of several frames: inserting, removing and moving frame lists.
#include "engine/pixels/image_stream.h"

#include <gtest/gtest.h>

#include "engine/pixels/image_environment.h"

namespace {

// Sets the size and no pixels, which is enough for tests that compare sizes and pointers. The raw
// pointer must be passed to a stream or list, or deleted by the caller.
ImageStruct* Sized(int w, int h) {
  ImageStruct* image = CreateEmptyImage();
  image->width = w;
  image->height = h;
  return image;
}

TEST(ImageStreamTest, InsertsAtTheIndexOrTheEnd) {
  ImageStream stream;
  int index = 0;
  // A null frame asks for a blank one; with no first frame to copy the size from, it becomes 100 x
  // 100.
  EXPECT_TRUE(stream.InsertOneFrame(index, nullptr));
  ASSERT_EQ(stream.FrameCount(), 1);
  EXPECT_EQ(stream.FirstImage()->Width(), 100);
  EXPECT_EQ(stream.FirstImage()->Height(), 100);
  stream.AppendImage(Sized(5, 5));
  // Appending null adds nothing, unlike inserting null, so the count below is 3.
  stream.AppendImage(nullptr);
  ImageStruct* third = Sized(7, 7);
  stream.AppendImage(third);
  ASSERT_EQ(stream.FrameCount(), 3);
  // An index past the end is brought back to the end, and the caller's variable is updated to the
  // place really used.
  index = 7;
  ImageStruct* last = Sized(1, 1);
  stream.InsertOneFrame(index, last);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(stream.Frame(3), last);
  index = 1;
  stream.InsertOneFrame(index, nullptr);
  EXPECT_EQ(stream.Frame(1)->Width(), 100);  // the first frame's size
  // The insertion at 1 moved this frame from index 2 to 3.
  EXPECT_EQ(stream.Frame(3), third);
}

TEST(ImageStreamTest, BlankFramesComeFromTheCreationHook) {
  // The hooks are shared by the whole program, so they must be cleared at the end or later tests
  // would get frames from these lambdas.
  ImageHooks().newImageColor = [] { return 0x123456u; };
  ImageHooks().createFilledImage = [](int w, int h, uint32_t color) {
    ImageStruct* image = Sized(w, h);
    image->transparentColor = color;
    return image;
  };
  ImageStream stream;
  int index = 0;
  stream.InsertOneFrame(index, nullptr);
  // EXPECT and not ASSERT, because leaving the test here would skip the clearing of the hooks.
  EXPECT_EQ(stream.FirstImage()->TransparentColor(), 0x123456u);
  ImageHooks().newImageColor = nullptr;
  ImageHooks().createFilledImage = nullptr;
}

TEST(ImageStreamTest, DeleteOneFrameHandsTheFrameOver) {
  ImageStream stream;
  ImageStruct* only = Sized(2, 2);
  stream.AppendImage(only);
  ImageStruct* frame = nullptr;
  EXPECT_FALSE(stream.DeleteOneFrame(1, frame));
  EXPECT_EQ(frame, nullptr);
  // The frame leaves the stream and belongs to the caller, which is why the test deletes it
  // itself.
  EXPECT_TRUE(stream.DeleteOneFrame(0, frame));
  EXPECT_EQ(frame, only);
  EXPECT_EQ(stream.FirstImage(), nullptr);
  DeleteImageStruct(frame);
}

TEST(ImageStreamTest, FrameListsMoveInAndOut) {
  ImageStream stream;
  List<ImageStruct*> list;
  EXPECT_FALSE(stream.GetImageList(list));
  EXPECT_TRUE(list.Empty());
  ImageStruct* a = Sized(1, 1);
  ImageStruct* b = Sized(2, 2);
  list.Append(a);
  list.Append(b);
  // The frames move into the stream and the list is left empty, so they have a single owner.
  stream.SetImageList(list);
  EXPECT_TRUE(list.Empty());
  ASSERT_EQ(stream.FrameCount(), 2);
  EXPECT_EQ(stream.Frame(1), b);

  List<ImageStruct*> more;
  ImageStruct* c = Sized(3, 3);
  more.Append(c);
  // Unlike SetImageList, this keeps the present frames and puts the new ones behind them, so c
  // gets index 2.
  stream.CombineImageList(more);
  EXPECT_TRUE(more.Empty());
  EXPECT_EQ(stream.Frame(2), c);

  List<ImageStruct*> out;
  // Fills the list with the stream's own pointers without removing them from the stream, so for a
  // moment both refer to the same three frames.
  EXPECT_TRUE(stream.GetImageList(out));
  EXPECT_EQ(out.Size(), 3u);
  EXPECT_EQ(out.First(), a);
  out.Clearance();  // the stream keeps its frames

  List<ImageStruct*> none;
  // Setting an empty list is not ignored: it replaces the three frames with none.
  stream.SetImageList(none);
  EXPECT_EQ(stream.FrameCount(), 0);

  List<ImageStruct*> discarded;
  discarded.Append(Sized(4, 4));
  DeleteImageList(discarded);
  EXPECT_TRUE(discarded.Empty());
}

}  // namespace
