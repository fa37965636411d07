// The application context's font cache and family list.
#include "engine/app/app_fonts.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/app/app_setting.h"
#include "engine/app/history_memo.h"
#include "engine/core/paths.h"
#include "engine/platform/draw/font_node.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/language_spec.h"

namespace {

// Angle units of a font key per radian, and tenths of a degree per radian.
constexpr double kAngleKeyPerRadian = 5755.042840373382;
constexpr double kTenthDegreesPerRadian = 572.95780490442965;
// Pixel sizes a font may be made at; larger asks are held at this size.
constexpr double kMaxFontPixels = 4096;
// FontStyle bits that make a font italic (Oblique, Italic).
constexpr unsigned long kItalicStyles = 0x6;

struct CharSetRow {
  uint16_t code;
  int windows;
  os::Charset charset;
  const char* category;
};

// The CharSet codes in code order.
constexpr CharSetRow kCharSets[] = {
    {0, 1, os::Charset::Default, nullptr},
    {1, 0, os::Charset::Ansi, nullptr},
    {2, 1, os::Charset::Default, nullptr},
    {3, 2, os::Charset::Symbol, "Symbol"},
    {4, 128, os::Charset::ShiftJis, "Japanese"},
    {5, 129, os::Charset::Hangeul, "Korean"},
    {6, 136, os::Charset::ChineseBig5, "Chinese"},
    {7, 134, os::Charset::GB2312, "Chinese"},
    {8, 130, os::Charset::Johab, "Korean"},
    {9, 177, os::Charset::Hebrew, "Hebrew"},
    {10, 178, os::Charset::Arabic, "Arabic"},
    {11, 161, os::Charset::Greek, "Greek"},
    {12, 162, os::Charset::Turkish, "Turkish"},
    {13, 222, os::Charset::Thai, "Thai"},
    {14, 238, os::Charset::EastEurope, "East Europe"},
    {15, 204, os::Charset::Russian, "Russian"},
    {16, 77, os::Charset::Mac, "Mac"},
    {17, 186, os::Charset::Baltic, "Baltic"},
    {18, 163, os::Charset::Vietnamese, "Vietnamese"},
};

// The character sets whose families the font list gathers, in order.
constexpr struct {
  int windows;
  os::Charset charset;
} kFamilySets[] = {
    {136, os::Charset::ChineseBig5}, {134, os::Charset::GB2312},     {128, os::Charset::ShiftJis},
    {129, os::Charset::Hangeul},     {130, os::Charset::Johab},      {255, os::Charset::Oem},
    {2, os::Charset::Symbol},        {0, os::Charset::Ansi},         {222, os::Charset::Thai},
    {204, os::Charset::Russian},     {238, os::Charset::EastEurope}, {186, os::Charset::Baltic},
    {178, os::Charset::Arabic},      {77, os::Charset::Mac},         {177, os::Charset::Hebrew},
    {161, os::Charset::Greek},       {162, os::Charset::Turkish},    {163, os::Charset::Vietnamese},
};

// The code is used directly as an index, so the rows of kCharSets must stay in code order without
// gaps. A code past the last row, such as 19, gives the default character set.
os::Charset OsCharsetOf(uint16_t code) {
  return code < std::size(kCharSets) ? kCharSets[code].charset : os::Charset::Default;
}

// Compares only as many characters as the prefix has; a null text matches nothing.
bool StartsNoCase(const char* text, const char* prefix) {
  return text && strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// Faces whose strokes overlap (drawn with a different raster operation).
bool HasOverlappingStrokes(const std::string& face) {
  return StartsNoCase(face.c_str(), "MingLiU") || StartsNoCase(face.c_str(), "PMingLiU");
}

// A face name as a key takes it: up to its first tab, at most 240 characters.
std::string KeyFace(const char* face) {
  // A font's name in the cache is its whole key. Cutting at the tab gets the bare face back, so
  // either a face or a key may be passed.
  std::string text = face ? face : "";
  text = text.substr(0, text.find('\t'));
  if (text.size() > kMaxFontKeyFace) text.resize(kMaxFontKeyFace);
  return text;
}

// Drops the fraction after scaling: 13 at a scale of 1.5 is 19.5 and becomes 19. The clamp must
// come before the conversion, because a double outside the range of int has no defined result; for
// the same reason a value that is not finite is replaced by the limit.
int ScaledPixels(double pixels, float scale) {
  const double scaled = std::trunc(pixels * double(scale));
  if (!std::isfinite(scaled)) return int(kMaxFontPixels);
  return int(std::clamp(scaled, -kMaxFontPixels, kMaxFontPixels));
}

// Turns cache values into a request the window system accepts: the face is cut to its limit, the
// weight held between 1 and 1000 and the escapement reduced to less than one turn, so that 3600,
// the value for no angle, becomes 0.
os::FontRequest RequestOf(const char* face, unsigned long style, int weight, int height, uint16_t charSet,
                          int escapement) {
  os::FontRequest request;
  request.face = face ? face : "";
  if (request.face.size() > kMaxFontFace) request.face.resize(kMaxFontFace);
  request.height = height;
  request.weight = std::clamp(weight, 1, 1000);
  request.italic = (style & kItalicStyles) != 0;
  request.charset = OsCharsetOf(charSet);
  request.escapement = escapement % 3600;
  return request;
}

// The static cast is unchecked, so the node must be a NamedNode. A null node or one that is not a
// font gives null, which lets the lookups below pass the result of MyChild straight in.
FontNode* AsFont(TreeNode* node) { return dynamic_cast<FontNode*>(static_cast<NamedNode*>(node)); }

}  // namespace

// ---- Keys and os fonts ----------------------------------------------------------------------------

int MapCharSet(uint16_t code) { return code < std::size(kCharSets) ? kCharSets[code].windows : 1; }

uint16_t CharSetCodeOf(int windowsCharSet, const char** category) {
  *category = nullptr;
  // Number 0 is the ANSI set, whose row has no category; the loop would pass over it, so it is
  // answered here.
  if (windowsCharSet == 0) return 1;
  for (const CharSetRow& row : kCharSets) {
    // Rows without a category are skipped. Number 1, shared by codes 0 and 2, therefore ends as
    // code 0, and so does 255, which has no row.
    if (row.category && row.windows == windowsCharSet) {
      *category = row.category;
      return row.code;
    }
  }
  return 0;
}

int FontAngleKey(double angle) {
  double a = std::trunc(angle * kAngleKeyPerRadian);
  if (!std::isfinite(a)) return 0;
  // Folding by whole multiples of 36000 keeps the number small enough for the six hex digits
  // FontKey prints.
  if (a < -36000 || a > 36000) a = std::fmod(a, 36000.0);
  if (a < 0) a = 36000 - a;
  return int(a);
}

// The angle runs clockwise and the escapement the other way, hence the subtraction from a full
// turn. An angle of 0.5 takes off 286.48 and gives 3313 after truncation; an angle that is not
// finite counts as no angle.
int FontEscapement(double angle) {
  double escapement = std::trunc(3600 - angle * kTenthDegreesPerRadian);
  if (!std::isfinite(escapement)) return 3600;
  // Whole turns beyond one are the same direction.
  if (escapement < -36000 || escapement > 36000) escapement = std::fmod(escapement, 3600.0);
  return int(escapement);
}

int TurnedFontHeight(int height, int escapement) {
  if (escapement == 0 || escapement == 1800 || escapement == 2700 || escapement == 3600) return height;
  // Adding a half before truncating rounds a positive height to the nearest pixel: 16 becomes 15.2
  // and then 15.
  return int(std::trunc(height * 0.95 + 0.5));
}

// Equal keys mean the same cached font, so the format must stay the same for lookup and insertion.
// Arial at 16 pixels, weight 400, style 0, no angle and a language named English gives "Arial", a
// tab and "104000English"; an angle of 0.5 would put "000b3d" before the language.
std::string FontKey(const char* face, int size, int weight, unsigned long style, double angle, const char* language) {
  std::string key = KeyFace(face);
  char part[64];
  std::snprintf(part, sizeof part, "\t%02x%01x%03lx", unsigned(size), unsigned(weight / 100), style);
  key += part;
  if (angle != 0) {
    std::snprintf(part, sizeof part, "%06x", unsigned(FontAngleKey(angle)));
    key += part;
  }
  if (language) key += std::string(language).substr(0, 16);
  return key;
}

// The height is adjusted with the full escapement, where 3600 still stands for upright; RequestOf
// reduces it to 0 afterwards.
std::shared_ptr<os::Font> AllocFont(const char* face, unsigned long style, int weight, int height, uint16_t charSet,
                                    double angle) {
  const int escapement = FontEscapement(angle);
  return os::Font::Open(RequestOf(face, style, weight, TurnedFontHeight(height, escapement), charSet, escapement));
}

std::shared_ptr<os::Font> SelectFont(const char* faces, unsigned long style, int weight, int height, uint16_t charSet,
                                     double angle) {
  std::string chosen;
  const std::string list = faces ? faces : "";
  size_t at = 0;
  // Ends at the first installed face. Each round skips commas and blanks, cuts out one name and
  // moves to the comma behind it, so empty entries do no harm.
  while (chosen.empty() && at < list.size()) {
    at = list.find_first_not_of(", ", at);
    if (at == std::string::npos) break;
    // Without a further comma find returns npos, which the minimum turns into the end of the list.
    const size_t end = std::min(list.find(',', at), list.size());
    std::string face = list.substr(at, std::min<size_t>(end - at, 255));
    while (!face.empty() && face.back() == ' ') face.pop_back();
    if (os::Font::HasFamily(face)) chosen = face;
    at = end;
  }
  // If no face was installed, chosen is still empty and the request goes out without a face name.
  return os::Font::Open(RequestOf(chosen.c_str(), style, weight, height, charSet, FontEscapement(angle)));
}

// ---- The cache ------------------------------------------------------------------------------------

namespace {

// Makes a node of the cache for a made os font; the default font when the
// cache is full of locked fonts.
FontNode* AddCachedFont(AppContext& context, const std::string& key, std::shared_ptr<os::Font> made, int pixels,
                        unsigned long style, int weight, uint16_t charSet, double angle) {
  // Room is made before the node is created. If nothing could be discarded, the new os font is
  // dropped and the caller gets the default font, which may be null.
  if (context.fontCacheCount >= kMaxCachedFonts) context.DiscardOneFont();
  if (context.fontCacheCount >= kMaxCachedFonts) return context.DefaultFont();
  ++context.fontCacheCount;
  auto* node = new FontNode(key.c_str(), context.fontCache);
  node->size = pixels;
  node->style = uint32_t(style);
  // The key begins with the face, so the prefix test works on the whole key.
  if (HasOverlappingStrokes(key)) node->style |= kFontOverlappingStrokes;
  node->weight = weight;
  node->char_set = charSet;
  node->angle = angle;
  node->SetFont(std::move(made));
  return node;
}

}  // namespace

FontNode* AppContext::DefaultFont() const { return deviceFonts ? deviceFonts->DefaultFont() : nullptr; }

// A locked font is passed over by the discarding methods and refused by FreeFont. Whoever keeps a
// font beyond the next GetFont call should hold a lock, since that call may discard an unlocked
// one.
void AppContext::LockFont(FontNode* font) {
  if (font) font->Lock();
}

void AppContext::UnlockFont(FontNode* font) {
  if (font) font->Unlock();
}

void AppContext::LoadAppFonts() {
  // The cache is set up once; later calls change nothing.
  if (fontCache) return;
  if (!systemPath.empty() && systemPath != workingPath) {
    const std::string path = MakeResFileName(systemPath.c_str(), "work", "font.yspc");
    NamedObject* loaded = ::LoadObjFromSpec(path.c_str(), nullptr, -1, nullptr, kLoadReport | kLoadInitialize);
    fontCache = dynamic_cast<Dictionary*>(loaded);
    // Something was loaded but is not a dictionary, so it cannot serve as the cache and is freed
    // here.
    if (!fontCache && loaded) TreeNode::Free(loaded);
  }
  if (!fontCache) fontCache = new Dictionary("AppFontList", nullptr);
  stockFont = LoadStockFonts(fontCache);
  // Whatever the cache holds now, from the file or as stock fonts, is permanent: discarding starts
  // behind this node. It must be noted before any other font is added.
  lastPermanentFont = AsFont(fontCache->LastChild());
  if (!lastPermanentFont && fontCache->LastChild()) {
    // A loaded cache may end in something else; its last font counts.
    for (TreeNode* child = fontCache->LastChild(); child && !lastPermanentFont; child = child->Prev()) {
      lastPermanentFont = AsFont(child);
      // The children form a ring, so the walk backwards has to stop at the first child or it would
      // start over at the end.
      if (child == fontCache->firstChild) break;
    }
  }
  // The languages are asked for their default fonts only now, when the cache exists and its
  // permanent part is marked.
  if (GetEnvironment(nullptr)) {
    LanguageTables& tables = Languages(nullptr);
    if (tables.native) tables.native->GetDefaFont();
    if (tables.reference) tables.reference->GetDefaFont();
  }
}

// Works out face, character set, size and weight, then builds the key and looks in the cache; an
// os font is made only on a miss. The result belongs to the cache. It is null before LoadAppFonts
// has run, or when no font can be made and there is no default.
FontNode* AppContext::GetFont(NamedObject* owner, const char* face, unsigned long style, int weight, int size,
                              unsigned short charSet, double angle, LanguageSpec* language, unsigned char) {
  if (!fontCache) return nullptr;
  if (!language) {
    LanguageTables& tables = Languages(owner);
    language = tables.native ? tables.native : tables.reference;
  }
  std::string faceName = face ? face : "";
  if (!face || strcasecmp(face, "Default") == 0) {
    // The language's own face stands in for a missing or "Default" face, unless the application
    // forces a character set that differs from the language's.
    const bool languageFace =
        language && language->font.fontName && (charCodeMode == 0 || charCodeMode == language->font.charSet);
    faceName = languageFace ? language->font.fontName : "";
  }
  FontNode* defaultFont = DefaultFont();
  uint16_t set = 0;
  if (!faceName.empty()) {
    // A named face brings the character set noted in the family list, and the charSet argument
    // counts only when there is no face name.
    if (auto* entry = dynamic_cast<FontNameNode*>(GetFontList()->MyChild(faceName.c_str()))) set = entry->charSet;
  } else {
    set = charSet;
  }
  // Still undecided: the forced set comes first, then the language's, then that of the default
  // font.
  if (set == 0) {
    if (charCodeMode)
      set = charCodeMode;
    else if (language && language->font.charSet)
      set = language->font.charSet;
    else if (defaultFont)
      set = defaultFont->char_set;
  }
  std::string keyFace = faceName;
  if (keyFace.empty() && defaultFont && charCodeMode == 0) keyFace = defaultFont->Name() ? defaultFont->Name() : "";
  // The default font's name is a full key; its size and style part must go before a new key is
  // built on it.
  keyFace = KeyFace(keyFace.c_str());

  // Size 0 means 16, and values at or beyond 65535 either way stand for a small 12 and a large 24.
  // Size 0 at a font scale of 1.5 thus gives 24 pixels.
  const int base = size == 0 ? 16 : size <= -65535 ? 12 : size >= 65535 ? 24 : size;
  const int pixels = ScaledPixels(base, fontScale);
  // Weights are kept in whole hundreds to match the single digit in the key: 650 becomes 600, and
  // 50 becomes 100 rather than 0.
  int w = (weight == 0 ? 400 : weight) / 100;
  if (w == 0) w = 1;
  // Styles 0 and 1 are treated alike and so share one cache entry.
  if (style == 1) style = 0;
  const std::string key =
      FontKey(keyFace.c_str(), pixels, w * 100, style, angle, language ? language->Name() : nullptr);
  if (FontNode* cached = AsFont(fontCache->MyChild(key.c_str()))) return cached;

  // The language may replace a face by a list of candidates. The key keeps the face as asked for,
  // so a repeated request is answered from the cache without mapping again.
  const char* mapped = language && !keyFace.empty() ? language->MapFontName(keyFace.c_str()) : nullptr;
  std::shared_ptr<os::Font> made = mapped ? SelectFont(mapped, style, w * 100, pixels, set, angle)
                                          : AllocFont(keyFace.c_str(), style, w * 100, pixels, set, angle);
  // A failure is not cached; the next request for this key tries again.
  if (!made) return defaultFont;
  return AddCachedFont(*this, key, std::move(made), pixels, style, w * 100, set, angle);
}

// The short form: size 16 before scaling, weight 400, no style or angle. Its key ends after the
// weight digit, so its fonts are separate entries from those of the longer form.
FontNode* AppContext::GetFont(const char* face, unsigned char) {
  if (!fontCache) return nullptr;
  const int pixels = ScaledPixels(16, fontScale);
  const std::string keyFace = KeyFace(face);
  char part[16];
  std::snprintf(part, sizeof part, "\t%02x%01x", unsigned(pixels), 4u);
  const std::string key = keyFace + part;
  if (FontNode* cached = AsFont(fontCache->MyChild(key.c_str()))) return cached;
  uint16_t set = charCodeMode;
  if (!set)
    if (auto* entry = dynamic_cast<FontNameNode*>(GetFontList()->MyChild(keyFace.c_str()))) set = entry->charSet;
  std::shared_ptr<os::Font> made = AllocFont(keyFace.c_str(), 0, 400, pixels, set, 0);
  if (!made) {
    auto* model = dynamic_cast<AppModel*>(appModel);
    // When the face cannot be made, the native language's default font is preferred to that of the
    // device.
    FontNode* languageFont = model && model->nativeLanguage ? model->nativeLanguage->defaultFont : nullptr;
    return languageFont ? languageFont : DefaultFont();
  }
  return AddCachedFont(*this, key, std::move(made), pixels, 0, 400, 0, 0);
}

FontNode* AppContext::GetScaledFont(FontNode* font) {
  auto* model = dynamic_cast<AppModel*>(appModel);
  if (font && font == DefaultFont() && model && model->nativeLanguage && model->nativeLanguage->defaultFont)
    font = model->nativeLanguage->defaultFont;
  // A scale within about one percent of 1 counts as unscaled and keeps the font.
  if (!font || std::fabs(fontScale - 1.0f) <= 0.01f) return font;
  const char* name = font->Name();
  const char* tab = name ? std::strchr(name, '\t') : nullptr;
  // Without a tab the name is not a cache key and no face can be taken from it, so the font stays.
  if (!tab) return font;
  FontNode* scaled = GetFont(std::string(name, tab).c_str(), 0);
  return scaled ? scaled : font;
}

WH AppContext::TextInfo(const char* text, int length, FontNode* font) {
  return drawGC ? drawGC->TextInfo(text, length, font) : WH{0, 0};
}

bool AppContext::DiscardOneFont() {
  if (!fontCache || !fontCache->firstChild) return false;
  TreeNode* first = fontCache->firstChild;
  // New fonts stand behind the permanent ones, so the search begins after the last of those.
  TreeNode* start = lastPermanentFont && lastPermanentFont->parent == fontCache ? lastPermanentFont->Next() : first;
  // The ring has led back to the first child: there is nothing behind the permanent fonts.
  if (lastPermanentFont && start == first) return false;
  TreeNode* child = start;
  do {
    FontNode* font = AsFont(child);
    if (font && font->lockCount == 0 && !font->isStock) {
      // The walk must end here, because the freed node can no longer lead to its neighbour.
      FreeFont(font);
      return true;
    }
    child = child->Next();
  } while (child != first);
  return false;
}

void AppContext::DiscardAllFonts() {
  if (!fontCache || !fontCache->firstChild) return;
  TreeNode* first = fontCache->firstChild;
  TreeNode* child = lastPermanentFont && lastPermanentFont->parent == fontCache ? lastPermanentFont->Next() : first;
  if (lastPermanentFont && child == first) return;
  // The fonts are gathered first and freed afterwards; freeing during the walk would take away the
  // nodes that the ring and its end test rely on.
  std::vector<FontNode*> unlocked;
  do {
    if (FontNode* font = AsFont(child); font && font->lockCount == 0) unlocked.push_back(font);
    child = child->Next();
  } while (child != first);
  for (FontNode* font : unlocked) FreeFont(font);
}

void AppContext::FreeFont(FontNode* font) {
  if (!font || font->isStock || font->lockCount != 0) return;
  // The device must not keep pointing at a font that is about to be freed.
  if (font == DefaultFont() && deviceFonts) deviceFonts->SetDefaultFont(nullptr);
  // Noted before Remove, which takes the font out of its parent.
  const bool cached = fontCache && font->parent == fontCache;
  font->Remove();
  TreeNode::Free(font);
  if (cached && fontCacheCount > 0) --fontCacheCount;
}

// ---- The family list ------------------------------------------------------------------------------

namespace {

// Adds the categories to the persistent memo "font\category" and each
// category's families to the memo "font\<category>" (each memo written once).
void RecordFontCategories(const std::map<std::string, std::vector<std::string>>& categories) {
  NamedObject* requester = g_appContext ? g_appContext->appModel : nullptr;
  auto add = [requester](const char* name, auto&& items) {
    VHistoryMemo* memo = RequestPersistMemo("font", name, requester, 0);
    // A memo that is not granted is skipped and the others are still written.
    if (!memo) return;
    for (const auto& item : items) memo->AddItem(item.c_str());
    ReleaseHistoryMemo(memo, requester);
  };
  std::vector<std::string> names;
  for (const auto& [category, families] : categories) names.push_back(category);
  add("category", names);
  for (const auto& [category, families] : categories) add(category.c_str(), families);
}

}  // namespace

// Builds the list on the first call and returns the same one from then on, so families installed
// later do not appear. The list stays with the context.
Dictionary* AppContext::GetFontList() {
  if (fontList) return fontList;
  fontList = new Dictionary(nullptr, nullptr);
  AppSetting* own = GetEnvironment(nullptr);
  const bool record = own && (own->appStyle & kAppSaveRegistry);
  std::map<std::string, std::vector<std::string>> categories;
  for (const auto& set : kFamilySets) {
    const char* category = nullptr;
    const uint16_t code = CharSetCodeOf(set.windows, &category);
    for (const os::FontFamily& found : os::Font::Families(set.charset)) {
      const std::string& family = found.name;
      // A family can support several character sets. The first set in kFamilySets that reports it
      // decides its code and category: one found under both ChineseBig5 and Ansi keeps code 6.
      if (family.empty() || fontList->MyChild(family.c_str())) continue;
      auto* entry = new FontNameNode(family.c_str(), fontList);
      entry->trueType = found.trueType ? 1 : 0;
      // The length test guards the subtraction, which would wrap around for a name of fewer than
      // seven characters.
      const bool mingLiU = family.size() >= 7 && family.compare(family.size() - 7, 7, "MingLiU") == 0;
      entry->outline = found.trueType && !mingLiU ? 1 : 0;
      entry->charSet = code;
      if (category && record) categories[category].push_back(family);
    }
  }
  if (!categories.empty()) RecordFontCategories(categories);
  fontList->SortChild(1);
  // Added after sorting and then moved to the front, so that "Default" heads the list whatever the
  // other names are.
  auto* automatic = new FontNameNode("Default", fontList);
  automatic->trueType = 1;
  automatic->outline = 1;
  fontList->SetToFirst(automatic);
  return fontList;
}

FontNameNode* AppContext::FindFontName(const char* name) {
  if (!name || !*name) return nullptr;
  Dictionary* list = GetFontList();
  if (auto* entry = dynamic_cast<FontNameNode*>(list->MyChild(name))) return entry;
  // The name may be another name of an installed family. It is resolved to the family's own name
  // and looked up again, which can still give null if the list lacks that family.
  if (!os::Font::HasFamily(name)) return nullptr;
  return dynamic_cast<FontNameNode*>(list->MyChild(os::Font::ResolveFamily(name).c_str()));
}
