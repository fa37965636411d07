#include "engine/script/objects/language_spec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/core/memory.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "tests/support/script_host.h"

namespace {

// An application with a list of languages and a font for every request.
class LanguageContext : public ScriptContext {
 public:
  FontNode* GetFont(NamedObject*, const char*, unsigned long, int, int, unsigned short, double, LanguageSpec*,
                    unsigned char) override {
    ++fontRequests;
    return reinterpret_cast<FontNode*>(&fontToken);
  }
  void LockFont(FontNode*) override { ++locks; }
  void UnlockFont(FontNode*) override { --locks; }
  LanguageSpec* GetLanguage(const char* name, NamedObject*) override { return Listed(name); }
  LanguageSpec* SettingsLanguage(NamedObject*, const char* name) override { return Listed(name); }

  LanguageSpec* Listed(const char* name) {
    auto found = languages.find(name ? name : "");
    return found == languages.end() ? nullptr : found->second;
  }

  std::map<std::string, LanguageSpec*> languages;
  int fontRequests = 0;
  int locks = 0;
  int fontToken = 0;
};

class LanguageSpecTest : public ::testing::Test {
 protected:
  LanguageSpecTest() {
    RegisterKernelValueTypes();
    InitializeLanguageClasses();
    root = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context->NameTable);
    english = new LanguageSpec("en", root);
    context->languages["en"] = english;
  }
  ~LanguageSpecTest() override {
    TreeNode::Free(root);
    context.reset();
  }

  long ReadLanguage(const char* text, TaggedValue& out) {
    SYCompiler compiler;
    compiler.PushLexica(text, 1, nullptr);
    compiler.Lexer().GetSym();
    const long answer = KernelType(kKernelLanguage)->ReadInstanceValue(&compiler, out, nullptr);
    compiler.PopLexica();
    return answer;
  }

  std::unique_ptr<LanguageContext> context = std::make_unique<LanguageContext>();
  NamedObject* root = nullptr;
  LanguageSpec* english = nullptr;
};

TEST_F(LanguageSpecTest, FontNamesMapOnlyWithAMap) {
  EXPECT_EQ(english->MapFontName("Arial"), nullptr);
  english->fontMap = new MapDictionary("font_map", english);
  EXPECT_STREQ(english->MapFontName("Arial"), "Arial");
  auto* empty = new MapNode("Arial", english->fontMap);
  empty->value = NewString("");
  EXPECT_STREQ(english->MapFontName("Arial"), "Arial");
  auto* mapped = new MapNode("Times", english->fontMap);
  mapped->value = NewString("Liberation Serif");
  EXPECT_STREQ(english->MapFontName("Times"), "Liberation Serif");
}

TEST_F(LanguageSpecTest, LiteralsNameLanguagesOfTheSettings) {
  const struct {
    const char* text;
    long answer;
    LanguageSpec* language;
  } cases[] = {
      {"en_US", 4, english},   {"en", 4, english},     {"\"en\"", 4, english}, {"English", 4, nullptr},
      {"DEFAULT", 4, nullptr}, {"French", 0, nullptr}, {"en + 1", 0, nullptr}, {"\"fr\"", 4, nullptr},
  };
  for (const auto& c : cases) {
    TaggedValue out;
    EXPECT_EQ(ReadLanguage(c.text, out), c.answer) << c.text;
    if (c.answer) {
      EXPECT_EQ(out.tag, KernelType(kKernelLanguage)) << c.text;
      EXPECT_EQ(out.value.p, c.language) << c.text;
    }
  }
  DynamicString text;
  void* held = english;
  KernelType(kKernelLanguage)->ValueName(text, &held, nullptr);
  held = nullptr;
  KernelType(kKernelLanguage)->ValueName(text, &held, nullptr);
  EXPECT_STREQ(text.Text(), "\"en\"Default");
}

TEST_F(LanguageSpecTest, TheFontIsKeptAndReplacedOnlyOnceInitialized) {
  EXPECT_NE(english->GetDefaFont(), nullptr);
  EXPECT_NE(english->GetDefaFont(), nullptr);
  EXPECT_EQ(context->fontRequests, 1);
  EXPECT_EQ(context->locks, 1);
  english->font.size = 12;
  english->WhenAttributeChanged(&english->font.size);
  EXPECT_EQ(context->fontRequests, 1) << "not yet initialized";
  english->flags |= kObjInitialized;
  english->WhenAttributeChanged(&english->font.size);
  EXPECT_EQ(context->fontRequests, 2);
  EXPECT_EQ(context->locks, 1);
  english->font.fontName = NewString("Arial");
  english->Remove();
  TreeNode::Free(english);
  context->languages.clear();
  EXPECT_EQ(context->locks, 0);
}

TEST_F(LanguageSpecTest, TheFontRecordIsLaidOutAndTextsNameLanguages) {
  ObjType* font = context->GetObjectClass("Font");
  ASSERT_NE(font, KernelType(kKernelVoid));
  EXPECT_GE(font->StaticSize(), 22u);
  TaggedValue text(KernelType(kKernelString), ZeroValue());
  text.value.s = NewString("en");
  void* slot = nullptr;
  EXPECT_TRUE(KernelType(kKernelLanguage)->SetInstanceValue(&slot, text, nullptr));
  EXPECT_EQ(slot, english);
  EXPECT_EQ(text.value.s, nullptr);
  double wide[2] = {0, 0};
  std::memcpy(wide, &slot, sizeof slot);
  TaggedValue out;
  KernelType(kKernelLanguage)->GetInstanceValueAndClearValue(wide, out, nullptr);
  EXPECT_EQ(out.value.p, english);
}

}  // namespace

namespace {

TEST_F(LanguageSpecTest, MergingTakesOverListedLanguagesAndCopiesNewOnes) {
  auto* target = new NamedObject(KernelType(kKernelObject)->ClassID(), "target", root);
  auto* source = new NamedObject(KernelType(kKernelObject)->ClassID(), "source", root);
  auto* listed = new LanguageSpec("French", target);
  auto* update = new LanguageSpec("French", source);
  update->charSet = 7;
  auto* added = new LanguageSpec("German", source);
  added->charSet = 3;
  new NamedObject(KernelType(kKernelObject)->ClassID(), "Other", source);

  MergeLanguageSpecs(target, source);
  EXPECT_EQ(listed->charSet, 7) << "the listed language takes the source's attributes";
  EXPECT_EQ(target->ChildNumber(), 2) << "a new language is copied in; other children are not";
  LanguageSpec* copied = nullptr;
  for (TreeNode* child : ChildrenOf(target))
    if (auto* language = dynamic_cast<LanguageSpec*>(NamedObjectOf(child)); language && language != listed)
      copied = language;
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, added);
  EXPECT_STREQ(copied->Name(), "German");
  EXPECT_EQ(copied->charSet, 3);
  EXPECT_EQ(source->ChildNumber(), 3) << "the source keeps its languages";
}

}  // namespace
