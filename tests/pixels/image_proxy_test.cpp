// The image buffer pool and its swap files.
#include "engine/pixels/image_proxy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

// A buffer of `size` bytes counting up from `seed`.
PixelBlock Filled(int64_t size, uint8_t seed) {
  // The bytes wrap modulo 256, so a 600-byte buffer with seed 7 repeats its pattern after 256
  // bytes.
  PixelBlock block = NewPixelBlock(size_t(size));
  for (int64_t k = 0; k < size; ++k) block[size_t(k)] = uint8_t(seed + k);
  return block;
}

// Gives a test its own temporary folder and a pool with a budget of 1000 bytes, so the sizes
// passed to Add decide when buffers are swapped out.
class ImageProxyTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pool.Configure(temp.Path(), 1000)); }
  int Add(int64_t size, uint8_t seed = 0) {
    // SetEntry takes over the block when it succeeds, so the entry index returned here is the
    // handle the test goes on with.
    PixelBlock block = Filled(size, seed);
    return pool.SetEntry(block, size);
  }
  // Declared before the pool, so it is destroyed after it: the pool can still remove its swap
  // files while the parent folder exists.
  TempFolder temp;
  ImageProxy pool;
};

TEST_F(ImageProxyTest, TheSwapFolderIsPrivateAndOnlyThePoolsOwnFilesGo) {
  struct stat info{};
  ASSERT_EQ(::stat(pool.SwapFolder().c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // The mask drops the file type bits and leaves the permissions, which must give access to the
  // owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(std::filesystem::path(pool.SwapFolder()).parent_path(), std::filesystem::path(temp.Path()));
  EXPECT_EQ(pool.SwapFileName(12), pool.SwapFolder() + "/12");
  const std::string neighbour = temp / "keep.txt";
  std::ofstream(neighbour) << "not the pool's";
  const std::string folder = pool.SwapFolder();
  const int a = Add(600);
  ASSERT_TRUE(pool.SwapEntryOut(a));
  EXPECT_TRUE(std::filesystem::exists(pool.SwapFileName(a)));
  {
    // A second pool under the same parent must get a folder of its own, or entries with equal
    // indexes would share a swap file name.
    ImageProxy second;
    ASSERT_TRUE(second.Configure(temp.Path(), 10));
    EXPECT_NE(second.SwapFolder(), folder);
  }
  // Configuring again discards the earlier folder with the swap file in it, but must not touch the
  // neighbour in the parent folder.
  pool.Configure(temp.Path(), 1000);
  EXPECT_FALSE(std::filesystem::exists(folder)) << "the old folder and its file are gone";
  EXPECT_TRUE(std::filesystem::exists(neighbour));
}

TEST_F(ImageProxyTest, AddingPastTheBudgetSwapsTheLargestOutAndReadsItBackElsewhere) {
  const int big = Add(600, 7);
  uint8_t* first = pool.GetEntry(big);
  ASSERT_NE(first, nullptr);
  // 600 + 500 passes the budget of 1000, so the 600-byte buffer is written out and 500 bytes
  // remain held. The pointer in first must not be read after this.
  const int small = Add(500);
  ASSERT_GE(small, 0);
  EXPECT_FALSE(pool.IsInMemory(big));
  EXPECT_TRUE(pool.IsInMemory(small));
  EXPECT_EQ(pool.Held(), 500);
  EXPECT_EQ(pool.Budget(), 1000) << "raises nothing else";
  // Reading back needs 600 bytes beside the 500 held, again over 1000, so the smaller buffer goes
  // out this time.
  uint8_t* back = pool.GetEntry(big);
  ASSERT_NE(back, nullptr);
  const PixelBlock expected = Filled(600, 7);
  EXPECT_EQ(std::memcmp(back, expected.get(), 600), 0);
  EXPECT_FALSE(pool.IsInMemory(small)) << "reading back made room first";
  EXPECT_EQ(pool.Held(), 600);
}

TEST_F(ImageProxyTest, EqualSizesGoOutInTheOrderTheyCameAndLockedOnesStay) {
  const int a = Add(100), b = Add(100), c = Add(100), large = Add(300);
  // The ring runs from the largest size down, and equal sizes keep their order of arrival.
  EXPECT_EQ(pool.RingOrder(), (std::vector<int>{large, a, b, c}));
  pool.LockEntry(large);
  // The argument is the number of bytes to free. The locked 300-byte buffer is passed over, a
  // gives 100 and b brings it to 200, which is enough, so c stays.
  ASSERT_TRUE(pool.SwapOut(150));
  EXPECT_TRUE(pool.IsInMemory(large));
  EXPECT_FALSE(pool.IsInMemory(a));
  EXPECT_FALSE(pool.IsInMemory(b));
  EXPECT_TRUE(pool.IsInMemory(c));
  EXPECT_EQ(pool.Budget(), 1000);
  pool.LockEntry(c);
  ASSERT_TRUE(pool.SwapOut(200));
  EXPECT_EQ(pool.Budget(), 1200) << "only locked buffers left: the budget grows";
  // With true as the second argument, unlocking also sends the buffer out at once.
  pool.UnlockEntry(c, true);
  EXPECT_FALSE(pool.IsInMemory(c));
  // Unlike SwapOut, this ignores locks: large is still locked and goes out too.
  pool.SwapAllOut();
  EXPECT_EQ(pool.Held(), 0);
  EXPECT_FALSE(pool.IsInMemory(large));
}

TEST_F(ImageProxyTest, TheTwoHundredFiftySeventhEntryIsRefusedAndReleaseFreesTheEntryAndItsFile) {
  // The budget is raised so that the small buffers all stay in memory and the number of entries is
  // the limit being met.
  pool.Configure(temp.Path(), 1 << 20);
  for (int i = 0; i < ImageProxy::kEntryCount; ++i) ASSERT_EQ(Add(10), i);
  const int64_t held = pool.Held();
  PixelBlock extra = Filled(10, 0);
  EXPECT_EQ(pool.SetEntry(extra, 10), -1);
  EXPECT_TRUE(extra) << "the caller keeps its buffer";
  EXPECT_EQ(pool.Held(), held);
  // Entry 3 is written out first to show that a release without a buffer in memory still frees the
  // entry and deletes its file.
  ASSERT_TRUE(pool.SwapEntryOut(3));
  const std::string file = pool.SwapFileName(3);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(pool.ReleaseEntry(3, false)) << "nothing in memory to give back";
  EXPECT_FALSE(std::filesystem::exists(file));
  // Entry 3 is the one free place, so the buffer refused before now lands there.
  EXPECT_EQ(pool.SetEntry(extra, 10), 3);
  const PixelBlock returned = pool.ReleaseEntry(3, false);
  ASSERT_TRUE(returned);
  EXPECT_EQ(returned[9], 9);
  EXPECT_EQ(pool.GetEntry(3), nullptr);
  EXPECT_EQ(pool.GetEntry(-1), nullptr);
  EXPECT_EQ(pool.GetEntry(ImageProxy::kEntryCount), nullptr);
}

TEST_F(ImageProxyTest, ALostSwapFileLeavesTheEntryOutAndAnswersNull) {
  const int a = Add(400, 1);
  ASSERT_TRUE(pool.SwapEntryOut(a));
  const int64_t held = pool.Held();
  // The entry recorded 400 bytes but the file now has 100. A short read must fail as a whole and
  // not hand out a partly filled buffer.
  std::filesystem::resize_file(pool.SwapFileName(a), 100);
  EXPECT_EQ(pool.GetEntry(a), nullptr);
  EXPECT_FALSE(pool.IsInMemory(a));
  EXPECT_EQ(pool.Held(), held);
  // The ring lists buffers in memory, so an entry whose read failed must not appear in it.
  EXPECT_TRUE(pool.RingOrder().empty());
  std::filesystem::remove(pool.SwapFileName(a));
  EXPECT_EQ(pool.SwapIn(a), nullptr);
}

TEST(ImageProxyFolderTest, WithoutAFolderBuffersStayInMemory) {
  ImageProxy pool;
  EXPECT_FALSE(pool.Configure("/nonexistent/place", 100));
  EXPECT_EQ(pool.SwapFileName(12), "") << "never a file in the current folder";
  PixelBlock block = Filled(300, 0);
  // 300 bytes exceed the requested budget of 100, but without a swap folder keeping the buffer is
  // the one way not to lose its pixels.
  const int a = pool.SetEntry(block, 300);
  ASSERT_EQ(a, 0);
  EXPECT_TRUE(pool.IsInMemory(a)) << "a buffer that cannot be written out is kept";
  EXPECT_NE(pool.GetEntry(a), nullptr);
  PixelBlock none;
  EXPECT_EQ(pool.SetEntry(none, 10), -1);
}

}  // namespace
