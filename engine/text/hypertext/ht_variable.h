// "HTVariable": a paragraph element that shows a computed text instead of
// stored text: facts of the current file and picture, today's date, the
// time, a registry value, the user's name, a global or an application
// variable. The text is computed when first measured and kept until the
// element is invalidated; the layout places it like a word that never
// breaks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/text/hypertext/ht_elements.h"

// The tags of variables (the enumeration "HTVariableTag").
enum HTVariableTag : int {
  kVarFileName = 0,
  kVarFileNameAndExt = 1,
  kVarFileType = 2,
  kVarImageRes = 3,
  kVarImageWidth = 4,
  kVarImageHeight = 5,
  kVarFileDate = 6,
  kVarToday = 7,
  kVarImageColors = 8,
  kVarImageBitDepth = 9,
  kVarFileSize = 10,
  kVarFileSizeInKB = 11,
  kVarFileSizeInMB = 12,
  kVarFileTime = 13,
  kVarNow = 14,
  kVarDescription = 15,
  kVarRegistry = 16,
  kVarCameraInfo = 17,
  kVarGlobal = 18,
  kVarUserName = 19,
  kVarFilePath = 20,
  kVarUserDefined = 21,
};

// What a variable knows of the current file and picture.
struct HTVariableFacts {
  std::string path;          // empty: no current file
  bool inHyperText = false;  // the variable lies in a hypertext
  std::optional<int> bitDepth;
  std::optional<int> resolution;
  std::optional<int> width, height;  // of the picture, in pixels
  // The picture record's named values and its camera values; none when
  // there is no record.
  NamedObject* description = nullptr;
  NamedObject* exif = nullptr;
  // The pattern of dates in the application's language.
  std::string datePattern, timePattern;
};

// What the variables of a hypertext show of the current file: the facts
// of `spec` (a picture record) and the path, found in that order: the
// hypertext's own file information, its holder when that is a record, the
// global "CurrentFileSpec", then the global "CurrentFilePath".
HTVariableFacts CurrentFileFacts(HyperText* hypertext);

// Makes `path` (or none) the hypertext's file and a copy of `spec` (or
// none) its file information; its variables are computed anew.
void SetHyperTextFileInfo(HyperText* hypertext, const char* path, NamedObject* spec);

// The text of a variable of that tag and key; none where the value is
// missing and no placeholder stands in.
std::optional<std::string> HTVariableText(int tag, const std::string& key, const HTVariableFacts& facts);

// The text of a file's size for the size tags; none when the file cannot
// be read.
std::optional<std::string> HTFileSizeText(int tag, const std::string& path);

class HTVariable : public HTString {
 public:
  using HTString::HTString;
  ElementKind Kind() const override { return ElementKind::kVariable; }
  void Clearance() override;
  // A new tag is computed anew.
  void WhenAttributeChanged(void* field) override;
  // Computes the text when there is none; false when it stays empty.
  bool EnsureText();
  // Forgets the computed text.
  void Invalidate();
  // Places the variable on a line: `atY` moved by the style's alignment.
  void RenderOnLine(float atX, float atY, float height, float lineHeight, float width);
  // The placed width and the line's height once placed.
  WH MySize() override;
  void UnPlace() override;
  using HTString::DrawSelf;
  // Draws the computed text in the element's look.
  void DrawSelf(XY& at, WH& size) override;
  // Itself when placed in a hypertext with a size and the point inside its
  // box, edges included.
  NamedDrawingObject* LHitTest(float px, float py, unsigned long& code, unsigned long flags) override;

  char* key = nullptr;  // owned
  int32_t tag = kVarFileName;
};

// Forgets the computed text of every variable of the hypertext; when any
// was forgotten the hypertext is laid out anew.
void InvalidHyperTextVariable(HyperText* hypertext);
