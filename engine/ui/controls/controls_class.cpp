/*
 * Hands the registrar the callbacks that create the controls' text type, bitmap classes and stock
 * icons; nothing is created here, as the registrar receives functions rather than finished
 * classes.
 */
#include "engine/ui/controls/controls_class.h"

#include "engine/ui/controls/buttons/bitmap_class.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/text/text_value.h"

namespace {

NamedObject* MakeStockGlyph(const char* name, NamedObject* library, int glyph, uint32_t colour) {
  return NewGlyphBitmap(name, library, glyph, colour);
}

}  // namespace

void InitializeControlClasses(ModuleRegistrar& registrar) {
  registrar.Classes(ClassLevel::kTextType, InitializeTextType);
  registrar.Classes(ClassLevel::kBitmaps, InitializeBitmapClasses);
  registrar.StockIcons(MakeStockGlyph);
}
