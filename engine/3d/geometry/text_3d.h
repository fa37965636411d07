// 3D text: a group that lays a string out character by character along its
// x axis, each character a generated child holding a text outline of that
// one character. "PolyFaceText" makes each character a flat PolygonFace,
// "OutlineText3D" a line object (Outline3D). The string is laid out to the
// height 10: a character of width w and height h takes 10 * w / h, plus the
// group's spacing between characters, and the whole row is centred on the
// group's origin. Picking a character answers the text object. As a text
// outline does, it lays out at most the first 1023 bytes of its text.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/scene/group_3d.h"
#include "engine/ui/controls/text/text_value.h"

// The class word of the text groups.
constexpr unsigned long kTagText3D = kTagObject3D | 0x2000000;
// The font size the characters are cut at.
constexpr int32_t kText3DFontSize = 256;
// The height of a laid-out character.
constexpr float kText3DHeight = 10.0f;

class Text3D : public Group3D {
 public:
  Text3D(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  unsigned long ObjTag() override { return kTagText3D; }
  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;
  // Any text but null is taken, and the characters are made again.
  bool SetText(const char* text, unsigned char update) override;
  const char* GetText() override { return text.string; }

  // ---- Scene node
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& depth, XYZ& hit, XYZ& normal,
                               XY& texcoord, bool detail) override;

  // Throws the generated characters away and lays the text out again.
  void Rebuild();

  Text text;

 protected:
  // A new character child under the text, without its outline.
  virtual Object3D* NewCharacter() = 0;
  // Hands the text outline to the character as its outline.
  virtual void SetCharacterOutline(Object3D* character, NamedObject* outline) = 0;
  // The 3D tag bit by which the characters are known.
  virtual uint32_t CharacterTag() const = 0;

 private:
  bool IsCharacter(TreeNode* node);
  void LayOut();
  void RemoveCharacters();
};

class PolyFaceText : public Text3D {
 public:
  PolyFaceText(unsigned long classId, const char* name, NamedObject* parent) : Text3D(classId, name, parent) {}

 protected:
  Object3D* NewCharacter() override;
  void SetCharacterOutline(Object3D* character, NamedObject* outline) override;
  uint32_t CharacterTag() const override;
};

class OutlineText3D : public Text3D {
 public:
  OutlineText3D(unsigned long classId, const char* name, NamedObject* parent) : Text3D(classId, name, parent) {}

 protected:
  Object3D* NewCharacter() override;
  void SetCharacterOutline(Object3D* character, NamedObject* outline) override;
  uint32_t CharacterTag() const override;
};

class ObjClass;
// The text fields of the 3D text classes ("text", "font_name", "font_style",
// "font_weight", "char_set", "language"), placed as in `sample`.
void AddText3DFields(ObjClass* cls, Text3D* sample);
