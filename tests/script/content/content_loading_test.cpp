/*
 * Tests the content store's loading and preloading against a fake loader that builds small trees
 * instead of compiling files. A request made with Preload runs on a worker, which parks its tree
 * under a key, or the path if there is none, together with the owner. LoadContent then takes the
 * tree, or ProcessFinishedPreloads calls the owner's handler or attaches the tree. Tests hold
 * GlobalLock where a worker must not load yet, and wait for its end before they look at results.
 * The last test checks how a thread that ignores its stop is let go.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/script/types/native_arguments.h"
#include "engine/core/core_context.h"
#include "engine/core/memory.h"
#include "engine/script/content/content_store.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/obj_script.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/types/object_value.h"
#include "tests/support/script_host.h"
#include "tests/support/widgets.h"

// Preload workers run on a std::thread each; the tests wait for them.
namespace {

using namespace testing_support;

// Object files are the names in `files`; each loads as a tree "<stem>" with
// a child "part" and an "enter" block that logs "enter <stem>".
class FakeLoader : public ContentHooks {
 public:
  // Only the end of the name counts. A category of 0 stands for a file that is neither an object
  // file nor an image.
  int CheckFileType(const char* path) override {
    const std::string name(path);
    if (name.ends_with(".yobj")) return kFileCategoryObject;
    return name.ends_with(".png") ? kFileCategoryImage : 0;
  }
  // Paths must match an entry of the set exactly, so a test path written differently is found only
  // if the caller has normalized it first.
  bool SearchFile(NamedObject*, const char* path, const char*, ThreadPreload*, ResolvedFile& out) override {
    if (!files.count(path)) return false;
    out.path = path;
    return true;
  }
  // Runs on the calling thread for a direct load and on the worker's thread for a preload. It
  // records what it was called with, so tests can tell a second load from a parked tree being
  // reused.
  NamedObject* LoadObjFromSpec(const char* path, NamedObject* parent, long, ObjType*, unsigned long options,
                               const char*, List<ObjScript*>*, ThreadPreload* worker) override {
    lastWorker = worker;
    ++loads;
    lastOptions = options;
    std::string stem(path);
    // Without a slash rfind answers npos, and npos + 1 wraps to 0, so the whole name is kept.
    // "/app/scene.yobj" becomes "scene.yobj" here and "scene" after the next line.
    stem = stem.substr(stem.rfind('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    auto* tree = new NamedObject(KernelType(kKernelObject)->ClassID(), stem.c_str(), static_cast<NamedNode*>(parent));
    new NamedObject(KernelType(kKernelObject)->ClassID(), "part", static_cast<NamedNode*>(tree));
    new LoggingStatement(("enter " + stem).c_str(), new TestBlock("enter", tree));
    return tree;
  }
  // Takes over the arguments: they are freed whether or not a handler is listed. Only handled
  // calls are recorded, in the form "owner.OnPreload k".
  bool CallScript(NamedObject* object, const char* handler, Dictionary* args) override {
    bool handled = handlers.count(handler) > 0;
    if (handled) {
      TaggedValue name;
      auto* item = static_cast<ObjectValue*>(args->Lookup("name"));
      if (item && item->ToValue(name)) calls.push_back(NameOf(object) + "." + handler + " " + (char*)name.value.p);
    }
    // Must stay below the recording, which reads the name out of an item that belongs to these
    // arguments.
    TreeNode::Free(args);
    return handled;
  }

  // The image is listed on purpose: it can be found, so a refusal to load it comes from its
  // category and not from a failed search.
  std::set<std::string> files{"/app/scene.yobj", "/app/other.yobj", "/app/pic.png"};
  std::set<std::string> handlers;
  std::vector<std::string> calls;
  // Written on worker threads and read by the test thread, hence atomic.
  std::atomic<int> loads = 0;
  std::atomic<unsigned long> lastOptions = 0;
  std::atomic<ThreadPreload*> lastWorker = nullptr;
};

class ContentLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    auto hooks = std::make_unique<FakeLoader>();
    // The raw pointer is taken before the move, which leaves the unique_ptr empty. The store owns
    // the loader from then on, and this pointer is good only while the store keeps these hooks.
    loader = hooks.get();
    Store().hooks = std::move(hooks);
    owner = new NamedObject(KernelType(kKernelObject)->ClassID(), "owner", static_cast<NamedNode*>(host.Root()));
  }
  ContentStore& Store() { return host.Context().Content(); }
  NamedObject* Child(NamedObject* parent, const char* name) { return NamedObjectOf(parent->MyChild(name)); }
  // Waits until the worker of a request has ended (the tree is parked).
  void AwaitWorker(const char* path, const char* key, NamedObject* forOwner) {
    // Must run before ProcessFinishedPreloads, which takes ended workers off the list. A failed
    // ASSERT leaves only this helper, not the test that called it.
    ThreadPreload* worker = Store().FindPreloadWorker(path, key, forOwner);
    ASSERT_NE(worker, nullptr);
    worker->WaitFinish();
  }

  ScriptHost host;
  FakeLoader* loader = nullptr;
  NamedObject* owner = nullptr;
};

TEST_F(ContentLoading, LoadOnTheMainThreadAttachesTheTreeAndRunsItsEnterBlock) {
  // The fake loader knows only "/app/scene.yobj", so the load succeeds only if the backslashes are
  // turned round before the search.
  NamedObject* tree = owner->LoadContent("\\app\\scene.yobj", nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->parent, owner);
  // The mask is compared with itself because all three flags must be set; a plain truth test would
  // pass with one of them.
  EXPECT_EQ(tree->flags & (kObjContent | kObjDynamic | kObjInitialized), kObjContent | kObjDynamic | kObjInitialized);
  EXPECT_EQ(loader->lastOptions, 0u);
  EXPECT_EQ(Log(), (std::vector<std::string>{"enter scene"}));
  // The enter block has run to its end during the call and is not left waiting, unlike that of a
  // preloaded tree.
  EXPECT_TRUE(host.Context().RunningScripts.Empty());
}

TEST_F(ContentLoading, MissingFilesImagesAndNullPathsLoadNothing) {
  // Three different reasons to refuse: a file not found, a file of the wrong category, and no path
  // at all. The cast gives the null the same type as the other elements, without which the list's
  // type could not be deduced.
  for (const char* path : {"/app/gone.yobj", "/app/pic.png", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(owner->LoadContent(path, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(owner->Preload(path, nullptr, nullptr, nullptr, 0), nullptr);
  }
  EXPECT_EQ(owner->firstChild, nullptr);
  // The refusals come before the loader is asked to build anything.
  EXPECT_EQ(loader->loads, 0);
  EXPECT_EQ(Store().FindPreloadWorker("/app/gone.yobj", nullptr, owner), nullptr);
}

TEST_F(ContentLoading, LoadChildrenRunsTheStartUpScriptsOnce) {
  NamedObject* tree = owner->LoadChildren("/app/scene.yobj", nullptr, 1, nullptr, nullptr);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(Child(owner, "scene"), tree);
  // The log must hold exactly one entry, so a second run of the enter block would fail here.
  EXPECT_EQ(Log(), (std::vector<std::string>{"enter scene"}));
}

// ---- Preload workers -------------------------------------------------------------------------

TEST_F(ContentLoading, ConcurrentPreloadHasLoadedTurnsTrueWhenTheWorkerParksTheTree) {
  {
    // Held while the worker starts: it cannot load before the checks.
    GlobalLock lock;
    // Null is the normal answer when a worker was started, not a sign of failure; the lookup two
    // lines below is what proves the start.
    EXPECT_EQ(owner->Preload("/app/scene.yobj", nullptr, "k", nullptr, 0), nullptr);
    EXPECT_FALSE(Store().HasLoaded("k", owner));
    EXPECT_NE(Store().FindPreloadWorker(nullptr, "k", owner), nullptr);
  }
  AwaitWorker(nullptr, "k", owner);
  EXPECT_TRUE(Store().HasLoaded("k", owner));
  // An empty or null key matches nothing, and neither does the right key with another owner.
  EXPECT_FALSE(Store().HasLoaded("", owner));
  EXPECT_FALSE(Store().HasLoaded(nullptr, owner));
  EXPECT_FALSE(Store().HasLoaded("k", host.Root()));
  EXPECT_EQ(owner->firstChild, nullptr);  // parked, not attached
  EXPECT_EQ(loader->lastOptions, kLoadOptionPreload);

  // Takes the parked tree and drops its record. The loader's count stays at 1 below, so the file
  // is not loaded a second time.
  NamedObject* tree = owner->LoadContent("/app/scene.yobj", nullptr, "k", nullptr, nullptr);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->parent, owner);
  EXPECT_TRUE(tree->flags & kObjContent);
  EXPECT_FALSE(Store().HasLoaded("k", owner));
  EXPECT_EQ(loader->loads, 1);
  // The enter block traveled with the tree and waits in the running scripts.
  EXPECT_TRUE(Log().empty());
  ASSERT_FALSE(host.Context().RunningScripts.Empty());
  EXPECT_EQ(host.Context().RunningScripts.First()->owner, tree);
  // Taking the tree does not remove the worker. It stays listed until this call counts it, and
  // only then does the lookup answer null.
  EXPECT_EQ(Store().ProcessFinishedPreloads(), 1);
  EXPECT_EQ(Store().FindPreloadWorker(nullptr, "k", owner), nullptr);
}

// The second owner is a child of the first and uses the same key and path, so only the owner tells
// the two requests apart. Mixing them up would give both the same tree or the wrong parent.
TEST_F(ContentLoading, ConcurrentPreloadsOfTwoOwnersUnderOneKeyParkATreeEach) {
  NamedObject* second = new NamedObject(KernelType(kKernelObject)->ClassID(), "second", static_cast<NamedNode*>(owner));
  for (NamedObject* who : {owner, second}) who->Preload("/app/scene.yobj", nullptr, "k", nullptr, 0);
  for (NamedObject* who : {owner, second}) AwaitWorker(nullptr, "k", who);
  NamedObject* mine = owner->LoadContent("/app/scene.yobj", nullptr, "k", nullptr, nullptr);
  NamedObject* theirs = second->LoadContent("/app/scene.yobj", nullptr, "k", nullptr, nullptr);
  ASSERT_TRUE(mine && theirs);
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(mine->parent, owner);
  EXPECT_EQ(theirs->parent, second);
  EXPECT_EQ(loader->loads, 2);
}

TEST_F(ContentLoading, ThreadWaitForAStillRunningPreloadLetsGoOfTheGlobalLock) {
  // A tree parked uninitialized while a worker for the same request runs:
  // the main thread waits for the worker and takes what it parks.
  auto stale = std::make_unique<ContentRecord>();
  stale->key = "k";
  stale->path = "/app/scene.yobj";
  stale->owner = owner;
  stale->tree = new NamedObject(KernelType(kKernelObject)->ClassID(), "stale", static_cast<NamedNode*>(nullptr));
  // The record is moved in, so the store owns it and the stale tree from here on.
  Store().Park(std::move(stale));
  GlobalLock held;  // the caller's own hold: the wait must let go of it
  // Created and started by hand, since Preload starts no worker for a key that already has a
  // parked tree.
  ThreadPreload* worker = Store().CreatePreloadThread(owner, "/app/scene.yobj", "k", kPreloadContent);
  ASSERT_TRUE(Store().StartPreloadThread(worker));
  // The worker needs the global lock to load. If this call waited while keeping the hold taken
  // above, both threads would stand still for good.
  NamedObject* tree = owner->LoadContent("/app/scene.yobj", nullptr, "k", nullptr, nullptr);
  ASSERT_NE(tree, nullptr);
  // The names tell the two trees apart: "stale" would mean that the uninitialized one was handed
  // out.
  EXPECT_EQ(NameOf(tree), "scene");
  EXPECT_EQ(tree->parent, owner);
  EXPECT_EQ(loader->loads, 1);
  // The worker forgot its owner: its end changes nothing more.
  EXPECT_EQ(Store().ProcessFinishedPreloads(), 1);
  EXPECT_TRUE(loader->calls.empty());
  EXPECT_EQ(owner->firstChild, tree);
}

TEST_F(ContentLoading, ConcurrentFinishedPreloadCallsOnPreloadWithTheKey) {
  loader->handlers = {"OnPreload"};
  owner->Preload("/app/scene.yobj", nullptr, "k", nullptr, 0);
  // Without a key the path takes its place, both for the lookup below and as the name the handler
  // receives.
  owner->Preload("/app/other.yobj", nullptr, nullptr, nullptr, 0);
  AwaitWorker(nullptr, "k", owner);
  AwaitWorker("/app/other.yobj", nullptr, owner);
  EXPECT_EQ(Store().ProcessFinishedPreloads(), 2);
  // The two workers may finish in either order, so the calls are compared as a set.
  std::set<std::string> calls(loader->calls.begin(), loader->calls.end());
  EXPECT_EQ(calls, (std::set<std::string>{"owner.OnPreload k", "owner.OnPreload /app/other.yobj"}));
  // The handler decides: the trees stay parked.
  EXPECT_TRUE(Store().HasLoaded("k", owner));
  EXPECT_EQ(owner->firstChild, nullptr);
  // A key that has a parked tree starts no second worker.
  EXPECT_EQ(owner->Preload("/app/scene.yobj", nullptr, "k", nullptr, 0), nullptr);
  // Preload answers null when it starts a worker too, so only this lookup shows that none was
  // started.
  EXPECT_EQ(Store().FindPreloadWorker(nullptr, "k", owner), nullptr);
}

TEST_F(ContentLoading, ConcurrentFinishedPreloadWithoutHandlerAttachesTheTreeParkedUnderItsKey) {
  std::atomic<int> announced = 0;
  // Called on the worker's thread before the worker ends, so the count can be tested right after
  // AwaitWorker.
  Store().announceFinished = [&announced] { ++announced; };
  owner->Preload("/app/scene.yobj", nullptr, "k", nullptr, 0);
  AwaitWorker(nullptr, "k", owner);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(Store().ProcessFinishedPreloads(), 1);
  NamedObject* tree = Child(owner, "scene");
  ASSERT_NE(tree, nullptr);
  EXPECT_FALSE(Store().HasLoaded("k", owner));
  EXPECT_EQ(loader->loads, 1);
}

TEST_F(ContentLoading, ConcurrentFinishedPreloadLeavesContentTakenMeanwhileAlone) {
  owner->Preload("/app/scene.yobj", nullptr, nullptr, nullptr, 0);
  AwaitWorker("/app/scene.yobj", nullptr, owner);
  NamedObject* tree = owner->LoadContent("/app/scene.yobj", nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(Store().ProcessFinishedPreloads(), 1);
  EXPECT_EQ(owner->firstChild, tree);
  // Siblings form a ring, so a node that is its own next is the only child. A second attached tree
  // would break this.
  EXPECT_EQ(tree->Next(), tree);
  EXPECT_FALSE(tree->flags & kObjMarkedDestroy);
  EXPECT_EQ(loader->loads, 1);
}

TEST_F(ContentLoading, ConcurrentStoppedOrAbandonedPreloadsLoadNothing) {
  NamedObject* doomed = new NamedObject(KernelType(kKernelObject)->ClassID(), "doomed", static_cast<NamedNode*>(owner));
  {
    // Keeps both workers from loading until one is stopped and the other has lost its owner.
    // Otherwise they might finish first and the count of loads would not be 0.
    GlobalLock lock;
    owner->Preload("/app/scene.yobj", nullptr, "k", nullptr, 0);
    doomed->Preload("/app/other.yobj", nullptr, "d", nullptr, 0);
    // Answers whether the object had a running preload to stop: true for the owner, false for the
    // root, which asked for none.
    EXPECT_TRUE(Store().MarkPreloadFrameDone(owner));
    EXPECT_FALSE(Store().MarkPreloadFrameDone(host.Root()));
    owner->DeleteChild(doomed, 0, 1);
  }
  ThreadPreload* worker = Store().FindPreloadWorker(nullptr, "k", owner);
  ASSERT_NE(worker, nullptr);
  worker->WaitFinish();
  // Both workers end: wait for the second through the finished list.
  while (Store().ProcessFinishedPreloads() == 0) std::this_thread::yield();
  // The loop above may already have collected both workers, so this pass may count none and its
  // result is not tested.
  Store().ProcessFinishedPreloads();
  EXPECT_EQ(loader->loads, 0);
  EXPECT_FALSE(Store().HasLoaded("k", owner));
}

TEST_F(ContentLoading, ConcurrentTreesParkedForAnObjectAreFreedWithIt) {
  NamedObject* holder = new NamedObject(KernelType(kKernelObject)->ClassID(), "holder", static_cast<NamedNode*>(owner));
  holder->Preload("/app/scene.yobj", nullptr, "k", nullptr, 0);
  owner->Preload("/app/other.yobj", nullptr, "k", nullptr, 0);
  AwaitWorker(nullptr, "k", holder);
  AwaitWorker(nullptr, "k", owner);
  // Both trees are parked under the same key, so freeing by key alone would also take the owner's.
  // Only the deleted object's tree may go.
  owner->DeleteChild(holder, 0, 1);
  EXPECT_FALSE(Store().HasLoaded("k", holder));
  EXPECT_TRUE(Store().HasLoaded("k", owner));
  // The owner's own parked tree goes with the context (the sanitizer sees
  // a leak or a use after free).
}

TEST_F(ContentLoading, ConcurrentPreloadOfADeletedTargetIsAnnouncedAbandonedAndRaisesNothing) {
  // The handler is listed so that the empty call list below means something: it would have been
  // recorded had the preload been reported to its target.
  loader->handlers = {"OnPreload"};
  std::atomic<int> finished = 0;
  std::atomic<int> abandoned = 0;
  Store().announceFinished = [&finished] { ++finished; };
  Store().announceAbandoned = [&abandoned] { ++abandoned; };
  NamedObject* doomed = new NamedObject(KernelType(kKernelObject)->ClassID(), "doomed", static_cast<NamedNode*>(owner));
  {
    // The worker waits for the lock: the target goes before it loads.
    GlobalLock lock;
    doomed->Preload("/app/scene.yobj", nullptr, "k", nullptr, 0);
    owner->DeleteChild(doomed, 0, 1);
  }
  // Waits on the counter and not on a worker, as the target that would serve for the lookup is
  // gone. It gives up after 1000 rounds of 10 ms, about ten seconds.
  for (int wait = 0; wait < 1000 && abandoned == 0; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(abandoned, 1);
  EXPECT_EQ(finished, 0);
  // An abandoned worker still goes through the finished list and is counted there, though nothing
  // is attached or called.
  EXPECT_EQ(Store().ProcessFinishedPreloads(), 1);
  EXPECT_TRUE(loader->calls.empty());
  EXPECT_EQ(loader->loads, 0);
  EXPECT_EQ(owner->firstChild, nullptr);
}

TEST_F(ContentLoading, ConcurrentSecondTexturePreloadOfTheSameKindAnswersNull) {
  {
    GlobalLock lock;
    ThreadPreload* texture = Store().CreatePreloadThread(owner, "/app/pic.png", nullptr, kPreloadTexture);
    ASSERT_NE(texture, nullptr);
    // Same owner, path and kind as the request above, so no second worker is made. The mask below
    // differs only in kind and gets its own.
    EXPECT_EQ(Store().CreatePreloadThread(owner, "/app/pic.png", nullptr, kPreloadTexture), nullptr);
    ThreadPreload* mask = Store().CreatePreloadThread(owner, "/app/pic.png", nullptr, kPreloadTextureMask);
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(Store().StartPreloadThread(texture));
    EXPECT_TRUE(Store().StartPreloadThread(mask));
  }
  int done = 0;
  for (int wait = 0; wait < 1000 && done < 2; ++wait) {
    // The workers may end in different rounds, so the counts are added up. The loop stops at two,
    // or after about five seconds of sleeping.
    done += Store().ProcessFinishedPreloads();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(done, 2);
}

TEST_F(ContentLoading, ConcurrentLoadStatusCopiesTheRunningPreloadsTransferWords) {
  {
    // Holds the worker back while the test changes its transfer words, so a load cannot alter them
    // in between.
    GlobalLock lock;
    owner->Preload("/app/scene.yobj", nullptr, "k", nullptr, 0);
    ThreadPreload* worker = Store().FindPreloadWorker(nullptr, "k", owner);
    ASSERT_NE(worker, nullptr);
    worker->PushContext("part one", 700);
    // Adds to two counters: the current context's loaded amount and the running total, both 5
    // below.
    worker->AddTransferred(5);
    LoadStatusRecord status = Store().LoadStatus("k", owner);
    EXPECT_EQ(status.inLoad, 1);
    EXPECT_EQ(status.totalLoaded, 5);
    EXPECT_EQ(status.size, 700);
    EXPECT_EQ(status.loaded, 5);
    ASSERT_NE(status.path, nullptr);
    EXPECT_STREQ(status.path, "part one");
    // The path in the status is a copy that belongs to the caller, who must free it.
    MemFree(status.path);
    // Goes back to the state before the push: size, loaded and path are cleared, but the total
    // keeps its 5 because it spans contexts.
    worker->PopContext();
    worker->PopContext();  // nothing saved: nothing happens
    status = Store().LoadStatus("k", owner);
    EXPECT_EQ(status.size, 0);
    EXPECT_EQ(status.loaded, 0);
    EXPECT_EQ(status.totalLoaded, 5);
    EXPECT_EQ(status.path, nullptr);
    // An unknown key answers an empty record, with inLoad at 0, and not an error.
    status = Store().LoadStatus("other", owner);
    EXPECT_EQ(status.inLoad, 0);
    EXPECT_EQ(status.totalLoaded, 0);
    // The script method answers the same words as a "LoadStatus" record.
    worker->PushContext("part two", 9);
    // Sets up a call with one parameter called "name", bound by position, as the native method
    // expects it from script.
    NativeArguments args(std::make_shared<std::vector<std::string>>(std::vector<std::string>{"name"}));
    TaggedValue name(KernelTag(kKernelString), ZeroValue());
    name.value.s = NewString("k");
    args.Bind(0, name);
    TaggedValue result;
    EXPECT_EQ(object_natives::GetLoadStatus(owner, &args, result, nullptr), 0u);
    ASSERT_EQ(result.Type(), host.Context().GetObjectClass("LoadStatus"));
    const auto* record = static_cast<const LoadStatusRecord*>(result.value.p);
    EXPECT_EQ(record->inLoad, 1);
    EXPECT_EQ(record->totalLoaded, 5);
    EXPECT_EQ(record->size, 9);
    EXPECT_STREQ(record->path, "part two");
    // Releases the record through the value that holds it, so its path is not freed by hand as
    // above.
    result.Clearance();
  }
  AwaitWorker(nullptr, "k", owner);
  EXPECT_EQ(Store().ProcessFinishedPreloads(), 1);
  EXPECT_EQ(Store().LoadStatus("k", owner).inLoad, 0);
}

TEST(VThreadStop, ThreadThatIgnoresItsStopIsDetachedAfterTheWait) {
  ScriptHost host;
  // Shared pointers captured by value keep both flags alive for the thread, even if a failed
  // assertion ends the test before the thread does.
  auto release = std::make_shared<std::atomic<bool>>(false);
  auto ended = std::make_shared<std::atomic<bool>>(false);
  auto* worker = new VThread(nullptr, nullptr);
  ASSERT_TRUE(worker->Start([release, ended](ThreadControl&) {
    while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    *ended = true;
  }));
  EXPECT_TRUE(worker->IsAlive());
  const auto start = std::chrono::steady_clock::now();
  worker->Terminate();
  // Terminate must have waited the full grace time before it gave up, since the thread does not
  // react to the stop.
  EXPECT_GE(std::chrono::steady_clock::now() - start, kThreadStopWait);
  EXPECT_FALSE(worker->IsAlive());
  EXPECT_TRUE(worker->state & kThreadFinished);
  // The object is freed while its thread is still running. The thread's function uses only the two
  // shared flags, so it does not touch the freed object.
  TreeNode::Free(worker);
  // The abandoned thread still ends by itself.
  *release = true;
  for (int wait = 0; wait < 1000 && !*ended; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(*ended);
  // The flag is set inside the thread's function, which then still has to return. The pause gives
  // the detached thread time to do so before the test's end.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace
