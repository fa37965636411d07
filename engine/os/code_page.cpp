/*
 * Converts between code-page bytes, UTF-32 and UTF-8. ForCharset builds a page once and shares it.
 * A single-byte page asks iconv for its 256 characters in the constructor and afterwards works
 * from table_ and the reverse map without a lock, while a multi-byte page calls iconv for each
 * character beyond ASCII under its converter's lock. ToUtf8 and FromUtf8 go through UTF-32: in
 * CP1252 the byte 0x80 becomes U+20AC and then E2 82 AC. The shared systemCharset decides what
 * Charset::Default means.
 */
#include "engine/os/code_page.h"

#include <errno.h>
#include <iconv.h>

#include <array>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace os {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct CodePageInfo {
  const char* name;
  bool multiByte;
};

// Charsets without a case of their own, such as Ansi and Symbol, get CP1252. The flag picks the
// whole method of conversion in CodePage, so a page with two-byte characters must say true.
CodePageInfo InfoFor(Charset charset) {
  switch (charset) {
    case Charset::ShiftJis:
      return {"CP932", true};
    case Charset::Hangeul:
      return {"CP949", true};
    case Charset::Johab:
      return {"JOHAB", true};
    case Charset::GB2312:
      return {"CP936", true};
    case Charset::ChineseBig5:
      return {"CP950", true};
    case Charset::Greek:
      return {"CP1253", false};
    case Charset::Turkish:
      return {"CP1254", false};
    case Charset::Vietnamese:
      return {"CP1258", false};
    case Charset::Hebrew:
      return {"CP1255", false};
    case Charset::Arabic:
      return {"CP1256", false};
    case Charset::Baltic:
      return {"CP1257", false};
    case Charset::Russian:
      return {"CP1251", false};
    case Charset::Thai:
      return {"CP874", false};
    case Charset::EastEurope:
      return {"CP1250", false};
    case Charset::Mac:
      return {"MACINTOSH", false};
    case Charset::Oem:
      return {"CP437", false};
    default:
      return {"CP1252", false};
  }
}

std::atomic<Charset> systemCharset{Charset::Ansi};

// Oem must stay the last enumerator: this count sizes the arrays in ForCharset and bounds the
// index into them.
constexpr size_t kCharsetCount = size_t(Charset::Oem) + 1;

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

void AppendUtf8(char32_t c, std::string& out) {
  // Surrogates and values past 0x10FFFF are replaced first, so the four-byte branch gets no more
  // than its 21 bits.
  if (!IsScalarValue(c)) c = kReplacement;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// How many bytes a character takes, as its lead byte says; 0 for a byte
// that cannot lead.
size_t Utf8Length(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  return 0;
}

}  // namespace

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(c, out);
  return out;
}

std::u32string DecodeUtf8(std::string_view s) {
  // The smallest character of each length: anything below is overlong.
  constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    const auto lead = uint8_t(s[i]);
    const size_t length = Utf8Length(lead);
    // The mask keeps the payload bits of the lead byte. For E2 82 AC the length is 3, the mask
    // 0x0F, and c grows from 2 to 0x82 and then to 0x20AC.
    char32_t c = length > 1 ? char32_t(lead & (0x7F >> length)) : lead;
    size_t taken = 1;
    while (taken < length && i + taken < s.size() && (uint8_t(s[i + taken]) & 0xC0) == 0x80) {
      c = c << 6 | (uint8_t(s[i + taken]) & 0x3F);
      ++taken;
    }
    const bool whole = length > 0 && taken == length && c >= kSmallest[length] && IsScalarValue(c);
    out += whole ? c : kReplacement;
    // At least one byte is taken, so the loop advances. A byte that broke the sequence is not
    // taken and is read again as a lead: E2 41 gives U+FFFD and then the letter A.
    i += taken;
  }
  return out;
}

// iconv's own "no descriptor" value.
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr): the API's value

// iconv descriptors are not safe to share between threads: each use locks.
struct CodePage::Converter {
  std::mutex lock;
  iconv_t decode = kNoIconv;
  iconv_t encode = kNoIconv;
  std::unordered_map<char32_t, uint8_t> reverse;  // single-byte pages
  ~Converter() {
    if (decode != kNoIconv) iconv_close(decode);
    if (encode != kNoIconv) iconv_close(encode);
  }
};

CodePage::CodePage(std::string name, bool multiByte)
    : name_(std::move(name)), multiByte_(multiByte), converter_(std::make_unique<Converter>()) {
  // Naming the byte order keeps iconv from writing a byte order mark, so its output can be read as
  // char32_t directly on a little-endian machine. A page iconv does not know leaves kNoIconv,
  // which the conversions test for.
  converter_->decode = iconv_open("UTF-32LE", name_.c_str());
  converter_->encode = iconv_open(name_.c_str(), "UTF-32LE");
  if (multiByte_) return;
  // Bytes the code page leaves undefined stand for the character of the
  // same number, as on Windows.
  for (int b = 0; b < 256; ++b) {
    table_[b] = char32_t(b);
    if (converter_->decode == kNoIconv) continue;
    char in[1] = {char(b)};
    char32_t outChar[4] = {};
    char* inPtr = in;
    size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(outChar);
    size_t outLeft = sizeof(outChar);
    // Each byte must convert as if it stood alone, so the null call drops what an earlier one left
    // in the descriptor.
    iconv(converter_->decode, nullptr, nullptr, nullptr, nullptr);
    const size_t r = iconv(converter_->decode, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv(converter_->decode, nullptr, nullptr, &outPtr, &outLeft);  // flush a held base character
    if (r != size_t(-1) && outLeft < sizeof(outChar)) table_[b] = outChar[0];
  }
  // Runs downward so that the lowest byte wins when two bytes stand for the same character.
  for (int b = 255; b >= 0; --b) converter_->reverse[table_[b]] = uint8_t(b);
}

// Defined here because the unique_ptr needs the complete Converter to delete it.
CodePage::~CodePage() = default;

const CodePage& CodePage::ForCharset(Charset charset) {
  // Default is resolved before the range check, so a stored system charset is checked too. A later
  // SetSystemCharset does not change references already handed out.
  if (charset == Charset::Default) charset = systemCharset.load();
  if (size_t(charset) >= kCharsetCount) charset = Charset::Ansi;
  static std::array<std::once_flag, kCharsetCount> once;
  static std::array<CodePage*, kCharsetCount> pages{};  // made once, kept for the life of the program
  const size_t i = size_t(charset);
  std::call_once(once[i], [&] {
    const CodePageInfo info = InfoFor(charset);
    pages[i] = new CodePage(info.name, info.multiByte);
  });
  return *pages[i];
}

const CodePage& CodePage::System() { return ForCharset(systemCharset.load()); }

void CodePage::SetSystemCharset(Charset charset) {
  if (charset != Charset::Default) systemCharset.store(charset);
}

bool CodePage::IsLeadByte(uint8_t b) const {
  if (!multiByte_) return false;
  // In CP932 the half-width katakana lie between the two lead ranges, so 0xB1 is a whole
  // character. The strings compared here must match the names in InfoFor.
  if (name_ == "CP932") return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  if (name_ == "JOHAB") return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
  return b >= 0x81 && b <= 0xFE;
}

std::u32string CodePage::Decode(std::string_view bytes) const {
  std::u32string out;
  if (!multiByte_) {
    out.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = table_[uint8_t(bytes[i])];
    return out;
  }
  out.reserve(bytes.size());
  std::lock_guard<std::mutex> guard(converter_->lock);
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = uint8_t(bytes[i]);
    if (b < 0x80 || converter_->decode == kNoIconv) {
      out += b < 0x80 ? char32_t(b) : kReplacement;
      ++i;
      continue;
    }
    // One character: a lead byte with its trail byte, or a single byte.
    const size_t len = IsLeadByte(b) && i + 1 < bytes.size() ? 2 : 1;
    char in[2] = {bytes[i], len == 2 ? bytes[i + 1] : '\0'};
    char32_t outChar[4] = {};
    char* inPtr = in;
    size_t inLeft = len;
    char* outPtr = reinterpret_cast<char*>(outChar);
    size_t outLeft = sizeof(outChar);
    iconv(converter_->decode, nullptr, nullptr, nullptr, nullptr);
    const size_t r = iconv(converter_->decode, &inPtr, &inLeft, &outPtr, &outLeft);
    // A pair that fails uses up both bytes and gives one U+FFFD. A lead byte at the very end goes
    // to iconv alone and fails as incomplete.
    out += (r != size_t(-1) && outLeft < sizeof(outChar)) ? outChar[0] : kReplacement;
    i += len;
  }
  return out;
}

std::string CodePage::Encode(std::u32string_view text) const {
  std::string out;
  if (!multiByte_) {
    out.reserve(text.size());
    for (char32_t c : text) {
      // The map does not change after construction, so this lookup needs no lock.
      auto it = converter_->reverse.find(c);
      out += it != converter_->reverse.end() ? char(it->second) : '?';
    }
    return out;
  }
  std::lock_guard<std::mutex> guard(converter_->lock);
  for (char32_t c : text) {
    if (c < 0x80) {
      out += char(c);
      continue;
    }
    char buffer[8];
    char* inPtr = reinterpret_cast<char*>(&c);
    size_t inLeft = sizeof(c);
    char* outPtr = buffer;
    size_t outLeft = sizeof(buffer);
    bool ok = converter_->encode != kNoIconv;
    if (ok) {
      iconv(converter_->encode, nullptr, nullptr, nullptr, nullptr);
      ok = iconv(converter_->encode, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
    }
    if (ok) {
      out.append(buffer, size_t(outPtr - buffer));
    } else {
      out += '?';
    }
  }
  return out;
}

std::string CodePage::ToUtf8(std::string_view bytes) const { return EncodeUtf8(Decode(bytes)); }

std::string CodePage::FromUtf8(std::string_view utf8) const { return Encode(DecodeUtf8(utf8)); }

}  // namespace os
