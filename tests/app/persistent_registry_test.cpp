// Persistent objects and registry values: where their files lie, when they
// are written, how they are read back, and the names that never leave the
// persistent folder.
#include "engine/app/persistent_registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/library/global_values.h"
#include "engine/core/memory.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"

namespace {

// Sets the script global "PersistentPath".
void SetPersistentPath(const std::string& path) {
  TaggedValue text(KernelType(kKernelString), ZeroValue());
  text.value.s = NewString(path.c_str());
  SetGlobalValue("PersistentPath", text);
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

class PersistentRegistryTest : public testing::Test {
 protected:
  // With no PersistentPath global and no product folder set, the working folder is the root, so
  // files land in persistent/<group>/<name>.yspc below it.
  void SetUp() override { context.workingPath = folder.Path(); }

  ObjType* MapClass() { return context.GetObjectClass("MapDictionary"); }
  // The registry forgets what it holds, as a new run would.
  void ForgetRegistry() {
    // The pointer has to be cleared after the free, or the next lookup would use the freed
    // dictionary. With null there, later reads have to start again from the files.
    TreeNode::Free(context.registryDictionary);
    context.registryDictionary = nullptr;
  }

  TempFolder folder;
  AppContext context;
};

TEST_F(PersistentRegistryTest, ScriptNamesStayInsideThePersistentFolder) {
  // Group and name are joined by one backslash, and a null or empty group drops out. Two dots
  // anywhere, even in "a..b", a colon, a leading separator, a lone dot, and a null or empty name
  // are refused rather than repaired.
  const struct {
    const char* group;
    const char* name;
    std::optional<std::string> relative;
  } cases[] = {
      {"grp", "name", "grp\\name"},    {nullptr, "name", "name"},      {"", "name", "name"},
      {"a/b", "c\\d", "a_b\\c_d"},  // one group level, separators inside become '_'
      {"grp", "..", std::nullopt},     {"..", "name", std::nullopt},   {"grp", "a..b", std::nullopt},
      {"grp", "c:name", std::nullopt}, {"/etc", "name", std::nullopt}, {"grp", "\\name", std::nullopt},
      {"grp", ".", std::nullopt},      {"grp", nullptr, std::nullopt}, {"grp", "", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PersistentName(c.group, c.name), c.relative)
        << (c.group ? c.group : "(null)") << " / " << (c.name ? c.name : "(null)");
  EXPECT_EQ(LoadRegistry("grp", "../escape", MapClass(), true), nullptr);
  // The setter reports nothing for a refused name, so only the absence of a file shows it. From
  // the persistent folder, ".." would lead to the first path checked below.
  SetRegistryValue("..", "x", "key", "val", true);
  EXPECT_FALSE(Exists(folder / "x.yspc"));
  EXPECT_FALSE(Exists(folder / "persistent/x.yspc"));
}

TEST_F(PersistentRegistryTest, ASavedValueIsWrittenAtOnceAnUnsavedOneOnlyBySaveRegistry) {
  const std::string saved = folder / "persistent/grp/name.yspc";
  SetRegistryValue("grp", "name", "key", "val", true);
  ASSERT_TRUE(Exists(saved));
  EXPECT_NE(ReadFileText(saved).find("val"), std::string::npos) << ReadFileText(saved);

  const std::string later = folder / "persistent/grp/later.yspc";
  // With false as the last argument the value lives only in memory until SaveRegistry writes it.
  SetRegistryValue("grp", "later", "key", "first", false);
  EXPECT_FALSE(Exists(later));
  SaveRegistry();
  ASSERT_TRUE(Exists(later));
  EXPECT_NE(ReadFileText(later).find("first"), std::string::npos);
  // No temporary file is left beside them.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "persistent/grp")) {
    (void)entry;
    ++files;
  }
  // One file each for "name" and "later"; a leftover from writing would make it three.
  EXPECT_EQ(files, 2);

  // Quotes and backslashes stand in both key and value, so each has to survive being written to
  // the file and parsed again.
  SetRegistryValue("grp", "quoted", "say \"hi\" C:\\", "a \"b\" \\c", true);
  // From here on the values can come only from the files, since the objects that held them are
  // gone.
  ForgetRegistry();
  EXPECT_STREQ(GetRegistryValue("grp", "name", "key", "none"), "val") << "read back from the file";
  EXPECT_STREQ(GetRegistryValue("grp", "quoted", "say \"hi\" C:\\", "none"), "a \"b\" \\c");
  EXPECT_STREQ(GetRegistryValue("grp", "later", "key", "none"), "first");
  NamedObject* read = LoadRegistry("grp", "name", MapClass(), false);
  ASSERT_NE(read, nullptr);
  // The flag tells an object loaded from its file from one made new, which the next test finds
  // without it.
  EXPECT_TRUE(read->flags & kObjReadFromFile);
}

TEST_F(PersistentRegistryTest, AnUnusedGroupAnswersTheFallbackAndLeavesAnEmptyMap) {
  // Asking is not free of effects: the lookup creates the map it did not find, and the next save
  // writes it.
  EXPECT_STREQ(GetRegistryValue("fresh", "entry", "key", "fallback"), "fallback");
  Dictionary* registry = context.RegistryRoot();
  EXPECT_STREQ(registry->Name(), "$Registry");
  // Group and name form a single child name with a backslash in it; there is no separate object
  // for the group.
  auto* map = dynamic_cast<MapDictionary*>(registry->MyChild("fresh\\entry"));
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->Empty());
  EXPECT_FALSE(map->flags & kObjReadFromFile) << "made new, not read";
  SaveRegistry();
  EXPECT_TRUE(Exists(folder / "persistent/fresh/entry.yspc")) << "written like every other object";
}

TEST_F(PersistentRegistryTest, AnObjectOfAnotherClassUnderTheNameRefusesTheMap) {
  ObjType* object = context.GetObjectClass("Object");
  // Puts a plain Object under the name first, so the later requests for a map meet an object of
  // the wrong class.
  ASSERT_NE(LoadRegistry("grp", "plain", object, true), nullptr);
  EXPECT_EQ(LoadRegistry("grp", "plain", MapClass(), true), nullptr);
  // Null here, not the fallback: the fallback stands for a missing value, while a class conflict
  // gives none. A caller has to be ready for null even when it passes a fallback.
  EXPECT_EQ(GetRegistryValue("grp", "plain", "key", "fallback"), nullptr);
  // The write is dropped without a report, although it asks to be saved at once.
  SetRegistryValue("grp", "plain", "key", "val", true);
  EXPECT_FALSE(Exists(folder / "persistent/grp/plain.yspc"));
}

TEST_F(PersistentRegistryTest, AKeyValueFileIsReadAsAMap) {
  std::filesystem::create_directories(folder / "persistent/grp");
  // The file holds bare pairs of key and quoted value. Its folder is made by hand because the
  // registry has written nothing yet.
  std::ofstream(folder / "persistent/grp/plain.yspc") << "colour \"blue\"\nsize \"10\"\n";
  // A null fallback means that the text can have come only from the file.
  EXPECT_STREQ(GetRegistryValue("grp", "plain", "colour", nullptr), "blue");
  EXPECT_STREQ(GetRegistryValue("grp", "plain", "size", nullptr), "10");
  EXPECT_NE(context.RegistryRoot()->MyChild("grp\\plain"), nullptr);
}

TEST_F(PersistentRegistryTest, ThePersistentPathGlobalMovesEveryLaterFile) {
  SetRegistryValue("grp", "before", "key", "val", true);
  EXPECT_TRUE(Exists(folder / "persistent/grp/before.yspc"));
  TempFolder other;
  // The root is worked out anew for each file, so changing the global takes effect at once, with
  // no restart.
  SetPersistentPath(other.Path());
  EXPECT_EQ(GetPersistentRoot(), other.Path());
  EXPECT_EQ(GetMemoRoot(), folder.Path()) << "histories do not follow the global";
  SetRegistryValue("grp", "after", "key", "val", true);
  EXPECT_TRUE(Exists(other / "persistent/grp/after.yspc"));
  // Saving writes each held object below the present root, not where it was first written.
  SaveRegistry();
  EXPECT_TRUE(Exists(other / "persistent/grp/before.yspc")) << "an object loaded before is saved there too";
  SetPersistentPath("");
  EXPECT_EQ(GetPersistentRoot(), folder.Path()) << "an empty global is no global";
}

TEST_F(PersistentRegistryTest, TheProductFolderPutsTheRootBelowApplicationData) {
  TempFolder data;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may make the pointer from getenv invalid. Afterwards the pointer
  // serves only to tell whether the variable was set.
  const std::string kept = old ? old : "";
  setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
  // The backslash separates folders, so the root becomes Vendor/Product below XDG_DATA_HOME.
  context.productFolder = "Vendor\\Product";
  EXPECT_EQ(GetPersistentRoot(), data / "Vendor/Product");
  EXPECT_EQ(GetPersistFileName("thumbs", "cache"), data / "Vendor/Product/persistent/thumbs/cache");
  EXPECT_EQ(GetPersistFileName(nullptr, "cache"), folder / "persistent/cache") << "without a group: the working folder";
  // A name that would leave the folder gives an empty path, which callers must check before
  // opening it.
  EXPECT_EQ(GetPersistFileName("thumbs", "../x"), "");
  if (old)
    setenv("XDG_DATA_HOME", kept.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

TEST_F(PersistentRegistryTest, ARootThatCannotBeWrittenIsRedirectedBelowTheStateFolder) {
  TempFolder state;
  const char* old = std::getenv("XDG_STATE_HOME");
  const std::string kept = old ? old : "";
  setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
  const std::string volume = folder / "volume";
  std::filesystem::create_directories(volume + "/persistent/grp");
  std::ofstream(volume + "/persistent/grp/entry.yspc") << "key \"on the volume\"\n";
  // Mode 0555 keeps the tree readable but forbids new files, which binds an ordinary user and not
  // root. The file has to be written before this.
  chmod((volume + "/persistent/grp").c_str(), 0555);
  chmod((volume + "/persistent").c_str(), 0555);
  chmod(volume.c_str(), 0555);
  context.workingPath = volume;

  std::string path;
  // False means that the path is not redirected, yet the path is filled in all the same and can be
  // read from.
  EXPECT_FALSE(RedirectPersistentPath(path, volume, "grp\\entry", false)) << "no copy yet: the volume's file";
  EXPECT_EQ(path, volume + "/persistent/grp/entry.yspc");
  EXPECT_STREQ(GetRegistryValue("grp", "entry", "key", nullptr), "on the volume");

  // The volume refuses the write, so the changed map goes to a copy below the state folder.
  SetRegistryValue("grp", "entry", "key", "changed", true);
  // The full path of the volume is repeated below wym/volumes, so entries of the same name on two
  // volumes get separate copies.
  const std::string copy = state / ("wym/volumes" + volume + "/persistent/grp/entry.yspc");
  ASSERT_TRUE(Exists(copy)) << copy;
  // The same call as before now answers true, because the copy exists and takes the place of the
  // volume's file.
  EXPECT_TRUE(RedirectPersistentPath(path, volume, "grp\\entry", false));
  EXPECT_EQ(path, copy);
  ForgetRegistry();
  EXPECT_STREQ(GetRegistryValue("grp", "entry", "key", nullptr), "changed") << "the copy is read back";

  // Write permission is given back so that the temporary folder can be emptied and removed.
  chmod(volume.c_str(), 0755);
  chmod((volume + "/persistent").c_str(), 0755);
  chmod((volume + "/persistent/grp").c_str(), 0755);
  if (old)
    setenv("XDG_STATE_HOME", kept.c_str(), 1);
  else
    unsetenv("XDG_STATE_HOME");
}

}  // namespace
