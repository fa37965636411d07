/*
 * Finds a picture file for a file type, and the type of a file, from the desktop's shared MIME
 * database and its icon themes. Loading merges the database files of several data folders, where
 * the earlier folder wins for aliases and icon names. A type is sought by file name first and by
 * leading bytes when the name does not settle it. The type then becomes a list of icon names, from
 * the particular to the general, which is searched through a theme, its parents, the fallback
 * theme and last the bare base folders. Themes are read on first use and kept. File sizes,
 * matching work and theme nesting are capped, so odd input ends in a poorer answer rather than a
 * long wait.
 */
#include "engine/os/file_type_icons.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "engine/core/byte_reader.h"

namespace os {

namespace {

using Bytes = std::vector<uint8_t>;

// At most `cap` leading bytes of a regular file; none when it cannot be
// read. The file is opened without waiting, so that a named pipe or a device
// among the files never holds the caller up.
std::optional<Bytes> ReadLeadingBytes(const std::string& path, size_t cap) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<Bytes> bytes;
  // The check is made on the open descriptor, so it concerns the very file that is read, whatever
  // happens to the name meanwhile.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    bytes.emplace(std::min(cap, size_t(info.st_size)));
    size_t done = 0;
    while (done < bytes->size()) {
      const ssize_t got = read(fd, bytes->data() + done, bytes->size() - done);
      if (got < 0 && errno == EINTR) continue;
      // A file that shrank after fstat ends early; the resize below then drops the part that was
      // not filled.
      if (got <= 0) break;
      done += size_t(got);
    }
    bytes->resize(done);
  }
  close(fd);
  return bytes;
}

// A whole database file; none when it is missing or larger than the cap.
std::optional<std::string> ReadDatabaseFile(const std::string& path) {
  // One byte more than the cap is asked for, so that a file over the limit can be told from one
  // that just fits.
  std::optional<Bytes> bytes = ReadLeadingBytes(path, kMaxTypeDatabaseFileBytes + 1);
  if (!bytes || bytes->size() > kMaxTypeDatabaseFileBytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// stat follows links, so a link to a picture counts and a link to nothing does not.
bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Changes only A to Z, independent of the locale; bytes of UTF-8 sequences pass unchanged.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Where `c` first stands in `text` (npos if nowhere). A plain search:
// string_view::find inlined into the line loop makes GCC 12's link-time
// optimiser warn of a bound it cannot prove.
size_t PlaceOf(std::string_view text, char c) {
  const auto at = std::find(text.begin(), text.end(), c);
  return at == text.end() ? std::string_view::npos : size_t(at - text.begin());
}

// Calls `line` for each line of the text (LF or CRLF ends).
template <typename Handler>
void ForEachLine(std::string_view text, Handler line) {
  // Empty lines are handed on too, but a newline at the very end adds no further line: "a\n\nb\n"
  // gives "a", "" and "b".
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view current = text.substr(0, end);
    if (!current.empty() && current.back() == '\r') current.remove_suffix(1);
    line(current);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// Gives at least one part, and empty parts are kept: "a::b" becomes "a", "" and "b". The parts are
// views, so the text must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// The whole trimmed text must be a number that fits an int: " 48 " gives 48, while "48px" and an
// empty text give none.
std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A MIME type: "media/subtype", both parts plain.
bool IsTypeName(std::string_view type) {
  const size_t slash = type.find('/');
  // A second slash fails in the subtype, since a plain name holds none; "a/b/c" is no type.
  return slash != std::string_view::npos && type.size() <= kMaxTypeNameBytes && IsPlainName(type.substr(0, slash)) &&
         IsPlainName(type.substr(slash + 1));
}

bool HasWildcard(std::string_view pattern) { return pattern.find_first_of("*?[") != std::string_view::npos; }

// ---- Magic ----------------------------------------------------------------

// A decimal number at the reader's cursor (at least one digit); none when
// there is none or it does not fit.
std::optional<uint32_t> ReadDecimal(ByteReader& in) {
  uint64_t value = 0;
  size_t digits = 0;
  while (in.Remaining() > 0) {
    // The digit is looked at before it is taken, so the cursor stops on the first byte that is not
    // part of the number.
    const uint8_t c = in.All()[in.Position()];
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Checked after each digit, so the 64-bit value cannot overflow, however many digits follow.
    if (value > UINT32_MAX) return std::nullopt;
    in.U8();
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return uint32_t(value);
}

std::optional<uint8_t> Peek(const ByteReader& in) {
  if (in.Remaining() == 0) return std::nullopt;
  return in.All()[in.Position()];
}

// Consumes the byte only when it is the expected one, which lets the optional parts of a rule be
// tried in turn. At the end of the data it answers false.
bool Expect(ByteReader& in, uint8_t c) {
  if (Peek(in) != c) return false;
  in.U8();
  return true;
}

// Reverses each group of `wordSize` bytes: magic values with a word size are
// written most significant byte first and compared in this machine's order.
void SwapWords(Bytes& bytes, uint32_t wordSize) {
  // Bytes 12 34 with a word size of 2 become 34 12. A length that is no multiple of the word size
  // leaves the bytes as they are.
  if (wordSize <= 1 || bytes.size() % wordSize != 0) return;
  for (size_t at = 0; at < bytes.size(); at += wordSize)
    std::reverse(bytes.begin() + long(at), bytes.begin() + long(at + wordSize));
}

// kDamaged means the reader's place in the data is lost, so parsing ends. kDropSection means the
// line was read to its end but cannot be used, so only its section is given up.
enum class RuleRead { kRule, kDamaged, kDropSection };

// One rule line: [indent]">"offset"="length(2, big-endian)value["&"mask]
// ["~"word size]["+"range]"\n". A line with unknown characters after the
// value is ended at its newline.
RuleRead ReadMagicRule(ByteReader& in, MagicRule& rule) {
  rule.indent = 0;
  if (Peek(in) != '>') {
    const std::optional<uint32_t> indent = ReadDecimal(in);
    if (!indent) return RuleRead::kDamaged;
    // Capped at one above the limit: the value fits an int, and the check at the end still sees
    // that it is too deep.
    rule.indent = int(std::min<uint32_t>(*indent, kMaxMagicIndent + 1));
  }
  if (!Expect(in, '>')) return RuleRead::kDamaged;
  const std::optional<uint32_t> offset = ReadDecimal(in);
  if (!offset || !Expect(in, '=')) return RuleRead::kDamaged;
  rule.offset = *offset;
  const uint8_t high = in.U8(), low = in.U8();
  const size_t length = size_t(high) << 8 | low;
  // The length is taken from the file, so the size of what came back is compared with it before
  // anything is copied.
  const std::span<const uint8_t> value = in.Bytes(length);
  if (in.Failed() || value.size() != length) return RuleRead::kDamaged;
  rule.value.assign(value.begin(), value.end());
  rule.mask.clear();
  if (Expect(in, '&')) {
    const std::span<const uint8_t> mask = in.Bytes(length);
    if (mask.size() != length) return RuleRead::kDamaged;
    rule.mask.assign(mask.begin(), mask.end());
  }
  uint32_t wordSize = 1;
  if (Expect(in, '~')) {
    const std::optional<uint32_t> size = ReadDecimal(in);
    if (!size) return RuleRead::kDamaged;
    wordSize = *size;
  }
  rule.range = 1;
  if (Expect(in, '+')) {
    const std::optional<uint32_t> range = ReadDecimal(in);
    if (!range) return RuleRead::kDamaged;
    rule.range = *range;
  }
  while (Peek(in) && *Peek(in) != '\n') in.U8();
  if (!Expect(in, '\n')) return RuleRead::kDamaged;
  // The value and its mask are swapped alike, so that each mask byte still covers its own value
  // byte. Other word sizes leave both untouched.
  if (wordSize == 2 || wordSize == 4) {
    SwapWords(rule.value, wordSize);
    SwapWords(rule.mask, wordSize);
  }
  // Tested only after the newline has been consumed, so the reader stands at the next rule and the
  // rest of the file can still be used.
  if (rule.indent > kMaxMagicIndent || length == 0 || length > kMaxMagicValueBytes || rule.range == 0 ||
      rule.offset >= kMaxSniffBytes)
    return RuleRead::kDropSection;
  return RuleRead::kRule;
}

// "[priority:type]\n"; false when the header is damaged.
bool ReadMagicHeader(ByteReader& in, MagicSection& section) {
  if (!Expect(in, '[')) return false;
  const std::optional<uint32_t> priority = ReadDecimal(in);
  if (!priority || !Expect(in, ':')) return false;
  section.priority = int(std::min<uint32_t>(*priority, 100));
  section.type.clear();
  // Takes at most one byte more than a type name may have; an overlong name therefore fails either
  // at the bracket below or later in IsTypeName.
  while (Peek(in) && *Peek(in) != ']' && *Peek(in) != '\n' && section.type.size() <= kMaxTypeNameBytes)
    section.type.push_back(char(in.U8()));
  return Expect(in, ']') && Expect(in, '\n');
}

// The state of one search by content. The budget is shared by the rules of all sections tried and
// counts compared bytes; at 0 the search ends without a match.
struct MagicMatch {
  std::span<const uint8_t> data;
  size_t budget;
};

bool ValueAt(const MagicRule& rule, size_t at, MagicMatch& match) {
  const size_t length = rule.value.size();
  // The position is tested first, because the subtraction would wrap around if it lay beyond the
  // data.
  if (at > match.data.size() || length > match.data.size() - at) return false;
  if (match.budget < length) {
    match.budget = 0;
    return false;
  }
  // The full length is charged even when the first byte differs, so the cost does not depend on
  // the data.
  match.budget -= length;
  const uint8_t* bytes = match.data.data() + at;
  if (rule.mask.empty()) return std::equal(rule.value.begin(), rule.value.end(), bytes);
  for (size_t i = 0; i < length; ++i)
    if ((bytes[i] & rule.mask[i]) != (rule.value[i] & rule.mask[i])) return false;
  return true;
}

bool RuleTestPasses(const MagicRule& rule, MagicMatch& match) {
  // Start positions run from the offset over `range` places: offset 4 with range 3 tries 4, 5 and
  // 6. The sum is made in 64 bits because both parts may be large 32-bit numbers.
  const uint64_t last = std::min<uint64_t>(uint64_t(rule.offset) + rule.range, match.data.size());
  for (uint64_t at = rule.offset; at < last && match.budget > 0; ++at)
    if (ValueAt(rule, size_t(at), match)) return true;
  return false;
}

// A rule matches when its test passes and, when it has nested rules, one of
// them matches. Nesting is at most kMaxMagicIndent deep.
bool RuleMatches(const std::vector<MagicRule>& rules, size_t i, MagicMatch& match) {
  if (!RuleTestPasses(rules[i], match)) return false;
  bool nested = false;
  // The rules are a flat list in which a deeper indent marks the children of the rule above. With
  // indents 0, 1, 2, 1 the first rule has the second and the fourth as children, and the third
  // belongs to the second. The loop ends at the first rule that is not deeper.
  for (size_t j = i + 1; j < rules.size() && rules[j].indent > rules[i].indent; ++j) {
    if (rules[j].indent != rules[i].indent + 1) continue;
    nested = true;
    if (RuleMatches(rules, j, match)) return true;
  }
  return !nested;
}

bool SectionMatches(const MagicSection& section, MagicMatch& match) {
  // Rules of indent 0 are alternatives, so one match suffices; deeper ones are reached only
  // through their parents.
  for (size_t i = 0; i < section.rules.size() && match.budget > 0; ++i)
    if (section.rules[i].indent == 0 && RuleMatches(section.rules, i, match)) return true;
  return false;
}

// Text as the desktop takes it: no zero bytes and few control characters.
bool LooksLikeText(std::span<const uint8_t> data) {
  size_t control = 0;
  for (uint8_t c : data.first(std::min<size_t>(data.size(), 512))) {
    if (c == 0) return false;
    if (c < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 27) ++control;
  }
  // At most a tenth may be control characters: 51 in 512 bytes pass, 52 do not. Bytes above 127
  // are not counted, so UTF-8 text passes.
  return control * 10 <= std::min<size_t>(data.size(), 512);
}

std::string_view BaseName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// ---- Icon themes ----------------------------------------------------------

using IniGroups = std::map<std::string, std::map<std::string, std::string>, std::less<>>;

// Keys before the first header, or after a header without its closing bracket, are ignored. A
// group that appears twice is merged, and the first value of a repeated key stays.
IniGroups ParseIni(std::string_view text) {
  IniGroups groups;
  std::map<std::string, std::string>* group = nullptr;
  ForEachLine(text, [&](std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == '#') return;
    if (line.front() == '[') {
      // `group` points into the map and stays valid while further groups are added, since map
      // nodes do not move.
      group = line.back() == ']' ? &groups[std::string(line.substr(1, line.size() - 2))] : nullptr;
      return;
    }
    const size_t equals = line.find('=');
    if (!group || equals == std::string_view::npos) return;
    group->emplace(std::string(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1))));
  });
  return groups;
}

std::string ValueOf(const std::map<std::string, std::string>& group, const char* key) {
  auto it = group.find(key);
  return it == group.end() ? std::string() : it->second;
}

// A theme directory: relative, each component plain.
bool IsRelativeFolder(std::string_view path) {
  if (path.empty() || path.size() > 4 * kMaxTypeNameBytes) return false;
  // Empty components are not plain either, so "/a", "a//b" and "a/" are refused along with "../a".
  for (std::string_view part : Split(path, '/'))
    if (!IsPlainName(part)) return false;
  return true;
}

std::optional<IconThemeDirectory> ReadThemeDirectory(std::string_view path,
                                                     const std::map<std::string, std::string>& group) {
  IconThemeDirectory directory;
  directory.path = std::string(path);
  const std::optional<int> size = ParseInt(ValueOf(group, "Size"));
  // The size is required, and a bad one drops the directory; the optional numbers below are
  // clamped into their range instead.
  if (!size || *size <= 0 || *size > 4096) return std::nullopt;
  directory.size = *size;
  // Both limits start at the size itself, so a directory that names neither covers just that size.
  directory.minSize = directory.maxSize = *size;
  if (std::optional<int> scale = ParseInt(ValueOf(group, "Scale"))) directory.scale = std::clamp(*scale, 1, 16);
  if (std::optional<int> minSize = ParseInt(ValueOf(group, "MinSize")))
    directory.minSize = std::clamp(*minSize, 1, 4096);
  if (std::optional<int> maxSize = ParseInt(ValueOf(group, "MaxSize")))
    directory.maxSize = std::clamp(*maxSize, 1, 4096);
  if (std::optional<int> threshold = ParseInt(ValueOf(group, "Threshold")))
    directory.threshold = std::clamp(*threshold, 0, 4096);
  const std::string kind = ValueOf(group, "Type");
  if (kind == "Fixed") directory.kind = IconSizeKind::kFixed;
  if (kind == "Scalable") directory.kind = IconSizeKind::kScalable;
  return directory;
}

bool DirectoryMatchesSize(const IconThemeDirectory& d, int size, int scale) {
  if (d.scale != scale) return false;
  switch (d.kind) {
    case IconSizeKind::kFixed:
      return d.size == size;
    case IconSizeKind::kScalable:
      return d.minSize <= size && size <= d.maxSize;
    case IconSizeKind::kThreshold:
      break;
  }
  // A size of 48 with a threshold of 2 serves requests from 46 to 50.
  return d.size - d.threshold <= size && size <= d.size + d.threshold;
}

// The distance is measured in real pixels, size times scale. A directory of size 48 at scale 1 is
// therefore at distance 0 from a request for 24 at scale 2, although DirectoryMatchesSize refuses
// it.
int DirectorySizeDistance(const IconThemeDirectory& d, int size, int scale) {
  const int wanted = size * scale;
  int low = d.minSize * d.scale, high = d.maxSize * d.scale;
  switch (d.kind) {
    case IconSizeKind::kFixed:
      return std::abs(d.size * d.scale - wanted);
    case IconSizeKind::kScalable:
      break;
    case IconSizeKind::kThreshold:
      low = (d.size - d.threshold) * d.scale;
      high = (d.size + d.threshold) * d.scale;
      break;
  }
  if (wanted < low) return low - wanted;
  if (wanted > high) return wanted - high;
  return 0;
}

// The icon theme standard names this theme as the last one to look in.
constexpr const char* kFallbackTheme = "hicolor";

}  // namespace

// Guards names that are joined to folder paths: without a slash and other than "." and "..", a
// name cannot lead out of its folder. The cast matters where char is signed, as bytes above 127
// would otherwise count as control characters.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > kMaxTypeNameBytes || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || uint8_t(c) < 32; });
}

bool GlobMatches(std::string_view pattern, std::string_view name, size_t& budget) {
  // Each element but '*' takes exactly one byte, so a failed match only
  // needs to retry from the last '*' one byte further on.
  size_t p = 0, n = 0;
  // The last '*' and the place in the name up to which it reaches. For "*.gz" and "a.tar.gz" the
  // first dot matches, 't' then fails against 'g', and the search resumes behind the star one byte
  // further, until the second dot leads to the end.
  size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    // The caller's budget falls by one per step over all its patterns; an exhausted budget counts
    // as no match.
    if (budget == 0) return false;
    --budget;
    bool step = false;
    size_t next = p + 1;
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
      continue;
    }
    if (p < pattern.size() && pattern[p] == '?') {
      step = true;
    } else if (p < pattern.size() && pattern[p] == '[') {
      size_t q = p + 1;
      const bool negate = q < pattern.size() && (pattern[q] == '!' || pattern[q] == '^');
      if (negate) ++q;
      bool found = false;
      bool first = true;
      // A ']' directly after the opening, or after the negation, is a member of the set: "[]a]"
      // accepts ']' and 'a'.
      while (q < pattern.size() && (pattern[q] != ']' || first)) {
        first = false;
        const char low = pattern[q];
        char high = low;
        // A '-' just before the closing bracket is an ordinary member, so "[a-]" accepts 'a' and
        // '-'.
        if (q + 2 < pattern.size() && pattern[q + 1] == '-' && pattern[q + 2] != ']') {
          high = pattern[q + 2];
          q += 2;
        }
        if (uint8_t(name[n]) >= uint8_t(low) && uint8_t(name[n]) <= uint8_t(high)) found = true;
        ++q;
      }
      if (q < pattern.size()) {
        step = found != negate;
        next = q + 1;
      } else {
        step = pattern[p] == name[n];  // no closing ']': a plain '['
      }
    } else if (p < pattern.size()) {
      step = pattern[p] == name[n];
    }
    if (step) {
      p = next;
      ++n;
    } else if (starP != std::string_view::npos) {
      // The star takes one byte more, and the pattern goes on right behind it. Earlier stars need
      // no retry.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// ---- MimeDatabase -------------------------------------------------------

void MimeDatabase::AddGlobs(std::string_view text, bool weighted, std::set<std::string>& noGlobs) {
  // Types marked in this text are kept apart until its end, so the mark silences the folders
  // loaded afterwards but not the globs beside it.
  std::set<std::string> markedHere;
  ForEachLine(text, [&](std::string_view line) {
    if (line.empty() || line.front() == '#') return;
    const std::vector<std::string_view> fields = Split(line, ':');
    MimeGlob glob;
    size_t field = 0;
    // The weighted form is weight:type:pattern with optional flags, the plain form begins with the
    // type; `field` is the place of the type in either.
    if (weighted) {
      const std::optional<int> weight = fields.size() >= 3 ? ParseInt(fields[0]) : std::nullopt;
      if (!weight) return;
      glob.weight = std::clamp(*weight, 0, 100);
      field = 1;
    }
    if (fields.size() < field + 2) return;
    glob.type = std::string(fields[field]);
    const std::string_view pattern = fields[field + 1];
    for (size_t flag = field + 2; flag < fields.size(); ++flag)
      for (std::string_view word : Split(fields[flag], ','))
        if (word == "cs") glob.caseSensitive = true;
    if (!IsTypeName(glob.type) || noGlobs.count(glob.type)) return;
    if (pattern == "__NOGLOBS__") {
      markedHere.insert(glob.type);
      return;
    }
    if (pattern.empty() || pattern.size() > kMaxGlobPatternBytes) return;
    // Patterns that ignore case are stored in lower case, because TypesOfName compares them with
    // the lowered file name.
    glob.pattern = glob.caseSensitive ? std::string(pattern) : Lower(pattern);
    globs_.push_back(std::move(glob));
  });
  noGlobs.insert(markedHere.begin(), markedHere.end());
}

// False when the signature or the structure is damaged; sections completed before the damage stay
// in use.
bool MimeDatabase::AddMagic(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kSignature[] = {'M', 'I', 'M', 'E', '-', 'M', 'a', 'g', 'i', 'c', 0, '\n'};
  ByteReader in(bytes);
  const std::span<const uint8_t> signature = in.Bytes(sizeof kSignature);
  if (!std::equal(signature.begin(), signature.end(), kSignature, kSignature + sizeof kSignature) ||
      signature.size() != sizeof kSignature)
    return false;
  while (in.Remaining() > 0) {
    MagicSection section;
    if (!ReadMagicHeader(in, section)) return false;
    // An unusable section is still read to its end, since only its rules show where the next one
    // starts.
    bool keep = IsTypeName(section.type);
    while (in.Remaining() > 0 && Peek(in) != '[') {
      MagicRule rule;
      const RuleRead read = ReadMagicRule(in, rule);
      if (read == RuleRead::kDamaged) return false;
      // A rule must nest one level below a rule before it.
      const int deepest = section.rules.empty() ? 0 : section.rules.back().indent + 1;
      if (read == RuleRead::kDropSection || rule.indent > deepest) keep = false;
      if (keep) section.rules.push_back(std::move(rule));
    }
    if (!keep || section.rules.empty()) continue;
    // Notes how much of a file the rules can reach. Offset 4, range 3 and a value of 2 bytes need
    // 4 + 3 - 1 + 2 = 8 bytes, as the last try starts at 6.
    for (const MagicRule& rule : section.rules)
      sniffBytes_ = std::max<size_t>(
          sniffBytes_, std::min<uint64_t>(uint64_t(rule.offset) + rule.range - 1 + rule.value.size(), kMaxSniffBytes));
    // Keeps the list in falling priority. A section goes behind those of equal priority, so the
    // folder loaded first wins a tie.
    const auto place = std::upper_bound(magic_.begin(), magic_.end(), section.priority,
                                        [](int priority, const MagicSection& s) { return priority > s.priority; });
    magic_.insert(place, std::move(section));
  }
  return true;
}

void MimeDatabase::AddAliases(std::string_view text) {
  ForEachLine(text, [&](std::string_view line) {
    const size_t space = PlaceOf(line, ' ');
    if (space == std::string_view::npos) return;
    const std::string alias(line.substr(0, space)), type(line.substr(space + 1));
    // Both sides are lowered because Canonical looks up lower case. An alias that is already known
    // keeps its first meaning.
    if (IsTypeName(alias) && IsTypeName(type)) aliases_.emplace(Lower(alias), Lower(type));
  });
}

void MimeDatabase::AddIconNames(std::string_view text, bool generic) {
  std::map<std::string, std::string>& names = generic ? genericIcons_ : ownIcons_;
  ForEachLine(text, [&](std::string_view line) {
    const size_t colon = PlaceOf(line, ':');
    if (colon == std::string_view::npos) return;
    const std::string type(line.substr(0, colon)), icon(line.substr(colon + 1));
    if (IsTypeName(type) && IsPlainName(icon)) names.emplace(Lower(type), icon);
  });
}

// Expects the most important folder first, as FromEnvironment lists them: for aliases and icon
// names the first entry stays, and glob marks act only on later folders.
void MimeDatabase::Load(const std::vector<std::string>& dataFolders) {
  std::set<std::string> noGlobs;
  for (size_t i = 0; i < dataFolders.size() && i < kMaxDataFolders; ++i) {
    const std::string mime = dataFolders[i] + "/mime/";
    // The plain globs file is read only when the weighted one is missing or too large; reading
    // both would enter the same patterns twice.
    if (std::optional<std::string> globs = ReadDatabaseFile(mime + "globs2"))
      AddGlobs(*globs, true, noGlobs);
    else if (std::optional<std::string> plain = ReadDatabaseFile(mime + "globs"))
      AddGlobs(*plain, false, noGlobs);
    if (std::optional<std::string> magic = ReadDatabaseFile(mime + "magic"))
      AddMagic(std::span(reinterpret_cast<const uint8_t*>(magic->data()), magic->size()));
    if (std::optional<std::string> aliases = ReadDatabaseFile(mime + "aliases")) AddAliases(*aliases);
    if (std::optional<std::string> icons = ReadDatabaseFile(mime + "icons")) AddIconNames(*icons, false);
    if (std::optional<std::string> generic = ReadDatabaseFile(mime + "generic-icons")) AddIconNames(*generic, true);
  }
}

// Gives the types of the best-ranked globs, more than one only on a tie. For "a.tar.gz" the
// pattern "*.tar.gz" beats "*.gz" at equal weight, being longer, and clears what the shorter one
// had found.
std::vector<std::string> MimeDatabase::TypesOfName(std::string_view fileName) const {
  const std::string exact(fileName), lower = Lower(fileName);
  const MimeGlob* best = nullptr;
  std::vector<std::string> types;
  size_t budget = kGlobStepBudget;
  for (const MimeGlob& glob : globs_) {
    if (budget == 0) break;
    const std::string& name = glob.caseSensitive ? exact : lower;
    // Patterns without wildcards are compared directly and cost no budget.
    const bool matches = HasWildcard(glob.pattern) ? GlobMatches(glob.pattern, name, budget) : glob.pattern == name;
    if (!matches) continue;
    // Higher weight, then the longer pattern, then a case-sensitive one.
    const auto rank = [](const MimeGlob& g) { return std::tuple(g.weight, g.pattern.size(), g.caseSensitive); };
    if (!best || rank(glob) > rank(*best)) {
      best = &glob;
      types.clear();
    } else if (rank(glob) != rank(*best)) {
      continue;
    }
    // Two globs may name one type by different aliases; resolving them first keeps it from looking
    // like a tie.
    const std::string type = Canonical(glob.type);
    if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
  }
  return types;
}

// The sections stand in falling priority, so the first match is the answer. Empty when nothing
// matches or the budget is used up.
std::string MimeDatabase::TypeOfData(std::span<const uint8_t> data) const {
  MagicMatch match{data, kMagicComparisonBudget};
  for (const MagicSection& section : magic_) {
    if (SectionMatches(section, match)) return Canonical(section.type);
    if (match.budget == 0) break;
  }
  return {};
}

std::string MimeDatabase::TypeOfFile(const std::string& path) const {
  const std::vector<std::string> byName = TypesOfName(BaseName(path));
  // A name that settles the type spares opening the file.
  if (byName.size() == 1) return byName.front();
  // Even when the rules need less, 512 bytes are read, because LooksLikeText judges that many.
  const std::optional<Bytes> head = ReadLeadingBytes(path, std::max<size_t>(sniffBytes_, 512));
  if (!head) return byName.empty() ? "application/octet-stream" : byName.front();
  if (head->empty() && byName.empty()) return "application/x-zerosize";
  const std::string byContent = TypeOfData(*head);
  if (byName.empty() && !byContent.empty()) return byContent;
  // Several globs: the content decides between them.
  if (std::find(byName.begin(), byName.end(), byContent) != byName.end()) return byContent;
  // The content named none of the candidates, so the first one by name is taken rather than a type
  // that contradicts the name.
  if (!byName.empty()) return byName.front();
  return LooksLikeText(*head) ? "text/plain" : "application/octet-stream";
}

// Resolves one alias step in lower case; the result is not looked up again.
std::string MimeDatabase::Canonical(std::string_view type) const {
  std::string lower = Lower(type);
  auto it = aliases_.find(lower);
  return it == aliases_.end() ? lower : it->second;
}

// Lists names from the particular to the general. Without entries in the icon files,
// "text/x-python" gives "text-x-python" and then "text-x-generic".
std::vector<std::string> MimeDatabase::IconNames(std::string_view type) const {
  const std::string canonical = Canonical(type);
  std::vector<std::string> names;
  auto add = [&names](const std::string& name) {
    if (IsPlainName(name) && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  if (!IsTypeName(canonical)) return names;
  if (auto it = ownIcons_.find(canonical); it != ownIcons_.end()) add(it->second);
  std::string dashed = canonical;
  std::replace(dashed.begin(), dashed.end(), '/', '-');
  add(dashed);
  if (auto it = genericIcons_.find(canonical); it != genericIcons_.end()) add(it->second);
  add(canonical.substr(0, canonical.find('/')) + "-x-generic");
  return names;
}

// ---- Icon themes ----------------------------------------------------------

std::optional<IconThemeIndex> ParseIconThemeIndex(std::string_view text) {
  const IniGroups groups = ParseIni(text);
  auto theme = groups.find("Icon Theme");
  if (theme == groups.end()) return std::nullopt;
  IconThemeIndex index;
  const std::string parents = ValueOf(theme->second, "Inherits");
  for (std::string_view parent : Split(parents, ','))
    if (IsPlainName(Trim(parent))) index.inherits.emplace_back(Trim(parent));
  // `listed` owns the characters that the paths and `seen` below only view, so it must stay
  // unchanged from the split on.
  std::string listed = ValueOf(theme->second, "Directories");
  const std::string scaled = ValueOf(theme->second, "ScaledDirectories");
  // If only scaled directories are named, the leading comma yields an empty part, which
  // IsRelativeFolder refuses.
  if (!scaled.empty()) listed += "," + scaled;
  std::set<std::string_view> seen;
  for (std::string_view path : Split(listed, ',')) {
    path = Trim(path);
    if (index.directories.size() >= kMaxThemeDirectories) break;
    if (!IsRelativeFolder(path) || !seen.insert(path).second) continue;
    auto group = groups.find(path);
    if (group == groups.end()) continue;
    if (std::optional<IconThemeDirectory> directory = ReadThemeDirectory(path, group->second))
      index.directories.push_back(std::move(*directory));
  }
  return index;
}

const IconThemes::Theme* IconThemes::LoadTheme(const std::string& name) {
  auto known = themes_.find(name);
  // A theme that was not found is remembered too, so repeated requests for it do not search the
  // disk again.
  if (known != themes_.end()) return known->second ? &*known->second : nullptr;
  // The first index.theme found describes the theme; its pictures may lie
  // in the theme's folder of every base folder.
  std::vector<std::string> roots;
  std::optional<IconThemeIndex> index;
  for (const std::string& base : baseFolders_) {
    std::string root = base + "/" + name;
    if (!IsFolder(root)) continue;
    // An index that cannot be read or parsed leaves `index` empty, and the next base folder gets
    // its turn.
    if (!index)
      if (std::optional<std::string> text = ReadDatabaseFile(root + "/index.theme")) index = ParseIconThemeIndex(*text);
    roots.push_back(std::move(root));
  }
  std::optional<Theme> theme;
  if (index) {
    theme = Theme{std::move(*index), std::move(roots), {}};
    ListPictures(*theme);
  }
  auto& stored = themes_[name] = std::move(theme);
  // The pointer leads into themes_. FindInTheme uses it while loading parent themes, so the
  // container must not move its elements when it grows.
  return stored ? &*stored : nullptr;
}

void IconThemes::ListPictures(Theme& theme) {
  constexpr std::string_view kPng = ".png";
  size_t kept = 0;
  // There is a set for each pair of directory and root, empty if the folder is missing, so
  // LookupIcon can index without asking.
  theme.pictures.resize(theme.index.directories.size());
  for (size_t d = 0; d < theme.index.directories.size(); ++d) {
    theme.pictures[d].resize(theme.roots.size());
    for (size_t r = 0; r < theme.roots.size(); ++r) {
      const std::string folder = theme.roots[r] + "/" + theme.index.directories[d].path;
      DIR* listing = opendir(folder.c_str());
      if (!listing) continue;
      while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= kPng.size() || name.substr(name.size() - kPng.size()) != kPng) continue;
        // Leaves only the reading loop, so the folder is still closed below.
        if (kept >= kMaxThemePictures) break;
        theme.pictures[d][r].emplace(name.substr(0, name.size() - kPng.size()));
        ++kept;
      }
      closedir(listing);
    }
  }
}

// The first pass takes directories made for this size and scale, in the theme's order. Only when
// they hold no such picture does the second pass look for the nearest size.
std::string IconThemes::LookupIcon(const Theme& theme, const std::string& name, int size, int scale) {
  // A listed name is checked once more: it may be a link to nothing.
  auto picture = [&](size_t d, size_t r) -> std::string {
    if (!theme.pictures[d][r].count(name)) return {};
    std::string path = theme.roots[r] + "/" + theme.index.directories[d].path + "/" + name + ".png";
    return IsRegularFile(path) ? path : std::string();
  };
  const std::vector<IconThemeDirectory>& directories = theme.index.directories;
  for (size_t d = 0; d < directories.size(); ++d) {
    if (!DirectoryMatchesSize(directories[d], size, scale)) continue;
    for (size_t r = 0; r < theme.roots.size(); ++r)
      if (std::string path = picture(d, r); !path.empty()) return path;
  }
  std::string closest;
  int smallest = INT32_MAX;
  for (size_t d = 0; d < directories.size(); ++d) {
    const int distance = DirectorySizeDistance(directories[d], size, scale);
    // On equal distance the earlier directory stays: for a request of 40, fixed sizes 32 and 48
    // are both 8 away, and the one listed first wins. Directories that are no nearer cost no disk
    // access.
    if (distance >= smallest) continue;
    for (size_t r = 0; r < theme.roots.size(); ++r) {
      std::string path = picture(d, r);
      if (path.empty()) continue;
      closest = std::move(path);
      // Lowered only when a picture was really found, so a near directory without it does not hide
      // a farther one.
      smallest = distance;
      break;
    }
  }
  return closest;
}

std::string IconThemes::FindInTheme(const std::vector<std::string>& names, int size, int scale,
                                    const std::string& name, int depth, std::set<std::string>& visited) {
  // `visited` ends cycles among parents. The insertion comes last, so a theme refused for its
  // depth is not marked and may still be reached by a shorter way.
  if (depth > kMaxThemeInheritDepth || int(visited.size()) >= kMaxThemesVisited || !visited.insert(name).second)
    return {};
  const Theme* theme = LoadTheme(name);
  if (!theme) return {};
  // All names are tried here before a parent is asked, so a general icon of this theme wins over a
  // particular one of its parent and the look stays uniform.
  for (const std::string& icon : names)
    if (std::string path = LookupIcon(*theme, icon, size, scale); !path.empty()) return path;
  for (const std::string& parent : theme->index.inherits)
    if (std::string path = FindInTheme(names, size, scale, parent, depth + 1, visited); !path.empty()) return path;
  return {};
}

std::string IconThemes::FindIcon(const std::vector<std::string>& names, int size, int scale,
                                 const std::string& theme) {
  std::vector<std::string> plain;
  for (const std::string& name : names)
    if (IsPlainName(name)) plain.push_back(name);
  if (plain.empty() || size <= 0 || scale <= 0) return {};
  std::set<std::string> visited;
  if (IsPlainName(theme))
    if (std::string path = FindInTheme(plain, size, scale, theme, 0, visited); !path.empty()) return path;
  // `visited` is shared with the first search, so a fallback theme already reached as a parent is
  // not searched again.
  if (std::string path = FindInTheme(plain, size, scale, kFallbackTheme, 0, visited); !path.empty()) return path;
  // Last come pictures that lie directly in a base folder, belong to no theme and have no stated
  // size.
  for (const std::string& name : plain)
    for (const std::string& base : baseFolders_)
      if (std::string path = base + "/" + name + ".png"; IsRegularFile(path)) return path;
  return {};
}

// ---- Places and the whole -------------------------------------------------

FileTypeIconPlaces FileTypeIconPlaces::FromEnvironment() {
  auto variable = [](const char* name) -> std::string {
    const char* value = std::getenv(name);
    return value ? value : "";
  };
  const std::string home = variable("HOME");
  FileTypeIconPlaces places;
  auto addData = [&places](std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    // Relative folders are ignored, since their meaning would change with the working directory.
    // Trailing slashes were cut before, so "/usr/share/" and "/usr/share" count as duplicates.
    if (folder.empty() || folder.front() != '/' || places.dataFolders.size() >= kMaxDataFolders) return;
    if (std::find(places.dataFolders.begin(), places.dataFolders.end(), folder) == places.dataFolders.end())
      places.dataFolders.emplace_back(folder);
  };
  const std::string dataHome = variable("XDG_DATA_HOME");
  if (!dataHome.empty())
    addData(dataHome);
  else if (!home.empty())
    addData(home + "/.local/share");
  std::string dataDirs = variable("XDG_DATA_DIRS");
  if (dataDirs.empty()) dataDirs = "/usr/local/share/:/usr/share/";
  for (std::string_view folder : Split(dataDirs, ':')) addData(folder);
  if (!home.empty() && home.front() == '/') places.iconFolders.push_back(home + "/.icons");
  for (const std::string& folder : places.dataFolders) places.iconFolders.push_back(folder + "/icons");
  // A loop of its own puts the pixmaps folders behind the icons folders of all data folders, so
  // themed places are searched first.
  for (const std::string& folder : places.dataFolders) places.iconFolders.push_back(folder + "/pixmaps");
  return places;
}

FileTypeIcons::FileTypeIcons(const FileTypeIconPlaces& places, std::string theme)
    : themes_(places.iconFolders), theme_(std::move(theme)) {
  // The type database is read here, once; the themes wait for the first request.
  database_.Load(places.dataFolders);
}

std::string FileTypeIcons::IconFileOfType(const std::string& type, int size) {
  // Asks for scale 1, so `size` is in pixels. Empty when no picture was found.
  return themes_.FindIcon(database_.IconNames(type), size, 1, theme_);
}

}  // namespace os
