#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/script/types/native_binding.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/ht_styles.h"
#include "engine/text/hypertext/hypertext_class.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_class.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/stub_event.h"

namespace {

// The first object of the subtree (the root itself left out) of class T
// that `accept` takes.
template <typename T, typename Accept>
T* FindBelow(TreeNode* node, Accept accept) {
  TreeNode* first = node ? node->firstChild : nullptr;
  for (TreeNode* child = first; child; child = child->Next() == first ? nullptr : child->Next()) {
    auto* found = dynamic_cast<T*>(NamedObjectOf(child));
    if (found && accept(found)) return found;
    if (T* deeper = FindBelow<T>(child, accept)) return deeper;
  }
  return nullptr;
}

template <typename T>
T* FindBelow(TreeNode* node) {
  return FindBelow<T>(node, [](T*) { return true; });
}

class HypertextElementsTest : public testing::Test {
 protected:
  HypertextElementsTest() {
    InitializeFrameClasses();
    InitializeHyperTextClasses();
  }

  HyperText* Page(const char* name = "page") {
    return dynamic_cast<HyperText*>(NamedObjectOf(host.Root()->MyOffspring(name)));
  }

  HTString* RunLinkedTo(const std::string& link) {
    return FindBelow<HTString>(host.Root(), [&](HTString* run) {
      return run->style && run->style->link && link == run->style->link;
    });
  }

  testing_support::DrawableScriptHost host;
};

TEST_F(HypertextElementsTest, ADateThatUpdatesOnTimeArmsOneDailyTimerHoweverOftenItIsDrawn) {
  ASSERT_EQ(host.Compile("object page : HyperText {<ht>\nx<date mode=update_on_time>\n</ht>}"), 0);
  auto* date = FindBelow<HTDate>(host.Root());
  ASSERT_NE(date, nullptr);
  XY at{0, 0};
  WH size{0, 0};
  for (int drawing = 0; drawing < 3; ++drawing) date->DrawSelf(at, size);
  auto& timers = host.Context().timers;
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].interval, 86400000u);
  EXPECT_EQ(timers[0].target, date);
  // The timer goes with the date.
  date->RemoveForDelete();
  TreeNode::Free(date);
  EXPECT_TRUE(timers.empty());
}

TEST_F(HypertextElementsTest, ADateThatDoesNotUpdateArmsNoTimer) {
  ASSERT_EQ(host.Compile("object page : HyperText {<ht>\nx<date>\n</ht>}"), 0);
  XY at{0, 0};
  WH size{0, 0};
  FindBelow<HTDate>(host.Root())->DrawSelf(at, size);
  EXPECT_TRUE(host.Context().timers.empty());
}

TEST_F(HypertextElementsTest, ReleasingALinkToAnAnchorScrollsTheFrameToIt) {
  ASSERT_EQ(host.Compile("object box : Frame { object page : HyperText {<ht>\n"
                         "<a href=\"#down\">go</a> <a href=\"#\">none</a> <a href=\"#missing\">lost</a>"
                         " <a href=\"other.yht\">away</a>\n<p>text<anchor #down>\n</ht>}; }"),
            0);
  auto* box = dynamic_cast<Frame*>(NamedObjectOf(host.Root()->MyChild("box")));
  auto* anchor = FindBelow<HTAnchor>(host.Root());
  ASSERT_TRUE(box && anchor);
  anchor->y = 40;
  static_cast<NamedDrawingObject*>(NamedObjectOf(anchor->parent))->y = 10;
  testing_support::StubEvent release(kEventButtonRelease);
  for (const char* link : {"#", "#missing"}) {
    ASSERT_NE(RunLinkedTo(link), nullptr) << link;
    EXPECT_EQ(RunLinkedTo(link)->WhenEvent(nullptr, kEventButtonRelease, &release), 1);
    EXPECT_EQ(box->start_xy.y, 0.0f) << link;
  }
  ASSERT_NE(RunLinkedTo("#down"), nullptr);
  EXPECT_EQ(RunLinkedTo("#down")->WhenEvent(nullptr, kEventButtonRelease, &release), 1);
  EXPECT_EQ(box->start_xy.y, 50.0f);
  EXPECT_TRUE(host.Context().links.empty());
  RunLinkedTo("other.yht")->WhenEvent(nullptr, kEventButtonRelease, &release);
  ASSERT_EQ(host.Context().links.size(), 1u);
  EXPECT_EQ(host.Context().links[0], "other.yht");
}

TEST_F(HypertextElementsTest, ObjectsOutsideTheFlowAreAbsoluteAndInsideAParagraphNot) {
  ASSERT_EQ(host.Compile("object page : HyperText { object free : HTObject { attach = (Left); };"
                         " object p : HTPara { object held : HTObject { attach = (Absolute, Left); }; }; }"),
            0);
  auto* free = dynamic_cast<HTObject*>(NamedObjectOf(host.Root()->MyOffspring("page.free")));
  auto* held = dynamic_cast<HTObject*>(NamedObjectOf(host.Root()->MyOffspring("page.p.held")));
  ASSERT_TRUE(free && held);
  EXPECT_EQ(free->attach, kAttachAbsolute | 1u);
  EXPECT_EQ(held->attach, 1u);
}

// Markup from data embeds objects without their scripts; the
// application's own markup keeps them.
TEST_F(HypertextElementsTest, UntrustedMarkupEmbedsOnlyPassiveObjects) {
  ASSERT_EQ(host.Compile("object page : HyperText {}"), 0);
  const char* markup = "x<object : Drawable{ func ping(): Int { return 1; } }>";
  Page()->ReadMarkup(markup, false);
  auto* passive = FindBelow<HTObject>(Page());
  ASSERT_TRUE(passive && passive->obj);
  EXPECT_FALSE(HasScriptMethod(passive->obj, "ping"));
  Page()->ClearDocument();
  Page()->ReadMarkup(markup, true);
  auto* active = FindBelow<HTObject>(Page());
  ASSERT_TRUE(active && active->obj);
  EXPECT_TRUE(HasScriptMethod(active->obj, "ping"));
}

// A hypertext file of the application's own folder keeps the scripts of
// its embedded objects; a file from anywhere else is data.
TEST_F(HypertextElementsTest, AFileFromOutsideTheApplicationsPlacesEmbedsOnlyPassiveObjects) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("wym_ht_files_" + std::to_string(getpid()));
  fs::create_directories(root / "app");
  fs::create_directories(root / "elsewhere");
  for (const char* folder : {"app", "elsewhere"})
    std::ofstream(root / folder / "page.yht") << "x<object : Drawable{ func ping(): Int { return 1; } }>";
  host.Context().workingPath = (root / "app").string();
  ASSERT_EQ(host.Compile("object page : HyperText {}"), 0);
  const auto embeddedHasScript = [this](const fs::path& file) {
    Page()->SetTextInFile(file.c_str());
    auto* embedded = FindBelow<HTObject>(Page());
    return embedded && embedded->obj && HasScriptMethod(embedded->obj, "ping");
  };
  EXPECT_TRUE(embeddedHasScript(root / "app" / "page.yht"));
  EXPECT_FALSE(embeddedHasScript(root / "elsewhere" / "page.yht"));
  fs::remove_all(root);
}

// A paragraph style's opening is a hypertext of its own, kept under the
// style; each paragraph given the style gets its own copy of it.
TEST_F(HypertextElementsTest, AStylesOpeningIsAHypertextUnderTheStyleAndCopiedWithIt) {
  ASSERT_EQ(host.Compile("object page : HyperText { \"one\" }; object bullet : HTParaStyle {}"), 0);
  auto* bullet = dynamic_cast<HTParaStyle*>(NamedObjectOf(host.Root()->MyChild("bullet")));
  ASSERT_TRUE(bullet);
  ParaStyleFields fields;
  DocElement mark;
  mark.text = "*";
  DocElement tab;
  tab.kind = ElementKind::kTab;
  fields.opening = {mark, tab};
  fields.opening_font_size = 65535;
  bullet->SetFields(fields);
  ASSERT_TRUE(bullet->opening);
  EXPECT_EQ(bullet->opening->ParentObject(), bullet);
  const ParaStyleFields back = bullet->Fields();
  ASSERT_EQ(back.opening.size(), 2u);
  EXPECT_EQ(back.opening[0].text, "*");
  EXPECT_EQ(back.opening[1].kind, ElementKind::kTab);
  EXPECT_EQ(back.opening_font_size, 65535);

  Page()->SetParaStyle(*bullet);
  auto* paragraph = FindBelow<HTPara>(Page());
  ASSERT_TRUE(paragraph && paragraph->style && paragraph->style->opening);
  EXPECT_NE(paragraph->style->opening, bullet->opening);
  EXPECT_EQ(paragraph->style->Fields().opening.size(), 2u);

  bullet->SetFields(ParaStyleFields{});
  EXPECT_EQ(bullet->opening, nullptr);
  EXPECT_EQ(FindBelow<HyperText>(bullet), nullptr);
}

TEST_F(HypertextElementsTest, TheDocumentWritesBackAsItWasRead) {
  ASSERT_EQ(host.Compile("object page : HyperText {}"), 0);
  Page()->ReadMarkup("<b>bold</b> plain<h1>Title<p Intro>x<n-3><br clear=left>", true);
  EXPECT_EQ(Page()->WriteMarkup(),
            "<p>\n<b>bold</b> plain\n"
            "<p : HTParaStyle{ base_style = \"Heading 1\"; next_style = \"Default Style\";}>\nTitle\n"
            "<p Intro>\nx\n<n-3>\n<break clear= (Left);>\n");
  Page()->ReadMarkup(" more", true, true);
  EXPECT_EQ(FindBelow<HTString>(Page(), [](HTString* run) { return run->text && std::string(run->text) == " more"; })
                ->parent,
            Page()->LastChild());
}

}  // namespace
