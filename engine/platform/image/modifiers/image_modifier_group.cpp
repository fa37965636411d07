/*
 * Runs child modifiers as one filter. SetImagePixels lends the same picture to the group and its
 * children and notes whether the area met it; Modify then walks the children, hands each the
 * group's settings and lets it work on the bits its predecessors changed. ModifyObjectImage passes
 * whole pictures from child to child instead. Children that are not modifiers are skipped.
 */
#include "engine/platform/image/modifiers/image_modifier_group.h"

#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

ImageModifierGroup::ImageModifierGroup(const char* name, NamedObject* parent)
    : ImageModifierGroup(ClassIdByName("ImageModifierGroup"), name, parent) {}

ImageModifierGroup::ImageModifierGroup(unsigned long classId, const char* name, NamedObject* parent)
    : ImageModifier(classId, name, parent) {}

ImageModifier* ImageModifierGroup::FirstModifier() {
  TreeNode* node = firstChild;
  if (!node) return nullptr;
  // The children form a ring, so the walk ends on coming back to firstChild; the test stands last
  // because the walk also starts there.
  do {
    if (auto* modifier = dynamic_cast<ImageModifier*>(node)) return modifier;
    node = node->Next();
  } while (node != firstChild);
  return nullptr;
}

ImageModifier* ImageModifierGroup::NextModifier(ImageModifier* child) {
  if (!child || child->parent != this) return nullptr;
  for (TreeNode* node = child->Next(); node != firstChild; node = node->Next())
    if (auto* modifier = dynamic_cast<ImageModifier*>(node)) return modifier;
  return nullptr;
}

bool ImageModifierGroup::SetImagePixels(uint8_t* pixels, ImageInBlocks* copy, int pictureWidth, int pictureHeight,
                                        int x, int y, int w, int h, bool rowsBottomUp, const RGBA* weightPixels,
                                        int weightsWide, int weightsHigh, const uint8_t* maskBytes, uint8_t extra,
                                        int format) {
  // A miss is recorded in lent_ alone, for Modify to test; the caller gets true either way.
  lent_ = ImageModifier::SetImagePixels(pixels, copy, pictureWidth, pictureHeight, x, y, w, h, rowsBottomUp,
                                        weightPixels, weightsWide, weightsHigh, maskBytes, extra, format);
  // The children are lent the group's request, so that each clips it alike.
  const RECT& asked = requestedArea;
  for (ImageModifier* child = FirstModifier(); child; child = NextModifier(child)) {
    // The bounds are inclusive: left 10 and right 19 make a width of 10.
    child->SetImagePixels(pixels, copy, pictureWidth, pictureHeight, asked.left, asked.top,
                          asked.right - asked.left + 1, asked.bottom - asked.top + 1, rowsBottomUp, weightPixels,
                          weightsWide, weightsHigh, maskBytes, extra, format);
  }
  return true;
}

// Overwrites the child's own values, and Modify afterwards clears only stop: a child set to
// pressure 80 in a group of 50 is left at 50.
void ImageModifierGroup::Instruct(ImageModifier* child) const {
  child->stop = stop;
  child->groupFlag = groupFlag;
  child->useCopy = useCopy;
  child->copyDisabled = copyDisabled;
  child->pressure = pressure;
  child->extraFlag = extraFlag;
  child->bottomUp = bottomUp;
}

void ImageModifierGroup::Modify(ImageInBlocks* coverage) {
  // A pass whose area missed the picture leaves the children's state of an
  // earlier pass alone.
  if (!lent_) return;
  ImageModifier* child = FirstModifier();
  for (bool first = true; child; child = NextModifier(child), first = false) {
    if (!first && StopAsked()) break;
    // Freeing matters as well: a snapshot left from an earlier pass would answer before the saved
    // copy.
    if (!first) child->NeedCopy() ? child->MakeCopyInTempBits() : child->FreeTempBits();
    Instruct(child);
    child->Modify(coverage);
    child->stop = nullptr;
  }
  FreeTempBits();
}

bool ImageModifierGroup::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  ImageModifier* child = FirstModifier();
  if (!child) return true;
  if (!child->ModifyObjectImage(out, in, pictureWidth, pictureHeight)) return false;
  for (child = NextModifier(child); child; child = NextModifier(child)) {
    // Moving empties out, so a child such as ImageNoise allocates a new block instead of writing
    // into its input; current keeps that input alive through the call.
    PixelBlock current = std::move(out);
    child->width = pictureWidth;
    child->height = pictureHeight;
    child->bytesPerPixel = 4;
    if (!child->ModifyObjectImage(out, reinterpret_cast<const RGBA*>(current.get()), pictureWidth, pictureHeight))
      return false;
  }
  return true;
}

bool ImageModifierGroup::IsAreaDependent() {
  // One dependent child is enough; a group without modifiers answers false.
  for (ImageModifier* child = FirstModifier(); child; child = NextModifier(child))
    if (child->IsAreaDependent()) return true;
  return false;
}

void InitializeModifierGroupClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageModifierGroup")) return;
  auto* cls = new MakingClass<ImageModifierGroup, MakeForm::kByName>("ImageModifierGroup", modifierClass);
  AddIsAreaDependentMethod(cls);
}
