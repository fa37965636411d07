/*
 * Merging and trimming work on a paragraph's elements in place, and that order matters: merging
 * first removes empty runs, so trimming then finds the real last run. Both look only at string
 * runs; other kinds of element stay and stop the work on either side of them. The plain text is
 * built by a separate walk that changes nothing.
 */
#include "engine/text/hypertext/hyper_document.h"

#include <cstddef>

namespace {

bool IsRunOfText(const DocElement& element) { return element.kind == ElementKind::kString; }

bool IsTrailingSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Two runs without a style count as equal; one with and one without do not.
bool SameRunStyle(const DocElement& a, const DocElement& b, float unitScale) {
  if (!a.style || !b.style) return !a.style && !b.style;
  return SameTextStyle(*a.style, *b.style, unitScale);
}

// One pass: empty runs go, a run of the same style as the run before it
// joins that run.
void MergeRuns(std::vector<DocElement>& elements, float unitScale) {
  std::vector<DocElement> merged;
  merged.reserve(elements.size());
  for (DocElement& element : elements) {
    if (IsRunOfText(element) && element.text.empty()) continue;
    if (IsRunOfText(element) && !merged.empty() && IsRunOfText(merged.back()) &&
        SameRunStyle(merged.back(), element, unitScale)) {
      merged.back().text += element.text;
      continue;
    }
    merged.push_back(std::move(element));
  }
  elements = std::move(merged);
}

// Trims the tail; a paragraph holding only blanks keeps one blank.
void TrimTail(std::vector<DocElement>& elements) {
  while (!elements.empty()) {
    DocElement& last = elements.back();
    if (!IsRunOfText(last) || last.text.empty()) return;
    size_t end = last.text.size();
    while (end > 0 && IsTrailingSpace(last.text[end - 1])) --end;
    if (end > 0) {
      last.text.resize(end);
      return;
    }
    if (elements.size() == 1) {
      last.text = " ";
      return;
    }
    elements.pop_back();
    if (!IsRunOfText(elements.back())) return;
  }
}

}  // namespace

bool ReflushParagraph(DocParagraph& paragraph, float unitScale) {
  MergeRuns(paragraph.elements, unitScale);
  TrimTail(paragraph.elements);
  return !paragraph.elements.empty();
}

void ReflushDocument(HyperDocument& document, float unitScale, bool keepFirst) {
  // The address is a sound test because a kept first paragraph is never moved. It is still tidied,
  // since the test comes second.
  const DocParagraph* kept = keepFirst && !document.paragraphs.empty() ? &document.paragraphs.front() : nullptr;
  std::erase_if(document.paragraphs,
                [unitScale, kept](DocParagraph& p) { return !ReflushParagraph(p, unitScale) && &p != kept; });
}

std::optional<std::string> ConvertToPlainText(const HyperDocument& document, int limit) {
  std::string text;
  bool first = true;
  for (const DocParagraph& paragraph : document.paragraphs) {
    if (!first) text += '\n';
    first = false;
    for (const DocElement& element : paragraph.elements) {
      if (element.kind == ElementKind::kString)
        text += element.text;
      else if (element.kind == ElementKind::kBlank)
        text += ' ';
      else if (element.kind == ElementKind::kBreak)
        text += '\n';
    }
    // Checked after a whole paragraph, so the text may exceed the limit: with 5, "abc" and "def"
    // give seven characters.
    if (limit > 0 && int(text.size()) > limit) break;
  }
  if (text.empty()) return std::nullopt;
  return text;
}
