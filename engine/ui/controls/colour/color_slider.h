// ColorSlider (script class "ColorSlider"): a multi-thumb slider whose
// thumbs are colour swatches, each a colour stop of a gradient; a swatch
// dropped on it becomes a new stop. ColorSpectrumSlider (script class
// "ColorSpectrumSlider") draws its gradient as a strip under triangle
// stops along its own straight line and converts between its stops and a
// list of colours with segment lengths.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/ui/controls/scales/multi_thumb_slider.h"

class ColorBox;

// The most stops a spectrum slider makes from a list of colours; further
// colours are left out.
constexpr size_t kMostColourStops = 1024;
// The slider's draw-style bit: the stop after the last is the first.
constexpr unsigned long kColorStopsWrap = 0x40000;

class ColorSlider : public MultiThumbSlider {
 public:
  ColorSlider(unsigned long classId, const char* name, NamedObject* parent);

  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  NamedDrawingObject* CreateThumb() override;
  // The new stop takes the colour between its neighbours.
  std::optional<ThumbEntry> AddThumbAt(const XY& point) override;
  bool AcceptAtNormal(NamedObject* object) override;

  virtual void ScaleAlphas(float factor, bool redraw);
  virtual void SetAllColor(RGBA colour, bool changeAlpha, bool redraw);
  virtual void ScaleSelectedAlpha(float factor, bool redraw);
  // Replaces all stops; nothing on a plain colour slider.
  virtual void SetSpectrum(std::span<const RGBA>, std::span<const float>) {}
  // SetSpectrum with the elements of a "ColorStream" and a "Floats" block.
  void SetSpectrumStreams(void* colourBlock, void* lengthBlock);
  // The stops as colours and the lengths between them (one colour more
  // than lengths); empty on a plain colour slider.
  virtual void GetSpectrum(std::vector<RGBA>& colours, std::vector<float>& lengths, bool wrap);
  // Reports code 3, raises "OnValueChanged" and redraws.
  void ReportValueChange();
  // Frees every thumb and redraws.
  void RemoveAllThumbs();

 protected:
  ColorBox* StopAt(size_t index) const;
  // A colour box child of the shape, set up as a stop; null when none
  // could be made.
  NamedDrawingObject* MakeStop(uint16_t shape);
  // The code to the connected objects, else to the parent.
  void Report(unsigned short code, void* data);
};

class ColorSpectrumSlider : public ColorSlider {
 public:
  ColorSpectrumSlider(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  bool ConfigureChildren(void* arg) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  float BottomMargin() override;
  NamedDrawingObject* CreateThumb() override;
  float ThumbLength() override { return 1.0f; }
  void SetSpectrum(std::span<const RGBA> colours, std::span<const float> lengths) override;
  void GetSpectrum(std::vector<RGBA>& colours, std::vector<float>& lengths, bool wrap) override;

 private:
  bool HasOwnPath() const;
  void SetOwnPathPoints();
};
