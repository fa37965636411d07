// Named pictures: built-in glyphs, rectangles of an icon picture, the grey
// sibling of a disabled picture, the icon drawable and the script classes.
#include "engine/ui/controls/buttons/bitmap_spec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_image_files.h"
#include "engine/app/app_setting.h"
#include "engine/core/memory.h"
#include "engine/pixels/image_struct.h"
#include "engine/app/interface_style.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/image/files/image_file_io.h"
#include "engine/platform/image/files/shared_images.h"
#include "engine/platform/image/image_create.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/buttons/bitmap_glyphs.h"
#include "engine/ui/controls/buttons/bitmap_icon.h"
#include "engine/ui/controls/buttons/icon_image.h"
#include "engine/ui/controls/controls_class.h"
#include "tests/support/compile_body.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// Only the control classes are registered, after the drawing module, instead of the whole
// interface module.
void RegisterControlsForBitmapTests(ModuleRegistrar& registrar) { InitializeControlClasses(registrar); }
constexpr EngineModule kBitmapTestModules[] = {kDrawingModule, {"controls", RegisterControlsForBitmapTests}};

const os::Color32 kRed = os::Color32::FromRGB(255, 0, 0);
// This is the full green of the picture's right half, so a drawn pixel tells which of the two
// rectangles it came from.
const os::Color32 kGreenHalf = os::Color32::FromRGB(0, 255, 0);

// An icon library holding an IconImage of 16 x 8 pixels, red on the left
// and green on the right, whose pictures "save" (the red half) and "g_save"
// (the green half) moved up into the library.
class BitmapPictures : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kBitmapTestModules); }

  // The order matters: the library must exist before the image is made inside it, and the image
  // must be there, with its pixels, before its pictures are made. Both pictures cut from the same
  // 16 x 8 pixels, "save" from column 0 and "g_save" from column 8.
  BitmapPictures() {
    settings = context.GetEnvironment(nullptr);
    settings->iconDictionary = new Dictionary("$IconDic", settings);
    image = dynamic_cast<IconImage*>(context.GetObjectClass("IconImage")->NewObject("Icons", settings->iconDictionary));
    image->pixmap = CreateSharedImage(*context.imageFiles->SharedDataPool(), nullptr, HalvesPixels(), 16, 8, true,
                                      RGBA{0, 0, 0, 0});
    // The image is entered as a user of the shared pixels. A test that takes the pixels away has
    // to undo this with UnregisterSharedData before it clears the pointer.
    image->pixmap->Register(image);
    save = Picture("save", 0);
    greySave = Picture("g_save", 8);
  }
  static PixelBlock HalvesPixels() {
    PixelBlock pixels(static_cast<uint8_t*>(MemAlloc(16 * 8 * 4)));
    for (int i = 0; i < 16 * 8; ++i) {
      // The remainder by 16 is the column: pixel 7 is the last red one of the first row, pixel 8
      // the first green one, and pixel 16 starts the next row in red again.
      const bool left = i % 16 < 8;
      const uint8_t rgba[4] = {uint8_t(left ? 255 : 0), uint8_t(left ? 0 : 255), 0, 255};
      std::memcpy(pixels.get() + i * 4, rgba, 4);
    }
    return pixels;
  }
  // The image is passed as the parent because the class makes no picture elsewhere, even if the
  // picture then moves up into the library. The rectangle is left, top, width and height, in
  // pixels of the image.
  BitmapSpec* Picture(const char* name, int x) {
    auto* picture = dynamic_cast<BitmapSpec*>(context.GetObjectClass("BitmapSpec")->NewObject(name, image));
    EXPECT_NE(picture, nullptr);
    picture->rect[0] = x;
    picture->rect[1] = 0;
    picture->rect[2] = 8;
    picture->rect[3] = 8;
    return picture;
  }
  // The picture covers pixels 10 to 17 each way, so (13, 13) lies well inside it, away from its
  // edges. The surface starts white, which is therefore the answer when nothing was drawn.
  static os::Color32 DrawnCentre(BitmapSpec* picture, bool disabled) {
    PaintSurface s(30, 30);
    XY at{Px(10), Px(10)};
    WH size{Px(8), Px(8)};
    picture->DrawSelf(at, size, disabled);
    return s.At(13, 13);
  }

  AppContext context;
  AppSetting* settings = nullptr;
  IconImage* image = nullptr;
  BitmapSpec* save = nullptr;
  BitmapSpec* greySave = nullptr;
};

TEST_F(BitmapPictures, PicturesOfALibraryImageMoveUpIntoTheLibrary) {
  EXPECT_EQ(save->Parent(), settings->iconDictionary);
  // After the move the parent no longer leads to the pixels, so the picture keeps its own pointer
  // to the image.
  EXPECT_EQ(save->image, image);
  EXPECT_EQ(FindBitmap(nullptr, "save"), save);
  EXPECT_EQ(FindBitmap(nullptr, "Save"), save) << "the first letter in either case";
  EXPECT_EQ(FindBitmap(nullptr, "nothing"), nullptr);
  EXPECT_EQ(save->MySize().w, Px(8));
}

// The sibling is found by name, "g_" before the picture's own. The green result can only come from
// "g_save", as "save" itself is red.
TEST_F(BitmapPictures, ADisabledPictureDrawsItsGreySibling) {
  EXPECT_EQ(DrawnCentre(save, false), kRed);
  EXPECT_EQ(DrawnCentre(save, true), kGreenHalf);
  EXPECT_EQ(DrawnCentre(greySave, true), kGreenHalf) << "a g_ picture looks no further";
  BitmapSpec* lone = Picture("lone", 0);
  EXPECT_EQ(DrawnCentre(lone, true), kRed) << "without a sibling the picture itself";
}

// The library is refused as a parent too, although finished pictures live there: a picture needs
// an image to cut from at the moment it is made.
TEST_F(BitmapPictures, ScriptsMakePicturesOnlyInsideAnIconImage) {
  ObjType* cls = context.GetObjectClass("BitmapSpec");
  EXPECT_EQ(cls->NewObject("stray", nullptr), nullptr);
  EXPECT_EQ(cls->NewObject("stray", settings->iconDictionary), nullptr);
}

// SetText returns true only when the icon really changes. The same name, an unknown one and null
// all give false and leave the old picture in place. The icon has no parent here, so the test
// frees it itself.
TEST_F(BitmapPictures, AnIconKeepsItsPictureWhenANameFindsNone) {
  auto* icon = dynamic_cast<BitmapIcon*>(context.GetObjectClass("BitmapIcon")->NewObject("icon", nullptr));
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->SetText("save", 0));
  EXPECT_EQ(icon->icon, save);
  EXPECT_FALSE(icon->SetText("save", 0)) << "already the icon";
  EXPECT_FALSE(icon->SetText("missing", 0));
  EXPECT_FALSE(icon->SetText(nullptr, 0));
  EXPECT_EQ(icon->icon, save);
  EXPECT_EQ(icon->DefaSize().w, Px(8));
  PaintSurface s(30, 30);
  XY at{Px(10), Px(10)};
  WH size{Px(8), Px(8)};
  icon->DrawSelf(at, size);
  EXPECT_EQ(s.At(13, 13), kRed);
  TreeNode::Free(icon);
}

TEST_F(BitmapPictures, APictureWithoutDataOrWithAnEmptyRectangleDrawsNothing) {
  // A width of 0 is enough to make the rectangle empty; the image still has its pixels at this
  // point, so the two causes are tested apart.
  save->rect[2] = 0;
  EXPECT_EQ(DrawnCentre(save, false), kPaintWhite);
  BitmapSpec* noData = Picture("nodata", 0);
  // The second picture has a good rectangle but loses its pixels. The image gives up its use first
  // and then clears the pointer, since the shared data may be gone after its last user leaves.
  UnregisterSharedData(image->pixmap, image);
  image->pixmap = nullptr;
  EXPECT_EQ(DrawnCentre(noData, false), kPaintWhite);
}

TEST_F(BitmapPictures, ScriptsNamePicturesByStringOrBareName) {
  NamedObject* root = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context.NameTable);
  std::string text;
  // The result is 0 although one name finds no picture: an unknown icon is not a compile error but
  // leaves a null icon.
  EXPECT_EQ(CompileBodyInto(root,
                            "object a : BitmapIcon { icon = \"save\"; };\n"
                            "object b : BitmapIcon { icon = g_save; };\n"
                            "object c : BitmapIcon { icon = \"missing\"; };\n"
                            "object lib : IconImage { object pic : BitmapSpec { rect = (1, 2, 3, 4); }; };\n",
                            text),
            0);
  auto icon = [&](const char* name) {
    auto* found = dynamic_cast<BitmapIcon*>(NamedObjectOf(root->MyChild(name)));
    // An object that was not found gives a pointer of -1, not null. Otherwise the check that "c"
    // has no icon would also pass if "c" had never been made.
    return found ? found->icon : reinterpret_cast<BitmapSpec*>(-1);
  };
  EXPECT_EQ(icon("a"), save);
  EXPECT_EQ(icon("b"), greySave);
  EXPECT_EQ(icon("c"), nullptr);
  NamedObject* lib = NamedObjectOf(root->MyChild("lib"));
  ASSERT_NE(lib, nullptr);
  auto* pic = dynamic_cast<BitmapSpec*>(NamedObjectOf(lib->MyChild("pic")));
  ASSERT_NE(pic, nullptr) << "a picture inside an IconImage outside the library stays there";
  EXPECT_EQ(pic->rect[3], 4);

  // The way back from value to script text: a picture is written as its quoted name and a missing
  // one as null.
  ObjType* bitmap = context.GetObjectClass("Bitmap");
  DynamicString named;
  bitmap->ValueName(named, &dynamic_cast<BitmapIcon*>(NamedObjectOf(root->MyChild("a")))->icon, root);
  EXPECT_STREQ(named.Text(), "\"save\"");
  DynamicString none;
  bitmap->ValueName(none, &dynamic_cast<BitmapIcon*>(NamedObjectOf(root->MyChild("c")))->icon, root);
  EXPECT_STREQ(none.Text(), "null");
  TreeNode::Free(root);
}

TEST_F(BitmapPictures, MissingAndDamagedPictureFilesDrawNothing) {
  TempFolder folder;
  // Both paths point into the temporary folder before anything is loaded, so the icon files are
  // read from there and the error log is written there.
  context.workingPath = folder.Path();
  context.systemPath = folder.Path();
  std::filesystem::create_directories(folder / "icon");
  std::ofstream(folder / "icon/Broken.yspc")
      << "object Broken : IconImage\n{\n  pixmap = \"damaged.png\";\n"
         "  object broken : BitmapSpec { rect = (0, 0, 8, 8); };\n};\n";
  std::ofstream(folder / "icon/Missing.yspc")
      << "object Missing : IconImage\n{\n  pixmap = \"nowhere.png\";\n"
         "  object missing : BitmapSpec { rect = (0, 0, 8, 8); };\n};\n";
  // The file begins with a proper PNG signature, so it passes for a PNG by its first bytes and
  // fails only when the rest is read. The other picture file does not exist at all.
  std::ofstream(folder / "icon/damaged.png") << "\x89PNG\r\n\x1a\n not a picture";
  // Each load starts the error log again: it names the picture once.
  auto loggedLines = [&](const char* file) {
    // The log is opened afresh for each count, as the next load rewrites it. The count is of
    // lines, so a file named twice on one line still counts once.
    std::ifstream log(folder / "work/error.log");
    int lines = 0;
    for (std::string line; std::getline(log, line);) lines += line.find(file) != std::string::npos;
    return lines;
  };
  context.LoadAppIconFile("Broken", settings->iconDictionary);
  EXPECT_EQ(loggedLines("damaged.png"), 1);
  context.LoadAppIconFile("Missing", settings->iconDictionary);
  EXPECT_EQ(loggedLines("nowhere.png"), 1);
  // The pictures exist and are found by name even though their images have no pixels; only the
  // drawing comes to nothing. Code that finds a picture cannot take its pixels for granted.
  for (const char* name : {"broken", "missing"}) {
    BitmapSpec* picture = FindBitmap(nullptr, name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_EQ(DrawnCentre(picture, false), kPaintWhite) << name;
  }
}

TEST_F(BitmapPictures, APictureRegisteredWithoutItsPixelsIsReadWhenTheImageStarts) {
  const std::string path = std::string(WYM_TEST_DATA) + "/image_objects/halves.png";
  auto* deferred = dynamic_cast<IconImage*>(context.GetObjectClass("IconImage")->NewObject("Later", nullptr));
  ASSERT_NE(deferred, nullptr);
  // With kLoadDeferred the shared image is there but holds no pixels yet. The pixmap is therefore
  // not null while Picture() still is, and Initialize does the reading.
  deferred->pixmap = LoadSharedImage(path.c_str(), nullptr, deferred, kLoadDeferred, nullptr, nullptr);
  ASSERT_NE(deferred->pixmap, nullptr);
  EXPECT_EQ(deferred->Picture(), nullptr);
  deferred->Initialize();
  ASSERT_NE(deferred->Picture(), nullptr);
  EXPECT_EQ(deferred->Picture()->Width(), 24);
  TreeNode::Free(deferred);
}

TEST(BitmapGlyphs, ADisabledCloseHasAWhiteShadowUnderADimGreyCross) {
  PaintSurface enabled(30, 30);
  DrawBitmapGlyph(kGlyphClose, AllocColor(0, 0, 0), XY{Px(5), Px(5)}, WH{Px(12), Px(12)}, false);
  int black = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) black += enabled.At(x, y) == kPaintBlack;
  EXPECT_GT(black, 20);

  PaintSurface disabled(30, 30);
  // The ground is green because the shadow is white and would not show on a white surface.
  disabled.Fill(kGreen);
  DrawBitmapGlyph(kGlyphClose, AllocColor(0, 0, 0), XY{Px(5), Px(5)}, WH{Px(12), Px(12)}, true);
  int dim = 0, shadowed = 0, blackLeft = 0;
  // The loops stop at 28 because each dim grey pixel looks at its neighbour one to the right and
  // one down, which must still lie on the 30 x 30 surface.
  for (int y = 0; y < 29; ++y)
    for (int x = 0; x < 29; ++x) {
      const os::Color32 c = disabled.At(x, y);
      // Black is the colour passed in, and a disabled glyph must not use it.
      blackLeft += c == kPaintBlack;
      if (!(c == kPaintDimGrey)) continue;
      ++dim;
      const os::Color32 below = disabled.At(x + 1, y + 1);
      shadowed += below == kPaintWhite;
    }
  EXPECT_EQ(blackLeft, 0);
  EXPECT_GT(dim, 20);
  EXPECT_GT(shadowed, 5) << "white pixels one down and right of the cross";
  int whiteAboveLeft = 0;
  // A white pixel is allowed when the one up and left of it is dim grey or white. A white one
  // passes the question on up the diagonal, so such a run has to end at the grey cross. White at
  // (9, 9) with green at (8, 8) would count as a fault.
  for (int y = 1; y < 30; ++y)
    for (int x = 1; x < 30; ++x)
      whiteAboveLeft += disabled.At(x, y) == kPaintWhite && !(disabled.At(x - 1, y - 1) == kPaintDimGrey) &&
                        !(disabled.At(x - 1, y - 1) == kPaintWhite);
  EXPECT_EQ(whiteAboveLeft, 0) << "every white pixel lies down-right of the cross";
}

// The same surface is used throughout. The first call leaves green at (13, 13), and the unknown
// and the null name must then leave that pixel alone, neither drawing something nor wiping it.
TEST_F(BitmapPictures, PicturesAreDrawnByName) {
  PaintSurface s(30, 30);
  XY at{Px(10), Px(10)};
  WH size{Px(8), Px(8)};
  DrawIconBitmap(nullptr, "save", at, size, true);
  EXPECT_EQ(s.At(13, 13), kGreenHalf) << "disabled: the grey sibling";
  DrawIconBitmap(nullptr, "unknown", at, size, false);
  DrawIconBitmap(nullptr, nullptr, at, size, false);
  EXPECT_EQ(s.At(13, 13), kGreenHalf);
}

// The icon library starts with the built-in glyphs: the table's stock icons
// and the further ones, none written with the library.
TEST_F(BitmapPictures, TheLibraryStartsWithTheStockGlyphs) {
  context.LoadAppIcons(settings->iconDictionary);
  auto* close = dynamic_cast<BitmapSpec*>(FindBitmap(nullptr, "Close"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->Parent(), settings->iconDictionary);
  EXPECT_EQ(context.iconTable[kIconClose], close);
  // A built-in picture has no pixels of its own: the first number of its rectangle is the glyph's
  // kind instead of a left edge. Code that reads rect must know which sort of picture it has.
  EXPECT_EQ(close->rect[0], int32_t(kGlyphClose));
  EXPECT_NE(close->flags & kObjInternal, 0u);
  for (const char* name : {"Blank", "FolderDefa", "TabDecimal", "DropArrow1", "BlueDot"})
    EXPECT_NE(FindBitmap(nullptr, name), nullptr) << name;
  // A slot without an icon of its own takes the plain folder, so the table gives a picture there
  // and not null.
  EXPECT_EQ(context.iconTable[kIconFolderShare], context.iconTable[kIconFolder]) << "no shared folder icon loaded";
  PaintSurface s(30, 30);
  XY at{Px(5), Px(5)};
  WH size{Px(12), Px(12)};
  DrawIconBitmap(nullptr, "Close", at, size, true);
  int dimGrey = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) dimGrey += s.At(x, y) == kPaintDimGrey;
  EXPECT_GT(dimGrey, 0) << "drawn by name, disabled: the dim grey cross";
}

// The colour editors' mode buttons find pictures of their colour models in
// the library, drawn in their own colours whatever the icon's colour.
TEST_F(BitmapPictures, TheColourModelPicturesAreStockGlyphs) {
  context.LoadAppIcons(settings->iconDictionary);
  for (const char* name :
       {"HSVColor", "HLVColor", "RGBColor", "GridColor", "GridentColor", "CMYKColor", "GrayColor", "CMYColor"})
    EXPECT_NE(FindBitmap(nullptr, name), nullptr) << name;
  PaintSurface s(30, 30);
  XY at{0, 0};
  // The width is chosen to divide evenly: 30 pixels make three bars of 10 with their middles at 5,
  // 15 and 25. Four bars need 28, which gives 7 each, so the last runs from 21 to 27 and 24 is its
  // middle.
  WH whole{Px(30), Px(30)};
  WH smaller{Px(28), Px(28)};
  DrawIconBitmap(nullptr, "RGBColor", at, whole, false);
  EXPECT_EQ(s.At(5, 15), os::Color32::FromRGB(255, 0, 0));
  EXPECT_EQ(s.At(15, 15), os::Color32::FromRGB(0, 255, 0));
  EXPECT_EQ(s.At(25, 15), os::Color32::FromRGB(0, 0, 255));
  EXPECT_EQ(s.At(0, 15), kPaintDimGrey) << "framed";
  // This is drawn over the RGB picture, whose blue bar covered (24, 15), so black there must come
  // from the new one.
  DrawIconBitmap(nullptr, "CMYKColor", at, smaller, false);
  EXPECT_EQ(s.At(24, 15), kPaintBlack) << "the last of four bars is the key";
  DrawIconBitmap(nullptr, "GrayColor", at, whole, true);
  EXPECT_EQ(s.At(15, 15), kPaintSilver) << "disabled, the picture goes grey";
}

// Without icons of its own a class shows the library's object icons, closed
// and open.
TEST_F(BitmapPictures, EveryClassTakesTheObjectIconsUnlessItHasItsOwn) {
  context.LoadAppIcons(settings->iconDictionary);
  ASSERT_NE(context.iconTable[kIconObject], nullptr);
  // The open icon must differ from the closed one, or the checks below could not tell whether
  // kIconOpen had any effect.
  ASSERT_NE(context.iconTable[kIconObjectOpen], context.iconTable[kIconObject]);
  // The root class and a class made by a module are both asked, since neither has icons of its
  // own.
  for (ObjType* cls : {KernelType(kKernelAnyObject), context.GetObjectClass("BitmapIcon")}) {
    EXPECT_EQ(cls->GetIconData(0), context.iconTable[kIconObject]) << cls->Name();
    EXPECT_EQ(cls->GetIconData(kIconOpen), context.iconTable[kIconObjectOpen]) << cls->Name();
  }
}

// A started icon image is one of its parent's declared objects: written and
// listed with it.
TEST_F(BitmapPictures, AStartedIconImageIsADeclaredObject) {
  auto* made = dynamic_cast<IconImage*>(context.GetObjectClass("IconImage")->NewObject("Made", nullptr));
  ASSERT_NE(made, nullptr);
  // The bit is missing after NewObject and set by Initialize, so an image that was made but not
  // started does not count as declared.
  EXPECT_EQ(made->flags & kObjSingleton, 0u);
  made->Initialize();
  EXPECT_NE(made->flags & kObjSingleton, 0u);
  TreeNode::Free(made);
}

// Two-pixel lines on the area's edge and the disabled arrows' copy a pixel
// up and left may reach one pixel beyond it.
TEST(BitmapGlyphs, EachKindDrawsInsideItsAreaAndOtherKindsNothing) {
  struct Case {
    int kind;
    bool draws;
  };
  // Besides the blank glyph, the kinds 31 and -1 draw nothing: a number outside the known kinds
  // must be passed over on either side of the range, without an error.
  const Case cases[] = {{kGlyphBlank, false},     {kGlyphMinimize, true},  {kGlyphMaximize, true},
                        {kGlyphRestore, true},    {kGlyphLeftArrow, true}, {kGlyphRightArrow, true},
                        {kGlyphDownArrow, true},  {kGlyphCheck, true},     {kGlyphFolder, true},
                        {kGlyphFolderOpen, true}, {kGlyphFile, true},      {kGlyphObject, true},
                        {kGlyphClassOpen, true},  {kGlyphTabLeft, true},   {kGlyphTabRight, true},
                        {kGlyphTabCenter, true},  {kGlyphTabDecimal, true}, {kGlyphDropArrow, true},
                        {kGlyphHueRun, true},     {kGlyphShadeSquare, true}, {kGlyphRGBBars, true},
                        {kGlyphColourGrid, true}, {kGlyphCornerBlend, true}, {kGlyphCMYKBars, true},
                        {kGlyphGreyRun, true},    {kGlyphCMYBars, true},   {31, false},
                        {-1, false}};
  for (const Case& c : cases) {
    for (bool disabled : {false, true}) {
      PaintSurface s(40, 40);
      s.Fill(kGreen);
      // The area covers pixels 10 to 25 each way. With the one pixel allowed around it, 9 to 26
      // counts as inside and a single painted pixel beyond that fails the test.
      DrawBitmapGlyph(c.kind, AllocColor(0, 0, 255), XY{Px(10), Px(10)}, WH{Px(16), Px(16)}, disabled);
      int inside = 0, outside = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
          if (s.At(x, y) == kGreen) continue;
          (x >= 9 && x <= 26 && y >= 9 && y <= 26 ? inside : outside) += 1;
        }
      EXPECT_EQ(inside > 0, c.draws) << c.kind << (disabled ? " disabled" : "");
      EXPECT_EQ(outside, 0) << c.kind << (disabled ? " disabled" : "");
    }
  }
}

TEST(BitmapGlyphs, SmallArrowsKeepANarrowerInset) {
  // The first painted row of an up arrow, drawn ten times enlarged.
  auto arrowTop = [](float side) {
    PaintSurface s(80, 80);
    // The outline is enlarged ten times so that a difference in inset of less than one pixel
    // becomes whole rows. At 96 pixels an inch a side of 0.065 inch becomes about 62 pixels, which
    // fits the 80 of the surface.
    const Matrix3 zoom = {{10, 0, 0}, {0, 10, 0}, {0, 0, 1}};
    s.device.PushTransformMatrix(&zoom);
    DrawBitmapGlyph(kGlyphUpArrow, AllocColor(0, 0, 0), XY{0, 0}, WH{side, side}, false);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x)
        if (!(s.At(x, y) == kPaintWhite)) return y;
    // If neither size painted anything, both calls would give -1 and their difference 0, not the
    // expected 9.
    return -1;
  };
  // Below 0.06 an eighth (0.006875 inch, 6.6 pixels enlarged), from 0.06 a
  // quarter (0.01625 inch, 15.6 pixels); the enlarged outline reaches
  // above both alike.
  EXPECT_EQ(arrowTop(0.065f) - arrowTop(0.055f), 9);
}

TEST(BitmapGlyphs, PixelBandSizesCountTheirPixels) {
  Gc96 gc;
  // A size in the pixel band carries its count on top of 120000, so 120007 comes back as 7 and is
  // not scaled as a length.
  EXPECT_EQ(GeoScalarToDeviceWidth(120000 + 7), 7);
  EXPECT_EQ(GeoScalarToDeviceHeight(Px(9)), 9);
}

}  // namespace
