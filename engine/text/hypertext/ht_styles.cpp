/*
 * Moves formatting between style objects, which own their strings and tab stops as raw memory, and
 * plain field structures that can be copied freely. SetFields() frees what it replaces, and
 * Fields() builds fresh copies, so neither side shares memory with the other. A paragraph style's
 * opening is both a child and a counted reference, so it is given up before the children are
 * cleared, while strings and tabs go in Clearance(). The two RefObject methods keep the style's
 * links to other objects up to date when those are deleted or replaced.
 */
#include "engine/text/hypertext/ht_styles.h"

#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"
#include "engine/text/hypertext/hyper_text.h"

namespace {

// An empty string is stored as null, and FieldText() turns null back into an empty string, so the
// two forms agree in both directions.
void Replace(char*& field, const std::string& text) {
  MemFree(field);
  field = text.empty() ? nullptr : NewString(text.c_str());
}

std::string FieldText(const char* field) { return field ? field : ""; }

std::vector<TabStop> TabStopsOfBlock(const void* block) {
  // The count stands at the front of the header. A null block gives no stops, and the loop does
  // not read from it.
  std::vector<TabStop> stops(block ? LoadU32(block) : 0);
  const char* data = static_cast<const char*>(block) + kStreamHeaderSize;
  for (TabStop& stop : stops) {
    uint16_t style = 0;
    // Copied bytewise because stops are packed at 6 bytes: the second begins 6 bytes after the
    // header, where a float may not be aligned.
    std::memcpy(&stop.position, data + kTabSpecPositionOffset, sizeof stop.position);
    std::memcpy(&style, data + kTabSpecStyleOffset, sizeof style);
    stop.style = style;
    data += kTabSpecBytes;
  }
  return stops;
}

// The caller owns the returned block. Null stands for no stops, which TabStopsOfBlock() reads back
// as an empty list, and also for a failed allocation.
void* BlockOfTabStops(const std::vector<TabStop>& stops) {
  if (stops.empty()) return nullptr;
  void* block = MemAlloc(kStreamHeaderSize + stops.size() * kTabSpecBytes);
  if (!block) return nullptr;
  // The count fills only four bytes, so the header is zeroed first to leave no undefined bytes in
  // the rest.
  std::memset(block, 0, kStreamHeaderSize);
  StoreU32(block, uint32_t(stops.size()));
  char* data = static_cast<char*>(block) + kStreamHeaderSize;
  for (const TabStop& stop : stops) {
    const auto style = static_cast<uint16_t>(stop.style);
    std::memcpy(data + kTabSpecPositionOffset, &stop.position, sizeof stop.position);
    std::memcpy(data + kTabSpecStyleOffset, &style, sizeof style);
    data += kTabSpecBytes;
  }
  return block;
}

}  // namespace

HTTextStyle::HTTextStyle(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, parent) {}

// Frees the owned strings before the base class clears its part, and empties each pointer so that
// no freed string stays reachable.
void HTTextStyle::Clearance() {
  for (char** field : {&font_name, &link, &target}) {
    MemFree(*field);
    *field = nullptr;
  }
  NamedObject::Clearance();
}

TextStyleFields HTTextStyle::Fields() const {
  TextStyleFields f;
  f.alignment = align;
  f.spacing = spacing;
  f.position = position;
  f.font_name = FieldText(font_name);
  f.font_style = int(font_style);
  f.font_weight = font_weight;
  f.font_size = font_size;
  f.char_set = char_set;
  f.text_deco = int(text_deco);
  f.color = color;
  f.deco_color = deco_color;
  f.link = FieldText(link);
  f.target = FieldText(target);
  return f;
}

// Takes over every member that Fields() gives out; language is in neither, so it keeps its value.
void HTTextStyle::SetFields(const TextStyleFields& f) {
  align = f.alignment;
  spacing = f.spacing;
  position = f.position;
  Replace(font_name, f.font_name);
  font_style = uint32_t(f.font_style);
  font_weight = f.font_weight;
  font_size = f.font_size;
  char_set = f.char_set;
  text_deco = uint32_t(f.text_deco);
  color = f.color;
  deco_color = f.deco_color;
  Replace(link, f.link);
  Replace(target, f.target);
}

HTParaStyle::HTParaStyle(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, parent) {}

// The opening is let go before the children (it among them) are freed.
void HTParaStyle::BeforeChildClearance() {
  if (HyperText* held = opening) {
    // Emptied before the reference is given back, so a call into this style from there finds no
    // opening left to handle.
    opening = nullptr;
    held->SubRefObject(this);
  }
  NamedObject::BeforeChildClearance();
}

void HTParaStyle::Clearance() {
  for (char** field : {&font_name, &category, &base_style}) {
    MemFree(*field);
    *field = nullptr;
  }
  MemFree(tabs);
  tabs = nullptr;
  NamedObject::Clearance();
}

// Empties the link that held the deleted object and returns that link's address; objects this
// style does not know go to the base class.
void* HTParaStyle::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == next_style) {
    next_style = nullptr;
    return &next_style;
  }
  if (gone && gone == opening) {
    opening = nullptr;
    return &opening;
  }
  return NamedObject::RefObjectDeleted(gone);
}

void HTParaStyle::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // A replacement that is not a HyperText leaves the style without an opening.
  if (old && old == opening) opening = dynamic_cast<HyperText*>(now);
  NamedObject::RefObjectChanged(old, now);
}

void HTParaStyle::ReleaseOpening() {
  HyperText* old = opening;
  if (!old) return;
  opening = nullptr;
  old->SubRefObject(this);
  // The opening is freed only if it hangs under this style; one that lives elsewhere just loses
  // this style's reference.
  if (old->ParentObject() == this) {
    old->RemoveForDelete();
    TreeNode::Free(old);
  }
}

// Leaves the opening null when there are no elements or no usable class. It overwrites the pointer
// without releasing it, so ReleaseOpening() has to come first.
void HTParaStyle::MakeOpening(const std::vector<DocElement>& elements, int fontSize) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("HyperText") : nullptr;
  if (elements.empty() || !type || type == KernelType(kKernelVoid)) return;
  auto* made = dynamic_cast<HyperText*>(g_scriptContext->CreateObject(type, nullptr, this));
  if (!made) return;
  made->Initialize();
  DocParagraph paragraph;
  paragraph.style.emplace();
  paragraph.style->font_size = fontSize;
  paragraph.elements = elements;
  made->AddParagraph(paragraph, false);
  // This reference is the one that ReleaseOpening() and BeforeChildClearance() give back.
  made->AddRefObject(this);
  opening = made;
}

ParaStyleFields HTParaStyle::Fields() {
  ParaStyleFields f;
  f.name = IsAnonymous() ? "" : Name();
  f.base_style = FieldText(base_style);
  // A linked style with a name is preferred; otherwise the name remembered by SetFields() is
  // given, so it survives while no style is linked.
  f.next_style = next_style && !next_style->IsAnonymous() ? next_style->Name() : nextStyleName;
  f.format = format;
  f.align = align;
  f.font_name = FieldText(font_name);
  f.font_style = int(font_style);
  f.font_weight = font_weight;
  f.font_size = font_size;
  f.char_set = char_set;
  f.color = color;
  f.text_deco = int(text_deco);
  f.deco_color = deco_color;
  f.letter_spacing = letter_spacing;
  f.first_indent = first_indent;
  f.begin_indent = begin_indent;
  f.end_indent = end_indent;
  f.spacing = spacing;
  // Unset spacing is left out instead of being written as 0. One flag serves both values, so with
  // only 4 given before, the result is 4 before and 0 after.
  if (spacingSet) {
    f.spacing_before = spacing_before;
    f.spacing_after = spacing_after;
  }
  f.tabs = TabStopsOfBlock(tabs);
  if (opening) {
    const HyperDocument shown = opening->Document();
    if (!shown.paragraphs.empty()) {
      // MakeOpening() puts everything in one paragraph, so the first one is all there is to read
      // back.
      f.opening = shown.paragraphs[0].elements;
      if (shown.paragraphs[0].style) f.opening_font_size = shown.paragraphs[0].style->font_size;
    }
  }
  f.position = position;
  f.category = FieldText(category);
  return f;
}

// Does not touch the style's own name or the next_style link; the following style is recorded just
// by name.
void HTParaStyle::SetFields(const ParaStyleFields& f) {
  Replace(base_style, f.base_style);
  nextStyleName = f.next_style;
  format = f.format;
  align = f.align;
  Replace(font_name, f.font_name);
  font_style = uint32_t(f.font_style);
  font_weight = f.font_weight;
  font_size = f.font_size;
  char_set = f.char_set;
  color = f.color;
  text_deco = uint32_t(f.text_deco);
  deco_color = f.deco_color;
  letter_spacing = f.letter_spacing;
  first_indent = f.first_indent;
  begin_indent = f.begin_indent;
  end_indent = f.end_indent;
  spacing = f.spacing;
  spacingSet = f.spacing_before.has_value() || f.spacing_after.has_value();
  spacing_before = f.spacing_before.value_or(0);
  spacing_after = f.spacing_after.value_or(0);
  MemFree(tabs);
  tabs = BlockOfTabStops(f.tabs);
  // The release comes first so that fields without opening elements leave the style with none.
  ReleaseOpening();
  MakeOpening(f.opening, f.opening_font_size);
  position = f.position;
  Replace(category, f.category);
}
