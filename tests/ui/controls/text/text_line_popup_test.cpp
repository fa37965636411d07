// The pop-up editor and the cookie of text inputs: address prefixes and
// matching, the pop-up that follows typing and hides past 19 characters,
// committed texts remembered, the one-line editor's answers, and a password
// input that never offers its text.
#include "engine/ui/controls/text/text_line_popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/history_memo.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/app_dialogue.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/sizable.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/menus/drop_item.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"
#include "tests/support/temp_folder.h"

namespace {

// The list entries of the file module, as far as the editors use them: a
// drawable that keeps its text.
class TextEntry : public Sizable {
 public:
  using Sizable::Sizable;
  ~TextEntry() override = default;
  // A null value is stored as an empty text, so GetText has a valid string to return in either
  // case.
  bool SetText(const char* value, unsigned char) override {
    text_ = value ? value : "";
    return true;
  }
  const char* GetText() override { return text_.c_str(); }

 private:
  std::string text_;
};

void RegisterTextEntries() {
  // A second registration under the same name is avoided, so this also works in a program where
  // the class is already registered.
  if (!RegisteredType("StringIcon")) new MakingClass<TextEntry>("StringIcon", KernelType(kKernelSizable));
}

void RegisterEntriesForTest(ModuleRegistrar& registrar) {
  // In the place of the list entries of the files module.
  registrar.ClassUnit("InitializeIconClasses", RegisterTextEntries);
}

// The modules are registered in this order. The entry class comes last and needs nothing but the
// kernel type it is derived from.
constexpr EngineModule kPopupTestModules[] = {kDrawingModule, kUiModule, {"entries", RegisterEntriesForTest}};

TEST(CookieMatching, AddressPrefixesAreStrippedFromTypedAndStoredTexts) {
  const struct {
    const char* typed;
    size_t stripped;
  } typed[] = {{"h", 1},        {"ww", 2},          {"htt", 3},           {"www.", 4},   {"https", 5},
               {"http:/", 6},   {"http://abc", 7},  {"https://", 8},      {"http://w", 8}, {"https://ww", 10},
               {"http://www.", 11}, {"https://www.abc", 12}, {"abc", 0}, {"www.abc", 4}, {"HTTP://x", 7}};
  for (const auto& c : typed) EXPECT_EQ(TypedUrlPrefix(c.typed), c.stripped) << c.typed;
  EXPECT_EQ(StoredUrlPrefix("https://www.abc.org"), 12u);
  EXPECT_EQ(StoredUrlPrefix("http://www.abc.org"), 11u);
  EXPECT_EQ(StoredUrlPrefix("https://abc.org"), 8u);
  EXPECT_EQ(StoredUrlPrefix("http://abc.org"), 7u);
  EXPECT_EQ(StoredUrlPrefix("www.abc.org"), 4u);
  EXPECT_EQ(StoredUrlPrefix("abc.org"), 0u);
}

TEST(CookieMatching, CandidatesContinueTheTypedTextAndAreLonger) {
  const std::vector<std::string> entries = {"https://www.abcd.org", "abc", "ABCDE", "xyz", "http://abz.net"};
  // Both sides lose their prefix before they are compared. The typed text becomes "abc", which
  // "abcd.org" and "ABCDE" continue, while "abc" is no longer than the typed text and "abz.net"
  // differs in its third letter.
  EXPECT_EQ(CookieCandidates("http://abc", true, entries),
            (std::vector<std::string>{"https://www.abcd.org", "ABCDE"}));
  EXPECT_TRUE(CookieCandidates("htt", true, entries).empty()) << "nothing is left of a bare prefix";
  EXPECT_EQ(CookieCandidates("abc", false, entries), (std::vector<std::string>{"ABCDE"}))
      << "an equal entry is not offered; without URL mode prefixes count";
  EXPECT_TRUE(CookieCandidates(" \t", false, entries).empty());
  // The name of the cookie decides whether prefixes are ignored, so renaming a cookie can change
  // what it offers.
  EXPECT_TRUE(IsUrlCookie("urlHistory"));
  EXPECT_FALSE(IsUrlCookie("names"));
}

class TextLinePopupTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kPopupTestModules); }
  void SetUp() override {
    // The working path is set before anything else, so that whatever is written below it lands in
    // the temporary folder. That folder is declared before the context and therefore outlives it.
    context_.workingPath = folder_.Path();
    context_.LoadAppFonts();
    root_ = new Frame(context_.GetObjectClass("Frame")->ClassID(), "root", nullptr);
    root_->width = kGeoPixelZero + 600;
    root_->height = kGeoPixelZero + 300;
    root_->Initialize();
  }
  void TearDown() override { TreeNode::Free(root_); }

  TextLine* Make(const char* cookie, uint32_t style = 0) {
    auto* input = new TextLine(context_.GetObjectClass("TextInput")->ClassID(), "input", root_);
    // Style, place, width and cookie are set before Initialize, so that it already finds them. The
    // input hangs below root_ and goes with it in TearDown, so tests do not free it.
    input->style = style;
    input->x = 0;
    input->y = 0;
    input->width = kGeoPixelZero + 200;
    if (cookie) input->cookie = NewString(cookie);
    input->Initialize();
    return input;
  }
  // Adds the texts in the given order, which makes the last one the newest. Each request is paired
  // with a release that names the same owner, here and in Entries.
  void Remember(const char* cookie, const std::vector<std::string>& texts) {
    VHistoryMemo* memo = RequestPersistMemo("cookie", cookie, root_, 100);
    ASSERT_NE(memo, nullptr);
    for (const std::string& text : texts) memo->AddItem(text.c_str());
    ReleaseHistoryMemo(memo, root_);
  }
  std::vector<std::string> Entries(const char* cookie) {
    std::vector<std::string> entries;
    VHistoryMemo* memo = RequestPersistMemo("cookie", cookie, root_, 100);
    if (!memo) return entries;
    // The walk runs from the newest text to the oldest: after "a", "b" and "c" were remembered,
    // "c" comes first. A cookie without a memo gives an empty list.
    for (const char* item = memo->FirstItem(); item; item = memo->NextItem()) entries.emplace_back(item);
    ReleaseHistoryMemo(memo, root_);
    return entries;
  }
  static void Type(TextLine* input, const std::string& keys) {
    for (char c : keys) {
      const char chars[2] = {c, 0};
      // The cast to unsigned char keeps bytes above 127 from turning into negative key codes where
      // char is signed.
      input->WhenKey(static_cast<unsigned char>(c), chars);
    }
  }
  // An input may not have a sheet yet, so the pointer is tested before the sheet is asked.
  static bool PopupShown(TextLine* input) { return input->cookieSheet && input->cookieSheet->IsOpen(); }

  TempFolder folder_;
  AppContext context_;
  Frame* root_ = nullptr;
};

TEST_F(TextLinePopupTest, TypingOffersEntriesUntilTheTwentiethCharacter) {
  Remember("URLs", {"https://www.abcdefghijklmnopqrstuvwxyz.org"});
  TextLine* input = Make("URLs");
  Type(input, "htt");
  EXPECT_FALSE(PopupShown(input)) << "a bare prefix offers nothing";
  Type(input, "p://abc");
  EXPECT_TRUE(PopupShown(input));
  Type(input, "defghijkl");
  ASSERT_EQ(input->Content().size(), 19u);
  EXPECT_TRUE(PopupShown(input));
  Type(input, "m");
  EXPECT_FALSE(PopupShown(input)) << "the 20th character hides the pop-up";
  input->WhenKey(kKeyBack, "");
  EXPECT_TRUE(PopupShown(input));
  input->WhenKey(kKeyEsc, "");
  EXPECT_FALSE(PopupShown(input));
}

TEST_F(TextLinePopupTest, CommittedTextsAreRememberedButNeverAPasswords) {
  TextLine* input = Make("names");
  Type(input, "  alice");
  // Losing the keyboard is what commits the text here, as no Enter is sent.
  input->LoseKeyboard();
  EXPECT_EQ(Entries("names"), (std::vector<std::string>{"alice"})) << "leading blanks are skipped";
  // The password input shares the cookie "names" with the first one, so a remembered password
  // would show up in the very list that is read below.
  TextLine* secret = Make("names", kTextLinePassword);
  Type(secret, "alpha");
  EXPECT_FALSE(PopupShown(secret));
  secret->LoseKeyboard();
  EXPECT_EQ(Entries("names"), (std::vector<std::string>{"alice"}));
}

TEST_F(TextLinePopupTest, PickingAnEntryCommitsIt) {
  Remember("names", {"albert"});
  TextLine* input = Make("names");
  Type(input, "al");
  ASSERT_TRUE(PopupShown(input));
  // This entry is a plain Frame put into the list by hand. Choosing it closes the pop-up like any
  // other entry, but it has no text to hand over, so the typed "al" stays.
  auto* entry = new Frame(context_.GetObjectClass("Frame")->ClassID(), "entry", input->cookieList);
  entry->Initialize();
  input->cookieList->ChooseChild(entry, kDropSelection, false);
  EXPECT_EQ(input->Content(), "al") << "only a StringIcon entry gives its text";
  EXPECT_FALSE(PopupShown(input));
}

TEST_F(TextLinePopupTest, TheOneLineEditorAnswersFalseAfterCancel) {
  TextLine* input = Make(nullptr);
  input->SetText("kept", 0);
  std::string result;
  // Nobody answers the dialogue in a test, so it comes back as cancelled. StartPopupEdit takes the
  // same way and must then leave the input's text alone.
  EXPECT_FALSE(StartTextEditDialogue("text", result, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  input->StartPopupEdit("Edit");
  EXPECT_EQ(input->Content(), "kept") << "a cancelled edit leaves the input";
}

TEST_F(TextLinePopupTest, TheEditorFramesEnterAndOkayCloseWithOkayAndCancelWithCancel) {
  auto* dialogue = new AppDialogue(nullptr, nullptr);
  auto* frame = new TextEditPopupFrame(context_.GetObjectClass("Frame")->ClassID(), nullptr, dialogue);
  // Layout creates the input and the buttons, so the frame's members can be used only after it.
  frame->Layout("Name", "names");
  ASSERT_NE(frame->input, nullptr);
  // This flag marks the input as the editor's own, which keeps its menu from offering the editor
  // once more.
  EXPECT_TRUE(frame->input->lineState & kTextLineInEditor);
  EXPECT_STREQ(frame->input->cookie, "names");
  frame->ActionNotify(frame->input, kTextLineEnter, nullptr);
  EXPECT_EQ(dialogue->closeReason, kCloseOkay);
  // Cancel stands between the two Okay answers, so each of the three notifications has to change
  // the reason to pass.
  frame->ActionNotify(frame->cancel, kDropActivated, nullptr);
  EXPECT_EQ(dialogue->closeReason, kCloseCancel);
  frame->ActionNotify(frame->okay, kDropActivated, nullptr);
  EXPECT_EQ(dialogue->closeReason, kCloseOkay);
  TreeNode::Free(dialogue);
}

TEST_F(TextLinePopupTest, APasswordInputNeverStartsTheEditor) {
  TextLine* secret = Make(nullptr, kTextLinePassword);
  secret->SetText("pw", 0);
  secret->StartPopupEdit(nullptr);
  EXPECT_EQ(secret->Content(), "pw");
}

TEST_F(TextLinePopupTest, AnInputFreedWhileItHoldsTheKeyboardLetsItGoSafely) {
  auto* window = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
  ASSERT_NE(window, nullptr);
  auto* input = new TextLine(context_.GetObjectClass("TextInput")->ClassID(), "held", window);
  input->cookie = NewString("names");
  input->Initialize();
  // The order builds up all that the input must let go of: first the keyboard, then typed text
  // with a cookie, then a selection. The check on GrabChild makes sure that the window really
  // points at the input when it is freed.
  input->SetGrabKeyboard();
  ASSERT_EQ(window->GrabChild(), input);
  Type(input, "abc");
  input->SelectAll();
  ASSERT_TRUE(input->HasSelection());
  // The window goes with the input inside it: the input loses the keyboard
  // after its caret, mark and pop-up went, and must not reach them.
  TreeNode::Free(window);
}

TEST_F(TextLinePopupTest, TheListEditorRemovesClearsAddsAndPicks) {
  Remember("names", {"a", "b", "c"});
  auto* dialogue = new AppDialogue(nullptr, nullptr);
  auto* frame = new HistoryListFrame(context_.GetObjectClass("Frame")->ClassID(), nullptr, dialogue);
  // The third argument is the text that the add button will store, and it is not in the list yet.
  frame->Layout("cookie", "names", "d");
  auto texts = [&] {
    std::vector<std::string> shown;
    // The list also has children that are not entries, so the class is checked before a text is
    // read.
    for (TreeNode* node : ChildrenOf(frame->list))
      if (InClassNamed(NamedObjectOf(node), "StringIcon")) shown.emplace_back(NamedObjectOf(node)->GetText());
    return shown;
  };
  ASSERT_EQ(texts(), (std::vector<std::string>{"c", "b", "a"}));
  // The entry is looked up by its text because selecting needs the object itself. Once it has been
  // removed below, this pointer must not be used again.
  NamedDrawingObject* b = nullptr;
  for (TreeNode* node : ChildrenOf(frame->list))
    if (InClassNamed(NamedObjectOf(node), "StringIcon") && std::string(NamedObjectOf(node)->GetText()) == "b")
      b = DrawableOf(node);
  ASSERT_NE(b, nullptr);
  frame->list->Select(b, kSelectAlone, 0, 0);
  frame->ActionNotify(frame->remove, kDropActivated, nullptr);
  EXPECT_EQ(texts(), (std::vector<std::string>{"c", "a"}));
  // Entries opens the memo anew, so this sees what was stored and not what the frame displays.
  EXPECT_EQ(Entries("names"), (std::vector<std::string>{"c", "a"})) << "saved at once";
  // The list read "c", "b", "a", so the entry that followed "b" is "a".
  EXPECT_EQ(frame->Chosen(), std::optional<std::string>("a")) << "the next entry takes the selection";
  frame->ActionNotify(frame->select, kDropActivated, nullptr);
  EXPECT_EQ(dialogue->closeReason, kCloseOkay);
  // The frame goes on working after select has set the reason, because nothing here runs the
  // dialogue's loop. Clear empties both the list and the stored cookie, so "d" stands alone after
  // add.
  frame->ActionNotify(frame->clear, kDropActivated, nullptr);
  EXPECT_TRUE(texts().empty());
  EXPECT_TRUE(Entries("names").empty());
  frame->ActionNotify(frame->add, kDropActivated, nullptr);
  EXPECT_EQ(texts(), (std::vector<std::string>{"d"}));
  EXPECT_EQ(Entries("names"), (std::vector<std::string>{"d"}));
  frame->ActionNotify(frame->close, kDropActivated, nullptr);
  EXPECT_EQ(dialogue->closeReason, kCloseCancel);
  TreeNode::Free(dialogue);
  EXPECT_FALSE(StartCookieEditDialogue("cookie", "names", nullptr, nullptr, nullptr, nullptr))
      << "closed unanswered, nothing is chosen";
}

// The names of the entries of the open pop-up menu.
std::vector<std::string> MenuEntries(NamedObject* node) {
  std::vector<std::string> names;
  for (TreeNode* child : ChildrenOf(node)) {
    NamedObject* object = NamedObjectOf(child);
    // A child that is no named object has neither a name nor children to visit, and a menu item
    // without a name is left out.
    if (!object) continue;
    if (InClassNamed(object, "MenuItem") && object->Name()) names.emplace_back(object->Name());
    // Submenus are searched too, with their items placed right after the item that holds them.
    for (const std::string& inner : MenuEntries(object)) names.push_back(inner);
  }
  return names;
}

TEST_F(TextLinePopupTest, TheMenuOffersTheEditorAndTheListEditorWhereTheyApply) {
  auto menuOf = [&](TextLine* input) {
    // The menu is left in the context instead of being returned. Its names are copied before it is
    // deleted, and deleting it each time keeps one input's menu from being read as the next one's.
    input->GetInstanceMenu(nullptr);
    std::vector<std::string> names = context_.popupMenu ? MenuEntries(context_.popupMenu) : std::vector<std::string>{};
    context_.DeletePopMenu();
    return names;
  };
  auto has = [](const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  TextLine* plain = Make("names");
  plain->SetText("x", 0);
  const std::vector<std::string> offered = menuOf(plain);
  EXPECT_TRUE(has(offered, "EditText"));
  EXPECT_TRUE(has(offered, "EditCookie"));
  TextLine* inEditor = Make(nullptr);
  inEditor->lineState |= kTextLineInEditor;
  inEditor->SetText("x", 0);
  EXPECT_FALSE(has(menuOf(inEditor), "EditText")) << "the editor's own input";
  TextLine* secret = Make("names", kTextLinePassword);
  // The password input has a text and a cookie just like the plain one, so its style is the one
  // reason left for the two entries to be missing.
  secret->SetText("x", 0);
  const std::vector<std::string> secretMenu = menuOf(secret);
  EXPECT_FALSE(has(secretMenu, "EditText"));
  EXPECT_FALSE(has(secretMenu, "EditCookie"));
}

}  // namespace
