// DataSheet and DataLine (script classes "DataSheet" and "DataLine"): the
// data a 3D chart shows. A sheet holds the column titles and colours; its
// DataLine children are the rows, each with a title, a colour and one value
// per column. Values from scripts are checked as they arrive: an empty,
// damaged (not finite) or oversized list is refused with a logged reason
// and the line keeps what it had.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/geo_types.h"
#include "engine/script/objects/named_object.h"

struct StringStream;

// Object kinds (ObjTag2) of a sheet and of a line.
constexpr unsigned long kKindDataSheet = 17;
constexpr unsigned long kKindDataLine = 18;
// The most values one line, and the most titles or colours a sheet, takes.
constexpr int kMaxDataColumns = 4096;

class DataSheet : public NamedObject {
 public:
  DataSheet(unsigned long classId, const char* name, NamedObject* parent);
  unsigned long ObjTag2() override { return kKindDataSheet; }
  void Clearance() override;
  bool AllowAttrChange(void* member, TaggedValue& value) override;

  // The number of column titles (empty ones counted).
  int TitleCount() const;
  // Title i, or null when there is none.
  const char* Title(int i) const;
  // The number of column colours.
  int ColourCount() const;
  // Colour i; only for 0 <= i < ColourCount().
  RGBA Colour(int i) const;

  StringStream* table_head = nullptr;  // owned
  void* head_color = nullptr;          // owned ColorStream block
};

class DataLine : public NamedObject {
 public:
  DataLine(unsigned long classId, const char* name, NamedObject* parent);
  unsigned long ObjTag2() override { return kKindDataLine; }
  void Clearance() override;
  bool AllowAttrChange(void* member, TaggedValue& value) override;
  // A change of the line is a change of its sheet for whoever follows it.
  void WhenAttributeChanged(void* member) override;

  std::span<const float> Values() const;

  char* text = nullptr;   // owned
  uint32_t color = 0;     // Color
  void* data = nullptr;   // owned Floats block
};

// Registers "DataLine" and "DataSheet" (on "Object").
void RegisterDataSheetClasses();
