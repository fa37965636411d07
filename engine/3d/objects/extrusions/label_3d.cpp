/*
 * Turns a text and its font settings into the picture that Wrapper3D places and draws.
 * GetWrappedPixels calls RenderLabelPixels when no picture is kept, and that renders a throwaway
 * Label and stores a copy of its pixels. Changes to the text, the style or the geometry only drop
 * the picture, so several changes in a row cost one rendering. StepKPAnimation leaves the picture
 * alone and narrows draw_size.x to reveal the text.
 */
#include "engine/3d/objects/extrusions/label_3d.h"

#include <cstring>
#include <string>

#include "engine/3d/scene/model_3d.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/key_point_animation.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/label/label.h"

namespace {

char* CopiedString(const char* text) { return text ? NewString(text) : nullptr; }

// The byte length of the first n characters of the text.
int BytesOfCharacters(const FontNode& font, const std::string& text, int n) {
  // NextChar moves at past one character, so characters of 1 and 3 bytes give 4 for n = 2. The
  // loop ends early when the text or the characters run out.
  int at = 0;
  for (int k = 0; k < n && at < int(text.size()) && font.NextChar(text.c_str(), at); ++k) {
  }
  return std::min(at, int(text.size()));
}

}  // namespace

Label3D::Label3D(unsigned long classId, const char* name, NamedObject* parent) : Wrapper3D(classId, name, parent) {
  // The label's base size and the font's normal weight.
  text.font_size = 0;
  text.font_weight = 0;
}

Label3D::Label3D(const char* name, NamedObject* parent)
    : Label3D(RegisteredType("Label3D") ? RegisteredType("Label3D")->ClassID() : 0, name, parent) {}

Label3D* AsLabel3D(TreeNode* node) { return dynamic_cast<Label3D*>(node); }

void Label3D::Clearance() {
  text.Clearance();
  Wrapper3D::Clearance();
}

bool Label3D::SetText(const char* given, unsigned char flag) {
  const bool accepted = text.SetText(given);
  // The picture goes even when the text was refused; it is simply rendered again on the next need.
  FreePicture();
  if (flag && accepted) UpdateSelf(1);
  return accepted;
}

void Label3D::SetGeometric(float /*w*/, float /*h*/) {
  if (Realized()) FreePicture();
}

void Label3D::WhenAttributeChanged(void* member) {
  // Compared by address, so a field added here later that affects the rendering must join this
  // list, or the old picture stays in use.
  const void* shaping[] = {&lstyle,        &text.string,  &text.font_name, &text.font_style, &text.font_weight,
                           &text.font_size, &text.char_set, &text.language, &spacing,         &color,
                           &deco_color,     &deco,          &angle};
  for (const void* field : shaping)
    if (member == field && Realized()) FreePicture();
  Wrapper3D::WhenAttributeChanged(member);
}

const uint8_t* Label3D::GetWrappedPixels() {
  if (!HasPicture()) RenderLabelPixels();
  return HasPicture() ? picture.data() : nullptr;
}

void Label3D::RenderLabelPixels() {
  // The label is a child of this object only while it renders; it is removed and freed at the end.
  auto* label = new Label(nullptr, this);
  label->x = 0;
  label->y = 0;
  label->text.language = text.language;
  // The strings are duplicated so that the two Text values never share a buffer.
  label->text.font_name = CopiedString(text.font_name);
  label->text.font_style = text.font_style;
  label->text.font_weight = text.font_weight;
  label->text.font_size = text.font_size;
  label->text.string = CopiedString(text.string);
  label->text.char_set = text.char_set;
  label->color = color;
  label->deco_color = deco_color;
  label->deco = deco;
  label->style = lstyle;
  label->spacing = spacing;
  label->angle = angle;
  label->center = XY{0.5f, 0.5f};
  label->Initialize();
  if (Model3D* world = StretchingWorld()) {
    const WH worldSize = world->SizeBeforeTransform();
    // The label shrinks or grows with the world: a world 960 wide on a display 1920 wide gives a
    // scale of 0.5.
    label->SetScale(XY{worldSize.w / DisplayWidth(), worldSize.h / DisplayHeight()});
  }
  int width = 0, height = 0;
  // The pixels are copied, 4 bytes each, before the label that supplied them is freed.
  if (const uint8_t* pixels = label->GetOriginalRGBAPixels(width, height, true); pixels && width > 0 && height > 0)
    KeepPicture(std::vector<uint8_t>(pixels, pixels + size_t(width) * size_t(height) * 4), width, height);
  label->RemoveForDelete();
  TreeNode::Free(label);
}

void Label3D::StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) {
  if (!section || !interpolator || interpolator->ValueKind() != kInterpolateFrame) {
    NamedDrawingObject::StepKPAnimation(section, interpolator);
    return;
  }
  TaggedValue frame;
  if (!interpolator->ValueAt(section, frame)) return;
  // The picture must exist first, since its width is the divisor below.
  if (!GetWrappedPixels() || pictureWidth < 1 || pictureHeight < 1) return;
  FontNode* font = nullptr;
  std::string shown;
  if (!text.GetTextString(this, font, shown, nullptr, kLabelMeasureLength, 1.0, false) || !font) return;
  // A negative frame counts as 0 characters, and a frame past the end shows the whole text.
  const int bytes = BytesOfCharacters(*font, shown, std::max(frame.value.i, 0));
  const float width = font->StringSize(shown.c_str(), bytes).w;
  // The width of the revealed characters becomes a fraction of the picture: 60 of a 200 pixel
  // picture at display scale 1 gives 0.3.
  draw_size.x = width / (float(pictureWidth) * CurrentDrawGC().displayScaleX);
  state |= kDrawStateChanged;
}
