/*
 * Shows one picture looked up by name, passing drawing and default size on to it.
 */
#include "engine/ui/controls/buttons/bitmap_icon.h"

#include "engine/ui/controls/buttons/bitmap_spec.h"

BitmapIcon::BitmapIcon(unsigned long classId, const char* name, NamedObject* parent) : Sizable(classId, name, parent) {}

bool BitmapIcon::SetText(const char* name, unsigned char) {
  BitmapSpec* found = FindBitmap(this, name);
  if (!found || found == icon) return false;
  icon = found;
  return true;
}

void BitmapIcon::DrawSelf(XY& at, WH& size) {
  // The false means enabled, so the "g_" sibling is never looked up.
  if (icon) icon->DrawSelf(at, size, false);
}

WH BitmapIcon::DefaSize() { return icon ? icon->MySize() : Sizable::DefaSize(); }
