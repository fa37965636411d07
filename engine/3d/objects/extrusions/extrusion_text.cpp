/*
 * Builds a solid text on top of the layout that Text3D supplies. NewCharacter returns an Extrusion
 * that already has its spine, and SetCharacterOutline hands it the glyph outline as cross section.
 * The depth is read only when a letter is made, so a new thick needs new letters.
 */
#include "engine/3d/objects/extrusions/extrusion_text.h"

#include "engine/3d/objects/extrusions/extrusion.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

ExtrusionText::ExtrusionText(unsigned long classId, const char* name, NamedObject* parent)
    : Text3D(classId, name, parent) {}

ExtrusionText::ExtrusionText(const char* name, NamedObject* parent)
    : ExtrusionText(RegisteredType("ExtrusionText") ? RegisteredType("ExtrusionText")->ClassID() : 0, name, parent) {}

void ExtrusionText::Initialize() {
  if (thick < 0) thick = 0;
  Text3D::Initialize();
}

void ExtrusionText::WhenAttributeChanged(void* member) {
  if (member == &thick) {
    if (thick < 0) thick = 0;
    // Before initialization only the value is corrected; there is nothing to rebuild yet.
    if (flags & kObjInitialized) Rebuild();
  }
  Text3D::WhenAttributeChanged(member);
}

Object3D* ExtrusionText::NewCharacter() {
  auto* letter = new Extrusion(nullptr, this);
  // The spine is centred on the character's plane: a thick of 2 runs from z = -1 to z = 1.
  MakeStraightSpine(letter, -thick / 2, thick / 2, false);
  return letter;
}

void ExtrusionText::SetCharacterOutline(Object3D* character, NamedObject* outline) {
  static_cast<Extrusion*>(character)->record.cross_section = outline;
}

uint32_t ExtrusionText::CharacterTag() const { return kTag3DExtrusion; }

void RegisterExtrusionTextClass() {
  ObjType* group = RegisteredType("Group3D");
  if (!group || RegisteredType("ExtrusionText")) return;
  auto* cls = new MakingClass<ExtrusionText>("ExtrusionText", group);
  SampleFields<ExtrusionText> f(cls);
  AddText3DFields(cls, f.Sample());
  f.Add("thick", KernelType(kKernelFloat), &ExtrusionText::thick, FloatValue(2.0f));
}
