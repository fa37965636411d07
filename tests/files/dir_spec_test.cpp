// A folder's "_dir.yspc" (DirSpec) and "_view.yspc" (ViewSpec)
// as the application's own content (their scripts run) and from any other
// folder (read as data: nothing of them runs); the file list, its folder
// entries and the sizes of the folder's images.
#include "engine/files/dir_spec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/animation/animation_module.h"
#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/files/files_module.h"
#include "engine/files/view_spec.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr EngineModule kDirSpecTestModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                                kTextModule,    kAnimationModule, kFilesModule};

class DirSpecTest : public testing::Test {
 protected:
  // Runs once, ahead of the first fixture, because the modules must be registered before an
  // AppContext is made.
  static void SetUpTestSuite() { RegisterModules(kDirSpecTestModules); }
  DirSpecTest() {
    context.workingPath = folder / "app";
    context.systemPath = folder / "system";
    // The host is the application's own content and becomes the owner of what the tests load.
    // Scripts in those files set its ran member to 1, which shows whether any of their code was
    // run. The paths above must be set first, as they decide what counts as application content.
    const std::string hostFile = Write("app/host.yobj", "object Host { ran : Int = 0; };");
    host = LoadObjFromSpec(hostFile.c_str(), nullptr, -1, nullptr, kLoadInitialize);
  }
  ~DirSpecTest() override { TreeNode::Free(host); }

  std::string Write(const std::string& relative, const std::string& text) {
    const std::string path = folder / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
    return path;
  }
  // Returns the compile errors, shown when a load that should succeed fails; without a log file
  // the text is empty.
  std::string Log() {
    std::ifstream in(folder / "system/work/error.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Gives -1 when the host or its member is missing, so a broken setup is not taken for 0, "did
  // not run".
  int Ran() {
    TaggedValue value;
    return host && host->GetAttributeValue("ran", value) ? value.value.i : -1;
  }

  AppContext context;
  TempFolder folder;
  NamedObject* host = nullptr;
};

// Both the enter block and the function set owner.ran, so running either of them would show.
constexpr char kScriptedDirSpec[] =
    "object _dir : DirSpec\n{\n  info = \"Holiday\";\n  file_list = \"b.txt;/sub\";\n"
    "  enter { owner.ran = 1; }\n  func OnItemSelected() : Int { owner.ran = 1; return 1; }\n};\n";

TEST_F(DirSpecTest, AFolderOutsideTheApplicationGivesItsDirSpecAsDataOnly) {
  ASSERT_NE(host, nullptr);
  Write("browsed/_dir.yspc", kScriptedDirSpec);
  DirSpec* dirSpec = LoadFolderDirSpec((folder / "browsed").c_str(), host);
  ASSERT_NE(dirSpec, nullptr);
  // The plain values are still read from a folder outside the application; only the code is left
  // alone. The "/sub" in the list is what makes HasFolderEntries true.
  EXPECT_STREQ(dirSpec->info, "Holiday");
  EXPECT_TRUE(HasFolderEntries(dirSpec));
  EXPECT_EQ(Ran(), 0) << "its enter block did not run";
  EXPECT_TRUE(context.RunningScripts.Empty());

  // The same file in the application's own folder runs as content does.
  Write("app/own/_dir.yspc", kScriptedDirSpec);
  ASSERT_NE(LoadFolderDirSpec((folder / "app/own").c_str(), host), nullptr) << Log();
  EXPECT_EQ(Ran(), 1);
}

TEST_F(DirSpecTest, AFolderWithoutADirSpecOrWithAnotherClassGivesNone) {
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(LoadFolderDirSpec((folder / "empty").c_str(), host), nullptr);
  EXPECT_EQ(LoadFolderDirSpec(nullptr, host), nullptr);
  // The object has a file_list, but its class is not DirSpec, so it is refused.
  Write("plain/_dir.yspc", "object _dir : Object { file_list : String = \"a\"; };");
  EXPECT_EQ(LoadFolderDirSpec((folder / "plain").c_str(), host), nullptr);
  // Data can't hold a call. The whole file is then refused, not just the one member.
  Write("coded/_dir.yspc", "object _dir : DirSpec { info = StrValueOf(owner.ran); };");
  EXPECT_EQ(LoadFolderDirSpec((folder / "coded").c_str(), host), nullptr) << "a start value that calls";
}

TEST_F(DirSpecTest, AnEmptyFileListIsMadeFromTheNamedEntriesOfTheMap) {
  ASSERT_NE(host, nullptr);
  Write("mapped/_dir.yspc",
        "object _dir : DirSpec\n{\n  object map : MapDictionary\n  {\n"
        "    \"b.txt\"    \"Bee\"\n    \"/sub\"    \"Folder\"\n  };\n};\n");
  DirSpec* dirSpec = LoadFolderDirSpec((folder / "mapped").c_str(), host);
  ASSERT_NE(dirSpec, nullptr) << Log();
  // The names are joined with commas in the order of the map. The leading slash marks a folder and
  // is part of the name, so a lookup has to include it.
  EXPECT_STREQ(dirSpec->file_list, "b.txt,/sub");
  EXPECT_STREQ(DirSpecEntryInfo(dirSpec, "/sub"), "Folder");
  EXPECT_EQ(DirSpecEntryInfo(dirSpec, "sub"), nullptr) << "entries are named as the list writes them";
  EXPECT_TRUE(HasFolderEntries(dirSpec));

  // The entries are MapNode objects this time: one without a name can't be listed, and one without
  // text is listed but has no info.
  Write("nameless/_dir.yspc",
        "object _dir : DirSpec\n{\n  object map : MapDictionary\n  {\n"
        "    object \"a.txt\" : MapNode { };\n    object : MapNode { };\n    object \"/d\" : MapNode { };\n"
        "  };\n};\n");
  dirSpec = LoadFolderDirSpec((folder / "nameless").c_str(), host);
  ASSERT_NE(dirSpec, nullptr) << Log();
  EXPECT_STREQ(dirSpec->file_list, "a.txt,/d") << "a nameless entry is left out";
  EXPECT_EQ(DirSpecEntryInfo(dirSpec, "a.txt"), nullptr) << "an entry without text";
}

TEST_F(DirSpecTest, TheFileListSplitsAtCommasSemicolonsAndLineBreaks) {
  auto* dirSpec = new DirSpec(0, nullptr, nullptr);
  EXPECT_TRUE(DirSpecEntries(dirSpec).empty());
  EXPECT_FALSE(HasFolderEntries(dirSpec));
  EXPECT_FALSE(HasFolderEntries(nullptr));
  dirSpec->file_list = NewString("  b.txt;a.txt,\n c.txt");
  // Blanks before a name are dropped, and the comma and line break next to each other do not
  // produce an empty entry. No name starts with a slash, so there are no folder entries.
  EXPECT_EQ(DirSpecEntries(dirSpec), (std::vector<std::string>{"b.txt", "a.txt", "c.txt"}));
  EXPECT_FALSE(HasFolderEntries(dirSpec));
  TreeNode::Free(dirSpec);
}

TEST_F(DirSpecTest, ImageSizesArePixelsOfTheOnePixelLengthOrLengths) {
  const float pixel = GEO_SCALAR_X(1);
  const struct {
    float value;
    float length;
  } cases[] = {
      {120032, 32 * pixel},  {150000, 30000 * pixel}, {110000, -10000 * pixel}, {100000, 0},
      {200000, 0},           {610000, 0},             {1.5f, 1.5f},             {0, 0},
  };
  // The cases from 110000 to 150000 give the value less 120000 in pixels: 120032 gives 32 and
  // 110000 gives -10000. The cases 100000, 200000 and 610000 give 0, while a small value such as
  // 1.5 is already a length and passes unchanged.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(DirSpecImageLength(c.value), c.length) << c.value;
}

// The holder's children in ring order, "*" marking a hidden one.
std::string IconOrder(NamedObject* holder) {
  std::string order;
  for (TreeNode* node : ChildrenOf(holder)) {
    auto* icon = dynamic_cast<NamedDrawingObject*>(NamedObjectOf(node));
    if (!icon) continue;
    if (!order.empty()) order += ' ';
    order += std::string(icon->Name()) + ((icon->draw_style & kDrawStyleHidden) ? "*" : "");
  }
  return order;
}

// Listed icons are shown and moved to the front in list order, hidden ones that are not listed are
// deleted, and visible ones stay behind. In the first row "C.TXT,a.txt" matches without regard to
// case: c.txt and a.txt come first, b.txt goes and sub remains. A name listed twice counts once,
// "/sub" finds the icon "sub", and a listed name without an icon adds nothing.
TEST_F(DirSpecTest, ArrangingShowsTheListedIconsInListOrderAndDeletesTheOthers) {
  ObjType* iconClass = RegisteredType("Icon");
  ObjType* frameClass = RegisteredType("Frame");
  ASSERT_TRUE(iconClass && frameClass);
  const struct {
    const char* icons;  // "*": made hidden, as the listing makes file icons
    const char* list;
    const char* arranged;
  } cases[] = {
      {"a.txt* b.txt* sub c.txt*", "C.TXT,a.txt", "c.txt a.txt sub"},
      {"a.txt* b.txt* sub c.txt*", "x.txt", "sub"},
      {"b.txt* a.txt* c.txt*", "a.txt;a.txt\nc.txt", "a.txt c.txt"},
      {"sub other c.txt*", "c.txt;/sub", "c.txt sub other"},
      {"a.txt* b.txt*", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    NamedObject* holderObject = CreateObject(frameClass, "holder", nullptr);
    auto* holder = dynamic_cast<NamedDrawingObject*>(holderObject);
    ASSERT_NE(holder, nullptr);
    std::string names = c.icons;
    for (size_t start = 0; start < names.size();) {
      size_t end = names.find(' ', start);
      // The last name has no blank after it and ends with the text; start then passes the end and
      // the loop stops. Names are separated by exactly one blank, because back() below needs a
      // name that is not empty.
      if (end == std::string::npos) end = names.size();
      std::string name = names.substr(start, end - start);
      const bool hidden = name.back() == '*';
      if (hidden) name.pop_back();
      auto* icon = dynamic_cast<NamedDrawingObject*>(CreateObject(iconClass, name.c_str(), holder));
      ASSERT_NE(icon, nullptr);
      if (hidden) icon->draw_style |= kDrawStyleHidden;
      start = end + 1;
    }
    auto* dirSpec = new DirSpec(0, nullptr, nullptr);
    dirSpec->file_list = NewString(c.list);
    DirSpec::ArrangeIcons(dirSpec, holder, iconClass->ClassID());
    EXPECT_EQ(IconOrder(holder), c.arranged);
    EXPECT_STREQ(dirSpec->file_list, c.list) << "the DirSpec is not changed";
    // Both trees are freed in each round, so no icon carries over into the next case.
    TreeNode::Free(dirSpec);
    TreeNode::Free(holder);
  }
}

TEST_F(DirSpecTest, TheViewSpecNamesTheFrameThatReceivesTheListing) {
  ASSERT_NE(host, nullptr);
  // The target is also the fallback: without a usable view file the listing goes to it, and a null
  // target gives null.
  EXPECT_EQ(ListingReceiver((folder / "none").c_str(), nullptr), nullptr) << "no target";
  EXPECT_EQ(ListingReceiver((folder / "none").c_str(), host), host) << "no view file";
  Write("viewed/_view.yspc",
        "object _view : ViewSpec\n{\n  object inner : Frame { };\n  icon_view = inner;\n"
        "  enter { owner.ran = 1; }\n};\n");
  // The frame comes from inside the loaded view. The folder lies outside the application, so the
  // assignment to icon_view is read as data while the enter block is not run.
  NamedObject* receiver = ListingReceiver((folder / "viewed").c_str(), host);
  ASSERT_NE(receiver, host);
  EXPECT_STREQ(receiver->Name(), "inner");
  EXPECT_EQ(Ran(), 0);
  Write("bare/_view.yspc", "object _view : ViewSpec { };");
  EXPECT_EQ(ListingReceiver((folder / "bare").c_str(), host), host) << "no icon_view";
  Write("foreign/_view.yspc", "object _view : ViewSpec { icon_view = owner; };");
  EXPECT_EQ(ListingReceiver((folder / "foreign").c_str(), host), host) << "an object outside is refused";
}

TEST_F(DirSpecTest, ApplicationContentIsItsFolderAndTheSystemFolder) {
  // Only folders and a link are made, none of the files named below, so the answer can't depend on
  // a file being there.
  std::filesystem::create_directories(folder / "app/sub");
  std::filesystem::create_directories(folder / "elsewhere");
  std::filesystem::create_directories(folder / "system/plugin/filefilter");
  std::filesystem::create_symlink(folder / "elsewhere", folder / "app/link");
  // What counts is where a path really leads: "app/../elsewhere" and the link both start in the
  // application folder but end outside it. The application folder itself is not inside, and
  // neither is an empty path.
  const struct {
    std::string path;
    bool inside;
  } cases[] = {
      {folder / "app/sub/_dir.yspc", true},          {folder / "system/plugin/filefilter/_filters.yspc", true},
      {folder / "app/../elsewhere/_dir.yspc", false}, {folder / "app/link/_dir.yspc", false},
      {folder / "elsewhere/_dir.yspc", false},        {folder / "app", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsApplicationContent(c.path.c_str()), c.inside) << c.path;
}

}  // namespace
