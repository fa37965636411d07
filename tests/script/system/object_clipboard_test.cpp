#include "engine/script/system/object_clipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/os/headless_display.h"
#include "tests/support/script_host.h"
#include "tests/support/widgets.h"

namespace {

using namespace testing_support;

class ObjectClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stands in for the loader: each "object NAME" makes a child NAME of
    // the parent, appended last; a NAME starting with "bad" has errors.
    clipboard.compileObjects = [this](const std::string& text, NamedObject* parent) {
      // Recorded before anything is made, so a test can tell whether a paste got as far as
      // compiling, and with which text.
      compiledTexts.push_back(text);
      std::vector<NamedObject*> made;
      std::istringstream words(text);
      std::string word;
      while (words >> word) {
        // Words other than "object" are skipped, the quoted base folder among them. In "object
        // pasted1;" the next word is the name, and its semicolon is cut off below.
        if (word != "object" || !(words >> word)) continue;
        if (!word.empty() && word.back() == ';') word.pop_back();
        if (word.starts_with("bad")) continue;
        made.push_back(Make(word.c_str(), parent));
        // Registers an "enter" block as loading would, so that an empty RunningScripts after the
        // paste shows that the paste removed it.
        host.Context().RegisterScript(made.back(), new TestBlock("enter", made.back()));
      }
      return made;
    };
    parent = Make("parent", host.Root());
    Make("a", parent);
    Make("b", parent);
  }
  NamedObject* Make(const char* name, NamedObject* under) {
    return new NamedObject(KernelType(kKernelObject)->ClassID(), name, static_cast<NamedNode*>(under));
  }
  // A failed ASSERT leaves only this helper; the calling test goes on.
  void PutObjects(const char* text) { ASSERT_TRUE(clipboard.PutTextToClipboard(text, true, clipboard.ObjectFormat())); }
  std::vector<std::string> ChildNames() {
    std::vector<std::string> names;
    for (TreeNode* node : ChildrenOf(parent)) names.push_back(NameOf(NamedObjectOf(node)));
    return names;
  }
  // First and Next move a position kept in the list itself, hence the reference that is not const.
  static std::vector<std::string> Names(List<NamedObject*>& list) {
    std::vector<std::string> names;
    for (NamedObject* o = list.First(); o; o = list.Next()) names.push_back(NameOf(o));
    return names;
  }

  // The order of these members matters: the clipboard is built on the display's one and is
  // destroyed before it, and the host with its context outlives both.
  ScriptHost host;
  os::HeadlessDisplay display;
  ObjectClipboard clipboard{display.GetClipboard()};
  std::vector<std::string> compiledTexts;
  NamedObject* parent = nullptr;
};

TEST_F(ObjectClipboardTest, PastedObjectsComeFirstInTheirOrderWithoutAnAfterObject) {
  PutObjects("\"/app\" object pasted1; object pasted2");
  List<NamedObject*> pasted;
  EXPECT_TRUE(clipboard.GetObjectFromClipboard(pasted, parent, nullptr));
  EXPECT_EQ(Names(pasted), (std::vector<std::string>{"pasted1", "pasted2"}));
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"pasted1", "pasted2", "a", "b"}));
  EXPECT_EQ(NamedObjectOf(parent->MyChild("pasted2"))->parent, parent);
  EXPECT_TRUE(host.Context().RunningScripts.Empty());  // pasting runs no scripts
}

TEST_F(ObjectClipboardTest, PastedObjectsFollowTheAfterObject) {
  PutObjects("object p1 object bad1 object p2");
  List<NamedObject*> pasted;
  EXPECT_TRUE(clipboard.GetObjectFromClipboard(pasted, parent, NamedObjectOf(parent->MyChild("a"))));
  // bad1 yields no object, and p1 and p2 still keep their order between a and b. The text also
  // shows that a base folder may be absent.
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"a", "p1", "p2", "b"}));
}

// The script loader compiles the pasted text: an object with errors is
// dropped, the others keep their order, and their "enter" blocks do not run.
TEST(ObjectClipboardWithLoader, ObjectTextIsCompiledAndObjectsWithErrorsAreDropped) {
  ScriptHost host;
  os::HeadlessDisplay display;
  // Declared after the host and the display, so it is released before both.
  std::unique_ptr<ObjectClipboard> clipboard = AttachObjectClipboard(display.GetClipboard());
  ASSERT_TRUE(
      clipboard->PutTextToClipboard("\"/nowhere\"\n"
                                    "object first { n : Int = 1; enter { n = 5; } };\n"
                                    "object broken { n : Int = 1; ~~; };\n"
                                    "object second { };",
                                    true, clipboard->ObjectFormat()));
  List<NamedObject*> pasted;
  EXPECT_TRUE(clipboard->GetObjectFromClipboard(pasted, host.Root(), nullptr));
  std::vector<std::string> names;
  for (NamedObject* o = pasted.First(); o; o = pasted.Next()) names.push_back(NameOf(o));
  EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
  // The object with errors must not stay behind in the tree either.
  EXPECT_EQ(host.Root()->MyChild("broken"), nullptr);
  TaggedValue n;
  ASSERT_TRUE(NamedObjectOf(host.Root()->MyChild("first"))->GetAttributeValue("n", n));
  // The attribute keeps its initial value; had the "enter" block run, it would be 5.
  EXPECT_EQ(n.value.i, 1);
  EXPECT_TRUE(host.Context().RunningScripts.Empty());
}

TEST_F(ObjectClipboardTest, PasteAnswersFalseWhenNothingWasPasted) {
  List<NamedObject*> pasted;
  // Text only: nothing is compiled.
  ASSERT_TRUE(clipboard.PutTextToClipboard("object x", true, os::kClipboardText));
  EXPECT_EQ(clipboard.GetClipboardFormat(), kClipboardClassText);
  // The text would compile, but it was stored in the plain text format, and a paste looks only at
  // the object format.
  EXPECT_FALSE(clipboard.GetObjectFromClipboard(pasted, parent, nullptr));
  EXPECT_TRUE(compiledTexts.empty());
  // Every object definition with errors.
  PutObjects("object bad1; object bad2");
  // Compiling takes place but returns no objects, so the answer is false and the children are
  // unchanged.
  EXPECT_FALSE(clipboard.GetObjectFromClipboard(pasted, parent, nullptr));
  EXPECT_TRUE(pasted.Empty());
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ObjectClipboardTest, TextEndsAtItsFirstZeroByte) {
  const os::ClipboardFormat custom = display.GetClipboard().RegisterFormat("Custom");
  ASSERT_TRUE(display.GetClipboard().Set({{custom, {'o', 'k', 0, 'x'}}}, true));
  EXPECT_EQ(clipboard.GetTextFromClipboard(custom), "ok");
  // A format that is not there gives no value, which differs from an empty text.
  EXPECT_EQ(clipboard.GetTextFromClipboard(os::kClipboardText), std::nullopt);
  // Without emptying first the other formats stay.
  ASSERT_TRUE(clipboard.PutTextToClipboard("hello", false, os::kClipboardText));
  EXPECT_EQ(clipboard.GetTextFromClipboard(os::kClipboardText), "hello");
  EXPECT_EQ(clipboard.GetTextFromClipboard(custom), "ok");
  EXPECT_EQ(clipboard.GetClipboardFormat(), kClipboardClassNone);  // "Custom" came first
}

TEST_F(ObjectClipboardTest, FormatNumbersOutsideThirtyTwoBitsAreRefused) {
  // Cut to 32 bits, the last two numbers would become 0 and 1, and 1 is a text format. They must
  // therefore be refused before they are narrowed.
  for (uint64_t format : {uint64_t{0}, uint64_t{1} << 32, uint64_t{1} << 32 | 1}) {
    EXPECT_FALSE(clipboard.PutTextToClipboard("x", true, format)) << format;
    EXPECT_EQ(clipboard.GetTextFromClipboard(format), std::nullopt) << format;
  }
  EXPECT_FALSE(clipboard.PutTextToClipboard(nullptr, true, os::kClipboardText));
}

TEST_F(ObjectClipboardTest, FirstFormatGivesTheFormatClass) {
  EXPECT_EQ(clipboard.GetClipboardFormat(), kClipboardClassNone);  // empty
  const struct {
    os::ClipboardFormat format;
    uint32_t expected;
  } cases[] = {
      {1, kClipboardClassText},
      {7, kClipboardClassText},
      {2, kClipboardClassPicture},
      {6, kClipboardClassPicture},
      {8, kClipboardClassPicture},
      {49161, kClipboardClassPicture},
      {12, kClipboardClassSound},
      {3, kClipboardClassNone},
      {clipboard.FileFormat(), kClipboardClassNone},
      {clipboard.ImageFormat(), 0},
      {clipboard.ObjectFormat(), clipboard.ObjectFormat()},
  };
  // Each round empties the clipboard first, so the format under test is the only one and thus the
  // first.
  for (const auto& c : cases) {
    ASSERT_TRUE(clipboard.PutTextToClipboard("x", true, c.format));
    EXPECT_EQ(clipboard.GetClipboardFormat(), c.expected) << c.format;
  }
  // The object format has its own number as its class, unlike the fixed formats, which share a few
  // classes.
  EXPECT_EQ(display.GetClipboard().FormatName(clipboard.ObjectFormat()), "ScriptY");
  EXPECT_EQ(display.GetClipboard().FormatName(clipboard.FileFormat()), "ScriptYFile");
  EXPECT_EQ(display.GetClipboard().FormatName(clipboard.ImageFormat()), "YIMG");
}

}  // namespace

namespace {

// Object text another program put on the clipboard.
class ForeignClipboard : public os::Clipboard {
 public:
  // Replaces everything whatever the second argument says, so this clipboard holds only the items
  // of the last call.
  bool Set(const std::vector<os::ClipboardItem>& items, bool) override {
    items_ = items;
    return true;
  }
  std::vector<os::ClipboardFormat> Formats(int) override {
    std::vector<os::ClipboardFormat> formats;
    for (const os::ClipboardItem& item : items_) formats.push_back(item.format);
    return formats;
  }
  std::optional<std::vector<uint8_t>> Get(os::ClipboardFormat format, int) override {
    for (const os::ClipboardItem& item : items_)
      if (item.format == format) return item.data;
    return std::nullopt;
  }
  // This answer alone makes the text count as foreign, even though the tests put it there through
  // ObjectClipboard.
  bool HeldByThisProcess() override { return false; }

 private:
  std::vector<os::ClipboardItem> items_;
};

// Starts each test with object text already on a foreign clipboard. compileObjects makes one
// unnamed object per call, so a paste that reaches it succeeds.
class ForeignPasteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clipboard.compileObjects = [this](const std::string& text, NamedObject* parent) {
      compiledTexts.push_back(text);
      return std::vector<NamedObject*>{
          new NamedObject(KernelType(kKernelObject)->ClassID(), nullptr, static_cast<NamedNode*>(parent))};
    };
    ASSERT_TRUE(clipboard.PutTextToClipboard("\"pics\" object x", true, clipboard.ObjectFormat()));
  }
  bool Paste() {
    List<NamedObject*> pasted;
    return clipboard.GetObjectFromClipboard(pasted, host.Root(), nullptr);
  }

  ScriptHost host;
  ForeignClipboard foreign;
  ObjectClipboard clipboard{foreign};
  std::vector<std::string> compiledTexts;
};

TEST_F(ForeignPasteTest, AnotherProgramsObjectsArePastedOnlyAfterTheUserAgreedOnce) {
  int asked = 0;
  bool agree = false;
  clipboard.confirmForeignPaste = [&] {
    ++asked;
    return agree;
  };
  // A refusal comes before compiling, so no text has been recorded. It is not remembered: the next
  // paste asks again.
  EXPECT_FALSE(Paste());
  EXPECT_TRUE(compiledTexts.empty());
  agree = true;
  EXPECT_TRUE(Paste());
  EXPECT_TRUE(Paste());
  // Three pastes lead to two questions: one refused, one agreed to, and none for the third.
  EXPECT_EQ(asked, 2) << "asked until the user agreed, then no more";
}

TEST_F(ForeignPasteTest, WithoutTheDialogueAnswerHookTheUserDoesNotAgree) {
  // This test sets no confirmForeignPaste, so the answer comes from the environment variable.
  // Unset means no and "0" means yes, and a change takes effect at the next paste.
  unsetenv("WYM_DIALOG_ANSWER");
  EXPECT_FALSE(Paste());
  setenv("WYM_DIALOG_ANSWER", "0", 1);
  EXPECT_TRUE(Paste());
  // The environment belongs to the whole process, so the variable is removed again for the tests
  // that follow.
  unsetenv("WYM_DIALOG_ANSWER");
}

TEST_F(ObjectClipboardTest, ABaseFolderThatCouldLeadElsewhereIsEmptied) {
  // Absolute base folders are measured against this path. /home/app/pics lies below it and stays;
  // /home/application only begins with the same letters and is emptied. A relative folder stays
  // unless it climbs out, as pics/../../etc does.
  host.Context().workingPath = "/home/app";
  const struct {
    const char* text;
    const char* compiled;
  } cases[] = {
      {"\"pics\" object p", "\"pics\" object p"}, {"\"/home/app/pics\" object p", "\"/home/app/pics\" object p"},
      {"\"/etc\" object p", "\"\" object p"},     {"\"pics/../../etc\" object p", "\"\" object p"},
      {"\"..\" object p", "\"\" object p"},       {"\"~/x\" object p", "\"\" object p"},
      {"\"C:/x\" object p", "\"\" object p"},     {"\"/home/application\" object p", "\"\" object p"},
  };
  for (const auto& c : cases) {
    // Emptied in each round so that entry 0 is the text of this row.
    compiledTexts.clear();
    PutObjects(c.text);
    List<NamedObject*> pasted;
    // The result does not matter here, only the text that reached compileObjects. The quotes
    // remain when the folder is emptied, and the rest of the text is unchanged.
    clipboard.GetObjectFromClipboard(pasted, parent, nullptr);
    ASSERT_EQ(compiledTexts.size(), 1u) << c.text;
    EXPECT_EQ(compiledTexts[0], c.compiled) << c.text;
  }
}

TEST(ObjectClipboardWithLoader, PastedObjectsBringNoMethods) {
  ScriptHost host;
  os::HeadlessDisplay display;
  std::unique_ptr<ObjectClipboard> clipboard = AttachObjectClipboard(display.GetClipboard());
  // OnCreation would set n to 5 if it were kept and run, so n staying 1 shows that it was not run,
  // and the member search below shows that it was not kept.
  ASSERT_TRUE(clipboard->PutTextToClipboard("\"\" object first { n : Int = 1; func OnCreation() { n = 5; } };", true,
                                            clipboard->ObjectFormat()));
  List<NamedObject*> pasted;
  ASSERT_TRUE(clipboard->GetObjectFromClipboard(pasted, host.Root(), nullptr));
  NamedObject* first = NamedObjectOf(host.Root()->MyChild("first"));
  ASSERT_NE(first, nullptr);
  TaggedValue n;
  ASSERT_TRUE(first->GetAttributeValue("n", n));
  EXPECT_EQ(n.value.i, 1);
  ObjType* cls = first->MyClass();
  // An object without a class of its own has no methods either, so a null class passes as well.
  EXPECT_EQ(cls ? cls->SearchMember("OnCreation") : nullptr, nullptr);
}

TEST_F(ObjectClipboardTest, CopiedObjectsGoAsTextAfterTheirBaseFolder) {
  host.Context().workingPath = "/home/app";
  List<NamedObject*> none;
  // An empty list is refused instead of putting a bare base folder on the clipboard.
  EXPECT_FALSE(clipboard.PutObjectToClipboard(none, true));
  NamedObject* a = NamedObjectOf(parent->MyChild("a"));
  NamedObject* inner = Make("inner", a);
  List<NamedObject*> objects;
  // The child is listed before its parent on purpose: it must still be written inside "a" and not
  // a second time on its own.
  objects.Append(inner);
  objects.Append(a);
  objects.Append(NamedObjectOf(parent->MyChild("b")));
  ASSERT_TRUE(clipboard.PutObjectToClipboard(objects, true));
  const std::optional<std::string> text = clipboard.GetTextFromClipboard(clipboard.ObjectFormat());
  ASSERT_TRUE(text);
  // The first line holds nothing but the quoted working path, which a later paste reads as the
  // base folder.
  EXPECT_EQ(text->substr(0, text->find('\n')), "\"/home/app\"");
  // "inner" goes inside "a", once.
  EXPECT_EQ(text->find("inner"), text->rfind("inner"));
  EXPECT_LT(text->find(" a"), text->find("inner"));
  EXPECT_NE(text->find(" b"), std::string::npos);
}

}  // namespace
