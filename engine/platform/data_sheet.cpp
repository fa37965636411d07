/*
 * Holds chart data as script objects and checks lists before they are stored. A new value passes
 * through AllowAttrChange, which either accepts it or logs the reason, frees the value and answers
 * false. The readers then view the stored blocks in place, without copying. A changed line also
 * notifies its parent sheet, so a follower of the sheet learns of changes in its rows.
 */
#include "engine/platform/data_sheet.h"

#include <cmath>
#include <string>

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/type_tag.h"
#include "engine/script/types/value_blocks.h"

namespace {

// Views a stream block as a span of its elements; Element has to match the element type of the
// stream in streamSlot. The span points at the block's data, so it must not be used after the
// block is freed or replaced. A null block gives an empty span.
template <class Element>
std::span<const Element> BlockElements(int streamSlot, void* block) {
  ObjType* stream = KernelType(streamSlot);
  if (!block || !stream) return {};
  const StreamView view = ViewStream(stream, block);
  return {reinterpret_cast<const Element*>(view.data), view.count};
}

// Logs one line such as: DataLine "A": "data" is empty; the value is refused. It only reports;
// freeing the value is left to RefuseList.
void Refuse(NamedObject* object, const char* field, const std::string& why) {
  if (!g_scriptContext) return;
  g_scriptContext->LogRefusal(std::string(object->ObjTag2() == kKindDataSheet ? "DataSheet \"" : "DataLine \"") +
                              (object->Name() ? object->Name() : "") + "\": \"" + field + "\" " + why +
                              "; the value is refused");
}

// An empty list or one longer than kMaxDataColumns is refused; none (null)
// is taken.
bool AcceptableLength(NamedObject* object, const char* field, void* block, size_t count) {
  // Null has to pass before the count is looked at, since its count is 0 too and would be refused
  // as an empty list.
  if (!block) return true;
  if (count == 0) {
    Refuse(object, field, "is empty");
    return false;
  }
  // The limit itself is allowed: 4096 entries pass, 4097 are refused.
  if (count > size_t(kMaxDataColumns)) {
    Refuse(object, field, "holds " + std::to_string(count) + " entries, more than " + std::to_string(kMaxDataColumns));
    return false;
  }
  return true;
}

// Refuses a list: the field setters take the value over whether or not the
// field stores it, so a refused list is freed here.
bool RefuseList(TaggedValue& value) {
  value.Clearance();
  return false;
}

}  // namespace

// ---- DataSheet

DataSheet::DataSheet(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, parent) {
  if (parent) parent->AddControlNode(this);
}

void DataSheet::Clearance() {
  DeleteStringStream(table_head);
  table_head = nullptr;
  MemFree(head_color);
  head_color = nullptr;
  NamedObject::Clearance();
}

// The field is recognised by its address in this object. RefuseList runs only when the length
// check fails, and its false becomes the answer, so an accepted value is left untouched for the
// setter.
bool DataSheet::AllowAttrChange(void* member, TaggedValue& value) {
  if (member == &table_head) {
    auto* titles = static_cast<StringStream*>(value.value.p);
    return AcceptableLength(this, "table_head", titles, titles ? titles->count : 0) || RefuseList(value);
  }
  if (member == &head_color)
    return AcceptableLength(this, "head_color", value.value.p,
                            BlockElements<RGBA>(kKernelColorStream, value.value.p).size()) ||
           RefuseList(value);
  return NamedObject::AllowAttrChange(member, value);
}

int DataSheet::TitleCount() const { return table_head ? int(table_head->count) : 0; }

// An index below 0 or past the last title gives null, as does any index while there is no title
// list.
const char* DataSheet::Title(int i) const {
  return i >= 0 && i < TitleCount() ? table_head->Texts()[i] : nullptr;
}

int DataSheet::ColourCount() const { return int(BlockElements<RGBA>(kKernelColorStream, head_color).size()); }

// The index is not checked here, so callers have to stay below ColourCount().
RGBA DataSheet::Colour(int i) const { return BlockElements<RGBA>(kKernelColorStream, head_color)[size_t(i)]; }

// ---- DataLine

DataLine::DataLine(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, parent) {
  if (parent) parent->AddControlNode(this);
}

void DataLine::Clearance() {
  MemFree(text);
  text = nullptr;
  MemFree(data);
  data = nullptr;
  NamedObject::Clearance();
}

bool DataLine::AllowAttrChange(void* member, TaggedValue& value) {
  if (member != &data) return NamedObject::AllowAttrChange(member, value);
  const std::span<const float> values = BlockElements<float>(kKernelFloats, value.value.p);
  // The length is checked first, so an oversized list is refused without being scanned. Null
  // passes with an empty span, and the loop below then has nothing to test.
  if (!AcceptableLength(this, "data", value.value.p, values.size())) return RefuseList(value);
  for (float v : values)
    if (!std::isfinite(v)) {
      // One NaN or infinity refuses the whole list, not just that entry.
      Refuse(this, "data", "holds a value that is not a finite number");
      return RefuseList(value);
    }
  return true;
}

void DataLine::WhenAttributeChanged(void* member) {
  NamedObject::WhenAttributeChanged(member);
  // The sheet is told with the line's own address as the member, which is not one of the sheet's
  // fields. A line without a parent, or under another kind of object, tells no one.
  NamedObject* sheet = NamedObjectOf(parent);
  if (sheet && sheet->ObjTag2() == kKindDataSheet) sheet->WhenAttributeChanged(this);
}

std::span<const float> DataLine::Values() const { return BlockElements<float>(kKernelFloats, data); }

// ---- Registration

void RegisterDataSheetClasses() {
  ObjType* base = KernelType(kKernelObject);
  // Testing for "DataSheet" alone covers both classes, because "DataLine" is made first in the
  // same call.
  if (!base || RegisteredType("DataSheet")) return;
  auto* line = new MakingClass<DataLine>("DataLine", base);
  {
    SampleFields<DataLine> f(line);
    f.Add("text", KernelType(kKernelString), &DataLine::text);
    f.Add("color", KernelType(kKernelColor), &DataLine::color);
    f.Add("data", KernelType(kKernelFloats), &DataLine::data);
  }
  auto* sheet = new MakingClass<DataSheet>("DataSheet", base);
  SampleFields<DataSheet> f(sheet);
  f.Add("table_head", KernelType(kKernelStrings), &DataSheet::table_head);
  f.Add("head_color", KernelType(kKernelColorStream), &DataSheet::head_color);
}
