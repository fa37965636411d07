// A hypertext document: paragraphs in order, each a style and elements in
// reading order, and the objects placed outside the flow. Tidying merges
// and trims runs; the plain text is what the clipboard receives.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/text/hypertext/doc_element.h"
#include "engine/text/hypertext/para_style_fields.h"

struct DocParagraph {
  std::string name;
  std::optional<ParaStyleFields> style;
  // Set once a "<p name>" tag has taken the paragraph.
  bool claimed = false;
  std::vector<DocElement> elements;
};

struct HyperDocument {
  std::vector<DocParagraph> paragraphs;
  // Embedded objects outside the flow (attached "Absolute").
  std::vector<DocElement> objects;
};

// Deletes empty runs, merges neighbouring runs of equal style, trims the
// paragraph's trailing blanks, tabs and line ends; false when the
// paragraph is left without elements (and should go).
bool ReflushParagraph(DocParagraph& paragraph, float unitScale);

// Tidies every paragraph and drops the ones left empty, except the first
// with `keepFirst` (a paragraph that continues one outside the document).
void ReflushDocument(HyperDocument& document, float unitScale, bool keepFirst = false);

// The document's text: runs as they are, a blank for each blank element, a
// line end for each break and between paragraphs; once the text passes
// `limit` (when above 0) no further paragraph is added. None for no text.
std::optional<std::string> ConvertToPlainText(const HyperDocument& document, int limit);
