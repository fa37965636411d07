// Writing a hypertext document back as markup: paragraphs with their
// styles, elements as tags, runs with the tags of their style against the
// paragraph's text style. Bytes "<" and "&" of runs are written as "&lt;"
// and "&amp;", so that the text reads back as it was.
#pragma once

#include <string>

#include "engine/text/hypertext/hyper_document.h"

// The body of a document: its paragraphs, then its objects outside the
// flow. `sheet` resolves the paragraphs' indirect styles.
std::string WriteHyperTextMarkup(const HyperDocument& document, const StyleSheet& sheet);

// The opening tag of a run of `style` in a paragraph whose text style is
// `reference` (null: none): "<b>", "<i>", "<u>" for the simple changes (the
// flags 1, 2, 4 are answered for the closing tags), the full "<t ...>"
// form otherwise (answer 0, closed by "</t>"), nothing without a change.
int WriteTextStyleTag(std::string& out, const TextStyleFields& style, const TextStyleFields* reference, bool& atLineStart);
