/*
 * Lays a string out as a row of generated character children and keeps them in step with the text
 * and font fields. LayOut measures the characters with the font, scales them to the common height
 * and makes one child with its own text outline for each; Rebuild removes the old children and
 * lays out again. The group's offset moves into the characters while they exist, so removal,
 * layout and offset have to be handled together. The two subclasses supply only the kind of child
 * and how it takes its outline.
 */
#include "engine/3d/geometry/text_3d.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/3d/geometry/polygon_face.h"
#include "engine/3d/objects/lines/outline_3d.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/outline_text.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/script_context.h"

namespace {

// One character's bytes, which may be several, and its width: first as the font measures it, later
// rescaled by LayOut to the group's units.
struct LaidCharacter {
  std::string bytes;
  float width = 0;
};

}  // namespace

Text3D::Text3D(unsigned long classId, const char* name, NamedObject* parent) : Group3D(classId, name, parent) {
  text.font_size = kText3DFontSize;
}

void Text3D::Initialize() {
  LayOut();
  Group3D::Initialize();
}

void Text3D::Clearance() {
  text.Clearance();
  Group3D::Clearance();
}

void Text3D::WhenAttributeChanged(void* member) {
  const bool shapesText = member == &text.string || member == &text.font_name || member == &text.font_style ||
                          member == &text.font_weight || member == &text.char_set || member == &text.language ||
                          member == &spacing;
  if (shapesText && (flags & kObjInitialized)) Rebuild();
  Group3D::WhenAttributeChanged(member);
}

bool Text3D::SetText(const char* given, unsigned char update) {
  if (!text.SetText(given)) return false;
  Rebuild();
  if (update) UpdateSelf(1);
  return true;
}

bool Text3D::IsCharacter(TreeNode* node) {
  // The tag alone would also match a child of the same kind that was added by other means; only
  // one that also carries kObjInternal is removed by Rebuild or picked as part of the text.
  Object3D* child = AsObject3D(node);
  return child && (child->ObjTag3D() & CharacterTag()) && (child->flags & kObjInternal);
}

void Text3D::Rebuild() {
  // LayOut left the group's offset at zero and gave it to the characters, so it is taken back from
  // the first of them before they are removed. Without characters the group still holds its own
  // offset.
  for (TreeNode* node : ChildrenOf(this))
    if (IsCharacter(node)) {
      offset = AsObject3D(node)->offset;
      PlacementChanged();
      break;
    }
  RemoveCharacters();
  LayOut();
}

void Text3D::RemoveCharacters() {
  // The characters are collected first, because removing one while walking the child list would
  // change the list under the loop.
  std::vector<TreeNode*> generated;
  for (TreeNode* node : ChildrenOf(this))
    if (IsCharacter(node)) generated.push_back(node);
  for (TreeNode* node : generated) {
    static_cast<NamedObject*>(AsObject3D(node))->RemoveForDelete();
    TreeNode::Free(node);
  }
}

void Text3D::LayOut() {
  if (!text.string || !g_scriptContext) return;
  FontNode* font = g_scriptContext->GetFont(this, text.font_name, text.font_style, text.font_weight, kText3DFontSize,
                                            text.char_set, 0.0, text.language, 0);
  if (!font || font->StringLength(text.string) <= 0) return;
  // As many bytes as a text outline lays out; a second terminator keeps a
  // two-byte reader inside the copy.
  std::string shown(text.string, strnlen(text.string, OutlineText::kMaxTextBytes));
  shown.push_back('\0');
  const char* laid = shown.c_str();
  g_scriptContext->LockFont(font);
  std::vector<LaidCharacter> characters;
  float total = 0;
  float tallest = 0;
  // NextChar moves "at" past one character, and "from" still marks its first byte, so the bytes
  // between them are that character.
  for (int at = 0, from = 0; laid[at] && font->NextChar(laid, at); from = at) {
    LaidCharacter character{std::string(laid + from, size_t(at - from)), 0};
    const WH size = font->StringSize(character.bytes.c_str());
    character.width = size.w;
    total += size.w;
    tallest = std::max(tallest, size.h);
    characters.push_back(std::move(character));
  }
  g_scriptContext->UnlockFont(font);
  // Both values are divisors below; written as negated comparisons, the tests turn away NaN as
  // well as zero.
  if (characters.empty() || !(total > 0) || !(tallest > 0)) return;
  // With spacing 0, measured widths 20 and 30 and a tallest character of 40, the length is 10 / 40
  // * 50 = 12.5, and the loop below turns the widths into 5 and 7.5.
  const float length = float(characters.size() - 1) * spacing + kText3DHeight / tallest * total;
  for (LaidCharacter& character : characters) character.width = length * character.width / total;
  const char* languageName = text.language && !text.language->IsAnonymous() ? text.language->Name() : nullptr;
  float x = -length / 2;
  for (size_t k = 0; k < characters.size(); ++k) {
    const LaidCharacter& character = characters[k];
    // From one centre to the next it is half of each neighbour's width plus the spacing.
    if (k > 0) x += (characters[k - 1].width + character.width) / 2 + spacing;
    Object3D* child = NewCharacter();
    child->flags |= kObjInternal;
    child->offset = offset;
    auto* shape = new OutlineText(nullptr, child);
    shape->flags |= kObjSharedReference;
    shape->AddRefObject(child);
    SetCharacterOutline(child, shape);
    shape->text = NewString(character.bytes.c_str());
    if (text.font_name && *text.font_name) shape->fontName = NewString(text.font_name);
    if (languageName) shape->language = NewString(languageName);
    shape->fontStyle = text.font_style;
    shape->fontWeight = text.font_weight;
    shape->charSet = text.char_set;
    shape->fontSize = kText3DFontSize;
    // The outline's box is centred on the character's own origin, so the place in the row comes
    // from the child's centre alone.
    shape->start = XY{-character.width / 2, -kText3DHeight / 2};
    shape->size = WH{character.width, kText3DHeight};
    shape->spacing = 0;
    shape->step = 1;
    shape->style = kOutlineVFlip;
    shape->Initialize();
    child->center = XYZ{x, 0, 0};
    child->PlacementChanged();
    child->Initialize();
  }
  // The characters carry the offset from here on, so the group gives up its own. A layout that
  // returned early never gets here, and the group keeps it.
  offset = XYZ{0, 0, 0};
  PlacementChanged();
}

NamedDrawingObject* Text3D::PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& depth, XYZ& hit,
                                     XYZ& normal, XY& texcoord, bool detail) {
  // The first character hit in child order ends the search; depth, hit, normal and texcoord are
  // what its PickSelf filled in.
  for (TreeNode* node : ChildrenOf(this))
    if (IsCharacter(node) && AsObject3D(node)->PickSelf(point, matrix, mode, depth, hit, normal, texcoord, detail))
      return this;
  return nullptr;
}

// ---- The two kinds of character

Object3D* PolyFaceText::NewCharacter() { return new PolygonFace(nullptr, this); }

void PolyFaceText::SetCharacterOutline(Object3D* character, NamedObject* shape) {
  static_cast<PolygonFace*>(character)->outline = shape;
}

uint32_t PolyFaceText::CharacterTag() const { return kTag3DPolygonFace; }

Object3D* OutlineText3D::NewCharacter() { return new Outline3D(nullptr, this); }

void OutlineText3D::SetCharacterOutline(Object3D* character, NamedObject* shape) {
  static_cast<Outline3D*>(character)->outline = shape;
}

uint32_t OutlineText3D::CharacterTag() const { return kTag3DLine; }
