/*
 * Gives the editor settings their starting colours and options; the constructor for code editors
 * runs after the one for text editors and so can replace what that one chose.
 */
#include "engine/text/editor/te_setting.h"

#include "engine/platform/draw/color.h"
#include "engine/ui/controls/paint/paint_device.h"

TESetting::TESetting(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, parent),
      c_mark(AllocColor(220, 220, 220)),
      c_paper(PaintWhite()),
      c_select(PaintBlack()) {}

TECodeSetting::TECodeSetting(unsigned long classId, const char* name, NamedObject* parent)
    : TESetting(classId, name, parent),
      c_keyword(AllocColor(0, 0, 255)),
      c_comment(AllocColor(0, 160, 0)),
      c_string(AllocColor(0, 0, 128)),
      c_number(AllocColor(80, 0, 128)),
      c_operator(AllocColor(0, 0, 128)),
      c_char(AllocColor(0, 0, 128)) {
  option = kTESmartIndent;
  // Replaces the black that the base constructor put here.
  c_select = AllocColor(255, 255, 0);
}
