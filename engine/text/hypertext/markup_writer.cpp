/*
 * Turns a document into markup by walking its paragraphs and then its objects, appending to one
 * output string. Each paragraph yields a reference text style, taken from its own fields and the
 * style sheet, and a run is written as its differences from that reference. Small differences
 * become short tags such as "<b>", others a full style tag on a line of its own. The writer and
 * the free tag function share the output string and the line-start flag, so whoever appends must
 * also keep the flag right.
 */
#include "engine/text/hypertext/markup_writer.h"

#include <cstdio>
#include <string_view>

#include "engine/text/hypertext/markup_entities.h"
#include "engine/text/hypertext/markup_values.h"

namespace {

// WriteTextStyleTag answers these flags for the short tags it opened, and WriteRun closes exactly
// those.
enum : int { kSimpleBold = 1, kSimpleItalic = 2, kSimpleUnderline = 4 };

// Changed-field bits of a run's style against its paragraph's.
enum : unsigned {
  // Weight, style and deco are the fields that short tags can express; a bit outside these three
  // forces the full form.
  kChangedWeight = 1,
  kChangedStyle = 2,
  kChangedDeco = 4,
  kChangedName = 8,
  kChangedSize = 16,
  kChangedCharSet = 32,
  kChangedColor = 128,
  kChangedDecoColor = 256,
  kChangedSpacing = 512,
  kChangedPosition = 1024,
  kChangedLink = 2048,
  kChangedTarget = 4096,
  kChangedAlign = 8192,
};

// "%g" keeps six significant digits and drops trailing zeros: 20.0 becomes "20", 0.5 stays "0.5",
// and 1234567 becomes "1.23457e+06".
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The lowest byte comes first and the top byte is ignored: 0xFF0000 is written as "(0, 0, 255)".
std::string Colour(uint32_t colour) {
  return "(" + std::to_string(colour & 0xFF) + ", " + std::to_string((colour >> 8) & 0xFF) + ", " +
         std::to_string((colour >> 16) & 0xFF) + ")";
}

// A string literal: quotes and backslashes escaped.
std::string Quoted(std::string_view text) {
  // The text a"b\c comes out as "a\"b\\c", so neither character can end the literal early or be
  // taken for an escape.
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The markup writer keeps its own line-start flag.
class Writer {
 public:
  explicit Writer(const StyleSheet& sheet) : sheet_(sheet) {}

  std::string Write(const HyperDocument& document) {
    atLineStart_ = true;
    for (const DocParagraph& paragraph : document.paragraphs) WriteParagraph(paragraph);
    for (const DocElement& object : document.objects) {
      NewLine();
      Put("<object " + object.text + ">\n");
    }
    // Moves the buffer out, so a Writer serves for one call of Write.
    return std::move(out_);
  }

 private:
  // The empty check guards text.back(), which is undefined on an empty view, and it leaves the
  // flag as the earlier text set it.
  void Put(std::string_view text) {
    if (text.empty()) return;
    out_ += text;
    atLineStart_ = text.back() == '\n';
  }
  // Breaks the line only when something stands on it, so repeated calls add no blank lines.
  void NewLine() {
    if (!atLineStart_) Put("\n");
  }

  void WriteParagraph(const DocParagraph& paragraph) {
    NewLine();
    const std::string name = paragraph.name.empty() ? "" : " " + paragraph.name;
    const ParaStyleFields* style = paragraph.style ? &*paragraph.style : nullptr;
    // A paragraph without a style and one whose style is just the default both get the bare tag,
    // but their runs are measured differently: the first against an empty text style, the second
    // against what the sheet gives for the default style.
    const bool plain = !style || IsPlainDefault(*style);
    if (plain)
      Put("<p" + name + ">\n");
    else
      Put("<p" + name + " : HTParaStyle{" + ParaStyleText(*style) + "}>\n");
    const TextStyleFields reference = style ? DerivedTextStyle(*style, sheet_) : TextStyleFields{};
    for (const DocElement& element : paragraph.elements)
      if (!element.generated) WriteElement(element, reference);
    // Written even at a line start, so a paragraph that ends with a line break is followed by a
    // blank line.
    Put("\n");
  }

  // A style the reader gives a "<p>" of its own accord.
  static bool IsPlainDefault(const ParaStyleFields& style) {
    // Compares the written forms rather than the fields, so a difference that ParaStyleText does
    // not write, such as in the name or the opening elements, does not keep a style from counting
    // as plain.
    ParaStyleFields plain = IndirectParaStyle(kStyleDefault);
    return ParaStyleText(style) == ParaStyleText(plain);
  }

  static std::string ParaStyleText(const ParaStyleFields& s) {
    // A default-constructed style is the yardstick: a field that still has its default value is
    // left out. The style's name is not written here.
    const ParaStyleFields d;
    std::string f;
    if (!s.base_style.empty()) f += " base_style = " + Quoted(s.base_style) + ";";
    // A next style equal to the style's own name counts as none, the same rule that CopyParaStyle
    // follows.
    if (!s.next_style.empty() && s.next_style != s.name) f += " next_style = " + Quoted(s.next_style) + ";";
    if (!s.font_name.empty()) f += " font_name = " + Quoted(s.font_name) + ";";
    if (s.format != d.format) f += " format = " + std::to_string(s.format) + ";";
    if (s.align > 1) f += " align = " + std::to_string(s.align) + ";";
    if (s.font_size != d.font_size) f += " font_size = " + std::to_string(s.font_size) + ";";
    if (s.font_weight != d.font_weight) f += " font_weight = " + std::to_string(s.font_weight) + ";";
    if (s.font_style != d.font_style) f += " font_style = " + std::to_string(s.font_style) + ";";
    if (s.char_set != d.char_set) f += " char_set = " + std::to_string(s.char_set) + ";";
    if (s.color != d.color) f += " color = " + Colour(s.color) + ";";
    if (s.deco_color != d.deco_color) f += " deco_color = " + Colour(s.deco_color) + ";";
    if (s.text_deco != d.text_deco) f += " text_deco= " + SetValueText(unsigned(s.text_deco), kTextDecoNames) + ";";
    // For these lengths zero means unset and is not written.
    const std::pair<const char*, float> lengths[] = {{"letter_spacing", s.letter_spacing},
                                                     {"first_indent", s.first_indent},
                                                     {"begin_indent", s.begin_indent},
                                                     {"end_indent", s.end_indent},
                                                     {"spacing", s.spacing}};
    for (const auto& [field, value] : lengths)
      if (value != 0) f += std::string(" ") + field + "= " + Number(value) + ";";
    // Before and after spacing are optional values, so an explicit 0 is written here, unlike the
    // lengths above.
    if (s.spacing_before) f += " spacing_before= " + Number(*s.spacing_before) + ";";
    if (s.spacing_after) f += " spacing_after= " + Number(*s.spacing_after) + ";";
    if (s.position != d.position) f += " position= " + Number(s.position) + ";";
    // Two stops at 72 and 144 with styles 0 and 1 give "tabs = ((72, AlignBegin),(144,
    // AlignEnd));".
    if (!s.tabs.empty()) {
      f += " tabs = (";
      for (size_t i = 0; i < s.tabs.size(); ++i) {
        // A style outside 0 to 2 falls back to AlignBegin, since it would index past the three
        // names.
        const int style = s.tabs[i].style >= 0 && s.tabs[i].style < 3 ? s.tabs[i].style : 0;
        f += (i ? "," : "") + std::string("(") + Number(s.tabs[i].position) + ", " +
             std::string(kTabStyleNames[size_t(style)]) + ")";
      }
      f += ");";
    }
    if (!s.category.empty()) f += " category = " + Quoted(s.category) + "; ";
    return f;
  }

  // Runs, stamps and variables continue the current line unless their style needs a full tag,
  // while the other kinds start on a fresh line.
  void WriteElement(const DocElement& element, const TextStyleFields& reference) {
    switch (element.kind) {
      case ElementKind::kString:
        WriteRun(element, reference);
        return;
      case ElementKind::kDate:
      case ElementKind::kTime:
        WriteStamp(element);
        return;
      case ElementKind::kVariable:
        WriteVariable(element);
        return;
      case ElementKind::kObject:
        NewLine();
        Put("<object " + element.text + ">");
        return;
      default:
        NewLine();
        Put("<" + ElementTagText(element) + ">");
        return;
    }
  }

  // Builds only what stands between the angle brackets; WriteElement adds these and the line
  // break.
  static std::string ElementTagText(const DocElement& element) {
    switch (element.kind) {
      case ElementKind::kCount:
        // A fixed 3 gives "n=3", a relative 2 gives "n+2" and a relative -2 gives "n-2". A
        // relative 0 fits none of the tests and ends as the bare "n".
        if (element.count_format == kCountFixed) return "n=" + std::to_string(element.number);
        if (element.count_format == kCountRelative && element.number > 0) return "n+" + std::to_string(element.number);
        // The number is widened to 64 bits before the sign is turned, because negating the lowest
        // int would overflow. The minus is already in the prefix.
        if (element.count_format == kCountRelative && element.number < 0)
          return "n-" + std::to_string(-int64_t(element.number));
        return "n";
      case ElementKind::kAnchor:
        return element.text.empty() ? "anchor" : "anchor #" + Escaped(element.text);
      case ElementKind::kTab:
        return "tab";
      case ElementKind::kBlank: {
        std::string text = "blank";
        // A zero width or height is left out, so a blank without dimensions is just "blank".
        if (element.width != 0) text += " width=" + Number(element.width) + ";";
        if (element.height != 0) text += " height=" + Number(element.height) + ";";
        return text;
      }
      case ElementKind::kBreak:
        // Sides are written as a set: clear bits 3 give "(Right, Left)".
        if (element.clear == kClearNone) return "break";
        return "break clear= " + SetValueText(element.clear, kDirectionNames) + ";";
      default:
        return {};
    }
  }

  // Text bytes as markup: "<" and "&" as references, 160 and up by name.
  static std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
      // Plain char may be signed, in which case bytes from 128 up would be negative and the test
      // against 160 would not match them. Bytes 128 to 159 pass through unchanged.
      const auto byte = static_cast<unsigned char>(c);
      if (c == '<')
        out += "&lt;";
      else if (c == '&')
        out += "&amp;";
      else if (c == '>')
        out += "&gt;";
      else if (byte >= 160)
        out += "&" + std::string(EntityName(byte)) + ";";
      else
        out += c;
    }
    return out;
  }

  void WriteRun(const DocElement& run, const TextStyleFields& reference) {
    if (run.text.find_first_not_of(" \t\r\n") == std::string::npos) return;
    int simple = 0;
    const bool styled = run.style.has_value();
    // The tag goes straight into the buffer, not through Put, so the line-start flag is handed
    // over for the function to update.
    if (styled) simple = WriteTextStyleTag(out_, *run.style, &reference, atLineStart_);
    // An answer of 0 means either that no tag was written or that the full form was. Testing the
    // same style against the same reference again tells them apart, so that "</t>" appears only
    // after a "<t ...>".
    const bool full = styled && simple == 0 && StyleChanged(*run.style, reference);
    Put(Escaped(run.text));
    // The tags were opened in the order b, i, u and are closed in reverse, so they nest properly.
    if (simple & kSimpleUnderline) Put("</u>");
    if (simple & kSimpleItalic) Put("</i>");
    if (simple & kSimpleBold) Put("</b>");
    if (full) Put("</t>\n");
  }

  // Defined further down because it needs ChangedFields, which follows the class.
  static bool StyleChanged(const TextStyleFields& style, const TextStyleFields& reference);

  // A stamp's or variable's own style, when it sets anything, wraps it in
  // a "<t ...>" tag; answers whether it did.
  bool StyleWrapOpen(const DocElement& element) {
    // Stamps and variables are measured against an empty style, not the paragraph's, so a field
    // they share with the paragraph is still written. An element without a style gives no fields
    // and no wrapping.
    const TextStyleFields plain;
    const std::string fields = element.style ? TextStyleText(*element.style, &plain) : std::string();
    if (fields.empty()) return false;
    NewLine();
    Put("<t : HTTextStyle{" + fields + "}>\n");
    return true;
  }
  // Takes the answer of StyleWrapOpen, so that the two tags appear together or not at all.
  void StyleWrapClose(bool wrapped) {
    if (wrapped) Put("</t>\n");
  }

  void WriteStamp(const DocElement& stamp) {
    const bool wrapped = StyleWrapOpen(stamp);
    std::string text = stamp.kind == ElementKind::kDate ? "<date" : "<time";
    // The stored value is written only in this mode. A mode other than these two adds no
    // attribute.
    if (stamp.mode == kUpdateOnSave) text += " mode=UPDATE_ON_SAVE VALUE=" + std::to_string(stamp.stored);
    if (stamp.mode == kUpdateOnTime) text += " mode=UPDATE_ON_TIME";
    // An empty format and the default one are both left out of the tag.
    if (!stamp.format.empty() && stamp.format != kDefaultDateFormat) text += " format=" + Quoted(stamp.format);
    Put(text + ">");
    StyleWrapClose(wrapped);
  }

  void WriteVariable(const DocElement& variable) {
    const bool wrapped = StyleWrapOpen(variable);
    std::string text = "<var";
    const std::string_view tag = VariableTagName(variable.variable_tag);
    // A tag value outside the name table gives an empty name, and the attribute is then omitted.
    if (!tag.empty()) text += " tag=" + std::string(tag);
    if (!variable.text.empty()) text += " key=" + Quoted(variable.text);
    Put(text + ">");
    StyleWrapClose(wrapped);
  }

 public:
  // The changed fields of a text style in their written form; every set
  // field without a reference.
  static std::string TextStyleText(const TextStyleFields& s, const TextStyleFields* r) {
    // An unset field is never written, even where the reference sets it. Against a reference size
    // of 10, size 12 gives " font_size = 12;" while size 0 gives nothing.
    auto changed = [r](auto mine, auto theirs, bool set) { return set && (!r || mine != theirs); };
    const TextStyleFields none;
    // Without a reference this only supplies arguments to compare; the null test in the lambda
    // lets every set field through.
    const TextStyleFields& ref = r ? *r : none;
    std::string f;
    if (changed(s.font_name, ref.font_name, !s.font_name.empty())) f += " font_name = " + Quoted(s.font_name) + ";";
    if (changed(s.font_size, ref.font_size, s.font_size != 0)) f += " font_size = " + std::to_string(s.font_size) + ";";
    if (changed(s.font_weight, ref.font_weight, s.font_weight > 0))
      f += " font_weight = " + std::to_string(s.font_weight) + ";";
    if (changed(s.font_style, ref.font_style, s.font_style != 0))
      f += " font_style = " + std::to_string(s.font_style) + ";";
    if (changed(s.char_set, ref.char_set, s.char_set != 0)) f += " char_set = " + std::to_string(s.char_set) + ";";
    if (changed(s.color, ref.color, s.color != 0)) f += " color =" + Colour(s.color) + ";";
    if (changed(s.deco_color, ref.deco_color, s.deco_color != 0)) f += " deco_color =" + Colour(s.deco_color) + ";";
    if (changed(s.text_deco, ref.text_deco, s.text_deco != 0))
      f += " text_deco= " + SetValueText(unsigned(s.text_deco), kTextDecoNames) + ";";
    if (changed(s.spacing, ref.spacing, s.spacing != 0)) f += " spacing= " + Number(s.spacing) + ";";
    // Position has a mark of its own for unset, so it is tested against that and not against a
    // literal zero.
    if (changed(s.position, ref.position, s.position != kUnsetTextPosition))
      f += " position= " + Number(s.position) + ";";
    if (s.alignment != 0 && (!r || s.alignment != ref.alignment)) f += " align = " + std::to_string(s.alignment) + ";";
    if (changed(s.link, ref.link, !s.link.empty())) {
      // Backslashes become slashes in a copy: "docs\a.yht" is written as "docs/a.yht". The
      // comparison above still uses the link as stored.
      std::string link = s.link;
      for (char& c : link)
        if (c == '\\') c = '/';
      f += " link = " + Quoted(link) + "; ";
    }
    if (changed(s.target, ref.target, !s.target.empty())) f += " target = " + Quoted(s.target) + "; ";
    return f;
  }

 private:
  // Held by reference, so the sheet must outlive the writer.
  const StyleSheet& sheet_;
  std::string out_;
  bool atLineStart_ = true;
};

// Repeats the tests of TextStyleText as bits, and the two must change together. A field tested
// only here would open a style tag with nothing in it for that change, and one tested only there
// would be lost when it is the sole change.
unsigned ChangedFields(const TextStyleFields& s, const TextStyleFields* r) {
  auto changed = [r](auto mine, auto theirs, bool set) { return set && (!r || mine != theirs); };
  const TextStyleFields none;
  const TextStyleFields& ref = r ? *r : none;
  unsigned bits = 0;
  if (changed(s.font_weight, ref.font_weight, s.font_weight > 0)) bits |= kChangedWeight;
  if (changed(s.font_style, ref.font_style, s.font_style != 0)) bits |= kChangedStyle;
  if (changed(s.text_deco, ref.text_deco, s.text_deco != 0)) bits |= kChangedDeco;
  if (changed(s.font_name, ref.font_name, !s.font_name.empty())) bits |= kChangedName;
  if (changed(s.font_size, ref.font_size, s.font_size != 0)) bits |= kChangedSize;
  if (changed(s.char_set, ref.char_set, s.char_set != 0)) bits |= kChangedCharSet;
  if (changed(s.color, ref.color, s.color != 0)) bits |= kChangedColor;
  if (changed(s.deco_color, ref.deco_color, s.deco_color != 0)) bits |= kChangedDecoColor;
  if (changed(s.spacing, ref.spacing, s.spacing != 0)) bits |= kChangedSpacing;
  if (changed(s.position, ref.position, s.position != kUnsetTextPosition)) bits |= kChangedPosition;
  if (s.alignment != 0 && (!r || s.alignment != ref.alignment)) bits |= kChangedAlign;
  if (changed(s.link, ref.link, !s.link.empty())) bits |= kChangedLink;
  if (changed(s.target, ref.target, !s.target.empty())) bits |= kChangedTarget;
  return bits;
}

bool Writer::StyleChanged(const TextStyleFields& style, const TextStyleFields& reference) {
  return ChangedFields(style, &reference) != 0;
}

}  // namespace

int WriteTextStyleTag(std::string& out, const TextStyleFields& style, const TextStyleFields* reference, bool& atLineStart) {
  const unsigned changed = ChangedFields(style, reference);
  if (changed == 0) return 0;
  // Clears the three simple bits; whatever remains is a change that only the full form can carry.
  const bool simpleFields = (changed & ~unsigned(kChangedWeight | kChangedStyle | kChangedDeco)) == 0;
  // Bold or unset passes. Another weight, say 300, takes the full form even when the paragraph has
  // the same weight and only the italics changed.
  const bool weightOk = style.font_weight == kBoldWeight || style.font_weight <= 0;
  // A style equal to the reference's passes too, because it is no change and needs no tag. The
  // decoration test below works the same way.
  const bool styleOk = style.font_style == kFontItalic || style.font_style == 0 ||
                       (reference && style.font_style == reference->font_style);
  const bool decoOk = style.text_deco == kDecoUnderline || style.text_deco == 0 ||
                      (reference && style.text_deco == reference->text_deco);
  const bool anySimple = style.font_weight == kBoldWeight || style.font_style == kFontItalic ||
                         style.text_deco == kDecoUnderline;
  if (simpleFields && weightOk && styleOk && decoOk && anySimple) {
    int flags = 0;
    // The changed bit is tested again so that nothing inherited is repeated: a bold italic run in
    // a bold paragraph gets only "<i>", and the answer is 2.
    if (style.font_weight == kBoldWeight && (changed & kChangedWeight)) {
      out += "<b>";
      flags |= kSimpleBold;
    }
    if (style.font_style == kFontItalic && (changed & kChangedStyle)) {
      out += "<i>";
      flags |= kSimpleItalic;
    }
    if (style.text_deco == kDecoUnderline && (changed & kChangedDeco)) {
      out += "<u>";
      flags |= kSimpleUnderline;
    }
    atLineStart = false;
    // Not 0 here: some bit changed, and the tests above allow a changed field only the value that
    // has a short tag. WriteRun relies on this to recognise the full form by its 0.
    return flags;
  }
  // The full tag takes a line of its own, so the flag is true afterwards and the run's text starts
  // a fresh line.
  if (!atLineStart) out += "\n";
  out += "<t : HTTextStyle{" + Writer::TextStyleText(style, reference) + "}>\n";
  atLineStart = true;
  return 0;
}

std::string WriteHyperTextMarkup(const HyperDocument& document, const StyleSheet& sheet) {
  return Writer(sheet).Write(document);
}
