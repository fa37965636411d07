// The application's font cache: keys, sizes, weights, styles, the limit of
// made fonts, scaling and the family list.
#include "engine/app/app_fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/platform/draw/font_node.h"
#include "engine/script/objects/dictionary.h"

namespace {

// Loads the font cache for each test and makes the stock font the device's default, so that
// look-ups have a cache to work on.
class AppFontsTest : public testing::Test {
 protected:
  AppFontsTest() {
    context.LoadAppFonts();
    context.deviceFonts->SetDefaultFont(context.stockFont);
  }

  // Fixes the parameters these tests do not vary, so that face, style, weight, size and angle
  // alone decide which font comes back.
  FontNode* Font(const char* face, unsigned long style, int weight, int size, double angle = 0) {
    return context.GetFont(nullptr, face, style, weight, size, 0, angle, nullptr, 0);
  }

  AppContext context;
};

TEST_F(AppFontsTest, SizesWeightsAndStylesAreNormalisedBeforeTheLookUp) {
  struct Case {
    int size, weight;
    int32_t pixels, madeWeight;
  };
  // Size 0 becomes 16, while sizes far out of range become 12 when negative and 24 when positive.
  // Weights drop to whole hundreds, 750 to 700, with 100 as the least, and weight 0 means 400.
  for (const Case& c : {Case{0, 400, 16, 400}, Case{-70000, 400, 12, 400}, Case{70000, 400, 24, 400},
                        Case{20, 50, 20, 100}, Case{20, 0, 20, 400}, Case{20, 750, 20, 700}}) {
    FontNode* font = Font("Arial", 0, c.weight, c.size);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->size, c.pixels) << c.size;
    EXPECT_EQ(font->weight, c.madeWeight) << c.weight;
  }
  FontNode* plain = Font("Arial", 0, 400, 18);
  EXPECT_EQ(Font("Arial", 1, 400, 18), plain) << "AsIs alone is no style";
  EXPECT_EQ(Font("Arial", 0, 400, 18), plain) << "the same parameters share one font";
  EXPECT_NE(Font("Arial", 4, 400, 18), plain);
  EXPECT_TRUE(Font("Arial", 4, 400, 18)->fontHandle->Request().italic);
  // The name is the cache key: the face, a tab, the size in hexadecimal, the hundreds of the
  // weight and three digits of style. Size 18 is 12 in hexadecimal, weight 400 gives 4 and no
  // style gives 000.
  EXPECT_EQ(std::string(plain->Name()), "Arial\t124000");
}

TEST_F(AppFontsTest, DefaultInAnyCaseAsksForTheDefaultFace) {
  FontNode* none = Font(nullptr, 0, 400, 16);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(Font("default", 0, 400, 16), none);
  EXPECT_EQ(Font("Default", 0, 400, 16), none);
  EXPECT_NE(Font("Arial", 0, 400, 16), none);
}

TEST(FontKeys, AnglesAndLanguagesJoinTheKey) {
  // One unit of the angle key. The tests add half a unit, which the key drops, so that
  // floating-point error cannot tip a result into the neighbouring number.
  const double oneUnit = 1 / 5755.042840373382;
  // A negative angle is stored above 36000: 100 units backwards give 36000 + 100. A positive one
  // keeps its remainder below 36000, so 40000 gives 4000 and the two directions cannot collide.
  EXPECT_EQ(FontAngleKey(-100.5 * oneUnit), 36100);
  // The angle follows the style as six hexadecimal digits, 36100 being 8d04, and is left out
  // entirely when it is zero.
  EXPECT_EQ(FontKey("Arial", 16, 400, 0, -100.5 * oneUnit, nullptr), "Arial\t104000008d04");
  EXPECT_EQ(FontKey("Arial", 16, 400, 0, 0, nullptr), "Arial\t104000");
  EXPECT_EQ(FontAngleKey(40000.5 * oneUnit), 4000) << "beyond a turn the remainder";
  // The face ends at its own tab, since a tab separates face and numbers in the key. The language
  // is cut to 16 characters, and the face below to 240.
  EXPECT_EQ(FontKey("Tab\tcut", 16, 700, 2, 0, "AVeryLongLanguageName"), "Tab\t107002AVeryLongLanguag");
  const std::string longFace(300, 'f');
  EXPECT_EQ(FontKey(longFace.c_str(), 16, 400, 0, 0, nullptr), std::string(240, 'f').append("\t104000"));
}

TEST(FontKeys, OnlyUprightAndHalfTurnsKeepTheHeight) {
  EXPECT_EQ(FontEscapement(0), 3600);
  EXPECT_EQ(TurnedFontHeight(20, 3600), 20);
  // About 4.71 radians, three quarters of a turn. The escapement runs the other way in tenths of a
  // degree, so 3600 - 2700 gives 900, and angle 0 gives 3600, not 0.
  const double quarter = 2700 / 572.95780490442965;
  EXPECT_EQ(FontEscapement(quarter), 900);
  EXPECT_EQ(TurnedFontHeight(20, 900), 19);
  EXPECT_EQ(TurnedFontHeight(20, 1800), 20);
  EXPECT_EQ(TurnedFontHeight(20, 2700), 20);
}

TEST(FontKeys, CharacterSetsMapBothWays) {
  EXPECT_EQ(MapCharSet(0), 1);
  EXPECT_EQ(MapCharSet(1), 0);
  EXPECT_EQ(MapCharSet(4), 128);
  EXPECT_EQ(MapCharSet(18), 163);
  EXPECT_EQ(MapCharSet(99), 1);
  // Begins as a real text so that the null check shows the call cleared it.
  const char* category = "unset";
  EXPECT_EQ(CharSetCodeOf(0, &category), 1);
  EXPECT_EQ(category, nullptr);
  EXPECT_EQ(CharSetCodeOf(255, &category), 0);
  EXPECT_EQ(CharSetCodeOf(128, &category), 4);
  EXPECT_STREQ(category, "Japanese");
  EXPECT_EQ(CharSetCodeOf(238, &category), 14);
  EXPECT_STREQ(category, "East Europe");
}

// The request holds at most 31 characters of the face, while the cache key keeps 240. Long faces
// that differ only after the 31st character therefore remain separate cache entries.
TEST(FontKeys, ALongFaceIsCutForTheWindowSystemOnly) {
  const std::string face(40, 'x');
  auto font = AllocFont(face.c_str(), 0, 400, 16, 0, 0);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Request().face, std::string(31, 'x'));
  EXPECT_EQ(font->Request().height, 16);
}

TEST_F(AppFontsTest, TheHundredAndFirstFontDiscardsTheOldestUnlockedOne) {
  std::vector<FontNode*> made;
  // Each size makes a different key, so this fills the cache exactly to its limit.
  for (int size = 1; size <= kMaxCachedFonts; ++size) made.push_back(Font("Arial", 0, 400, size));
  EXPECT_EQ(context.fontCacheCount, kMaxCachedFonts);
  made[0]->Lock();
  // Copied now, because the next look-up frees this font: made[0] is locked, which leaves made[1]
  // as the oldest that may go.
  const std::string second = made[1]->Name();
  FontNode* next = Font("Arial", 0, 400, 101);
  EXPECT_NE(next, context.DefaultFont());
  EXPECT_EQ(context.fontCacheCount, kMaxCachedFonts);
  EXPECT_EQ(context.fontCache->MyChild(second.c_str()), nullptr) << "the oldest unlocked font went";
  EXPECT_EQ(made[0]->parent, context.fontCache) << "a locked font stays";

  // Locks every made font. They follow the last permanent font in the ring of children, and
  // reaching firstChild means the ring has come round.
  for (TreeNode* child = context.lastPermanentFont->Next(); child != context.fontCache->firstChild;
       child = child->Next())
    static_cast<FontNode*>(child)->Lock();
  // With nothing left to discard, the default font is answered and the cache does not grow past
  // its limit.
  EXPECT_EQ(Font("Arial", 0, 400, 102), context.DefaultFont());
  EXPECT_EQ(context.fontCacheCount, kMaxCachedFonts);
}

TEST_F(AppFontsTest, DiscardingAllKeepsLockedAndPermanentFonts) {
  const unsigned long permanent = context.fontCache->ChildNumber();
  context.DiscardAllFonts();
  EXPECT_EQ(context.fontCache->ChildNumber(), permanent) << "nothing after the permanent fonts";
  FontNode* kept = Font("Arial", 0, 400, 30);
  Font("Arial", 0, 400, 31);
  kept->Lock();
  context.DiscardAllFonts();
  EXPECT_EQ(context.fontCache->ChildNumber(), permanent + 1);
  // fontCacheCount covers made fonts only, while ChildNumber includes the permanent ones. After
  // the discard one locked font is left, hence 1 here and permanent + 1 above.
  EXPECT_EQ(context.fontCacheCount, 1);
  EXPECT_EQ(kept->parent, context.fontCache);
  context.FreeFont(context.stockFont);
  EXPECT_EQ(context.stockFont->parent, context.fontCache) << "stock fonts are never freed";
}

TEST_F(AppFontsTest, AScaledFontIsTheFaceAtTheDefaultSize) {
  FontNode* font = Font("Arial", 2, 700, 30);
  // A scale this close to 1 counts as no scaling, so the very same font comes back.
  context.fontScale = 1.005f;
  EXPECT_EQ(context.GetScaledFont(font), font);
  context.fontScale = 1.5f;
  FontNode* scaled = context.GetScaledFont(font);
  ASSERT_NE(scaled, nullptr);
  // The size is the default 16 times 1.5. The font's own size 30, weight 700 and style 2 are all
  // dropped; only its face carries over.
  EXPECT_EQ(scaled->size, 24);
  EXPECT_EQ(scaled->weight, 400);
  EXPECT_EQ(scaled->style, 0u);
  // This key is shorter than the usual one: 18 is 24 in hexadecimal and 4 is the weight, with no
  // style digits.
  EXPECT_EQ(std::string(scaled->Name()), "Arial\t184");
  EXPECT_EQ(context.GetFont("Arial", 0), scaled) << "the short look-up shares it";
}

TEST_F(AppFontsTest, BeforeTheCacheNoFontIsMade) {
  // A second context on which LoadAppFonts has not run, so it has no cache although the fixture's
  // context does.
  AppContext fresh;
  EXPECT_EQ(fresh.GetFont(nullptr, "Arial", 0, 400, 16, 0, 0, nullptr, 0), nullptr);
  EXPECT_EQ(fresh.GetFont("Arial", 0), nullptr);
}

TEST_F(AppFontsTest, TheFamilyListStartsWithDefaultAndIsSorted) {
  Dictionary* list = context.GetFontList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(context.GetFontList(), list) << "built once";
  auto* first = static_cast<FontNameNode*>(list->firstChild);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->Name(), "Default");
  EXPECT_EQ(first->trueType, 1);
  EXPECT_EQ(first->charSet, 0);
  std::string previous;
  // Starts after Default, which leads the list whatever its spelling, so only the families behind
  // it must be in order. Equal neighbours are accepted.
  for (TreeNode* child = first->Next(); child != first; child = child->Next()) {
    const std::string name = static_cast<FontNameNode*>(child)->Name();
    EXPECT_LE(previous, name);
    previous = name;
  }
}

// The expected names are those of the Liberation families, so the test needs them installed. An
// empty or null name finds nothing and does not fall back to the default entry.
TEST_F(AppFontsTest, FontNamesAreFoundDirectlyOrThroughTheirWindowsAliases) {
  const struct {
    const char* asked;
    const char* found;  // null: not installed
  } cases[] = {
      {"Liberation Sans", "Liberation Sans"}, {"Arial", "Liberation Sans"},
      {"Courier New", "Liberation Mono"},     {"No Such Family 7", nullptr},
      {"", nullptr},                          {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    FontNameNode* entry = context.FindFontName(c.asked);
    if (!c.found) {
      EXPECT_EQ(entry, nullptr) << (c.asked ? c.asked : "(null)");
      continue;
    }
    ASSERT_NE(entry, nullptr) << c.asked;
    EXPECT_STREQ(entry->Name(), c.found);
    EXPECT_EQ(entry->trueType, 1) << c.asked;
  }
}

}  // namespace
