// The pictures the desktop shows for files of other programs. A file's type
// comes from the shared MIME database (the "mime" folder of each data
// folder: "globs2" by the file's name first, then "magic" on its first
// bytes); the type's picture from the icon theme the desktop uses, the
// themes it inherits and "hicolor". Every database file is outside data:
// each read is capped and a damaged file is passed over, never trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Caps on what one database, theme or file may cost.
// A database or theme index file larger than this is passed over.
inline constexpr size_t kMaxTypeDatabaseFileBytes = size_t(4) << 20;
// At most this many leading bytes of a file are read for its magic.
inline constexpr size_t kMaxSniffBytes = size_t(64) << 10;
// Magic rules nest at most this deep; deeper rules drop their section.
inline constexpr int kMaxMagicIndent = 32;
// A magic value (and its mask) longer than this drops its section.
inline constexpr size_t kMaxMagicValueBytes = 1024;
// Byte comparisons one file's magic check may make before it gives up.
inline constexpr size_t kMagicComparisonBudget = size_t(16) << 20;
// Glob matching steps one file name may take before the rest of the globs
// are passed over.
inline constexpr size_t kGlobStepBudget = size_t(16) << 20;
// Longer glob patterns, and longer type, icon and theme names, are passed over.
inline constexpr size_t kMaxGlobPatternBytes = 255;
inline constexpr size_t kMaxTypeNameBytes = 255;
// A theme inherits at most this deep; one look-up visits at most this many themes.
inline constexpr int kMaxThemeInheritDepth = 8;
inline constexpr int kMaxThemesVisited = 16;
// Directories of one theme beyond this many are not searched.
inline constexpr size_t kMaxThemeDirectories = 1024;
// Picture names of one theme beyond this many are not kept.
inline constexpr size_t kMaxThemePictures = 200000;
// Data folders beyond this many are not read.
inline constexpr size_t kMaxDataFolders = 32;

struct MimeGlob {
  std::string type;
  std::string pattern;  // lower case unless case-sensitive
  int weight = 50;
  bool caseSensitive = false;
};

struct MagicRule {
  int indent = 0;
  uint32_t offset = 0;
  uint32_t range = 1;  // the value may start at offset .. offset + range - 1
  std::vector<uint8_t> value;
  std::vector<uint8_t> mask;  // empty: every bit compared
};

struct MagicSection {
  int priority = 50;
  std::string type;
  std::vector<MagicRule> rules;  // in file order, nesting by indent
};

class MimeDatabase {
 public:
  // Reads the "mime" folder of each data folder, the most important first.
  void Load(const std::vector<std::string>& dataFolders);

  // The readers of one file each. Globs of a type that a more important
  // folder marked "__NOGLOBS__" are passed over; the reader adds such types
  // to `noGlobs`.
  void AddGlobs(std::string_view text, bool weighted, std::set<std::string>& noGlobs);
  // False when the bytes are no magic file or are damaged; the sections
  // before the damage are kept.
  bool AddMagic(std::span<const uint8_t> bytes);
  // "alias type" lines; the first folder's word stands.
  void AddAliases(std::string_view text);
  // "type:icon" lines of the "icons" (own) or "generic-icons" file.
  void AddIconNames(std::string_view text, bool generic);

  // The types whose best glob matches the file name (highest weight, then
  // longest pattern, then case-sensitive); several when such globs name
  // different types.
  std::vector<std::string> TypesOfName(std::string_view fileName) const;
  // The type of the highest-priority magic section that matches; empty when
  // none does or the comparison budget ran out.
  std::string TypeOfData(std::span<const uint8_t> data) const;
  // How many leading bytes the magic rules look at (capped).
  size_t SniffBytes() const { return sniffBytes_; }
  // Glob first; magic when no glob or several types match; else
  // "text/plain" for text and "application/octet-stream" for other data
  // or a file that cannot be read; "application/x-zerosize" when empty.
  std::string TypeOfFile(const std::string& path) const;

  // The type an alias stands for (the type itself when it is none).
  std::string Canonical(std::string_view type) const;
  // Icon names to try for a type, the best first: the database's own icon,
  // the type with '/' as '-', the generic icon, "<media>-x-generic".
  std::vector<std::string> IconNames(std::string_view type) const;

  size_t GlobCount() const { return globs_.size(); }
  size_t MagicSectionCount() const { return magic_.size(); }

 private:
  std::vector<MimeGlob> globs_;
  std::vector<MagicSection> magic_;  // by priority, the highest first
  std::map<std::string, std::string> aliases_;
  std::map<std::string, std::string> ownIcons_;
  std::map<std::string, std::string> genericIcons_;
  size_t sniffBytes_ = 0;
};

// Whether a name (a type, icon or theme name) can stand as one file-name
// component: not empty, not "." or "..", no '/' nor control bytes, and no
// longer than kMaxTypeNameBytes.
bool IsPlainName(std::string_view name);

// Glob matching with '*', '?' and '[...]' ('!' negates, ranges with '-'),
// byte by byte; time bounded by the product of the two lengths. Each step
// takes one from `budget`; an exhausted budget answers false.
bool GlobMatches(std::string_view pattern, std::string_view name, size_t& budget);
inline bool GlobMatches(std::string_view pattern, std::string_view name) {
  size_t budget = std::numeric_limits<size_t>::max();
  return GlobMatches(pattern, name, budget);
}

enum class IconSizeKind { kFixed, kScalable, kThreshold };

struct IconThemeDirectory {
  std::string path;  // relative to the theme's folder
  int size = 0;
  int scale = 1;
  int minSize = 0;
  int maxSize = 0;
  int threshold = 2;
  IconSizeKind kind = IconSizeKind::kThreshold;
};

struct IconThemeIndex {
  std::vector<std::string> inherits;
  std::vector<IconThemeDirectory> directories;
};

// The "index.theme" of a theme; none when it has no "[Icon Theme]" group.
// Directories without a valid size and names that are not plain are left out.
std::optional<IconThemeIndex> ParseIconThemeIndex(std::string_view text);

// Icon look-up in the themes under the base folders (the most important first).
class IconThemes {
 public:
  explicit IconThemes(std::vector<std::string> baseFolders) : baseFolders_(std::move(baseFolders)) {}

  // The file of the first name found: in `theme` (when it is a plain name),
  // then the themes it inherits, then "hicolor", then the base folders
  // themselves. Only PNG pictures count. Empty when there is none.
  std::string FindIcon(const std::vector<std::string>& names, int size, int scale, const std::string& theme);

 private:
  struct Theme {
    IconThemeIndex index;
    std::vector<std::string> roots;  // the theme's folder in each base folder that has one
    // The PNG pictures (names without ".png") of each directory in each
    // root, [directory][root], listed once when the theme is loaded.
    std::vector<std::vector<std::set<std::string, std::less<>>>> pictures;
  };
  static void ListPictures(Theme& theme);
  const Theme* LoadTheme(const std::string& name);
  std::string FindInTheme(const std::vector<std::string>& names, int size, int scale, const std::string& theme,
                          int depth, std::set<std::string>& visited);
  static std::string LookupIcon(const Theme& theme, const std::string& name, int size, int scale);

  std::vector<std::string> baseFolders_;
  std::map<std::string, std::optional<Theme>> themes_;
};

// The data folders ($XDG_DATA_HOME, else ~/.local/share; then
// $XDG_DATA_DIRS, else /usr/local/share and /usr/share) and the icon base
// folders (~/.icons, each data folder's "icons", then each one's "pixmaps").
struct FileTypeIconPlaces {
  std::vector<std::string> dataFolders;
  std::vector<std::string> iconFolders;
  static FileTypeIconPlaces FromEnvironment();
};

// A file's type and the picture of that type.
class FileTypeIcons {
 public:
  // `theme`: the desktop's icon theme; empty or not plain means "hicolor".
  FileTypeIcons(const FileTypeIconPlaces& places, std::string theme);

  std::string TypeOfFile(const std::string& path) const { return database_.TypeOfFile(path); }
  // The PNG file for the type at a size in pixels; empty when no theme has one.
  std::string IconFileOfType(const std::string& type, int size);
  const MimeDatabase& Database() const { return database_; }

 private:
  MimeDatabase database_;
  IconThemes themes_;
  std::string theme_;
};

}  // namespace os
