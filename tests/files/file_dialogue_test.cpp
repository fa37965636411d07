// The file dialogue driven as a user drives it: a typed name confirmed by
// OK passes the checks of the dialogue's type (an open needs an existing
// file, a save gets the filter's extension and asks before replacing, a
// folder pick takes a relative name as typed); a typed pattern filters the
// view; Cancel gives no list; the folder-order mode writes the folder's
// order. The data-file filters and titles of the data kinds, the keys of
// the information pages, and the starter's pick remembered in the memo.
// The dialogue's keys and focus, the delete button's state, the favourites
// pane, the look-in tree and the pictures pane of an image folder pick.
#include "engine/files/file_dialogue.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/history_memo.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/file_dialogue_settings.h"
#include "engine/files/file_dialogue_starter.h"
#include "engine/files/file_icon.h"
#include "engine/files/file_view.h"
#include "engine/files/files_module.h"
#include "engine/files/folder_entry.h"
#include "engine/files/image_thumb.h"
#include "engine/files/thumb_frame.h"
#include "engine/platform/accelerator.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/menus/drop_list.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr EngineModule kDialogueTestModules[] = {kDrawingModule, kUiModule, kFilesModule};
// Make uses index 0 unless told otherwise, so ".txt" is the extension in force in most tests.
const std::vector<std::string> kTextFilters = {"Text files(.txt)", "Pictures(.png)"};

// Null becomes no value, while an empty list becomes an empty vector, so the two stay distinct. A
// null entry is turned into "", because a std::string can't be built from a null pointer. The list
// is deleted after copying.
std::optional<std::vector<std::string>> TakePaths(StringStream* paths) {
  if (!paths) return std::nullopt;
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < paths->count; ++i) texts.emplace_back(paths->Texts()[i] ? paths->Texts()[i] : "");
  DeleteStringStream(paths);
  return texts;
}

class FileDialogueTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kDialogueTestModules); }
  static void TearDownTestSuite() { RegisterModules(std::span(&kDrawingModule, 1)); }
  void SetUp() override {
    context_.workingPath = folder_.Path();
    std::filesystem::create_directory(folder_ / "sub");
    // One file matches each filter in kTextFilters, so a change of filter shows up as a change of
    // file in the view.
    for (const char* name : {"a.txt", "b.png"}) std::ofstream(folder_ / name) << "data";
  }
  void TearDown() override {
    unsetenv("WYM_DIALOG_ANSWER");
    // Runs before the fixture's members are destroyed, so the dialogues go while the context and
    // the folder still exist. A test that builds a dialogue by hand must add it to made_ too.
    for (FileDialogue* dialogue : made_) TreeNode::Free(dialogue);
  }

  // Builds a dialogue without opening its window. Type, path and filters are set before
  // Initialize, because the parts made there depend on them: the folder-order type, for one, gets
  // no name field. Tests that need further fields set, such as objectName or dataKind, repeat
  // these steps by hand.
  FileDialogue* Make(unsigned long type, const std::vector<std::string>& filters = kTextFilters, int index = 0) {
    auto* dialogue = new FileDialogue(ClassIdByName("FileDialog"), nullptr, nullptr);
    dialogue->dialogType = type;
    dialogue->path = NewString(folder_.Path().c_str());
    dialogue->filter = NewPathStream(filters);
    dialogue->filterindex = index;
    dialogue->Initialize();
    made_.push_back(dialogue);
    return dialogue;
  }

  // Types the text into the name field and presses OK; the result, none
  // while the dialogue stays open.
  std::optional<std::vector<std::string>> TypeAndConfirm(FileDialogue* dialogue, const std::string& typed) {
    // The folder-order mode has no name field; the typed text is then ignored and only OK is
    // pressed.
    if (TextLine* field = dialogue->body->nameField) field->SetText(typed.c_str(), 0);
    testing::internal::CaptureStderr();
    dialogue->body->Confirm();
    // Replaced on each call, so told_ holds the messages of the last confirmation only.
    told_ = testing::internal::GetCapturedStderr();
    // A copy is returned and the dialogue keeps its own, which GetSelectedFiles can still hand
    // over afterwards.
    return dialogue->result;
  }

  std::string In(const char* name) { return folder_ / name; }

  TempFolder folder_;
  AppContext context_;
  std::vector<FileDialogue*> made_;
  std::string told_;
};

using Paths = std::vector<std::string>;

TEST_F(FileDialogueTest, ConfirmingChecksTheTypedNameAsTheTypeSays) {
  const std::string folder = folder_.Path();
  // An empty told is found at position 0 of any text, so those rows test the choice alone. For a
  // save, "a" becomes "a.txt", which exists, so the dialogue asks and stays open; "a.doc" lacks
  // the filter's extension and becomes "a.doc.txt". The multiple type splits "a.txt, b.png" at the
  // comma and drops the blank. A folder typed for the file-or-folder type comes back in brackets
  // with the filter's extension.
  struct Case {
    unsigned long type;
    const char* typed;
    std::optional<Paths> chosen;
    const char* told;
  } const cases[] = {
      {kFileDialogueLoad, "a.txt", Paths{In("a.txt")}, ""},
      {kFileDialogueLoad, "missing.txt", std::nullopt, "File Not exist!"},
      {kFileDialogueLoad, "", std::nullopt, ""},
      {kFileDialogueSave, "report", Paths{In("report.txt")}, ""},
      {kFileDialogueSave, "a.doc", Paths{In("a.doc.txt")}, ""},
      {kFileDialogueSave, "a", std::nullopt, "already exists"},
      {kFileDialoguePick, "bad*name", std::nullopt, "invalid file name"},
      {kFileDialoguePick, "later.txt", Paths{In("later.txt")}, ""},
      {kFileDialoguePickFolder, "new/place", Paths{In("new/place")}, ""},
      {kFileDialoguePickFileOrFolder, folder.c_str(), Paths{"(" + folder + ").txt"}, ""},
      {kFileDialogueMultiple, "a.txt, b.png", Paths{In("a.txt"), In("b.png")}, ""},
  };
  for (const Case& c : cases) {
    // Each row gets a new dialogue, so no result or typed name carries over from the row before.
    FileDialogue* dialogue = Make(c.type);
    EXPECT_EQ(TypeAndConfirm(dialogue, c.typed), c.chosen) << "type " << c.type << ", typed " << c.typed;
    EXPECT_NE(told_.find(c.told), std::string::npos) << told_;
  }
}

TEST_F(FileDialogueTest, ATypedPatternFiltersTheViewAndChoosesNothing) {
  FileDialogue* dialogue = Make(kFileDialogueLoad);
  FileView* view = dialogue->body->view;
  ASSERT_NE(view, nullptr);
  // The pattern from filter index 0, checked first so that the change to ".png" below is known to
  // come from the typed text.
  EXPECT_STREQ(view->filter, ".txt");
  EXPECT_EQ(TypeAndConfirm(dialogue, "*.png"), std::nullopt);
  EXPECT_STREQ(view->filter, ".png");
  // The typed pattern is not an entry of the filter list, so no index stands for it, even though
  // "Pictures(.png)" has the same extension.
  EXPECT_EQ(dialogue->body->filterindex, -1);
  std::string shown;
  // FileIconOf gives null for children that are not file icons, and these are skipped. The folder
  // "sub" stays visible under the pattern, while "a.txt" drops out.
  for (TreeNode* node : ChildrenOf(view->ActiveContainer(true)))
    if (FileIcon* icon = FileIconOf(node)) shown += std::string(icon->Name()) + ";";
  EXPECT_EQ(shown, "sub;b.png;");
}

TEST_F(FileDialogueTest, CancelGivesNoListAndOkHandsTheResultOverOnce) {
  FileDialogue* cancelled = Make(kFileDialogueLoad);
  // A valid name is typed first, so the empty list comes from Cancel and not from an empty field.
  cancelled->body->nameField->SetText("a.txt", 0);
  cancelled->body->Cancel();
  EXPECT_TRUE(cancelled->GetSelectedFiles(false).empty());
  EXPECT_EQ(cancelled->closeReason, kCloseCancel);

  FileDialogue* confirmed = Make(kFileDialogueLoad);
  ASSERT_TRUE(TypeAndConfirm(confirmed, "a.txt"));
  EXPECT_EQ(confirmed->GetSelectedFiles(false), Paths{In("a.txt")});
  // The name is changed between the two calls to tell their sources apart: the first hands over
  // the confirmed result and uses it up, the second reads the field.
  confirmed->body->nameField->SetText("b.png", 0);
  EXPECT_EQ(confirmed->GetSelectedFiles(false), Paths{In("b.png")}) << "then the body's current choice";
}

TEST_F(FileDialogueTest, TheFolderOrderModeWritesTheShownFilesInOrder) {
  // A file that must stay out of the written order: the expected list closes its quote right after
  // "b.png", and leaves out the folder "sub" as well.
  std::ofstream(folder_ / "old.yspc") << "//";
  // With no filters there is no extension to put after the bracketed folder, so the result ends in
  // ".*".
  FileDialogue* dialogue = Make(kFileDialogueFolderOrder, {});
  EXPECT_EQ(dialogue->body->nameField, nullptr) << "no name field in this mode";
  // The order file is written while OK is handled, so the test stops here on a failure instead of
  // reading a file that may not exist.
  ASSERT_EQ(TypeAndConfirm(dialogue, ""), Paths{"(" + folder_.Path() + ").*"});
  std::ifstream written(folder_ / "_dir.yspc");
  // The empty braces make the end-of-stream iterator, so the whole file is read.
  const std::string text((std::istreambuf_iterator<char>(written)), {});
  EXPECT_NE(text.find("object _dir: DirSpec"), std::string::npos) << text;
  EXPECT_NE(text.find("file_list = \"a.txt,b.png\""), std::string::npos) << text;
}

TEST_F(FileDialogueTest, TheDataKindChoosesFiltersTitleAndType) {
  // Here type is what the caller asks for and opens is what the dialogue gets. A save usually
  // stays a save, but "exe" asked as a save comes back with 0, as the load rows do. Kinds are
  // matched by case: "Sound" finds no filters and gets the general title, unlike "sound".
  struct Case {
    const char* kind;
    unsigned long type;
    size_t filters;
    const char* last;
    const char* title;
    unsigned long opens;
  } const cases[] = {
      {"multimedia", kFileDialogueLoad, 9, "ScriptY Files(.yobj;.yexe)", "Select Multimedia File", 0},
      {"multimedia", kFileDialogueSave, 9, "ScriptY Files(.yobj;.yexe)", "Save Multimedia", 1},
      {"sound", kFileDialogueLoad, 5, "RIFF files(.rif)", "Select Sound", 0},
      {"sound1", kFileDialogueSave, 5, "RIFF files(.rif)", "Save Sound", 1},
      {"movie", kFileDialogueMultiple, 5, "QuickTime Movie(.mov;.qt)", "Select Movie", 4},
      {"cursor", kFileDialogueSave, 1, "Cursor File(.cur;.ani)", "Save Cursor", 1},
      {"3ddata", kFileDialogueLoad, 3, "3D data(.d)", "Select 3D data", 0},
      {"imageframes", kFileDialogueLoad, 0, "", "Select Image", 0},
      {"pick", kFileDialogueSave, 0, "", "Select File Path and Name", 1},
      {"exe", kFileDialogueSave, 1, "Applications(.exe)", "Select Application", 0},
      {"zip", kFileDialogueLoad, 1, "Zip File(.zip)", "Select File Path and Name", 0},
      {"scripty", kFileDialogueLoad, 1, "ScriptY Files(.yobj;.ycls;.yexe;.ybin;.yspc)", "Select ScriptY File", 0},
      {"scriptys", kFileDialogueLoad, 1, "ScriptY Files(.yobj;.ycls;.yspc)", "Select ScriptY File", 0},
      {"scriptye", kFileDialogueLoad, 2, "Applications(.exe)", "Select Corlund Application", 0},
      {"Sound", kFileDialogueLoad, 0, "", "Select Data", 0},
      {nullptr, kFileDialogueSave, 0, "", "Save Data", 1},
  };
  for (const Case& c : cases) {
    const DataFileChoice choice = DataFileFilters(c.kind, c.type);
    const char* kind = c.kind ? c.kind : "(none)";
    EXPECT_EQ(choice.filters.size(), c.filters) << kind;
    // Calling back() on an empty vector is undefined, so kinds without filters are compared as "".
    EXPECT_EQ(choice.filters.empty() ? "" : choice.filters.back(), c.last) << kind;
    EXPECT_EQ(choice.title, c.title) << kind;
    EXPECT_EQ(choice.type, c.opens) << kind;
  }
  EXPECT_EQ(DataFileFilters("multimedia", 0).filters.front(), "All multimedia file(.*)");
}

TEST_F(FileDialogueTest, TheInformationPageFollowsTypeAndKind) {
  // The type comes first: picking a folder or ordering files gives the same key whatever the kind.
  // Otherwise a kind names its own page, and "gradient" and "rainbow" gain an "a" in the save and
  // file-or-folder rows while "brush" does not. An empty kind counts as none, so the multiple type
  // falls back to "openfile".
  struct Case {
    unsigned long type;
    const char* kind;
    const char* key;
  } const cases[] = {
      {kFileDialogueFolderOrder, "image", "orderfile"}, {kFileDialoguePickFolder, "image", "selfolder"},
      {kFileDialogueFolderItems, nullptr, "selfolder"}, {kFileDialogueSave, "gradient", "gradienta"},
      {kFileDialogueLoad, "gradient", "gradient"},      {kFileDialoguePickFileOrFolder, "rainbow", "rainbowa"},
      {kFileDialogueSave, "brush", "brush"},            {kFileDialogueSave, nullptr, "savefile"},
      {kFileDialogueMultiple, "", "openfile"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileDialogueInfoKey(c.type, c.kind), c.key) << c.type;
}

TEST_F(FileDialogueTest, FiltersAreFoundByExtensionAndApplyTheirFirstOne) {
  const std::vector<std::string> sound = DataFileFilters("sound", 0).filters;
  // The extension is passed without its dot and matched without regard to case. The result is an
  // index into the list, or -1 when no filter has it.
  EXPECT_EQ(FindFilterOfExtension(sound, "MID"), 3);
  EXPECT_EQ(FindFilterOfExtension(sound, "xyz"), -1);
  const std::vector<std::string> texts = {"Texts(.txt;.text)", "Everything(*.*)"};
  // Filter 0 accepts ".txt" and ".text" but appends only the first. So "a.doc" becomes
  // "a.doc.txt", while "notes.TEXT" already matches in another case and stays. The "*.*" filter
  // has no extension to add, and the indexes -1 and 2 lie outside the list, so "x" is left alone
  // in those three rows.
  struct Case {
    const char* name;
    int index;
    const char* applied;
  } const cases[] = {
      {"report", 0, "report.txt"}, {"a.doc", 0, "a.doc.txt"}, {"notes.TEXT", 0, "notes.TEXT"},
      {"x", 1, "x"},               {"x", -1, "x"},            {"x", 2, "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyFilterExtension(c.name, texts, c.index), c.applied) << c.name;
}

TEST_F(FileDialogueTest, TheStarterPicksByTheHookAndRemembersTheFolder) {
  const std::string folder = folder_.Path();
  // One capture covers all three dialogues; the text is fetched once, after the last of them.
  testing::internal::CaptureStderr();
  EXPECT_EQ(TakePaths(StartDataFileDialogue(folder.c_str(), "notes", "a.txt", kFileDialogueLoad, nullptr, nullptr)),
            std::nullopt)
      << "nobody answers: Cancel";
  setenv("WYM_DIALOG_ANSWER", "0", 1);
  // The bracketed form carries both the folder and the extension. The ".mid" selects the matching
  // sound filter, which then turns "tune" into "tune.mid".
  const std::string midi = "(" + folder + ").mid";
  EXPECT_EQ(TakePaths(StartDataFileDialogue(midi.c_str(), "sound", "tune", kFileDialogueSave, nullptr, nullptr)),
            Paths{In("tune.mid")})
      << "the extension of the initial path chose the MIDI filter";
  EXPECT_EQ(TakePaths(StartDataFileDialogue(folder.c_str(), "notes", "a.txt", kFileDialogueLoad, nullptr, nullptr)),
            Paths{In("a.txt")});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Select Data: " + In("a.txt")), std::string::npos);
  VHistoryMemo* recent = RequestPersistMemo("recent", "notes", nullptr, kFileDialogueMemoItems);
  ASSERT_NE(recent, nullptr);
  // The memo keeps the folder of the chosen file, not the file's path, and it is filed under the
  // data kind "notes".
  EXPECT_STREQ(recent->FirstItem(), folder.c_str());
  ReleaseHistoryMemo(recent, nullptr);
}

// Alt+I, Alt+N, Alt+O and Alt+T reach the look-in list, the name field, the
// object-name field and the type list; the name field has the keyboard once
// the dialogue opens.
TEST_F(FileDialogueTest, AltKeysReachTheFieldsAndTheNameFieldTakesTheKeyboardOnOpening) {
  auto* dialogue = new FileDialogue(ClassIdByName("FileDialog"), nullptr, nullptr);
  // Registered at once, so TearDown frees the dialogue even if an ASSERT ends the test early.
  made_.push_back(dialogue);
  dialogue->dialogType = kFileDialogueSave;
  dialogue->path = NewString(folder_.Path().c_str());
  dialogue->filter = NewPathStream(kTextFilters);
  // Set before Initialize, since the object-name field is checked right after it. Make has no
  // parameter for this, so the dialogue is built by hand.
  dialogue->objectName = "scene";
  dialogue->Initialize();
  FileDialogFrame* body = dialogue->body;
  // Gives null when no accelerator is found or when it is of another class, so a missing key shows
  // as a failed comparison and not as a crash.
  auto target = [&](unsigned key) {
    auto* entry = dynamic_cast<AcceleratorObject*>(dialogue->FindAccelerator(key, kAccelAlt));
    return entry ? entry->target : nullptr;
  };
  // Checked first because a missing field and a missing key would both be null and compare equal
  // below.
  ASSERT_NE(body->objectField, nullptr);
  EXPECT_EQ(target('I'), body->lookIn);
  EXPECT_EQ(target('N'), body->nameField);
  EXPECT_EQ(target('O'), body->objectField);
  EXPECT_EQ(target('T'), body->typeList);
  // Moves the keyboard to the object-name field, so the check after OpenWindow shows that opening
  // brings it back to the name field.
  EXPECT_TRUE(dialogue->RunAccelerator('O', kAccelAlt));
  EXPECT_EQ(dialogue->GrabChild(), body->objectField);

  dialogue->OpenWindow("Save", 0);
  EXPECT_EQ(dialogue->GrabChild(), body->nameField);
  dialogue->CloseWindow();
}

TEST_F(FileDialogueTest, TheDeleteButtonActsOnFilesAndOnFoldersBelowAMountPoint) {
  // An absolute folder below the root qualifies; the root itself, an empty path and the relative
  // name "Desktop" do not.
  EXPECT_TRUE(IsDeletableFolder(folder_.Path()));
  EXPECT_FALSE(IsDeletableFolder("/"));
  EXPECT_FALSE(IsDeletableFolder(""));
  EXPECT_FALSE(IsDeletableFolder("Desktop"));

  FileDialogue* dialogue = Make(kFileDialogueLoad);
  FileDialogFrame* body = dialogue->body;
  ButtonIcon* remove = body->tools[2];
  ASSERT_NE(remove, nullptr);
  auto disabled = [&] { return (remove->state & kDrawStateDisabled) != 0; };
  // Plays a press of the sixth tool by notifying the body directly. The delete button is looked at
  // afterwards, so each folder change below is followed by this call.
  auto pressColumns = [&] { body->ActionNotify(body->tools[5], kFileViewButtonPressed, nullptr); };

  body->ChangeFolder("/", true);
  pressColumns();
  EXPECT_TRUE(disabled()) << "the root";
  body->ChangeFolder(folder_.Path(), true);
  pressColumns();
  EXPECT_FALSE(disabled()) << "a folder below it";

  body->view->ShowList();
  remove->Disable(0);
  // Asked for after ShowList, so that the icon is looked up and selected in the container now on
  // show.
  Frame* shown = body->view->ActiveContainer(true);
  ASSERT_NE(shown, nullptr);
  for (TreeNode* node : ChildrenOf(shown))
    if (FileIcon* icon = FileIconOf(node); icon && std::string(icon->Name()) == "a.txt")
      shown->Select(icon, kSelectAlone, 0, 0);
  // Tells the body about the new selection, upon which the delete button must be enabled for a
  // file.
  body->ActionNotify(body->view, kActionSelectChanged, nullptr);
  EXPECT_FALSE(disabled()) << "a chosen file";
}

// With the favourites shown, a file icon dropped on the left pane (or on one
// of its entries) joins the favourite memo; an entry dragged out of the pane
// leaves the memo it shows; the history takes no drops.
TEST_F(FileDialogueTest, TheFavouritesTakeDroppedItemsAndLoseRemovedEntries) {
  auto* dialogue = new FileDialogue(ClassIdByName("FileDialog"), nullptr, nullptr);
  made_.push_back(dialogue);
  dialogue->dialogType = kFileDialogueLoad;
  // The favourites memo lives in this state object, so it is created and filled before Initialize,
  // while the dialogue is being put together by hand.
  dialogue->memory = std::make_unique<FileDialogueState>(dialogue, kFileDialogueLoad);
  GetFileDialogueSetting(*dialogue->memory, "FileDialog", "notes", folder_.Path().c_str(), nullptr, 640, 480);
  dialogue->path = NewString(folder_.Path().c_str());
  dialogue->Initialize();
  VHistoryMemo* favorite = dialogue->memory->favorite;
  ASSERT_NE(favorite, nullptr);
  // Earlier entries would upset the exact counts below, so the memo is emptied here and again at
  // the end.
  favorite->DeleteAllItems();
  FileDialogueMemoList* pane = dialogue->leftList;
  ASSERT_NE(pane, nullptr);

  // Reads the pane's children anew on each call, because drops and deletions change them. Icon
  // pointers from an earlier call should not be kept across such a change.
  auto entries = [&] {
    std::vector<FileIcon*> icons;
    for (TreeNode* node : ChildrenOf(pane))
      if (FileIcon* icon = FileIconOf(node)) icons.push_back(icon);
    return icons;
  };
  auto* dropped = new FileIcon(nullptr, nullptr);
  dropped->path = NewString(In("sub").c_str());
  // The last argument tells a query (1) from a real drop (0). A negative result refuses the item,
  // a positive one accepts it.
  EXPECT_LT(pane->TakeDroppedItem(dropped, nullptr, 0, 0, 1), 0) << "the history takes no drops";
  // The pane starts out showing the history; this switches the same list to the favourites.
  dialogue->ToggleLeftPane();
  EXPECT_GT(pane->TakeDroppedItem(dropped, nullptr, 0, 0, 1), 0);
  EXPECT_EQ(favorite->NumberOfItems(), 0) << "a query changes nothing";
  EXPECT_GT(pane->TakeDroppedItem(dropped, nullptr, 0, 0, 0), 0);
  // The icon's path is replaced by hand, so the old string is freed first.
  MemFree(dropped->path);
  dropped->path = NewString(In("a.txt").c_str());
  // The test stops here if the list is empty, since front() on the next line needs an entry.
  ASSERT_EQ(entries().size(), 1u);
  EXPECT_GT(entries().front()->TakeDroppedItem(dropped, nullptr, 0, 0, 0), 0) << "an entry hands the drop on";
  // The icon is freed before the memo is read, so the memo's entries must not depend on the icon's
  // own path string.
  TreeNode::Free(dropped);
  // The newest entry comes first: "sub" was dropped before "a.txt" and now follows it. NextItem
  // carries on from FirstItem, so the order of these two calls matters.
  EXPECT_STREQ(favorite->FirstItem(), In("a.txt").c_str());
  EXPECT_STREQ(favorite->NextItem(), In("sub").c_str());
  ASSERT_EQ(entries().size(), 2u);

  // The front entry is "a.txt". Deleting it through the pane must take it out of the memo as well,
  // which leaves "sub" alone.
  pane->DeleteChild(entries().front(), 0, 0);
  EXPECT_EQ(favorite->NumberOfItems(), 1);
  EXPECT_STREQ(favorite->FirstItem(), In("sub").c_str());
  favorite->DeleteAllItems();
}

// The look-in list holds the places from the desktop down to the current
// folder; the virtual places show language keys; choosing an entry above
// the current folder goes there.
TEST_F(FileDialogueTest, TheLookInListIsTheTreeFromTheDesktopDownToTheFolder) {
  FileDialogue* dialogue = Make(kFileDialogueLoad);
  FileDialogFrame* body = dialogue->body;
  Frame* entries = body->lookIn->ListFrame();
  ASSERT_NE(entries, nullptr);
  FolderTreeItem* desktop = nullptr;
  // Takes the first child that is a folder entry and passes over children of other kinds.
  for (TreeNode* node : ChildrenOf(entries))
    if (!desktop) desktop = FolderTreeItemOf(node);
  ASSERT_NE(desktop, nullptr);
  EXPECT_STREQ(desktop->text, "@Desktop");
  EXPECT_TRUE(desktop->iconFlags & kIconExpanded);
  std::vector<std::string> tops;
  for (TreeNode* node : ChildrenOf(desktop))
    if (auto* entry = FolderTreeItemOf(node)) tops.emplace_back(entry->text ? entry->text : "");
  EXPECT_EQ(tops, (std::vector<std::string>{"@My Documents", "@MyCollection", "@Category", "@My Computer",
                                            "@NetworkNeighbor"}));
  auto* current = FolderTreeItemOf(entries->CurrentSelected());
  ASSERT_NE(current, nullptr);
  // The entry's path is converted to the system's form before it is compared with the temporary
  // folder's path.
  EXPECT_EQ(std::string(GetOSDirPath(current->path.c_str())), folder_.Path());
  // Climbs from the current folder through its parents to the list frame, so the folder and
  // everything above it must be expanded. The loop relies on the entry lying below that frame.
  for (TreeNode* node = current; node != entries; node = node->parent)
    EXPECT_TRUE(FolderTreeItemOf(node)->iconFlags & kIconExpanded) << FolderTreeItemOf(node)->path;

  auto* above = FolderTreeItemOf(current->parent);
  ASSERT_NE(above, nullptr);
  const std::string parent = GetOSDirPath(above->path.c_str());
  EXPECT_EQ(parent, std::filesystem::path(folder_.Path()).parent_path().string());
  // The selection is set before the body is notified, because the notification carries no entry of
  // its own and the body has to get it from the list.
  entries->Select(above, kSelectAloneQuiet, 0, 0);
  body->ActionNotify(body->lookIn, kActionSelectChanged, nullptr);
  EXPECT_EQ(body->CurrentFolder(), parent);
  // The selected entry is asked for again, since the folder change may have altered the tree.
  EXPECT_EQ(std::string(GetOSDirPath(FolderTreeItemOf(entries->CurrentSelected())->path.c_str())), parent)
      << "the tree follows";
}

// A folder pick for images shows the current folder's pictures beside the
// body instead of the remembered folders, and follows the body's folder.
TEST_F(FileDialogueTest, AnImageFolderPickShowsTheFoldersPicturesBesideTheBody) {
  const std::filesystem::path picture = std::filesystem::path(WYM_TEST_DATA) / "frame_wrap/blue.png";
  std::filesystem::copy_file(picture, folder_ / "sub/one.png");
  // The extension in capitals must still count as a picture.
  std::filesystem::copy_file(picture, folder_ / "sub/two.PNG");
  auto names = [](ThumbFrame* pane) {
    std::vector<std::string> shown;
    for (ImageThumb* cell : pane->Cells()) shown.emplace_back(cell->Name());
    return shown;
  };
  FileDialogue* other = Make(kFileDialoguePickFolder);
  EXPECT_EQ(other->thumbPane, nullptr) << "no data kind";

  auto* dialogue = new FileDialogue(ClassIdByName("FileDialog"), nullptr, nullptr);
  made_.push_back(dialogue);
  dialogue->dialogType = kFileDialoguePickFolder;
  // Set before Initialize. The data kind makes the difference here: the dialogue above has the
  // same type but no kind, and gets no pictures pane.
  dialogue->dataKind = "imageframes";
  dialogue->path = NewString(folder_.Path().c_str());
  dialogue->Initialize();
  ThumbFrame* pane = dialogue->thumbPane;
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(dialogue->leftList, nullptr);
  // The file holds only the word "data" and no real image, so cells are made by file name and not
  // by content. "a.txt" and the folder "sub" get none.
  EXPECT_EQ(names(pane), std::vector<std::string>{"b.png"});
  // The pane pointer taken earlier is used again after the change: the same pane is refilled, not
  // replaced.
  dialogue->body->ChangeFolder(In("sub"), true);
  EXPECT_EQ(names(pane), (std::vector<std::string>{"one.png", "two.PNG"}));
}

}  // namespace
