// "HyperText": the drawable that holds a hypertext document as its
// subtree of "HTPara" paragraphs. Markup read into it (its <ht> body, a
// string, a ".yht" file) becomes that subtree; the subtree is written back
// as markup. Laying the document out and drawing it are not done here.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/named_drawing_object.h"
#include "engine/text/hypertext/ht_line.h"
#include "engine/text/hypertext/hyper_document.h"
#include "engine/text/hypertext/markup_reader.h"

class HTPara;
class HTParaStyle;

// What a hypertext tells its parent once it is laid out.
inline constexpr unsigned short kActionHyperTextLaidOut = 3;

class HyperText : public NamedDrawingObject {
 public:
  using NamedDrawingObject::NamedDrawingObject;
  unsigned long ObjTag2() override { return kKindHypertext; }

  // Reads markup into the document after its paragraphs (or continuing its
  // last one); `trusted` markup (the application's own) may carry embedded
  // objects with scripts, other markup only passive ones. Answers the
  // errors found.
  std::vector<MarkupError> ReadMarkup(std::string_view markup, bool trusted, bool continueLastParagraph = false);
  // The document as plain fields, the paragraphs' elements in order.
  HyperDocument Document();
  // The document as markup.
  std::string WriteMarkup();
  // Deletes every child.
  void ClearDocument();
  // Replaces the document by the markup of the hypertext file `name`, found
  // where the object's files are looked for. A file outside the
  // application's places is read as data; one larger than
  // kHyperTextFileLimit is not read. Faults go to the error log.
  void SetTextInFile(const char* name);
  // Gives every paragraph its own copy of `style` in place of its style.
  void SetParaStyle(HTParaStyle& style);
  // Adds a paragraph made from `paragraph` after the others.
  void AddParagraph(const DocParagraph& paragraph, bool trusted);

  // The style sheet the paragraphs' indirect styles refer to.
  const StyleSheet& Sheet();

  // Lays the paragraphs out in lines `size.w` wide from `origin`; nothing
  // without a drawable parent, a width or a paragraph.
  virtual void RenderSelf(XY& origin, WH& size, HTPara* paragraph);
  // Throws the results of the last layout away.
  virtual void UnRender();
  bool LaidOut() const { return laidOut_; }
  // The lines of the last layout, in order.
  const std::vector<std::unique_ptr<HTLineInfo>>& Lines() const { return lines_; }
  // The size the last layout gave the text.
  WH LayoutSize() const { return layoutSize_; }

  float font_scale = 1.0f;

 private:
  void AddElement(HTPara* paragraph, const DocElement& element, bool trusted);
  void GiveParagraphStyle(HTPara& paragraph, const ParaStyleFields& fields);

  friend class HTLayoutPass;

  StyleSheet sheet_;
  bool laidOut_ = false;
  std::vector<std::unique_ptr<HTLineInfo>> lines_;
  WH layoutSize_{0, 0};
};

// A hypertext under `parent` showing plain text: one paragraph with a plain
// style of its own, each non-empty line a text element of exactly its
// characters, each empty line a break. Null without the hypertext classes.
HyperText* CreateHypertextFromText(const char* text, NamedDrawingObject* parent);
