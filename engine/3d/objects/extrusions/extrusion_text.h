// ExtrusionText (script class "ExtrusionText"): a solid 3D text. The text is
// laid out as the other 3D texts are (to the height 10, centred on the
// origin); every character becomes an extrusion whose cross section is the
// character's glyph outline and whose spine runs `thick` along z through
// the character's plane.
//
// Main thread only.
#pragma once

#include "engine/3d/geometry/text_3d.h"

class ExtrusionText : public Text3D {
 public:
  ExtrusionText(unsigned long classId, const char* name, NamedObject* parent);
  // A text of the registered class "ExtrusionText".
  ExtrusionText(const char* name, NamedObject* parent);

  // A negative thick becomes 0 before the letters are made.
  void Initialize() override;
  // A negative thick becomes 0; the letters are made again when the depth
  // changes.
  void WhenAttributeChanged(void* member) override;

  // Script field beside the text's.
  float thick = 2.0f;

 protected:
  Object3D* NewCharacter() override;
  void SetCharacterOutline(Object3D* character, NamedObject* outline) override;
  uint32_t CharacterTag() const override;
};

// Registers "ExtrusionText" (on "Group3D").
void RegisterExtrusionTextClass();
