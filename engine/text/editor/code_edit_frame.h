// `CodeEditFrame` (script class "CodeEditFrame"): the text editor set up for
// program text: a fixed-width font, tokens coloured by kind with the shared
// "CodeEditor" settings, keywords from the keyword file of `code_lang`.
#pragma once

#include "engine/text/editor/text_edit_frame.h"

// The fixed-width font of code editors.
inline constexpr char kCodeFontName[] = "Courier New";

class CodeEditFrame : public TextEditFrame {
 public:
  using TextEditFrame::TextEditFrame;

  void Clearance() override;
  void CreateDocument() override;
  void AttachDocument(MultilineText* attached) override;
  // On unless the settings turn it off.
  bool SmartIndentEnabled() override;

  char* code_lang = nullptr;  // owned
};
