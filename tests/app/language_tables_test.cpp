#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/font_node.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/language_spec.h"
#include "tests/support/temp_folder.h"

namespace {

// An application folder with a language list of French and German and a
// French dictionary.
class LanguageTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context.workingPath = folder.Path();
    Write("lang/lang.yspc",
          "object Languages\n{\n  object French : LanguageSpec {};\n  object German : LanguageSpec {};\n};\n");
    Write("lang/French/dictionary", "\"Open file\" Ouvrir\nSave \"Enregistrer\"\nClose \"Fermer\"\n12 bad\n");
    model = new AppModel("App");
    context.appModel = model;
  }
  void Write(const std::string& relative, const std::string& text) {
    const std::string path = folder / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
  }
  const char* Translate(const char* key) {
    FontNode* font = nullptr;
    return context.NationTranslation(nullptr, key, font);
  }

  TempFolder folder;
  AppContext context;
  AppModel* model = nullptr;
};

TEST_F(LanguageTablesTest, KeysAreTranslatedUpToTheirSuffix) {
  LanguageSpec* french = context.GetLanguage("French", nullptr);
  ASSERT_NE(french, nullptr);
  model->SetNativeLanguage(french);
  EXPECT_EQ(model->nativeLanguageFolder, folder / "lang/French");
  const struct {
    const char* key;
    const char* shown;
  } cases[] = {
      {"Open file#3", "Ouvrir#3"},  // the suffix after '#' is kept
      {"Save_2", "Enregistrer#2"},  // '_' comes back as '#'
      {"Close (x)", "Fermer (x)"},  // the blank before '(' is kept
      {"Close", "Fermer"},          // no suffix
      {"@Help", "@Help"},           // the short form keeps the '@'
      {"bad", "bad"},               // a pair with a number is dropped
  };
  for (const auto& c : cases) EXPECT_STREQ(Translate(c.key), c.shown) << c.key;
  FontNode* font = nullptr;
  EXPECT_STREQ(context.NationTranslation(nullptr, "@Help", font, nullptr, 0, 400, 12, 0, 0.0), "Help");
  EXPECT_STREQ(context.NationTranslation(nullptr, "Save_2", font, nullptr, 0, 400, 12, 0, 0.0), "Enregistrer#2");
}

TEST_F(LanguageTablesTest, TheReferenceLanguageStandsInForTheNativeOne) {
  Write("lang/German/dictionary", "Print Drucken\nClose Schliessen\n");
  model->SetNativeLanguage(context.GetLanguage("French", nullptr));
  model->SetReferenceLanguage(context.GetLanguage("German", nullptr));
  EXPECT_STREQ(Translate("Print#1"), "Drucken#1");
  EXPECT_STREQ(Translate("Close"), "Fermer");
  EXPECT_STREQ(Translate("Undo"), "Undo");
}

TEST_F(LanguageTablesTest, CloseCaseUntranslatedStaysAsItIs) {
  EXPECT_STREQ(Translate("Close (x)"), "Close (x)");
  EXPECT_EQ(Translate(nullptr), nullptr);
}

TEST_F(LanguageTablesTest, LanguagesAreFoundByTheirFirstWord) {
  LanguageSpec* french = context.GetLanguage("French", nullptr);
  ASSERT_NE(french, nullptr);
  EXPECT_EQ(context.GetLanguage("FrenchCanada", nullptr), french);
  EXPECT_EQ(context.GetLanguage("Frenchcanada", nullptr), nullptr) << "no second capital: no first word";
  EXPECT_EQ(context.GetLanguage("Spanish", nullptr), nullptr);
  model->SetNativeLanguage(french);
  EXPECT_EQ(context.GetLanguage("Spanish", nullptr), french) << "unknown names give the native language";
}

TEST_F(LanguageTablesTest, AReferenceEqualToTheNativeLanguageIsNotChanged) {
  LanguageSpec* french = context.GetLanguage("French", nullptr);
  model->SetNativeLanguage(french);
  model->SetReferenceLanguage(french);
  model->SetReferenceLanguage(context.GetLanguage("German", nullptr));
  EXPECT_EQ(model->refLanguage, french);
}

TEST_F(LanguageTablesTest, AMissingDictionaryLeavesTextsUntranslated) {
  model->SetNativeLanguage(context.GetLanguage("German", nullptr));
  EXPECT_TRUE(model->nativeLanguageFolder.empty());
  EXPECT_STREQ(Translate("Close"), "Close");
  EXPECT_FALSE(AppModel::LoadTranslationDictionary((folder / "none").c_str(), context.languages.nativeDictionary));
}

TEST_F(LanguageTablesTest, AMissingPackIsAskedForAFewTimesOnly) {
  // The dialogue answers "Okay" at once and no disk holds the pack.
  EXPECT_FALSE(model->InstallLanguage(context.GetLanguage("German", nullptr), true));
  EXPECT_EQ(model->nativeLanguage, nullptr);
  EXPECT_TRUE(model->InstallLanguage(context.GetLanguage("French", nullptr), true)) << "its dictionary is there";
  EXPECT_EQ(model->nativeLanguage, context.GetLanguage("French", nullptr));
}

}  // namespace

namespace {

TEST_F(LanguageTablesTest, TheTranslationsFontIsScaledAndANewLanguageDiscardsFonts) {
  context.LoadAppFonts();
  LanguageSpec* french = context.GetLanguage("French", nullptr);
  ASSERT_NE(french, nullptr);
  french->font.fontName = NewString("Arial");
  french->font.size = 20;
  FontNode* spare = context.GetFont(nullptr, "Arial", 0, 700, 33, 0, 0, nullptr, 0);
  ASSERT_EQ(spare->parent, context.fontCache);
  const std::string spareKey = spare->Name();
  model->SetNativeLanguage(french);
  EXPECT_EQ(context.fontCache->MyChild(spareKey.c_str()), nullptr) << "unlocked fonts are discarded";
  FontNode* font = nullptr;
  context.NationTranslation(nullptr, "Close", font);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font, french->defaultFont) << "at scale 1 the language's own font";
  context.fontScale = 1.5f;
  context.NationTranslation(nullptr, "Close", font);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->size, 24) << "scaled: the face at the default size";
}

}  // namespace
