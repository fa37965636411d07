#include "engine/files/thumb_index_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/app/app_context.h"
#include "engine/core/date_time.h"
#include "engine/core/memory.h"
#include "engine/files/thumb_spec.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/obj_script.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/ui/controls/buttons/icon_image.h"

namespace {

// An index larger than this is left to the loader.
constexpr size_t kPlainIndexMaxBytes = size_t(64) << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '.';
}

// Bytes that the loader's text reading treats specially (the end of input,
// a carriage return, control characters): text holding any of them is not
// of the plain form.
bool HasSpecialBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b == 0xFF || b == 0x7F || (b < 0x20 && c != '\t' && c != '\n');
  });
}

// A cursor over the text that takes the plain form's tokens; every Take
// answers false, leaving the cursor where it was, when the token is not
// there.
class PlainText {
 public:
  explicit PlainText(std::string_view text) : text_(text) {}

  void SkipBlanks() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
  }
  bool AtEnd() {
    SkipBlanks();
    return at_ == text_.size();
  }
  bool TakeChar(char c) {
    SkipBlanks();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool PeekChar(char c) {
    SkipBlanks();
    return at_ < text_.size() && text_[at_] == c;
  }
  // An identifier (letters, digits, '_'), whole.
  bool TakeWord(std::string_view& word) {
    SkipBlanks();
    size_t end = at_;
    while (end < text_.size() && IsWordChar(text_[end])) ++end;
    if (end == at_ || IsDigit(text_[at_]) || text_.substr(at_, end - at_).find('.') != std::string_view::npos)
      return false;
    word = text_.substr(at_, end - at_);
    at_ = end;
    return true;
  }
  bool TakeKeyword(std::string_view keyword) {
    const size_t start = at_;
    std::string_view word;
    if (TakeWord(word) && word == keyword) return true;
    at_ = start;
    return false;
  }
  // A non-empty string literal without escapes.
  bool TakeString(std::string_view& value) {
    SkipBlanks();
    if (at_ >= text_.size() || text_[at_] != '"') return false;
    const size_t close = text_.find_first_of("\"\\", at_ + 1);
    if (close == std::string_view::npos || text_[close] != '"' || close == at_ + 1) return false;
    value = text_.substr(at_ + 1, close - at_ - 1);
    at_ = close + 1;
    return true;
  }
  // Decimal digits, no leading zero, at most `maxDigits`, not followed by
  // a letter, digit or point; with `sign`, a '-' may come right before.
  bool TakeNumber(int32_t& value, size_t maxDigits, bool sign) {
    SkipBlanks();
    size_t start = at_;
    const bool negative = sign && start < text_.size() && text_[start] == '-';
    if (negative) ++start;
    size_t end = start;
    while (end < text_.size() && IsDigit(text_[end])) ++end;
    const size_t digits = end - start;
    if (digits == 0 || digits > maxDigits || (digits > 1 && text_[start] == '0')) return false;
    if (end < text_.size() && IsWordChar(text_[end])) return false;
    int64_t number = 0;
    std::from_chars(text_.data() + start, text_.data() + end, number);
    value = int32_t(negative ? -number : number);
    at_ = end;
    return true;
  }
  // A number directly followed by `separator` (no blanks between).
  bool TakeTight(int32_t& value, char separator) {
    if (at_ >= text_.size() || text_[at_] != separator) return false;
    ++at_;
    if (at_ >= text_.size() || !IsDigit(text_[at_])) return false;
    return TakeNumber(value, 4, false);
  }
  // "(...)" of letters, digits, '.', '-', ',' and blanks, parentheses
  // included.
  bool TakeParenthesised(std::string_view& value) {
    SkipBlanks();
    if (at_ >= text_.size() || text_[at_] != '(') return false;
    size_t end = at_ + 1;
    while (end < text_.size() &&
           (IsWordChar(text_[end]) || IsBlank(text_[end]) || text_[end] == '-' || text_[end] == ','))
      ++end;
    if (end >= text_.size() || text_[end] != ')') return false;
    value = text_.substr(at_, end + 1 - at_);
    at_ = end + 1;
    return true;
  }
  size_t Mark() const { return at_; }
  void Reset(size_t mark) { at_ = mark; }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// "(x, y, w, h)" of integers; a run of equal ones is written "value;count".
bool TakeRect(PlainText& text, int32_t (&rect)[4]) {
  if (!text.TakeChar('(')) return false;
  int filled = 0;
  while (filled < 4) {
    int32_t value = 0, count = 1;
    if ((filled > 0 && !text.TakeChar(',')) || !text.TakeNumber(value, 9, true)) return false;
    if (text.TakeChar(';') && (!text.TakeNumber(count, 1, false) || count < 2)) return false;
    if (count > 4 - filled) return false;
    for (int i = 0; i < count; ++i) rect[filled++] = value;
  }
  return text.TakeChar(')');
}

// "day/month/year", read as the loader reads it: a first part above 31
// (or 0) is the year.
bool TakeDate(PlainText& text, int32_t& date) {
  int32_t first = 0, second = 0, third = 0;
  if (!text.TakeNumber(first, 4, false) || !text.TakeTight(second, '/') || !text.TakeTight(third, '/')) return false;
  if (first >= 1 && first <= 31)
    SetDate(date, short(third), short(second), short(first));
  else
    SetDate(date, short(first), short(second), short(third));
  return true;
}

// "hours:minutes[:seconds[:milliseconds]]".
bool TakeTime(PlainText& text, int32_t& time) {
  int32_t parts[4] = {0, 0, 0, 0};
  if (!text.TakeNumber(parts[0], 4, false) || !text.TakeTight(parts[1], ':')) return false;
  for (int i = 2; i < 4 && text.TakeTight(parts[i], ':');) ++i;
  SetTime(time, short(parts[0]), short(parts[1]), short(parts[2]), short(parts[3]));
  return true;
}

// Sizes read by the size type's own reader; a folder's pictures share few
// sizes, so each text is read once.
class SizeReader {
 public:
  // "(<number> <unit>,<number> <unit>)": letters, digits, points, signs
  // and blanks in one pair of parentheses.
  bool Take(PlainText& text, WH& size) {
    std::string_view value;
    if (!text.TakeParenthesised(value)) return false;
    if (auto known = read_.find(value); known != read_.end()) {
      size = known->second;
      return true;
    }
    const std::string owned(value);
    ObjType* type = KernelType(kKernelWH);
    TaggedValue out;
    const int used = type ? ReadValueFromText(type, owned.c_str(), out, nullptr) : -1;
    const bool read = used == int(owned.size()) && out.tag == type && out.value.p;
    if (read) std::memcpy(&size, out.value.p, sizeof size);
    out.Clearance();
    if (read) read_.emplace(value, size);
    return read;
  }

 private:
  std::map<std::string_view, WH> read_;
};

void SetText(char*& field, std::string_view value) {
  MemFree(field);
  field = NewString(std::string(value).c_str());
}

// One "field=value;" of a record; false for a field or value outside the
// plain form.
bool TakeField(PlainText& text, ThumbSpec& record, SizeReader& sizes) {
  std::string_view name;
  if (!text.TakeWord(name) || !text.TakeChar('=')) return false;
  bool read = false;
  std::string_view value;
  if (name == "rect") {
    read = TakeRect(text, record.rect);
  } else if (name == "filename" || name == "ttype") {
    read = text.TakeString(value);
    if (read) SetText(name == "filename" ? record.filename : record.ttype, value);
  } else if (name == "date") {
    read = TakeDate(text, record.date);
  } else if (name == "time") {
    read = TakeTime(text, record.time);
  } else if (name == "size") {
    read = sizes.Take(text, record.size);
  } else if (name == "depth") {
    read = text.TakeNumber(record.depth, 9, true);
  } else if (name == "dpi") {
    read = text.TakeNumber(record.dpi, 9, true);
  }
  return read && text.TakeChar(';');
}

// Made as the loader makes an object of a file: dynamic, declared, under
// its parent.
NamedObject* MakeObject(ObjType* cls, NamedObject* parent, long fileIndex) {
  NamedObject* object = cls ? cls->NewObject(nullptr, parent) : nullptr;
  if (!object) return nullptr;
  object->fileIndex = fileIndex;
  object->SetDynamic();
  object->flags |= kObjSingleton;
  if (parent) parent->ChildAdded(object);
  return object;
}

bool TakeRecord(PlainText& text, ObjType* cls, IconImage* index, long fileIndex, SizeReader& sizes) {
  if (!text.TakeKeyword("object") || !text.TakeChar(':') || !text.TakeKeyword("ThumbSpec") || !text.TakeChar('{'))
    return false;
  auto* record = dynamic_cast<ThumbSpec*>(MakeObject(cls, index, fileIndex));
  if (!record) return false;
  while (!text.TakeChar('}'))
    if (!TakeField(text, *record, sizes)) return false;
  return text.TakeChar(';');
}

// The grid picture "./<name>" in `folder`.
bool TakePixmap(PlainText& text, const std::string& folder, std::string& grid) {
  const size_t mark = text.Mark();
  std::string_view value;
  if (!text.TakeKeyword("pixmap")) return true;
  if (!text.TakeChar('=') || !text.TakeString(value) || !text.TakeChar(';')) return false;
  if (value.size() < 3 || value.substr(0, 2) != "./" || value.find_first_of("/\\", 2) != std::string_view::npos) {
    text.Reset(mark);
    return false;
  }
  grid = folder + "/" + std::string(value.substr(2));
  return true;
}

long FolderFileIndex(const std::string& folder) {
  return g_appContext ? g_appContext->RegisterNewFileIndex(folder.c_str(), nullptr, nullptr) : -1;
}

void FreeIndex(IconImage* index) {
  if (!index) return;
  index->RemoveForDelete();
  TreeNode::Free(index);
}

std::string EntryPath(DataShared* shared) {
  if (!shared) return {};
  if (shared->Name()) return shared->Name();
  return shared->source ? shared->source : "";
}

}  // namespace

ThumbIndexRead ReadPlainThumbIndex(std::string_view text, const std::string& folder, NamedObject* parent) {
  if (!g_appContext || text.size() > kPlainIndexMaxBytes || HasSpecialBytes(text)) return {};
  ObjType* iconImage = g_appContext->GetObjectClass("IconImage");
  ObjType* thumbSpec = g_appContext->GetObjectClass("ThumbSpec");
  if (iconImage == KernelType(kKernelVoid) || thumbSpec == KernelType(kKernelVoid)) return {};
  PlainText plain(text);
  if (!plain.TakeKeyword("object") || !plain.TakeChar(':') || !plain.TakeKeyword("IconImage") || !plain.TakeChar('{'))
    return {};
  const long fileIndex = FolderFileIndex(folder);
  ThumbIndexRead read;
  read.index = dynamic_cast<IconImage*>(MakeObject(iconImage, parent, fileIndex));
  bool plainForm = read.index && TakePixmap(plain, folder, read.grid);
  SizeReader sizes;
  while (plainForm && !plain.PeekChar('}')) plainForm = TakeRecord(plain, thumbSpec, read.index, fileIndex, sizes);
  plainForm = plainForm && plain.TakeChar('}') && plain.AtEnd();
  if (!plainForm) {
    FreeIndex(read.index);
    return {};
  }
  return read;
}

ThumbIndexRead LoadThumbIndexByScript(const std::string& path, const std::string& folder, NamedObject* parent) {
  if (!g_appContext) return {};
  ObjType* iconImage = g_appContext->GetObjectClass("IconImage");
  if (iconImage == KernelType(kKernelVoid)) return {};
  // Pictures are only named: the grid is read when the cache needs it.
  constexpr unsigned long kOptions = kLoadNoScripts | kLoadDataOnly | kCompileDeferPictures;
  List<ObjScript*> scripts;
  NamedObject* loaded =
      LoadObjFromSpec(path.c_str(), parent, FolderFileIndex(folder), iconImage, kOptions, nullptr, &scripts);
  for (ObjScript* script = scripts.First(); script; script = scripts.Next()) delete script;
  scripts.Clearance();
  ThumbIndexRead read;
  read.index = dynamic_cast<IconImage*>(loaded);
  if (!read.index) {
    if (loaded) {
      loaded->RemoveForDelete();
      TreeNode::Free(loaded);
    }
    return {};
  }
  const std::string grid = EntryPath(read.index->pixmap);
  // A picture that is missing keeps the name as written.
  if (!grid.empty()) {
    const std::filesystem::path named(grid);
    read.grid = (named.is_relative() ? std::filesystem::path(folder) / named : named).lexically_normal().string();
  }
  return read;
}

ThumbIndexRead LoadThumbIndex(const std::string& path, const std::string& folder, NamedObject* parent) {
  std::ifstream in(path, std::ios::binary);
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (!in || error) return {};
  std::string text(size_t(std::min<uintmax_t>(size, kPlainIndexMaxBytes + 1)), '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(in.gcount()));
  ThumbIndexRead read = ReadPlainThumbIndex(text, folder, parent);
  if (read.index) return read;
  return LoadThumbIndexByScript(path, folder, parent);
}

namespace {

constexpr unsigned long kRecordWriteOptions = 133;

// Writes through a temporary file beside `path`, then renames it.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::string& path) : path_(path), temp_(path + ".new") {
    file_ = std::fopen(temp_.c_str(), "w");
  }
  ~ReplacingFile() {
    if (file_) std::fclose(file_);
    std::error_code error;
    std::filesystem::remove(temp_, error);
  }
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  FILE* get() const { return file_; }
  void Commit() {
    if (!file_) return;
    const bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    std::fclose(file_);
    file_ = nullptr;
    std::error_code error;
    if (written) std::filesystem::rename(temp_, path_, error);
  }

 private:
  std::string path_, temp_;
  FILE* file_ = nullptr;
};

// A record's named values are written as its child block "description",
// which the loader binds to the field; a reference line naming them would
// not load. A record copied into another folder's index shares the values
// of the record it came from, which lies outside the index: the writer
// would leave them out, losing the categories of a virtual folder. While
// such a record is written it holds a copy of them as its own.
class OwnValuesWhileWriting {
 public:
  explicit OwnValuesWhileWriting(ThumbSpec& record) : record_(record) {
    MapDictionary* values = record.description;
    if (!values) return;
    if (record.IsAncestorOf(values, nullptr)) {
      values->flags |= kObjSharedReference;
      return;
    }
    shared_ = values;
    own_ = new MapDictionary("description", &record);
    own_->Initialize();
    own_->flags |= kObjSharedReference;
    for (TreeNode* node : ChildrenOf(values)) {
      auto* entry = dynamic_cast<MapNode*>(NamedObjectOf(node));
      if (!entry || entry->IsAnonymous()) continue;
      auto* copy = new MapNode(entry->Name(), own_);
      copy->Initialize();
      copy->value = entry->value ? NewString(entry->value) : nullptr;
    }
    record.description = own_;
    own_->AddRefObject(&record);
  }
  ~OwnValuesWhileWriting() {
    if (!own_) return;
    own_->SubRefObject(&record_);
    record_.description = shared_;
    own_->RemoveForDelete();
    TreeNode::Free(own_);
  }
  OwnValuesWhileWriting(const OwnValuesWhileWriting&) = delete;
  OwnValuesWhileWriting& operator=(const OwnValuesWhileWriting&) = delete;

 private:
  ThumbSpec& record_;
  MapDictionary* shared_ = nullptr;
  MapDictionary* own_ = nullptr;
};

}  // namespace

void WriteThumbIndex(const std::string& path, const std::string& grid, const std::vector<ThumbSpec*>& records) {
  ReplacingFile file(path);
  FILE* f = file.get();
  if (!f) return;
  std::fputs("object:IconImage\n{\n\t", f);
  if (!grid.empty()) {
    DynamicString pixmap;
    std::string relative = "./" + std::filesystem::path(grid).filename().string();
    char* text = relative.data();
    KernelType(kKernelString)->ValueName(pixmap, &text, nullptr);
    std::fprintf(f, "pixmap=%s;\n", pixmap.Text());
  }
  int lines = 0;
  for (ThumbSpec* record : records) {
    // Records are written as shown, whatever their cells hide.
    const unsigned long hidden = record->draw_style & kDrawStyleHidden;
    record->draw_style &= ~hidden;
    const OwnValuesWhileWriting values(*record);
    record->WriteToFileWhenEditing(path.c_str(), nullptr, nullptr, f, lines, 1, kRecordWriteOptions);
    record->draw_style |= hidden;
  }
  std::fputs("}", f);
  file.Commit();
}

std::vector<ThumbSpec*> ThumbIndexRecords(NamedObject* index) {
  std::vector<ThumbSpec*> records;
  if (!index) return records;
  for (TreeNode* node : ChildrenOf(index))
    if (auto* record = dynamic_cast<ThumbSpec*>(NamedObjectOf(node))) records.push_back(record);
  return records;
}
