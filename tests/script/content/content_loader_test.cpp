/*
 * Compiles real object files from a temporary folder, either directly or through a preload worker.
 * Preload starts a worker that parks the finished tree in the content store under a key and an
 * owner. From there LoadContent takes it, or ProcessFinishedPreloads attaches it if the owner has
 * no "OnPreload" handler. The preload tests call WaitFinish before they check the result, so the
 * outcome does not hang on thread timing. The last two tests follow the same path from script
 * text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/core_context.h"
#include "engine/script/content/content_store.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "tests/script/objects/script_object_fixture.h"
#include "tests/support/script_host.h"
#include "tests/support/temp_folder.h"

// Preload workers compile real object files on a std::thread each, with
// the hooks a context's content store starts with.
namespace {

class ContentWithLoader : public ::testing::Test {
 protected:
  ContentWithLoader() {
    host.Context().systemPath = folder.Path() + "/sys";
    host.Context().workingPath = folder.Path() + "/app";
  }
  // The stream is a temporary, so the text is flushed and the file closed at the end of that
  // statement, before a loader can open it. The full path is returned for tests that do not rely
  // on the folder search.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = folder.Path() + "/app/" + name;
    std::filesystem::create_directories(folder.Path() + "/app");
    std::ofstream(path) << text;
    return path;
  }
  // A null object or a missing member answers -999, a value no test expects, so a failed lookup
  // shows as a plain mismatch and not as a crash.
  int IntOf(NamedObject* object, const char* member) {
    TaggedValue value;
    if (!object || !object->GetAttributeValue(member, value)) return -999;
    return value.value.i;
  }

  // Declared before the host, so it is destroyed after the host whose paths point into it.
  TempFolder folder;
  testing_support::ScriptHost host;
};

TEST_F(ContentWithLoader, ConcurrentPreloadCompilesTheFileOnTheWorkerAndLoadContentAttachesIt) {
  const std::string path = Write("scene.yobj", "object Scene { x : Int = 7; };");
  NamedObject* owner = host.Root();
  owner->Preload(path.c_str(), nullptr, "scene", nullptr, 0);
  ContentStore& store = host.Context().Content();
  // The lookup goes by key, with no path. A worker that has already ended is still found, because
  // it stays listed until ProcessFinishedPreloads runs.
  ThreadPreload* worker = store.FindPreloadWorker(nullptr, "scene", owner);
  ASSERT_NE(worker, nullptr);
  worker->WaitFinish();
  ASSERT_TRUE(store.HasLoaded("scene", owner));
  EXPECT_EQ(owner->firstChild, nullptr);  // parked, not among the children
  NamedObject* scene = owner->LoadContent(path.c_str(), nullptr, "scene", nullptr, nullptr);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(owner->firstChild, scene);
  EXPECT_EQ(IntOf(scene, "x"), 7);
  EXPECT_FALSE(scene->flags & kObjLoadedDetached);
  // The worker still counts as finished although LoadContent has already taken its tree.
  EXPECT_EQ(store.ProcessFinishedPreloads(), 1);
}

TEST_F(ContentWithLoader, ConcurrentFinishedPreloadWithoutAHandlerAttachesTheParkedTree) {
  const std::string path = Write("scene.yobj", "object Scene { x : Int = 7; };");
  NamedObject* owner = host.Root();
  owner->Preload(path.c_str(), nullptr, "scene", nullptr, 0);
  ContentStore& store = host.Context().Content();
  ThreadPreload* worker = store.FindPreloadWorker(nullptr, "scene", owner);
  ASSERT_NE(worker, nullptr);
  worker->WaitFinish();
  // The root has no "OnPreload" handler here, so this call itself moves the tree from the store to
  // the owner. That is why HasLoaded is false afterwards.
  EXPECT_EQ(store.ProcessFinishedPreloads(), 1);
  auto* scene = NamedObjectOf(owner->firstChild);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(IntOf(scene, "x"), 7);
  EXPECT_FALSE(store.HasLoaded("scene", owner));
}

// The bare name is resolved against workingPath, the folder Write fills. A name that is not there
// answers null.
TEST_F(ContentWithLoader, FilesAreFoundInTheApplicationFolder) {
  Write("scene.yobj", "object Scene { x : Int = 3; };");
  NamedObject* scene = host.Root()->LoadContent("scene.yobj", nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(IntOf(scene, "x"), 3);
  EXPECT_EQ(host.Root()->LoadContent("missing.yobj", nullptr, nullptr, nullptr, nullptr), nullptr);
}

// The object and its member x are valid up to the bad line, yet nothing of them is left under the
// root: a compile error drops the whole tree.
TEST_F(ContentWithLoader, AFileWithErrorsLoadsNothing) {
  const std::string path = Write("broken.yobj", "object Broken\n{\n  x : Int = 1;\n  ~~;\n};\n");
  EXPECT_EQ(host.Root()->LoadContent(path.c_str(), nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(host.Root()->firstChild, nullptr);
}

// A finished preload calls the owner's script handler "OnPreload" with the
// key; the handler decides, so the tree stays parked until it is taken.
TEST(ContentWithScriptHandler, ConcurrentFinishedPreloadRunsTheOnPreloadHandler) {
  TempFolder folder;
  // The handler leaves three distinguishable results: 0 if it never ran, 1 if it got the key
  // "scene", 2 if it got some other name.
  testing_support::ScriptObject owner(
      "heard: Int = 0;\n"
      "func OnPreload(name: String) { if (name == \"scene\") heard = 1; else heard = 2; }");
  ASSERT_EQ(owner.Errors(), 0);
  const std::string path = folder.Path() + "/scene.yobj";
  std::ofstream(path) << "object Scene { x : Int = 7; };";
  owner.Root()->Preload(path.c_str(), nullptr, "scene", nullptr, 0);
  ContentStore& store = owner.Context().Content();
  ThreadPreload* worker = store.FindPreloadWorker(nullptr, "scene", owner.Root());
  ASSERT_NE(worker, nullptr);
  worker->WaitFinish();
  EXPECT_EQ(store.ProcessFinishedPreloads(), 1);
  TaggedValue heard;
  ASSERT_TRUE(owner.Root()->GetAttributeValue("heard", heard));
  EXPECT_EQ(heard.value.i, 1);
  EXPECT_TRUE(store.HasLoaded("scene", owner.Root()));
}

// The Object methods that load content, through script text: a preload
// parks the tree ("HasLoaded" sees it), "LoadContent" takes it as the
// object's content, "LoadChild" adds a child from a file.
TEST(ContentObjectMethods, ConcurrentPreloadHasLoadedAndLoadContentFromScript) {
  TempFolder folder;
  std::ofstream(folder.Path() + "/scene.yobj") << "object Scene { x : Int = 7; };";
  testing_support::ScriptObject owner;
  owner.Context().workingPath = folder.Path();
  // Each failing check returns its own number from 90 to 95, so the value reported by RunInt tells
  // which step broke. The missing file must add no child, hence the count may grow by exactly one.
  owner.Compile(
      "func start(): Int { if (HasLoaded(\"scene\")) return 90; Preload(\"scene\", \"scene.yobj\"); return 1; }\n"
      "func take(): Int {\n"
      "  if (!HasLoaded(\"scene\")) return 91;\n"
      "  s: Object = LoadContent(\"scene\", \"scene.yobj\");\n"
      "  if (s == null) return 92;\n"
      "  if (HasLoaded(\"scene\")) return 93;\n"
      "  n: Int = ChildNumber();\n"
      "  LoadChild(\"more\", \"scene.yobj\");\n"
      "  LoadChild(\"none\", \"missing.yobj\");\n"
      "  if (ChildNumber() != n + 1) return 94;\n"
      "  if (LoadContent(\"other\", \"missing.yobj\") != null) return 95;\n"
      "  StopThread();\n"
      "  return 1;\n"
      "}");
  ASSERT_EQ(owner.Errors(), 0);
  ASSERT_EQ(owner.RunInt("start"), 1);
  ContentStore& store = owner.Context().Content();
  ThreadPreload* worker = store.FindPreloadWorker(nullptr, "scene", owner.Root());
  ASSERT_NE(worker, nullptr);
  // The script's "start" returns once the preload is requested. Without this wait "take" could run
  // before the tree is parked and answer 91.
  worker->WaitFinish();
  EXPECT_EQ(owner.RunInt("take"), 1);
  EXPECT_EQ(store.ProcessFinishedPreloads(), 1);
}

}  // namespace
