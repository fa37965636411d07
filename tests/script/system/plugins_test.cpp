/*
 * Exercises the plug-in loader with real shared libraries copied into a temporary system folder.
 * The fixture points the context's systemPath at that folder, and the tests install copies below
 * "plugin" before asking for them by bare name. A handle that comes back is questioned through
 * GetPluginFunction and then given up with ReleasePlugin, while a refused name, place or interface
 * version answers null. The last test is separate and checks the descriptions of file extensions.
 */
#include "engine/script/system/plugins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_plugin_folders.h"

namespace fs = std::filesystem;

namespace {

// A system folder whose "plugin" folder holds copies of the test plug-ins.
class Plugins : public ::testing::Test {
 protected:
  void SetUp() override { context.systemPath = system.Path(); }
  void Install(const char* plugin, const std::string& as) {
    // copy_file makes no folders and throws when the target exists, so the parent is created first
    // and a test can install to a given path once.
    fs::create_directories(fs::path(system / as).parent_path());
    fs::copy_file(std::string(WYM_TEST_PLUGINS) + "/" + plugin + ".so", system / as);
  }
  TempFolder system;
  ScriptContext context;
};

using InitializationCount = int (*)();
using ContextOf = void* (*)();

TEST_F(Plugins, VersionDecidesWhatStaysLoaded) {
  Install("version35", "plugin/newer.so");
  Install("bare30", "plugin/bare.so");
  EXPECT_EQ(LoadPlugin(nullptr, "newer"), nullptr);
  os::LibraryHandle bare = LoadPlugin(nullptr, "bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_NE(GetPluginFunction(bare, "PluginVersion"), nullptr);
  // A missing initializer is no reason to refuse a library: version 3.0 alone keeps it loaded.
  EXPECT_EQ(GetPluginFunction(bare, "PluginInitialize"), nullptr);
  ReleasePlugin(bare);
  EXPECT_EQ(LoadPlugin(nullptr, "missing"), nullptr);
}

TEST_F(Plugins, InitializerGetsTheContextAndGroupsAndObjectFolderAreSearched) {
  Install("counting30", "plugin/object/counter.so");
  // The name carries a quoted prefix and no group is passed, yet the copy in plugin/object is
  // found.
  os::LibraryHandle plugin = LoadPlugin(nullptr, ":Lib\"counter");
  ASSERT_NE(plugin, nullptr);
  auto count = reinterpret_cast<InitializationCount>(GetPluginFunction(plugin, "Initializations"));
  auto contextOf = reinterpret_cast<ContextOf>(GetPluginFunction(plugin, "LastContext"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(contextOf(), static_cast<void*>(g_scriptContext));
  ReleasePlugin(plugin);
  Install("bare30", "plugin/filefilter/bare.so");
  // A named group limits the search: the copy under filefilter is not found through preload.
  EXPECT_EQ(LoadPlugin("preload", "bare"), nullptr);
  os::LibraryHandle grouped = LoadPlugin("filefilter", "bare");
  EXPECT_NE(grouped, nullptr);
  ReleasePlugin(grouped);
}

TEST_F(Plugins, UnsafeNamesAndPlacesLoadNothing) {
  Install("bare30", "plugin/bare.so");
  Install("bare30", "elsewhere/outside.so");
  fs::create_symlink(system / "elsewhere/outside.so", system / "plugin/linked.so");
  // plugin/bare.so exists, so "../plugin/bare" would reach a real library if it were joined to the
  // folder unchecked. The link stands inside the plug-in folder, but its target does not.
  for (const char* name : {"../plugin/bare", "bare.so", "b-are", "", "/tmp/x", "linked"})
    EXPECT_EQ(LoadPlugin(nullptr, name), nullptr) << name;
  EXPECT_EQ(LoadPlugin("..", "bare"), nullptr);
  // The application's own folder supplies no native code.
  context.systemPath.clear();
  context.workingPath = system.Path();
  EXPECT_EQ(LoadPlugin(nullptr, "bare"), nullptr);
}

TEST_F(Plugins, FolderLoadKeepsOnlyAcceptedVersions) {
  Install("counting30", "plugin/preload/counting.so");
  Install("version35", "plugin/preload/newer.so");
  LoadPlugins("preload");
  // The plugin folder holds just the preload subfolder here, so this call must not initialize the
  // counting library again; the count of 2 below would become 3.
  LoadPlugins(nullptr);
  // The counting plug-in stayed loaded from the folder load: loading it
  // again reaches the same library and initializes it a second time.
  Install("counting30", "plugin/counting.so");
  os::LibraryHandle again = LoadPlugin("preload", "counting");
  ASSERT_NE(again, nullptr);
  auto count = reinterpret_cast<InitializationCount>(GetPluginFunction(again, "Initializations"));
  EXPECT_EQ(count(), 2);
  ReleasePlugin(again);
}

TEST(FileTypes, Descriptions) {
  const struct {
    const char* extension;
    const char* description;
  } cases[] = {{"bMP", "Windows Bitmap"}, {"BMP", nullptr},         {"MP2", "MP2 Sound"}, {"mp2", "MPEG Format"},
               {"mpeg", "MPEG Format"},   {"mPEG", nullptr},        {"yobj", "ScriptY Object"},
               {"tiff", "Tag Image FIle Format"}, {"xyz", nullptr}, {"", nullptr}};
  for (const auto& c : cases) {
    // Extensions are matched by case: "MP2" and "mp2" have different descriptions. The text
    // belongs to the caller.
    char* text = GetFileTypeDescription(c.extension);
    if (c.description) EXPECT_STREQ(text, c.description) << c.extension;
    else EXPECT_EQ(text, nullptr) << c.extension;
    MemFree(text);
  }
  EXPECT_EQ(GetFileTypeDescription(nullptr), nullptr);
}

}  // namespace
