// Text values: which string a record shows, translated or not, its font,
// and the record's own string buffer.
#include "engine/ui/controls/text/text_value.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/type_tuple.h"
#include "engine/ui/controls/controls_class.h"
#include "tests/support/temp_folder.h"

namespace {

// Checks how a text record arrives at the string and the font it shows: its own string comes
// first, then the caller's fallback, and either may be looked up in the dictionary of the
// application's native language. The fixture writes a small language folder to disk, loads French
// from it and makes it native, so that a translation is visible in the result. The remaining tests
// cover the cut to a maximum length, the reuse of the record's buffer and the element order of the
// tuple type "Text".
void RegisterControlsForTest(ModuleRegistrar& registrar) { InitializeControlClasses(registrar); }
constexpr EngineModule kTextTestModules[] = {kDrawingModule, {"controls", RegisterControlsForTest}};

// An application whose native language is French, with a dictionary that
// knows "Okay" and "Cancel".
class TextValue : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kTextTestModules); }

  // The order counts: the working path and both files must be there before GetLanguage looks for
  // them, and the language must be found before it can become the native one.
  void SetUp() override {
    context.workingPath = folder.Path();
    Write("lang/lang.yspc", "object Languages\n{\n  object French : LanguageSpec {};\n};\n");
    // One entry a line, the key and then its translation. "D'accord" is written in quotes, Annuler
    // without.
    Write("lang/French/dictionary", "Okay \"D'accord\"\nCancel Annuler\n");
    model = new AppModel("App");
    context.appModel = model;
    context.LoadAppFonts();
    french = context.GetLanguage("French", nullptr);
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
    // with a null language.
    ASSERT_NE(french, nullptr);
    model->SetNativeLanguage(french);
  }
  void Write(const std::string& relative, const std::string& text) {
    const std::string path = folder / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(path) << text;
  }
  // For the cases where a string must be found. It uses EXPECT because the ASSERT macros return
  // without a value, which a function returning a string does not allow.
  std::string Shown(const Text& text, const char* fallback = nullptr, bool raw = false, size_t maxLength = 255) {
    FontNode* font = nullptr;
    // Filled beforehand, so a call that forgets to write its result shows up as "stale".
    std::string out = "stale";
    EXPECT_TRUE(text.GetTextString(nullptr, font, out, fallback, maxLength, 1.0, raw));
    EXPECT_NE(font, nullptr);
    return out;
  }

  TempFolder folder;
  AppContext context;
  AppModel* model = nullptr;
  LanguageSpec* french = nullptr;
};

// The '@' marks a key. If the lookup is suppressed, by raw or by a language of the record's own,
// the string appears unchanged with its '@', not stripped to "Okay".
TEST_F(TextValue, KeysAreTranslatedOnlyWithoutALanguageAndUnlessRaw) {
  Text okay;
  okay.SetText("@Okay");
  EXPECT_EQ(Shown(okay), "D'accord");
  EXPECT_EQ(Shown(okay, nullptr, true), "@Okay") << "raw";
  okay.language = french;
  EXPECT_EQ(Shown(okay), "@Okay") << "with a language";

  Text plain;
  plain.SetText("Okay");
  EXPECT_EQ(Shown(plain), "Okay") << "an own string without '@' is shown as it is";
}

// The rule differs from that for a record's own string: there "Okay" without '@' stays as it is,
// here "Cancel" is looked up all the same.
TEST_F(TextValue, TheFallbackIsAlwaysTranslated) {
  const Text empty;
  EXPECT_EQ(Shown(empty, "@Cancel"), "Annuler");
  EXPECT_EQ(Shown(empty, "Cancel"), "Annuler") << "a fallback without '@' is a key too";
}

TEST_F(TextValue, TheTextIsCutToTheMaximumLength) {
  Text text;
  text.SetText("Hello world");
  EXPECT_EQ(Shown(text, nullptr, false, 5), "Hello");
  Text key;
  key.SetText("@Okay");
  // The cut comes after the translation. "D'accord" cut to 3 is "D'a"; cutting first would leave
  // "@Ok", which is no key of the dictionary.
  EXPECT_EQ(Shown(key, nullptr, false, 3), "D'a");
}

TEST_F(TextValue, WithoutAnyStringTheTextIsEmptyAndTheFontTheDefault) {
  const Text empty;
  FontNode* font = nullptr;
  std::string out = "stale";
  // False says there was nothing to show, but both outputs are still written: the string is
  // emptied and the font is usable.
  EXPECT_FALSE(empty.GetTextString(nullptr, font, out, nullptr, 255, 1.0, false));
  EXPECT_EQ(out, "");
  EXPECT_EQ(font, context.DefaultFont());
}

TEST_F(TextValue, SetTextKeepsItsBufferForATextOfTheSameLength) {
  Text text;
  EXPECT_FALSE(text.SetText(nullptr));
  EXPECT_EQ(text.string, nullptr);
  ASSERT_TRUE(text.SetText("abc"));
  const char* buffer = text.string;
  EXPECT_TRUE(text.SetText("xyz"));
  // The same pointer proves that the three characters were overwritten in place. It must not be
  // used after the call with "longer", which needs more room.
  EXPECT_EQ(text.string, buffer);
  EXPECT_STREQ(text.string, "xyz");
  // The return value tells whether a text was set, not whether the record has one: here it is
  // false while "xyz" stays.
  EXPECT_FALSE(text.SetText(nullptr));
  EXPECT_STREQ(text.string, "xyz") << "null keeps the old string";
  EXPECT_TRUE(text.SetText("longer"));
  EXPECT_STREQ(text.string, "longer");
}

TEST_F(TextValue, TheTupleTypeHasTheSevenElementsInOrder) {
  auto* type = dynamic_cast<TypeTuple*>(context.GetObjectClass("Text"));
  ASSERT_NE(type, nullptr);
  std::vector<std::string> names;
  // The whole sequence is compared, so an element that is added, dropped or moved makes the test
  // fail.
  for (ObjTupleEleName* e = type->FirstElement(); e; e = type->NextElement(e)) names.emplace_back(e->Name());
  const std::vector<std::string> expected = {"language", "font_name", "font_style", "font_weight",
                                             "font_size", "string",    "char_set"};
  EXPECT_EQ(names, expected);
}

}  // namespace
