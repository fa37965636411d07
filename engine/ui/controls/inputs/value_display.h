// ValueDisplay (script class "ValueDisplay"): a read-only table of names on
// the left and their values on the right, one row each, with separator
// lines; the colour dialogue shows the numbers of a colour model in one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/containers/frame/frame.h"

class ValueDisplay : public Frame {
 public:
  ValueDisplay(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  // The stored size, 56 pixels a side where none is stored; with values as
  // high as the border and 20 pixels a row.
  WH MySize() override;
  WH RawSize() override;
  void DefaSizeSettings() override {}
  using Frame::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;

  // Replaces the names by a copy of `names` (commas between them); none
  // changes nothing.
  void SetNames(const char* names);
  // `count` elements of `type` (none: the type of the present values) from
  // `data`; no data or no count frees the values.
  void SetValues(ObjType* type, uint32_t count, const void* data);
  // The number of values and the text of one of them.
  uint32_t ValueCount();
  std::string ValueText(uint32_t index);

  char* name_list = nullptr;   // owned
  void* value_list = nullptr;  // owned block of the "stream" type
                               // The text colour is the frame's `color`, black when 0.

 private:
  void FreeValues();
  std::vector<std::string> Names();
};
