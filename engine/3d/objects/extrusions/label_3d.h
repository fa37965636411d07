// Label3D (script class "Label3D"): a 3D label. Its picture is its text
// rendered by a temporary 2D label, shown as a Wrapper3D shows its object.
// A frame animation reveals the text character by character. The 3D charts
// use it for all their texts.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/objects/extrusions/wrapper_3d.h"
#include "engine/ui/controls/text/text_value.h"

class Label3D : public Wrapper3D {
 public:
  Label3D(unsigned long classId, const char* name, NamedObject* parent);
  // A label of the registered class "Label3D".
  Label3D(const char* name, NamedObject* parent);

  // ---- Object model
  void Clearance() override;
  bool SetText(const char* text, unsigned char flag) override;
  const char* GetText() override { return text.string; }
  void WhenAttributeChanged(void* member) override;
  void SetGeometric(float w, float h) override;
  // A frame interpolator shows the first characters of the text.
  void StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) override;

  // ---- Picture
  // The label text rendered through a temporary 2D label.
  const uint8_t* GetWrappedPixels() override;

  // Script fields.
  uint32_t lstyle = 0;  // LabelStyle
  Text text;
  uint32_t deco = 0;
  uint32_t deco_color = 0;
  uint32_t color = 0;
  float spacing = 0;
  uint32_t spare = 0;

 private:
  void RenderLabelPixels();
};

Label3D* AsLabel3D(TreeNode* node);

// Registers "Label3D" (on "Wrapper3D").
void RegisterLabel3DClass();
