// Gradient (script class "Gradient"): a passive swatch of a colour run,
// given as colours and the relative lengths of the segments between them,
// over a checker of white and light grey stripes, with an overall
// transparency.
#pragma once

#include <span>
#include <string>

#include "engine/core/geo_types.h"
#include "engine/platform/sizable.h"

class Gradient : public Sizable {
 public:
  Gradient(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  // Replaces both streams by copies of the given script blocks ("ColorStream"
  // and "Floats"); none clears one.
  void SetColors(void* colourBlock, void* lengthBlock);

  void* colors = nullptr;    // owned "ColorStream" block
  void* spectrum = nullptr;  // owned "Floats" block
  float transparency = 0;    // 0 opaque .. 1 invisible
};

// White and light grey stripes of the given height across the box from its
// top, white first, the last cut at the bottom.
void DrawCheckerStripes(const XY& at, const WH& size, float stripe);

// The elements of a script "ColorStream" or "Floats" block; empty for none.
std::span<const RGBA> ColourBlockElements(void* block);
std::span<const float> FloatBlockElements(void* block);
// New "ColorStream" and "Floats" blocks holding a copy of the elements
// (null for none), owned by the caller.
void* NewColourBlock(std::span<const RGBA> colours);
void* NewFloatBlock(std::span<const float> values);

// The text form of a stream block of the kernel stream type `streamSlot`
// ("ColorStream", "Floats").
std::string StreamBlockText(int streamSlot, void* block, NamedObject* context);
// New blocks read from the text forms, "((r, g, b, a), ...)" and
// "(x, ...)": null for an empty text or "null". False, and no block, for
// a text that is neither.
bool ReadColourBlock(const char* text, void*& block);
bool ReadFloatBlock(const char* text, NamedObject* context, void*& block);
