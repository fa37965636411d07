// Help texts: the page of a member for a vendor's class, the vendor's page
// and the engine's page are tried in that order, as language files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/app/message_box.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/support/temp_folder.h"

namespace {

// Lets a test choose the vendor name. Only the pointer is kept, so the text must outlive the
// object; the tests pass a literal.
class Vended : public NamedObject {
 public:
  Vended(unsigned long classId, const char* vendor) : NamedObject(classId, "button"), vendor_(vendor) {}
  const char* VendorName() override { return vendor_; }

 private:
  const char* vendor_;
};

// Sets up an application folder with one language, English, below which the pages are looked up.
// The button's class is declared before the button because its initialiser needs the class's
// number.
class HelpTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context.workingPath = folder / "app";
    context.systemPath = folder / "sys";
    // The language list has to be on disk before a page is asked for, as it supplies the "English"
    // folder in the paths below.
    Write("app/lang/lang.yspc", "object Languages\n{\n  object English : LanguageSpec {};\n};\n");
    model = new AppModel("App");
    context.appModel = model;
  }
  void TearDown() override { TreeNode::Free(button); }
  // The file holds `text`, else its own path.
  void Write(const std::string& relative, const std::string& text = {}) {
    const std::string path = folder / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << (text.empty() ? relative : text);
  }
  // A missing page becomes "none". Since most pages hold their own path, the returned text tells
  // which file was chosen.
  std::string Tool(const char* name, NamedObject* object) {
    return context.GetToolInformation(name, "tips", object).value_or("none");
  }

  TempFolder folder;
  AppContext context;
  AppModel* model = nullptr;
  ObjClass* buttonClass = new ObjClass("Button", KernelType(kKernelObject));
  Vended* button = new Vended(buttonClass->ClassID(), "Acme");
};

TEST_F(HelpTextsTest, TheClassPageComesBeforeTheVendorPageAndTheEnginePage) {
  Write("app/lang/English/tips/press.yht");
  EXPECT_EQ(Tool("press", button), "app/lang/English/tips/press.yht");
  EXPECT_EQ(Tool("press", nullptr), "app/lang/English/tips/press.yht");
  // The pages are added from the most general to the most specific. After each one the same
  // question must give the new page, so an earlier answer must not be kept.
  Write("app/lang/English/Acme/tips/press.yht");
  EXPECT_EQ(Tool("press", button), "app/lang/English/Acme/tips/press.yht");
  Write("app/lang/English/Acme/Button/tips/press.yht");
  EXPECT_EQ(Tool("press", button), "app/lang/English/Acme/Button/tips/press.yht");
  EXPECT_EQ(Tool("press", nullptr), "app/lang/English/tips/press.yht") << "without an object only the engine's page";
  EXPECT_EQ(Tool("missing", button), "none");
  EXPECT_EQ(Tool(std::string(2000, 'x').c_str(), button), "none") << "an over-long name finds nothing";
  // Asked without an object, this finds the engine's page although both Acme pages exist by now. A
  // null group finds nothing.
  EXPECT_EQ(context.GetNativeHypertext("press", "tips").value_or("none"), "app/lang/English/tips/press.yht");
  EXPECT_FALSE(context.GetNativeHypertext("press", nullptr));
}

TEST_F(HelpTextsTest, ANameThatWouldLeaveTheHelpFolderFindsNoPage) {
  // The file really exists one folder above the tips, so "none" shows that the name was refused
  // and not that the page was missing.
  Write("app/lang/English/secret.yht");
  Write("app/lang/English/tips/press.yht");
  // The list covers a direct step up, the bare parent folder, a step hidden behind a subfolder and
  // one written with a backslash.
  for (const char* name : {"../secret", "..", "a/../../secret", "..\\secret"}) {
    EXPECT_EQ(Tool(name, nullptr), "none") << name;
    EXPECT_FALSE(context.GetNativeHypertext(name, "tips")) << name;
  }
  EXPECT_FALSE(context.GetToolInformation("press", "tips/..", nullptr)) << "the group is checked too";
  EXPECT_EQ(Tool("press", nullptr), "app/lang/English/tips/press.yht");
}

TEST_F(HelpTextsTest, AToolMessageShowsTheToolsMessagePage) {
  Write("app/lang/English/message/newdcerr.yht", "No 3D device could be made.");
  testing::internal::CaptureStderr();
  // The "@" asks for a page of the "message" group. Without such a page the name is shown with the
  // "@" removed, and a text without "@" is shown as it is.
  EXPECT_EQ(context.StartToolMessageDialogue("newdcerr", "@newdcerr", "Okay"), 0);
  context.StartToolMessageDialogue("nopage", "@nopage", "Okay");
  context.StartToolMessageDialogue("plain", "Plain words", "Okay");
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("newdcerr: No 3D device could be made."), std::string::npos) << shown;
  EXPECT_NE(shown.find("nopage: nopage"), std::string::npos) << shown;
  EXPECT_NE(shown.find("plain: Plain words"), std::string::npos) << shown;
}

// A translated message is the application's native "message" page, else
// its name; nobody to answer a question refuses with its last button.
TEST_F(HelpTextsTest, ATranslatedMessageShowsTheNativeMessagePageElseItsName) {
  Write("app/lang/English/message/greet.yht", "Good <b>day</b>.");
  testing::internal::CaptureStderr();
  // The buttons are "Yes, No", so refusing gives index 1, while the single "Okay" gives 0.
  EXPECT_EQ(StartTransMessageDialogue("greet", "@Message", "Yes, No", nullptr), 1);
  EXPECT_EQ(StartTransMessageDialogue("No page here.", "@Message", "Okay", nullptr), 0);
  const std::string shown = testing::internal::GetCapturedStderr();
  // The page is printed with its markup untouched, and the title keeps its "@", unlike the message
  // names in the test above.
  EXPECT_EQ(shown, "@Message: Good <b>day</b>.\n@Message: No page here.\n");
}

}  // namespace
