/*
 * Exercises a pool that keeps one holder for each data block and counts the objects using it.
 * RegisterData finds or makes the holder and adds the user to its referrers; UnregisterData takes
 * the user out, and when the last one leaves, the holder and its data are freed. The way data is
 * freed depends on its type, so the test types here write to a shared list, which the tests
 * compare with the expected order. The fixture makes the context and kernel types before the pool,
 * and frees the pool ahead of the root that carries the users.
 */
#include "engine/script/objects/data_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/types/object_value.h"
#include "tests/support/kernel_types.h"

namespace {

using namespace testing_support;

// Entries stand in the order of freeing, so a test can check sequence as well as count. The list
// outlives a single test; the fixture empties it at the start, and tests with several steps empty
// it in between.
std::vector<std::string>& Freed() {
  static std::vector<std::string> freed;
  return freed;
}

// A type that handles its own instances and records their freeing.
class ImageType : public ObjType {
 public:
  ImageType() : ObjType(kValueTypeDefined, "ImageStruct") {}
  // The override has to release the block itself. MemFree fits because the blocks given to this
  // type come from MemAlloc.
  void FreeInstance(void* block) override {
    Freed().push_back("instance");
    MemFree(block);
  }
  // Converts into the "Pixels" type by replacing the block with a marked copy.
  void* ConvertData(ObjType* wanted, ObjType*& type, void*& data) override {
    // Any other wanted type is left to the base class, which is how the request for an int ends in
    // null.
    if (wanted != pixels) return ObjType::ConvertData(wanted, type, data);
    FreeInstance(data);
    // Type and data are references, so both writes reach the caller's pair. They must change
    // together: the old block is already freed, and the new one is a string that belongs to the
    // other type.
    type = pixels;
    data = NewString("pixels");
    return data;
  }
  // Null until the fixture's constructor sets it; before that no real type matches it in
  // ConvertData.
  ObjType* pixels = nullptr;
};

class Picture : public NamedObject {
 public:
  Picture(unsigned long id, const char* name, NamedObject* parent)
      : NamedObject(id, name, static_cast<NamedNode*>(parent)) {}
  void Clearance() override {
    // The name is noted before the base clearance runs, while the object is still whole.
    Freed().push_back(IsAnonymous() ? "?" : Name());
    NamedObject::Clearance();
  }
};

class RingData : public RingNode {
 public:
  void Clearance() override { Freed().push_back("ring"); }
};

class DataPoolTest : public ::testing::Test {
 protected:
  DataPoolTest() {
    Freed().clear();
    // The constructor body runs after the member initialisers, so both types exist by now.
    image->pixels = pixelType;
  }
  // The pool goes first: the users here never leave it on their own.
  void TearDown() override {
    // Taking the pool out of the root first keeps the later freeing of the root from reaching it a
    // second time.
    pool->Remove();
    TreeNode::Free(pool);
    TreeNode::Free(root);
  }

  NamedObject* User(const char* name) { return new NamedObject(0, name, static_cast<NamedNode*>(root)); }

  // Members are initialised in the order they are declared, and the order matters: context and
  // kernel types come before the types and classes, and the root comes before the pool that hangs
  // under it.
  ScriptContext context;
  KernelTypes kernel;
  ObjType* sharedType = DataSharedType();
  ObjClass* poolClass = new ObjClass("DataPool", KernelType(kKernelDictionary));
  ImageType* image = new ImageType;
  ObjType* pixelType = new ObjType(kValueTypeDefined, "Pixels");
  NamedObject* root = new NamedObject(0, "root");
  DataPool* pool = new DataPool("$AppData", root);
};

TEST_F(DataPoolTest, PoolHoldsDataSharedItems) {
  EXPECT_EQ(pool->MyClass(), poolClass);
  EXPECT_EQ(pool->item_type, sharedType);
  DataShared* shared = pool->RegisterData("a", NewString("block"), nullptr, User("u"));
  EXPECT_EQ(shared->ClassID(), sharedType->ClassID());
  EXPECT_EQ(shared->ObjTag2(), 15u);
  EXPECT_EQ(pool->Lookup("a"), shared);
}

// Every type that handles its own values shares the code 38; the class table
// keeps the first of them ("GeoScalar" here), not "DataShared".
TEST_F(DataPoolTest, SharedDataAnswersItsOwnTypeThoughOthersShareItsCode) {
  EXPECT_NE(context.GetObjectType(kValueTypeDefined), sharedType);
  NamedObject* user = User("u");
  DataShared* shared = pool->RegisterData("a", NewString("block"), nullptr, user);
  EXPECT_EQ(shared->MyClass(), sharedType);
  EXPECT_STREQ(shared->MyClassName(), "DataShared");
  EXPECT_TRUE(shared->IsObjectOf("DataShared"));

  TaggedValue value;
  ASSERT_TRUE(shared->ToValue(value));
  EXPECT_EQ(value.tag, KernelTag(kKernelDataShared));
  // Building the value node is enough to make it a referrer. The holder therefore has two users,
  // and one remains after the plain user leaves.
  auto* holder = new ObjectValue("holder", root, value);
  EXPECT_TRUE(shared->referrers.Contains(holder)) << "a value node holding it is one of its users";
  pool->UnregisterData(shared, user);
  EXPECT_EQ(pool->Lookup("a"), shared) << "kept for the value node";
}

TEST_F(DataPoolTest, OneBlockForTwoUsersIsOneDataSharedFreedAfterBothLeave) {
  NamedObject* first = User("first");
  NamedObject* second = User("second");
  void* block = MemAlloc(64);
  DataShared* shared = pool->RegisterData("photo", block, image, first);
  // The same block address leads back to the same holder, so the second call adds a referrer
  // instead of an item.
  EXPECT_EQ(pool->RegisterData("photo", block, image, second), shared);
  EXPECT_EQ(pool->NumberOfItems(), 1u);
  EXPECT_EQ(shared->referrers.Size(), 2u);
  EXPECT_TRUE(shared->referrers.Contains(first));
  EXPECT_TRUE(shared->referrers.Contains(second));

  pool->UnregisterData(shared, first);
  EXPECT_EQ(pool->NumberOfItems(), 1u) << "the second user still shows it";
  EXPECT_TRUE(Freed().empty());
  pool->UnregisterData(shared, second);
  EXPECT_TRUE(pool->Empty());
  EXPECT_EQ(Freed(), std::vector<std::string>{"instance"}) << "freed by its type";
}

TEST_F(DataPoolTest, RegisteringUnderANameNamesAnAnonymousHolder) {
  void* block = NewString("data");
  DataShared* shared = pool->RegisterData(nullptr, block, nullptr, User("u1"));
  EXPECT_TRUE(shared->IsAnonymous());
  // The block, not the name, finds the holder. Its name goes from none to "named" here and stays
  // so when "other" is offered below.
  EXPECT_EQ(pool->RegisterData("named", block, nullptr, User("u2")), shared);
  EXPECT_STREQ(shared->Name(), "named");
  EXPECT_EQ(pool->RegisterData("other", block, nullptr, User("u3")), shared);
  EXPECT_STREQ(shared->Name(), "named") << "a named holder keeps its name";
  EXPECT_EQ(pool->Lookup("named"), shared);
}

TEST_F(DataPoolTest, DifferentBlocksAndNoBlockGetHoldersOfTheirOwn) {
  NamedObject* user = User("u");
  DataShared* a = pool->RegisterData("x", NewString("a"), nullptr, user);
  // Equal names do not merge different blocks. Both holders stay in the pool as "x", the earlier
  // one found by Lookup and the later one by LookLast.
  DataShared* b = pool->RegisterData("x", NewString("b"), nullptr, user);
  DataShared* none1 = pool->RegisterData("n", nullptr, nullptr, user);
  DataShared* none2 = pool->RegisterData("n", nullptr, nullptr, user);
  EXPECT_NE(a, b);
  EXPECT_NE(none1, none2) << "without data nothing is looked for";
  EXPECT_EQ(pool->NumberOfItems(), 4u);
  EXPECT_EQ(pool->Lookup("x"), a);
  EXPECT_EQ(pool->LookLast("x"), b);
}

TEST_F(DataPoolTest, UnregisteringNothingChangesNothing) {
  NamedObject* user = User("u");
  DataShared* shared = pool->RegisterData("d", NewString("d"), nullptr, user);
  pool->UnregisterData(nullptr, user);
  EXPECT_EQ(pool->NumberOfItems(), 1u);
  // The stranger was never a referrer, so the count stays at 1 and the holder does not look
  // abandoned.
  pool->UnregisterData(shared, User("stranger"));
  EXPECT_EQ(pool->NumberOfItems(), 1u) << "a stranger leaving does not free it";
  EXPECT_EQ(shared->referrers.Size(), 1u);
}

// Frees a holder as the pool does when its last user leaves.
void FreeShared(DataShared* shared) {
  shared->Remove();
  TreeNode::Free(shared);
}

TEST_F(DataPoolTest, ObjectsOfEveryClassAreFreedAsTreeNodes) {
  auto* pictureClass = new ObjClass("Picture", KernelType(kKernelObject));
  auto* photoClass = new ObjClass("Photo", pictureClass);
  ASSERT_GT(photoClass->ClassID(), 39u) << "a class code above the first one";
  NamedObject* holder = User("holder");
  auto* photo = new Picture(photoClass->ClassID(), "photo", holder);
  // The thumb hangs under the photo, so freeing the photo must clear it as well; the expected
  // order is child before parent.
  new Picture(pictureClass->ClassID(), "thumb", photo);
  DataShared* shared = pool->RegisterData("p", photo, photoClass, User("u"));
  FreeShared(shared);
  EXPECT_EQ(Freed(), (std::vector<std::string>{"thumb", "photo"})) << "cleared with its subtree";
  EXPECT_TRUE(holder->IsLeaf()) << "unlinked from where it hung";
}

TEST_F(DataPoolTest, NodesAndBlocksAreFreedByTheirCode) {
  // The type's code picks the way of freeing: 37 goes through the tree node's clearance with its
  // subtree, 36 through the ring node's.
  auto* treeType = new ObjType(37, "TreeData");
  auto* ringType = new ObjType(36, "RingData");

  NamedObject* holder = User("holder");
  auto* tree = new Picture(0, "tree", holder);
  new Picture(0, "leaf", tree);
  FreeShared(pool->RegisterData(nullptr, tree, treeType, User("u")));
  EXPECT_EQ(Freed(), (std::vector<std::string>{"leaf", "tree"}));
  EXPECT_TRUE(holder->IsLeaf());

  Freed().clear();
  auto* kept = new RingData;
  auto* ring = new RingData;
  // A second ring member is needed to see the unlinking: once the other is gone, a lone node's
  // next points to itself.
  kept->Append(ring);
  FreeShared(pool->RegisterData(nullptr, ring, ringType, User("u")));
  EXPECT_EQ(Freed(), std::vector<std::string>{"ring"});
  EXPECT_EQ(kept->next, kept) << "unlinked from its ring";
  RingNode::Free(kept);

  Freed().clear();
  FreeShared(pool->RegisterData(nullptr, MemAlloc(16), image, User("u")));
  EXPECT_EQ(Freed(), std::vector<std::string>{"instance"});

  // Plain blocks and blocks without a type go back to engine memory; so
  // does the source text.
  NamedObject* user = User("u");
  // The count is taken after the user is made, so its memory does not disturb the comparison,
  // while the holders, their data and the source text all fall inside it.
  const long blocks = MemBlocksInUse();
  DataShared* text = pool->RegisterData(nullptr, NewString("text"), KernelType(kKernelString), user);
  text->source = NewString("/pictures/text.png");
  FreeShared(text);
  FreeShared(pool->RegisterData(nullptr, MemAlloc(8), nullptr, user));
  EXPECT_TRUE(pool->Empty());
  EXPECT_EQ(MemBlocksInUse(), blocks);
}

TEST_F(DataPoolTest, DataInAnotherTypeIsConvertedInPlace) {
  // Made directly under the pool without RegisterData, so it has no users and conversion is tested
  // by itself.
  auto* shared = new DataShared("d", pool);
  EXPECT_EQ(shared->GetDataInType(image), nullptr) << "no data, no type";
  void* block = MemAlloc(4);
  shared->SetData(image, block);
  ObjType* type = nullptr;
  EXPECT_EQ(shared->GetData(type), block);
  EXPECT_EQ(type, image);
  EXPECT_EQ(shared->GetDataInType(image), block);
  // The failed request leaves block and type as they were: the conversion below still works, and
  // the list ends with one "instance" rather than two.
  EXPECT_EQ(shared->GetDataInType(KernelType(kKernelInt)), nullptr) << "a type it does not convert into";

  void* pixels = shared->GetDataInType(pixelType);
  ASSERT_NE(pixels, nullptr);
  EXPECT_STREQ(static_cast<char*>(pixels), "pixels");
  EXPECT_EQ(shared->type, pixelType);
  EXPECT_EQ(shared->data, pixels) << "the holder keeps the converted block";
  EXPECT_EQ(Freed(), std::vector<std::string>{"instance"});
}

TEST_F(DataPoolTest, WorkersRegisterConcurrently) {
  constexpr int kWorkers = 4;
  constexpr int kRounds = 50;
  void* blocks[2] = {NewString("one"), NewString("two")};
  std::vector<NamedObject*> users;
  // The users are made beforehand on this thread, so the workers share the pool's calls and not
  // the building of the tree. Each call gets a user of its own at w * kRounds + r, from 0 up to 3
  // * 50 + 49 = 199.
  for (int i = 0; i < kWorkers * kRounds; ++i) users.push_back(User(nullptr));
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&, w] {
      for (int r = 0; r < kRounds; ++r)
        pool->RegisterData(nullptr, blocks[r % 2], nullptr, users[size_t(w * kRounds + r)]);
    });
  for (std::thread& t : workers) t.join();
  ASSERT_EQ(pool->NumberOfItems(), 2u);
  // A braced list is evaluated from left to right, so FirstItem sets the current item before
  // NextItem steps on from it.
  DataShared* holders[2] = {static_cast<DataShared*>(pool->FirstItem()), static_cast<DataShared*>(pool->NextItem())};
  // Either block may have been registered first, depending on the threads. The swap pairs holders
  // with blocks again, which the leaving loop relies on when it picks by r % 2.
  if (holders[0]->data != blocks[0]) std::swap(holders[0], holders[1]);
  // Each worker registers 25 times for each block, so 4 workers give 100 referrers to a holder.
  EXPECT_EQ(holders[0]->referrers.Size(), unsigned(kWorkers * kRounds / 2));
  EXPECT_EQ(holders[1]->referrers.Size(), unsigned(kWorkers * kRounds / 2));

  workers.clear();
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&, w] {
      // The same indices as in registering, so each user leaves the holder it joined. A holder
      // lasts until its hundredth user is out, and by then no worker has a call left for it.
      for (int r = 0; r < kRounds; ++r) pool->UnregisterData(holders[r % 2], users[size_t(w * kRounds + r)]);
    });
  for (std::thread& t : workers) t.join();
  EXPECT_TRUE(pool->Empty());
}

}  // namespace
