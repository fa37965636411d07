// The file-filter registry: the map file's choices win over the first
// registered class, entries naming no registered class are dropped, the
// dialogue lists and the image list follow the map, saving keeps only the
// file's entries, and filter plug-ins come from the system folder only.
#include "engine/files/file_filter_registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/os_registry.h"
#include "engine/files/file_filter_spec.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/types/value.h"
#include "tests/support/file_text.h"
#include "tests/support/script_calls.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_plugin_folders.h"

namespace fs = std::filesystem;

namespace {

// Reads a file that says "text" as the number 7, one that says "object" as
// a new object, and one that says "failed" as an object but fails.
class TextFilter : public FileFilter {
 public:
  using FileFilter::FileFilter;
  // Returns 1 for success and 0 for failure. Any other text, such as "other", leaves `result`
  // untouched and returns 0.
  int Import(const char* path, const char*, TaggedValue& result, NamedObject*) override {
    const std::string text = ReadFileText(path);
    // The object has no parent, so it belongs to nobody until the caller adopts it. For "failed"
    // it is handed over together with a 0, which leaves the caller to get rid of it. The cast of
    // the null pointer picks the constructor overload.
    if (text == "object" || text == "failed")
      object_natives::SetObject(result, new NamedObject(KernelType(kKernelObject)->ClassID(), "read", static_cast<NamedNode*>(nullptr)));
    if (text == "text") object_natives::SetInt(result, 7);
    return text == "text" || text == "object" ? 1 : 0;
  }
};

// A filter class whose extensions are chosen by the test. Each entry is "ext" or
// "ext,description", for example "jpg,Jpeg pictures".
class ListingFilterClass : public FileFilterClass {
 public:
  ListingFilterClass(const char* name, std::vector<std::string> types)
      : FileFilterClass(name, RegisteredType("FileFilter")), types_(std::move(types)) {
    // The tests ask ListSupportedFileTypes for kKernelImageStruct, so the class names that as what
    // it imports.
    importClass = KernelType(kKernelImageStruct);
  }
  std::vector<std::string> SupportedFileTypes() override { return types_; }
  // Each call makes a new filter carrying this class's id. TextFilter overrides Import only, so
  // exporting falls to the base class.
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    return new TextFilter(ClassID(), name, parent);
  }

 private:
  std::vector<std::string> types_;
};

constexpr EngineModule kRegistryTestModules[] = {kDrawingModule, kFilesModule};

class FileFilterRegistryTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kRegistryTestModules); }
  void SetUp() override {
    // The context is made anew for each test, and its system path is set before any look-up,
    // because the first look-up is what reads the map and the plug-ins below that path.
    context = std::make_unique<AppContext>();
    context->systemPath = system.Path();
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

  // Call this before the first look-up of a test: the map file is read then, and a file written
  // later would go unnoticed until a reload.
  void WriteMap(const std::string& text) {
    fs::create_directories(system / "plugin/filefilter");
    std::ofstream(system / "plugin/filefilter/_filters.yspc") << text;
  }
  // The test plug-in copied to `folder`/plugin/filefilter.
  void InstallPlugin(const TempFolder& folder) {
    // copy_file without options throws when the target exists, so a folder can be given the
    // plug-in only once per test.
    fs::create_directories(folder / "plugin/filefilter");
    fs::copy_file(std::string(WYM_TEST_FILTER_PLUGINS) + "/text_filter30.so",
                  folder / "plugin/filefilter/text_filter30.so");
  }
  // A null class gives "none", so a failed look-up shows up as a readable mismatch and not as a
  // crash.
  static std::string ClassName(FileFilterClass* cls) { return cls && cls->Name() ? cls->Name() : "none"; }

  // The folders are declared before the context and so outlive it: members are destroyed in
  // reverse order.
  TempFolder system;
  TempFolder config;
  std::unique_ptr<AppContext> context;
};

TEST_F(FileFilterRegistryTest, TheMapChoosesAndDropsWhatNamesNoClass) {
  // Both classes list "jpg" and "pic", and only the second lists "sec". The map file settles "jpg"
  // in favour of the second; "pic", which it doesn't mention, is left to the order of
  // registration.
  auto* first = new ListingFilterClass("FirstFilter", {"jpg,Jpeg pictures", "pic"});
  auto* second = new ListingFilterClass("SecondFilter", {"jpg", "pic,Second pictures", "sec,   Blank led"});
  RegisterFileFilter(first);
  RegisterFileFilter(second);
  WriteMap(
      "object _filters: Dictionary\n{\n\tobject jpg: FileFilterSpec\n\t{\n\t\tdll_name = \"SecondFilter\";\n\t}\n"
      "\tobject bad: FileFilterSpec\n\t{\n\t\tdll_name = \"Missing\";\n\t}\n};\n");
  EXPECT_FALSE(ListSupportedFileTypes(KernelType(kKernelImageStruct), false)) << "no map before the first look-up";
  // Until a look-up has built the map, the image list is a fixed text. It differs in order from
  // the one built from the map further down.
  EXPECT_EQ(ListSupportedImageFile(), "gif,jpg,jpeg,bmp,png,jiff");

  EXPECT_EQ(GetFileFilterClass("JPG"), second) << "the file's entry \"jpg\", found in any case";
  EXPECT_EQ(GetFileFilterClass("pic"), first) << "the first registered of two";
  EXPECT_EQ(GetFileFilterClass("bad"), nullptr);
  EXPECT_EQ(GetFileFilterClass("txt"), nullptr);

  std::vector<FileFilterSpec*> entries;
  // The three are the file's "jpg" followed by "pic" and "sec", which the registry added from the
  // classes. The file's "bad" is gone, as no class is called "Missing".
  EXPECT_EQ(GetFileFiltersByFilterType(entries, "FileFilter"), 3);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_STREQ(entries[0]->Name(), "jpg");
  EXPECT_STREQ(entries[1]->Name(), "pic");
  EXPECT_STREQ(entries[1]->dll_name, "FirstFilter");
  EXPECT_TRUE(entries[1]->resident);

  // Descriptions come from the first class to list an extension, else the
  // built-in table; blanks after the comma are skipped.
  const std::vector<std::string> expected = {"Jpeg pictures(.jpg)", "pic Image file(.pic)", "Blank led(.sec)",
                                             "All Files(.*)"};
  // "pic" shows the rule at work: FirstFilter lists it first but without a description, so the
  // built-in text is used and SecondFilter's "Second pictures" is not.
  EXPECT_EQ(ListSupportedFileTypes(KernelType(kKernelImageStruct), false), expected);
  EXPECT_EQ(ListSupportedFileTypes(KernelType(kKernelImageStruct), true), std::vector<std::string>{"All Files(.*)"})
      << "the classes write nothing";
  // The map's extensions come first, then the built-in ones that aren't there yet: "jpg" is
  // already named, so png, jpeg, jiff, gif and bmp follow.
  EXPECT_EQ(ListSupportedImageFile(), "jpg,pic,sec,png,jpeg,jiff,gif,bmp");

  SaveFileFilterMap();
  const std::string saved = ReadFileText(system / "plugin/filefilter/_filters.yspc");
  EXPECT_NE(saved.find("jpg: FileFilterSpec"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"SecondFilter\""), std::string::npos) << saved;
  EXPECT_EQ(saved.find("pic"), std::string::npos) << "entries the registry made are not the user's choices";
  EXPECT_EQ(saved.find("bad"), std::string::npos) << saved;
}

TEST_F(FileFilterRegistryTest, WithoutFiltersOnlyAllFilesAndTheBuiltInPictures) {
  EXPECT_EQ(GetFileFilterClass("jpg"), nullptr);
  EXPECT_EQ(ListSupportedFileTypes(KernelType(kKernelImageStruct), false), std::vector<std::string>{"All Files(.*)"});
  EXPECT_EQ(ListSupportedImageFile(), "png,jpg,jpeg,jiff,gif,bmp");
  TaggedValue result;
  // -1 means that no filter took the file, as opposed to 0, which a filter returns when it tried
  // and failed.
  EXPECT_EQ(ImportFileByFilter("a.jpg", "jpg", result, nullptr), -1);
  EXPECT_EQ(ExportFileByFilter("a.jpg", "jpg", result, nullptr), -1);
}

TEST_F(FileFilterRegistryTest, FilesAreImportedThroughTheChosenFilter) {
  // This look-up is more than a check: it builds the table while no class for "tx" exists, so that
  // the registration below has to extend a finished table.
  EXPECT_EQ(GetFileFilterClass("tx"), nullptr);
  // A class registered after the first look-up joins the table.
  RegisterFileFilter(new ListingFilterClass("TextsFilter", {"tx"}));
  const std::string good = system / "good.tx";
  const std::string bad = system / "bad.tx";
  std::ofstream(good) << "text";
  std::ofstream(bad) << "other";
  TaggedValue result;
  EXPECT_EQ(ImportFileByFilter(good.c_str(), "tx", result, nullptr), 1);
  EXPECT_EQ(result.value.i, 7);
  TaggedValue nothing;
  // The extension is matched in any case here too: "TX" reaches the filter, whose 0 is passed on
  // unchanged.
  EXPECT_EQ(ImportFileByFilter(bad.c_str(), "TX", nothing, nullptr), 0);
  EXPECT_EQ(ExportFileByFilter(good.c_str(), "tx", nothing, nullptr), -1) << "the base writes nothing";
}

// The script method "Import" of every object: the object a filter read
// becomes its child under the given name, marked as loaded content.
TEST_F(FileFilterRegistryTest, ScriptsImportFilesAsChildren) {
  RegisterFileFilter(new ListingFilterClass("TextsFilter", {"tx"}));
  for (const char* text : {"object", "text", "failed"}) std::ofstream(system / (std::string(text) + ".tx")) << text;
  auto* root = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context->NameTable);
  // One method for each outcome: "Go" imports an object, "Text" the number 7, and "Fail" an object
  // from a filter that reports failure.
  const std::string script = "Object { func Go() { Import(\"note\", \"" + (system / "object.tx") +
                             "\"); } func Text() { Import(\"x\", \"" + (system / "text.tx") +
                             "\"); } func Fail() { Import(\"y\", \"" + (system / "failed.tx") + "\"); } }";
  NamedObject* importer = CreateObjectFromDynamicSpec(script.c_str(), root, "importer", 3);
  ASSERT_NE(importer, nullptr);
  EXPECT_TRUE(testing_support::RunScriptMethod(importer, "Go"));
  // A value that is no object, and a failing filter, make no child.
  testing_support::RunScriptMethod(importer, "Text");
  // The results of these two runs are ignored, as only the children they leave behind matter.
  testing_support::RunScriptMethod(importer, "Fail");
  NamedObject* note = NamedObjectOf(importer->MyChild("note"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->flags & kObjContent);
  EXPECT_EQ(importer->MyChild("x"), nullptr);
  EXPECT_EQ(importer->MyChild("y"), nullptr);
  // "read" is the name the filter gives its object. Its absence also shows that the imported
  // object was renamed to "note" and not added under both names.
  EXPECT_EQ(importer->MyChild("read"), nullptr) << "what a failing filter made is gone";
  TreeNode::Free(root);
}

TEST_F(FileFilterRegistryTest, PluginsComeFromTheSystemFolderOnly) {
  TempFolder application;
  context->workingPath = application.Path();
  InstallPlugin(application);
  EXPECT_EQ(GetFileFilterClass("ptx"), nullptr) << "the application's own folder supplies no code";

  InstallPlugin(system);
  // The look-up above has already built the table, so the newly installed plug-in is seen only
  // after a forced reload.
  LoadFileFilters(true);
  FileFilterClass* loaded = GetFileFilterClass("ptx");
  EXPECT_EQ(ClassName(loaded), "PluginTextFilter");
  // A reload drops the class; the plug-in, still loaded, registers anew.
  LoadFileFilters(true);
  // The class is compared by name because the pointer in `loaded` belongs to the time before the
  // reload and mustn't be used any more.
  EXPECT_EQ(ClassName(GetFileFilterClass("ptx")), "PluginTextFilter");
  // A count of one shows that registering anew left no second copy of the class behind.
  EXPECT_EQ(RegisteredFileFilters().size(), 1u);
}

TEST_F(FileFilterRegistryTest, AWorldWritableFolderIsRefused) {
  InstallPlugin(system);
  chmod((system / "plugin/filefilter").c_str(), 0777);
  EXPECT_EQ(GetFileFilterClass("ptx"), nullptr);
  // The folder gets its normal mode back before the file's mode is opened up, so the second
  // refusal can come only from the plug-in file itself.
  chmod((system / "plugin/filefilter").c_str(), 0755);
  chmod((system / "plugin/filefilter/text_filter30.so").c_str(), 0777);
  LoadFileFilters(true);
  EXPECT_EQ(GetFileFilterClass("ptx"), nullptr);
  chmod((system / "plugin/filefilter/text_filter30.so").c_str(), 0755);
  // With both modes back to 0755 the same file loads, which shows that the modes alone caused the
  // refusals.
  LoadFileFilters(true);
  EXPECT_EQ(ClassName(GetFileFilterClass("ptx")), "PluginTextFilter");
}

TEST_F(FileFilterRegistryTest, TheUserMayLetTheApplicationsFolderSupplyFilters) {
  TempFolder application;
  context->workingPath = application.Path();
  InstallPlugin(application);
  // The setting must be stored before the first look-up, which is when plug-ins are searched for.
  // Without it the same arrangement finds no class, as the test of the system folder shows.
  ASSERT_TRUE(SetOSRegistryString(kApplicationPluginsKey, "1"));
  EXPECT_EQ(ClassName(GetFileFilterClass("ptx")), "PluginTextFilter");
}

}  // namespace
