/*
 * Ties a character's contours to the font that its fields describe. GetFont looks the font up on
 * first need and holds it; a change to a font field drops both the font and the contours, so the
 * next request starts from the new values. Copies duplicate the finished contours instead of
 * building them again.
 */
#include "engine/vector/primitives/outline_char.h"

#include <vector>

#include "engine/core/memory.h"
#include "engine/platform/outline.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

OutlineChar::OutlineChar(const char* name, NamedObject* parent)
    : OutlineChar(ClassIdByName("OutlineChar"), name, parent) {}

OutlineChar::OutlineChar(unsigned long classId, const char* name, NamedObject* parent)
    : OutlineGlyph(classId, name, parent) {}

void OutlineChar::Clearance() {
  // The object owns this string and frees it with MemFree, so whatever is stored here must come
  // from the matching allocator.
  MemFree(fontName);
  fontName = nullptr;
  OutlineGlyph::Clearance();
}

void OutlineChar::WhenAttributeChanged(void* field) {
  const bool fontChanged =
      field == &fontName || field == &fontStyle || field == &fontWeight || field == &fontSize || field == &charSet;
  // Before initialization the fields are still being filled in, so changes then drop nothing. `ch`
  // is not among the font fields; its changes are left to the base class.
  if (fontChanged && (flags & kObjInitialized)) {
    DropContours();
    HoldFont(nullptr);
  }
  OutlineGlyph::WhenAttributeChanged(field);
}

FontNode* OutlineChar::GetFont() {
  // A failed lookup is not remembered: while font_ is null, each call tries again.
  if (!font_ && g_scriptContext)
    HoldFont(g_scriptContext->GetFont(this, fontName, fontStyle, fontWeight, fontSize, charSet, 0.0, nullptr, 0));
  return font_;
}

Outline* OutlineChar::MakeCopy(NamedObject* parent) {
  // Called for its effect, ahead of listing the children, so that contours made on demand are
  // there to copy.
  GetInterPoints();
  const std::vector<Outline*> contours = OutlineChildren(this);
  if (contours.empty()) return nullptr;
  auto* copy = new OutlineChar(ClassID(), nullptr, parent);
  copy->Initialize();
  // The global MakeCopy needs its qualifier because the member of that name hides it. Each contour
  // copy is made under the new character, which thereby holds it.
  for (Outline* contour : contours) ::MakeCopy(*contour, copy);
  return copy;
}

void RegisterOutlineCharClass(ObjClass* primitive) {
  auto* cls = new MakingClass<OutlineChar>("OutlineChar", primitive);
  RedeclareAsMade(RegisteredType("OutlineChar"), {"center"});
  SampleFields<OutlineChar> fields(cls);
  fields.Add("ch", KernelType(kKernelChar), &OutlineGlyph::ch);
  fields.Add("font_name", KernelType(kKernelString), &OutlineChar::fontName);
  // The one field here registered with an explicit default, read from the sample object so that it
  // follows the initial value of the class.
  fields.Add("font_style", RegisteredTypeOr("FontStyle", kKernelInt), &OutlineChar::fontStyle,
             WordValue(fields.Sample()->fontStyle));
  fields.Add("font_weight", RegisteredTypeOr("FontWeight", kKernelInt), &OutlineChar::fontWeight);
  fields.Add("font_size", RegisteredTypeOr("FontSize", kKernelInt), &OutlineChar::fontSize);
  fields.Add("char_set", RegisteredTypeOr("CharSet", kKernelInt), &OutlineChar::charSet);
}
