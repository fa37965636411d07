/*
 * Works out the character style of a run from a stack of settings recorded as tags open. An
 * opening tag pushes a copy of the head, a closing tag erases its newest copy, and a run asks for
 * its style by walking the stack from the newest snapshot to the oldest. A bit mask travels along
 * that walk and records which fields the snapshots visited so far have settled. A paragraph marker
 * ends both the walk and the search for a closing tag's snapshot.
 */
#include "engine/text/hypertext/reading_context.h"

namespace {

// The fields a newer snapshot has decided already.
enum : unsigned {
  kDecidedWeight = 1 << 0,
  kDecidedStyle = 1 << 1,
  kDecidedDeco = 1 << 2,
  kDecidedSize = 1 << 3,
  kDecidedAlign = 1 << 4,
  kDecidedName = 1 << 5,
  kDecidedSpacing = 1 << 6,
  kDecidedCharSet = 1 << 7,
  kDecidedPosition = 1 << 8,
  kDecidedColor = 1 << 9,
  kDecidedDecoColor = 1 << 10,
  kDecidedLink = 1 << 11,
  kDecidedTarget = 1 << 12,
};

// Takes one field of an explicit text style: when the snapshot sets it and
// no newer one has decided it.
template <typename Field>
void TakeSet(Field& to, const Field& from, bool set, unsigned bit, unsigned& decided) {
  // A field that is not set leaves its bit clear, so an older snapshot can still supply it.
  if (!set || (decided & bit)) return;
  to = from;
  decided |= bit;
}

// Each field is tested against its unset value: 0, empty text, kFontRegular, kDecoPlain or
// kUnsetTextPosition. An explicit style therefore cannot force such a value over an older tag:
// when the newest one holds kFontRegular, an older italic tag still decides the font style.
void FillFromExplicitStyle(TextStyleFields& style, const TextStyleFields& node, unsigned& decided) {
  TakeSet(style.font_weight, node.font_weight, node.font_weight != 0, kDecidedWeight, decided);
  TakeSet(style.font_style, node.font_style, node.font_style != kFontRegular, kDecidedStyle, decided);
  TakeSet(style.font_name, node.font_name, !node.font_name.empty(), kDecidedName, decided);
  TakeSet(style.font_size, node.font_size, node.font_size != 0, kDecidedSize, decided);
  TakeSet(style.alignment, node.alignment, node.alignment != 0, kDecidedAlign, decided);
  TakeSet(style.spacing, node.spacing, node.spacing != 0, kDecidedSpacing, decided);
  TakeSet(style.char_set, node.char_set, node.char_set != 0, kDecidedCharSet, decided);
  TakeSet(style.position, node.position, node.position != kUnsetTextPosition, kDecidedPosition, decided);
  TakeSet(style.text_deco, node.text_deco, node.text_deco != kDecoPlain, kDecidedDeco, decided);
  TakeSet(style.color, node.color, node.color != 0, kDecidedColor, decided);
  TakeSet(style.deco_color, node.deco_color, node.deco_color != 0, kDecidedDecoColor, decided);
  TakeSet(style.link, node.link, !node.link.empty(), kDecidedLink, decided);
  TakeSet(style.target, node.target, !node.target.empty(), kDecidedTarget, decided);
}

void FillFromSnapshot(TextStyleFields& style, int tag, const TextStyleFields& node, unsigned& decided) {
  switch (tag) {
    case kTagBold:
      // The weight comes from the constant, not from the snapshot; from the unset weight 0 the
      // result is 700.
      if (!(decided & kDecidedWeight)) style.font_weight |= kBoldWeight;
      decided |= kDecidedWeight;
      break;
    case kTagItalic:
      // The tag itself shows that the field was set, so true stands in for the comparison with an
      // unset value.
      TakeSet(style.font_style, node.font_style, true, kDecidedStyle, decided);
      break;
    case kTagUnderline:
      TakeSet(style.text_deco, node.text_deco, true, kDecidedDeco, decided);
      break;
    case kTagBig:
    case kTagSmall:
      TakeSet(style.font_size, node.font_size, true, kDecidedSize, decided);
      break;
    case kTagEmphasis:
      if ((decided & (kDecidedStyle | kDecidedWeight)) != (kDecidedStyle | kDecidedWeight)) {
        style.font_style = node.font_style;
        style.font_weight = node.font_weight;
      }
      decided |= kDecidedStyle | kDecidedWeight;
      break;
    case kTagSub:
    case kTagSup:
      if ((decided & (kDecidedSize | kDecidedAlign)) != (kDecidedSize | kDecidedAlign)) {
        style.alignment = node.alignment;
        style.font_size = node.font_size;
      }
      decided |= kDecidedSize | kDecidedAlign;
      break;
    case kTagTextStyle:
      FillFromExplicitStyle(style, node, decided);
      break;
    case kTagLink:
      // A link's colour and underline win over every other tag.
      style.link = node.link;
      style.target = node.target;
      style.color = node.color;
      style.text_deco = node.text_deco;
      break;
    default:
      break;
  }
}

}  // namespace

// Position 0 differs from kUnsetTextPosition, so an explicit style pushed from an untouched head
// counts as setting the position. ResolveTextPosition makes 0 of both.
ReadingContext::ReadingContext() { head_.position = 0; }

bool ReadingContext::Push(int tag) {
  // Only character tags count here, not paragraph markers. After a false return, removing the same
  // tag would hit an older snapshot with that code.
  if (openTags_ >= kMaxOpenTags) return false;
  snapshots_.push_back({tag, head_});
  ++openTags_;
  return true;
}

void ReadingContext::PushParagraphMarker() { snapshots_.push_back({kTagParagraphMarker, head_}); }

// Tags may close out of order: closing bold after bold and italic were opened erases the lower
// snapshot and leaves the italic one. Without a match nothing changes.
void ReadingContext::Remove(int tag) {
  for (auto it = snapshots_.rbegin(); it != snapshots_.rend(); ++it) {
    if (it->tag == kTagParagraphMarker) return;
    if (it->tag == tag) {
      // The base of a reverse iterator lies one past its element, hence the step: with three
      // snapshots and `it` on the last, the erased index is 2.
      snapshots_.erase(std::next(it).base());
      --openTags_;
      return;
    }
  }
}

void ReadingContext::FillTextStyle(TextStyleFields& style, bool skipNewest) const {
  unsigned decided = 0;
  auto it = snapshots_.rbegin();
  if (skipNewest && it != snapshots_.rend()) ++it;
  // Fields that no visited snapshot sets keep the value the caller put into `style`.
  for (; it != snapshots_.rend() && it->tag != kTagParagraphMarker; ++it) FillFromSnapshot(style, it->tag, it->fields, decided);
}
