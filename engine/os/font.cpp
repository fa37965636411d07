/*
 * Turns Windows-style font requests into FreeType faces and answers for them with metrics, text
 * widths, outlines and rendered glyph bitmaps. Opening resolves the face name to an installed
 * family, lets fontconfig pick a file, maps that file once for all its faces, then fixes the pixel
 * size and metrics. Two kinds of lock are used: the library lock covers fontconfig and the opening
 * and closing of faces, and each font's own lock covers its face and its glyph and advance caches.
 * Measuring, outlining and rendering all load glyphs into the one slot of the face, so they run
 * under the font's lock and set the transform they need first.
 */
#include "engine/os/font.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <unordered_map>

namespace os {

// A font file mapped once for all the faces opened from it (sizes, the
// faces of a collection): each face that FreeType opens by name maps the
// whole file again.
class FontFile {
 public:
  // Null when the file cannot be opened, is empty or cannot be mapped; Open then lets FreeType
  // read the file by its path instead.
  static std::shared_ptr<const FontFile> Map(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info{};
    void* data = MAP_FAILED;
    if (fstat(fd, &info) == 0 && info.st_size > 0)
      data = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid after the descriptor is closed, so no descriptor is held per font.
    close(fd);
    if (data == MAP_FAILED) return nullptr;
    // The constructor is private, which rules out make_shared. The returned pointer owns the
    // mapping, and the last copy to go unmaps it.
    return std::shared_ptr<const FontFile>(new FontFile(data, size_t(info.st_size)));
  }
  ~FontFile() { munmap(data_, size_); }
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  const FT_Byte* Bytes() const { return static_cast<const FT_Byte*>(data_); }
  FT_Long Size() const { return FT_Long(size_); }

 private:
  FontFile(void* data, size_t size) : data_(data), size_(size) {}
  void* data_;
  size_t size_;
};

namespace {

// Used when a request gives height 0: 12 * 96 / 72 = 16.
constexpr int kDefaultEmHeight = 16;  // 12 points at 96 pixels per inch
constexpr int kMaxEmHeight = 16384;
constexpr const char* kDefaultFamily = "Liberation Sans";

struct FontAlias {
  const char* face;
  const char* family;
};

// Windows faces and the installed faces drawn for them. The Liberation faces
// have the advance widths of Arial, Times New Roman and Courier New; the
// older Windows faces go to the nearest of the three.
constexpr FontAlias kAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},
    {"System", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Verdana", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Fixedsys", "Liberation Mono"},
    {"Terminal", "Liberation Mono"},
    {"Lucida Console", "Liberation Mono"},
};

// Compares byte by byte and ignores case. The cast to uint8_t matters: tolower is undefined for a
// negative char, which bytes above 0x7F can be.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  }
  return true;
}

// Shared FreeType and fontconfig state; never destroyed, so that fonts that
// outlive static destruction can still close their faces.
struct Library {
  // Guards everything below and the fontconfig calls. It is not recursive, so helpers that need it
  // expect the caller to hold it.
  std::mutex lock;
  FT_Library ft = nullptr;
  bool fontconfigReady = false;
  // The files of the open faces, by path; a file goes with its last face.
  std::unordered_map<std::string, std::weak_ptr<const FontFile>> files;

  // Caller holds the lock. The map keeps only weak pointers, so it does not keep a file mapped by
  // itself; an expired entry is mapped anew when its path is next asked for.
  std::shared_ptr<const FontFile> FileLocked(const std::string& path) {
    std::weak_ptr<const FontFile>& entry = files[path];
    std::shared_ptr<const FontFile> file = entry.lock();
    if (!file) entry = file = FontFile::Map(path);
    // A failed mapping leaves no entry behind, so a later request for the path tries again.
    if (!file) files.erase(path);
    return file;
  }

  bool EnsureFontconfig() {
    // The flag stays false after a failed start, so the next call tries again.
    if (!fontconfigReady) fontconfigReady = FcInit();
    return fontconfigReady;
  }
};

Library& Lib() {
  static Library* lib = [] {
    auto* l = new Library;
    // Without FreeType the pointer is null and Font::Open returns null; listing and resolving
    // families use only fontconfig and still work.
    if (FT_Init_FreeType(&l->ft) != 0) l->ft = nullptr;
    return l;
  }();
  return *lib;
}

// The fontconfig language that steers matching and listing towards fonts covering a charset. Null
// means no language is asked for, so callers leave FC_LANG out of the pattern.
const char* LanguageOf(Charset charset) {
  switch (charset) {
    case Charset::ShiftJis:
      return "ja";
    case Charset::Hangeul:
    case Charset::Johab:
      return "ko";
    case Charset::GB2312:
      return "zh-cn";
    case Charset::ChineseBig5:
      return "zh-tw";
    case Charset::Greek:
      return "el";
    case Charset::Turkish:
      return "tr";
    case Charset::Vietnamese:
      return "vi";
    case Charset::Hebrew:
      return "he";
    case Charset::Arabic:
      return "ar";
    case Charset::Baltic:
      return "lt";
    case Charset::Russian:
      return "ru";
    case Charset::Thai:
      return "th";
    case Charset::EastEurope:
      return "pl";
    case Charset::Ansi:
    case Charset::Mac:
    case Charset::Oem:
      return "en";
    default:
      return nullptr;
  }
}

// The installed family of that name, spelled as installed; empty when none.
// Caller holds the library lock.
std::string InstalledFamily(std::string_view name) {
  if (name.empty() || !Lib().EnsureFontconfig()) return {};
  const std::string n(name);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(n.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  std::string found;
  for (int i = 0; set && i < set->nfont && found.empty(); ++i) {
    FcChar8* family = nullptr;
    // A font can carry several family names, for example in different languages, so each is
    // compared and not just the first.
    for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k) {
      if (SameName(reinterpret_cast<const char*>(family), name)) {
        found = reinterpret_cast<const char*>(family);
        break;
      }
    }
  }
  // The family strings belong to the set, so the result has to be copied into `found` before this.
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

const FontAlias* AliasOf(std::string_view face) {
  for (const FontAlias& a : kAliases) {
    if (SameName(a.face, face)) return &a;
  }
  return nullptr;
}

// Caller holds the library lock.
std::string ResolveLocked(std::string_view face, bool* known) {
  // `known` tells a real answer from the fallback. "Tahoma", when not installed, gives "Liberation
  // Sans" with known true if that family is installed; a name neither installed nor in the alias
  // table gives the same family with known false. An empty name is not known either.
  if (known) *known = false;
  if (face.empty()) return kDefaultFamily;
  std::string family = InstalledFamily(face);
  if (family.empty()) {
    if (const FontAlias* alias = AliasOf(face)) family = InstalledFamily(alias->family);
  }
  if (known) *known = !family.empty();
  return family.empty() ? kDefaultFamily : family;
}

// What fontconfig chose. `index` picks the face inside a collection file.
struct Match {
  std::string file;
  int index = 0;
  std::string family;
  bool italic = false;
  int weight = 400;
};

// Caller holds the library lock.
bool MatchFont(const std::string& family, const FontRequest& request, Match& out) {
  // Fontconfig answers with the nearest font it has, not only an exact one, so success does not
  // mean the family is the one asked for; `out.family` tells which it was.
  if (!Lib().EnsureFontconfig()) return false;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // A weight of 0 or less means "don't care" and counts as regular, 400. Fontconfig has its own
  // weight scale, hence the conversion on the next line.
  const int weight = request.weight <= 0 ? 400 : std::clamp(request.weight, 1, 1000);
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (const char* lang = LanguageOf(request.charset)) {
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  }
  // Both substitutions have to come before FcFontMatch: the first applies the user's and system's
  // configured rules, the second fills in the properties the pattern leaves open.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  bool ok = false;
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int slant = FC_SLANT_ROMAN, fcWeight = FC_WEIGHT_REGULAR;
    // A match without a file name is of no use and counts as a failure. Strings read here belong
    // to `match` and are copied before it is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      out.file = reinterpret_cast<const char*>(file);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &out.index) != FcResultMatch) out.index = 0;
      if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
        out.family = reinterpret_cast<const char*>(matchedFamily);
      }
      FcPatternGetInteger(match, FC_SLANT, 0, &slant);
      FcPatternGetInteger(match, FC_WEIGHT, 0, &fcWeight);
      out.italic = slant != FC_SLANT_ROMAN;
      out.weight = FcWeightToOpenType(fcWeight);
      ok = true;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return ok;
}

// Divides rounding to nearest, halves away from zero: 7 / 2 gives (14 + 2) / 4 = 4, and -7 / 2
// gives (-14 - 2) / 4 = -4. A divisor of 0 or less gives 0.
int RoundDiv(int64_t num, int64_t den) {
  if (den <= 0) return 0;
  return int((num * 2 + (num >= 0 ? den : -den)) / (den * 2));
}

// FreeType's 26.6 units to whole pixels, halves rounded up: 96 (1.5 pixels) gives 128 >> 6 = 2, 95
// gives 1.
int Pixels(FT_Pos v26_6) { return int((v26_6 + 32) >> 6); }

// 26.6 to 16.16 fixed point: one pixel is 64 in the first and 64 * 1024 = 65536 in the second.
FixedPoint ToFixed(FT_Vector v) { return {int32_t(v.x * 1024), int32_t(v.y * 1024)}; }

// One contour of a FreeType outline in the native TrueType records: runs of
// lines, and quadratic B-splines whose last point is on the curve. Cubic
// curves (CFF fonts) are approximated by two quadratic pieces each.
OutlineContour ConvertContour(const FT_Outline& o, int first, int last) {
  // Needs last >= first; the reads of point 0 and point n - 1 below rely on at least one point,
  // and Outline checks this before calling.
  const int n = last - first + 1;
  struct Item {
    FT_Vector p;
    int tag;
  };
  auto at = [&](int i) { return Item{o.points[first + i], FT_CURVE_TAG(o.tags[first + i])}; };
  auto mid = [](FT_Vector a, FT_Vector b) { return FT_Vector{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
  std::vector<Item> items;
  FT_Vector start;
  // A contour record must start on the curve, but the outline may begin with a control point. The
  // start is then the last point if that lies on the curve, else the middle of the last and first
  // points, where TrueType implies a curve point. A point used as the start is left out of the
  // items.
  if (at(0).tag == FT_CURVE_TAG_ON) {
    start = at(0).p;
    for (int i = 1; i < n; ++i) items.push_back(at(i));
  } else if (at(n - 1).tag == FT_CURVE_TAG_ON) {
    start = at(n - 1).p;
    for (int i = 0; i < n - 1; ++i) items.push_back(at(i));
  } else {
    start = mid(at(n - 1).p, at(0).p);
    for (int i = 0; i < n; ++i) items.push_back(at(i));
  }
  // Going back to the start closes the contour and gives a spline still open at the end its last
  // point on the curve.
  items.push_back({start, FT_CURVE_TAG_ON});

  OutlineContour contour;
  contour.start = ToFixed(start);
  FT_Vector current = start;
  bool splineOpen = false;
  // Consecutive lines share one record; a new one begins after a spline or at the start of the
  // contour.
  auto lineRecord = [&]() -> OutlineCurve& {
    if (contour.curves.empty() || contour.curves.back().kind != OutlineCurve::Kind::Line || splineOpen) {
      contour.curves.push_back({OutlineCurve::Kind::Line, {}});
    }
    return contour.curves.back();
  };
  // Points P0 on, P1 off, P2 off, P3 on start at P0 and leave the items P1, P2, P3, P0. They
  // become one spline {P1, P2, P3} and then a line to P0.
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    // A cubic piece takes three items: two control points and the end. The bound makes sure that
    // all three are there.
    if (item.tag == FT_CURVE_TAG_CUBIC && i + 2 < items.size()) {
      const FT_Vector c1 = item.p, c2 = items[i + 1].p, end = items[i + 2].p;
      // Split at the middle; each half becomes one quadratic curve.
      const FT_Vector m01 = mid(current, c1), m12 = mid(c1, c2), m23 = mid(c2, end);
      const FT_Vector a = mid(m01, m12), b = mid(m12, m23), m = mid(a, b);
      // Each half's control point is (3 * (c1 + c2) - start - end) / 4 of that half. With x values
      // 0, 0, 64, 64 the middle is 32, q1 is (3 * (0 + 16) - 0 - 32) / 4 = 4 and q2 is (3 * (48 +
      // 64) - 32 - 64) / 4 = 60.
      const FT_Vector q1{(3 * (m01.x + a.x) - current.x - m.x) / 4, (3 * (m01.y + a.y) - current.y - m.y) / 4};
      const FT_Vector q2{(3 * (b.x + m23.x) - m.x - end.x) / 4, (3 * (b.y + m23.y) - m.y - end.y) / 4};
      contour.curves.push_back({OutlineCurve::Kind::QSpline, {ToFixed(q1), ToFixed(m)}});
      contour.curves.push_back({OutlineCurve::Kind::QSpline, {ToFixed(q2), ToFixed(end)}});
      splineOpen = false;
      current = end;
      // Skips the second control point and the end; the loop's own step passes the first.
      i += 2;
      continue;
    }
    if (item.tag == FT_CURVE_TAG_ON) {
      if (splineOpen) {
        contour.curves.back().points.push_back(ToFixed(item.p));
        splineOpen = false;
      } else {
        lineRecord().points.push_back(ToFixed(item.p));
      }
      current = item.p;
      continue;
    }
    // Control points in a row go into the same spline; the points implied between them are not
    // written out.
    if (!splineOpen) {
      contour.curves.push_back({OutlineCurve::Kind::QSpline, {}});
      splineOpen = true;
    }
    contour.curves.back().points.push_back(ToFixed(item.p));
  }
  return contour;
}

}  // namespace

struct Font::Impl {
  std::shared_ptr<const FontFile> fileBytes;  // outlives the face, which reads it
  FT_Face face = nullptr;
  FontRequest request;
  std::string faceName;
  std::string family;
  std::string file;
  const CodePage* codePage = nullptr;
  FontMetrics metrics;
  // In 16.16 fixed point, where 0x10000 is 1; this default is the identity.
  FT_Matrix rotation{0x10000, 0, 0, 0x10000};
  bool rotated = false;

  // Guards the two caches and the face, whose glyph slot and transform change with every load.
  // Advance, LoadUpright and Render do not take it themselves, so their callers must.
  mutable std::mutex lock;
  mutable std::unordered_map<char32_t, int> advances;
  mutable std::unordered_map<char32_t, GlyphImage> glyphs;

  ~Impl() {
    // The body runs before the members are destroyed, so the mapped file is still there while the
    // face closes. Closing changes FreeType's shared library object, hence the library lock.
    if (face) {
      std::lock_guard<std::mutex> guard(Lib().lock);
      FT_Done_Face(face);
    }
  }

  // Gives 0, the font's missing-glyph picture, for a character the font lacks.
  FT_UInt Index(char32_t ch) const { return FT_Get_Char_Index(face, FT_ULong(ch)); }

  // Loads a glyph upright and hinted; false when FreeType cannot.
  bool LoadUpright(char32_t ch, FT_Int32 flags) const {
    // The transform stays set on the face between loads, so one left by Render on a rotated font
    // has to be cleared.
    FT_Set_Transform(face, nullptr, nullptr);
    return FT_Load_Glyph(face, Index(ch), flags) == 0;
  }

  int Advance(char32_t ch) const {
    auto it = advances.find(ch);
    if (it != advances.end()) return it->second;
    // Each advance is rounded to whole pixels before it is summed or cached. A glyph that cannot
    // be loaded counts as 0 wide, and that is cached too.
    const int advance = LoadUpright(ch, FT_LOAD_DEFAULT) ? Pixels(face->glyph->advance.x) : 0;
    advances.emplace(ch, advance);
    return advance;
  }

  // Codes above 0xFF are double-byte characters with the lead byte high: 0x82A0 is decoded from
  // the bytes 0x82, 0xA0. Bits above the low 16 are ignored. A code that decodes to nothing gives
  // U+0000.
  char32_t CharOf(uint32_t code) const {
    std::string bytes;
    if (code > 0xFF) bytes += char(code >> 8 & 0xFF);
    bytes += char(code & 0xFF);
    const std::u32string chars = codePage->Decode(bytes);
    return chars.empty() ? U'\0' : chars[0];
  }

  void ComputeMetrics() {
    const int upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    int winAscent = face->ascender, winDescent = -face->descender, lineGap = face->height - winAscent - winDescent;
    int avgWidth = 0;
    // The Windows ascent and descent are preferred when the font has them, else the face's own
    // values apply. Both are kept positive, while FreeType's descender is negative below the
    // baseline.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->usWinAscent + os2->usWinDescent > 0) {
      winAscent = os2->usWinAscent;
      winDescent = os2->usWinDescent;
      avgWidth = os2->xAvgCharWidth;
      if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
        // The part of the line gap the Windows cell does not already cover. A cell of 2400 units
        // against 2288 in hhea with a gap of 67 leaves 67 - 112 = -45, which becomes 0 further
        // down.
        lineGap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
      }
    }
    const int cellUnits = std::max(1, winAscent + winDescent);
    int em = kDefaultEmHeight;
    // A negative height is the em height itself. INT32_MIN has no positive counterpart, so it is
    // caught before the negation.
    if (request.height < 0) em = request.height == INT32_MIN ? kMaxEmHeight : -request.height;
    // A positive height is the whole cell, ascent plus descent. With 1854 + 434 = 2288 units, 2048
    // per em and height 16, the em is 14 pixels; ascent then comes to 13 and descent to 3, so the
    // cell is 16 again and internal leading 2.
    if (request.height > 0) em = RoundDiv(int64_t(request.height) * upem, cellUnits);
    em = std::clamp(em, 1, kMaxEmHeight);
    // Must come before the first call of Advance, because cached advances hold for one size only.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(em));
    metrics.emHeight = em;
    metrics.ascent = RoundDiv(int64_t(winAscent) * em, upem);
    metrics.descent = RoundDiv(int64_t(winDescent) * em, upem);
    metrics.height = metrics.ascent + metrics.descent;
    metrics.internalLeading = std::max(0, metrics.height - em);
    metrics.externalLeading = std::max(0, RoundDiv(int64_t(lineGap) * em, upem));
    metrics.maxCharWidth = RoundDiv(int64_t(face->max_advance_width) * em, upem);
    metrics.averageCharWidth = avgWidth > 0 ? RoundDiv(int64_t(avgWidth) * em, upem) : Advance(U'x');
    metrics.weight = request.weight <= 0 ? 400 : request.weight;
    metrics.italic = request.italic;
  }

  GlyphImage Render(char32_t ch) const {
    GlyphImage g;
    // Has to come before the transform is set: on a cache miss Advance loads the glyph upright and
    // clears the transform.
    const int advance = Advance(ch);
    if (rotated) {
      // A copy, because FT_Set_Transform takes a pointer to a non-const matrix and this method is
      // const.
      FT_Matrix m = rotation;
      FT_Set_Transform(face, &m, nullptr);
    } else {
      FT_Set_Transform(face, nullptr, nullptr);
    }
    // Upright glyphs step by the same whole-pixel advances that extents sum.
    const double angle = request.escapement / 10.0 * std::numbers::pi / 180;
    // The advance is in 26.6 units with y pointing down, turned by the escapement in tenths of a
    // degree. At 900 (90 degrees) an advance of 10 gives x 0 and y -640, straight up.
    g.advanceX = int32_t(std::lround(advance * 64 * std::cos(angle)));
    g.advanceY = int32_t(std::lround(-advance * 64 * std::sin(angle)));
    // On failure the image keeps its advance but has no pixels, so text after it still lands in
    // the right place.
    if (FT_Load_Glyph(face, Index(ch), FT_LOAD_DEFAULT) != 0) return g;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = face->glyph->bitmap;
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    g.width = int(bm.width);
    g.height = int(bm.rows);
    g.coverage.assign(size_t(g.width) * size_t(g.height), 0);
    for (int y = 0; y < g.height; ++y) {
      // A negative pitch means the rows are stored bottom first; the coverage always comes out top
      // row first. With 3 rows and pitch -8, row 0 is read at offset 16.
      const unsigned char* row = bm.buffer + (bm.pitch >= 0 ? ptrdiff_t(y) * bm.pitch
                                                            : ptrdiff_t(g.height - 1 - y) * -bm.pitch);
      for (int x = 0; x < g.width; ++x) {
        uint8_t c = 0;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
          // Fewer grey levels are stretched to 0..255: with 17 levels the value 16 gives 16 * 255
          // / 16 = 255.
          c = uint8_t(bm.num_grays == 256 ? row[x] : row[x] * 255 / std::max(1, int(bm.num_grays) - 1));
        } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
          // One bit per pixel, the leftmost in the high bit: x = 10 is bit 5 of byte 1.
          c = (row[x / 8] >> (7 - x % 8) & 1) ? 255 : 0;
        }
        g.coverage[size_t(y) * size_t(g.width) + size_t(x)] = c;
      }
    }
    return g;
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Open(const FontRequest& request) {
  auto impl = std::make_unique<Impl>();
  impl->request = request;
  {
    std::lock_guard<std::mutex> guard(Lib().lock);
    if (!Lib().ft) return nullptr;
    bool known = false;
    const std::string family = ResolveLocked(request.face, &known);
    Match match;
    // The default family is tried only if the first match gives no file at all.
    if (!MatchFont(family, request, match) && !MatchFont(kDefaultFamily, request, match)) return nullptr;
    impl->fileBytes = Lib().FileLocked(match.file);
    const FT_Error opened =
        impl->fileBytes ? FT_New_Memory_Face(Lib().ft, impl->fileBytes->Bytes(), impl->fileBytes->Size(), match.index,
                                             &impl->face)
                        : FT_New_Face(Lib().ft, match.file.c_str(), match.index, &impl->face);
    if (opened != 0) {
      // Keeps the destructor of Impl from closing a face that was never opened.
      impl->face = nullptr;
      return nullptr;
    }
    impl->family = match.family.empty() ? family : match.family;
    // A known name, including one that is only an alias, is reported as the caller wrote it; for
    // an unknown or empty name the family really used is reported.
    impl->faceName = known ? request.face : impl->family;
    impl->file = match.file;
  }
  impl->codePage = &CodePage::ForCharset(request.charset);
  // Whole turns leave the glyphs upright and skip the transform. For 900 the matrix is xx 0, xy
  // -0x10000, yx 0x10000, yy 0, a quarter turn counterclockwise.
  if (request.escapement % 3600 != 0) {
    const double angle = request.escapement / 10.0 * std::numbers::pi / 180;
    impl->rotated = true;
    impl->rotation.xx = FT_Fixed(std::lround(std::cos(angle) * 0x10000));
    impl->rotation.xy = FT_Fixed(std::lround(-std::sin(angle) * 0x10000));
    impl->rotation.yx = FT_Fixed(std::lround(std::sin(angle) * 0x10000));
    impl->rotation.yy = FT_Fixed(std::lround(std::cos(angle) * 0x10000));
  }
  impl->ComputeMetrics();
  return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::shared_ptr<Font> Font::Stock(StockFont which) {
  struct StockSpec {
    const char* face;
    int height;
    int weight;
    Charset charset;
  };
  // Indexed by the value of StockFont, so the order has to follow the enum. Positive heights are
  // cell heights, the negative one an em height.
  static constexpr StockSpec kSpecs[] = {
      {"MS Sans Serif", 13, 400, Charset::Ansi},  // AnsiVar
      {"Courier", 13, 400, Charset::Ansi},        // AnsiFixed
      {"System", 16, 700, Charset::Default},      // System
      {"Terminal", 12, 400, Charset::Oem},        // OemFixed
      {"Fixedsys", 15, 400, Charset::Default},    // SystemFixed
      {"MS Shell Dlg", -11, 400, Charset::Default},  // DefaultGui
      {"System", 16, 700, Charset::Default},      // DeviceDefault
  };
  static std::mutex lock;
  static auto* fonts = new std::array<std::shared_ptr<Font>, std::size(kSpecs)>();
  // A value past the table gets the last entry.
  const size_t i = std::min(size_t(which), std::size(kSpecs) - 1);
  // Held while Open takes the library lock; this order must not be reversed elsewhere.
  std::lock_guard<std::mutex> guard(lock);
  // Each stock font is opened on first use and then shared. A failed Open leaves the slot null, so
  // the next call tries again.
  if (!(*fonts)[i]) {
    FontRequest r;
    r.face = kSpecs[i].face;
    r.height = kSpecs[i].height;
    r.weight = kSpecs[i].weight;
    r.charset = kSpecs[i].charset;
    (*fonts)[i] = Open(r);
  }
  return (*fonts)[i];
}

std::vector<FontFamily> Font::Families(Charset charset) {
  std::vector<FontFamily> families;
  std::lock_guard<std::mutex> guard(Lib().lock);
  if (!Lib().EnsureFontconfig()) return families;
  FcPattern* pattern = FcPatternCreate();
  // Symbol fonts are found by their own flag, as LanguageOf has no language for them.
  if (charset == Charset::Symbol) {
    FcPatternAddBool(pattern, FC_SYMBOL, FcTrue);
  } else if (const char* lang = LanguageOf(charset)) {
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  }
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    FcChar8* format = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    if (FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch) continue;
    const std::string_view kind(reinterpret_cast<const char*>(format));
    // Other formats, such as bitmap fonts, are not listed.
    if (kind != "TrueType" && kind != "CFF") continue;
    families.push_back({reinterpret_cast<const char*>(family), kind == "TrueType"});
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  // TrueType files of a family sort first, so the kept entry says TrueType.
  std::sort(families.begin(), families.end(), [](const FontFamily& a, const FontFamily& b) {
    return a.name != b.name ? a.name < b.name : a.trueType > b.trueType;
  });
  // unique drops only neighbouring duplicates, so it depends on the sort by name above.
  families.erase(std::unique(families.begin(), families.end(),
                             [](const FontFamily& a, const FontFamily& b) { return a.name == b.name; }),
                 families.end());
  return families;
}

// True for an installed family and for an alias whose replacement is installed; false for an empty
// name.
bool Font::HasFamily(std::string_view face) {
  std::lock_guard<std::mutex> guard(Lib().lock);
  bool known = false;
  ResolveLocked(face, &known);
  return known;
}

std::string Font::ResolveFamily(std::string_view face) {
  std::lock_guard<std::mutex> guard(Lib().lock);
  return ResolveLocked(face, nullptr);
}

const FontRequest& Font::Request() const { return impl_->request; }
const std::string& Font::FaceName() const { return impl_->faceName; }
const std::string& Font::Family() const { return impl_->family; }
const std::string& Font::FilePath() const { return impl_->file; }
const CodePage& Font::GetCodePage() const { return *impl_->codePage; }
const FontMetrics& Font::Metrics() const { return impl_->metrics; }

// `charExtra` is added after every character, the last one too: three characters 7 wide with an
// extra of 1 give 24. Empty text is 0 wide but still one line high. The 64-bit sum keeps long text
// from overflowing before the clamp.
TextSize Font::TextExtent(std::string_view text, int charExtra) const {
  const std::u32string chars = impl_->codePage->Decode(text);
  std::lock_guard<std::mutex> guard(impl_->lock);
  int64_t width = 0;
  for (char32_t ch : chars) width += impl_->Advance(ch) + int64_t(charExtra);
  return TextSize{int(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX)), impl_->metrics.height};
}

int Font::CharWidth(uint32_t code) const {
  const char32_t ch = impl_->CharOf(code);
  std::lock_guard<std::mutex> guard(impl_->lock);
  return impl_->Advance(ch);
}

AbcWidth Font::CharAbc(uint32_t code) const {
  const char32_t ch = impl_->CharOf(code);
  std::lock_guard<std::mutex> guard(impl_->lock);
  const int advance = impl_->Advance(ch);
  // Loads the glyph even when its advance was cached, since the slot may hold another glyph by
  // now.
  if (!impl_->LoadUpright(ch, FT_LOAD_DEFAULT)) return AbcWidth{0, 0, advance};
  const FT_Glyph_Metrics& m = impl_->face->glyph->metrics;
  AbcWidth abc;
  abc.a = Pixels(m.horiBearingX);
  abc.b = Pixels(m.width);
  // Taken as the remainder, so a + b + c is exactly the advance; it is negative when the ink
  // reaches past the advance.
  abc.c = advance - abc.a - abc.b;
  return abc;
}

std::optional<GlyphOutline> Font::Outline(uint32_t code) const {
  const char32_t ch = impl_->CharOf(code);
  std::lock_guard<std::mutex> guard(impl_->lock);
  // Without this flag a bitmap embedded for this size could be loaded in place of the outline.
  // Outlines come out upright even for a rotated font.
  if (!impl_->LoadUpright(ch, FT_LOAD_NO_BITMAP)) return std::nullopt;
  const FT_GlyphSlot slot = impl_->face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return std::nullopt;
  GlyphOutline out;
  out.advanceX = Pixels(slot->advance.x);
  out.advanceY = Pixels(slot->advance.y);
  const FT_Outline& o = slot->outline;
  int first = 0;
  for (int c = 0; c < o.n_contours; ++c) {
    // FreeType stores the index of each contour's last point: ends 3 and 7 mean points 0..3 and
    // 4..7. An empty or out-of-range contour is passed over.
    const int last = o.contours[c];
    if (last >= first && last < o.n_points) out.contours.push_back(ConvertContour(o, first, last));
    first = last + 1;
  }
  return out;
}

const GlyphImage& Font::Glyph(char32_t ch) const {
  std::lock_guard<std::mutex> guard(impl_->lock);
  auto it = impl_->glyphs.find(ch);
  if (it != impl_->glyphs.end()) return it->second;
  // The reference stays valid after the lock is released and while other glyphs are added:
  // unordered_map does not move its elements, and nothing here removes them before the font goes.
  return impl_->glyphs.emplace(ch, impl_->Render(ch)).first->second;
}

}  // namespace os
