#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/core_context.h"
#include "engine/script/content/content_store.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "tests/support/script_host.h"
#include "tests/support/temp_folder.h"

// Preload workers compile real object files on a std::thread each.
namespace {

// The script loader behind content loading; files are found as written.
class LoaderHooks : public ContentHooks {
 public:
  int CheckFileType(const char* path) override {
    uint16_t category = 0;
    ::CheckFileType(path, category);
    return category;
  }
  bool SearchFile(NamedObject*, const char* path, const char*, ThreadPreload*, ResolvedFile& out) override {
    if (!std::filesystem::is_regular_file(path)) return false;
    out.path = path;
    return true;
  }
  NamedObject* LoadObjFromSpec(const char* path, NamedObject* parent, long fileIndex, ObjType* type,
                               unsigned long options, const char* name, List<ObjScript*>* scripts) override {
    return ::LoadObjFromSpec(path, parent, fileIndex, type, options, name, scripts);
  }
  bool CallScript(NamedObject*, const char*, Dictionary* args) override {
    TreeNode::Free(args);
    return false;
  }
};

class ContentWithLoader : public ::testing::Test {
 protected:
  ContentWithLoader() {
    host.Context().systemPath = folder.Path() + "/sys";
    host.Context().workingPath = folder.Path() + "/app";
    host.Context().Content().hooks = std::make_unique<LoaderHooks>();
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = folder.Path() + "/app/" + name;
    std::filesystem::create_directories(folder.Path() + "/app");
    std::ofstream(path) << text;
    return path;
  }
  int IntOf(NamedObject* object, const char* member) {
    TaggedValue value;
    if (!object || !object->GetAttributeValue(member, value)) return -999;
    return value.value.i;
  }

  TempFolder folder;
  testing_support::ScriptHost host;
};

TEST_F(ContentWithLoader, ConcurrentPreloadCompilesTheFileOnTheWorkerAndLoadContentAttachesIt) {
  const std::string path = Write("scene.yobj", "object Scene { x : Int = 7; };");
  NamedObject* owner = host.Root();
  owner->Preload(path.c_str(), nullptr, "scene", nullptr, 0);
  ContentStore& store = host.Context().Content();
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
  EXPECT_EQ(store.ProcessFinishedPreloads(), 1);
}

TEST_F(ContentWithLoader, AFileWithErrorsLoadsNothing) {
  const std::string path = Write("broken.yobj", "object Broken\n{\n  x : Int = 1;\n  ~~;\n};\n");
  EXPECT_EQ(host.Root()->LoadContent(path.c_str(), nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(host.Root()->firstChild, nullptr);
}

}  // namespace
