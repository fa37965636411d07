// InterfaceStyle (script class "InterfaceStyle"): the look of the engine's
// own interface, the colours, fonts, borders, animations, transitions and
// sounds of one style, read from "icon/<style>/styleimage.yspc". With it
// the table of its images by slot, the style colour indices and the icon
// look-up.
#pragma once

#include <array>
#include <cstdint>

#include "engine/script/objects/language_spec.h"
#include "engine/script/objects/named_object.h"

class AppSetting;
class Dictionary;

// The codes of the enumeration CapStyle.
enum CapStyleCode : uint16_t {
  kCapUseDefault = 0,
  kCapMSWindows = 1,
  kCapMacOSClassic = 2,
  kCapMacOSX = 3,
  kCapXMotif = 4,
};

// Entries of the context's icon table.
enum IconTableEntry : int {
  kIconBlank = 0,
  kIconCheck = 1,
  kIconDot = 2,
  kIconObject = 3,
  kIconClass = 4,
  kIconObjectOpen = 5,
  kIconClassOpen = 6,
  kIconFile = 11,
  kIconFolder = 12,
  kIconFolderOpen = 13,
  kIconFolderShare = 14,
  kIconFolderShareOpen = 15,
  kIconTabLeft = 16,
  kIconTabRight = 17,
  kIconTabCenter = 18,
  kIconTabDecimal = 19,
  kIconClose = 20,
};

class InterfaceStyle : public NamedObject {
 public:
  // Announces itself to its parent as a control node; the colours start
  // as the standard colours of the style's defaults.
  InterfaceStyle(const char* name, NamedObject* parent);

  void Clearance() override;

  NamedObject* style_image = nullptr;
  uint32_t title_color0 = 0;
  uint32_t title_color = 0;
  uint32_t bkg_color = 0;
  uint32_t inf_color = 0;
  uint32_t menu_color = 0;
  uint32_t highlight_color = 0;
  uint32_t shadow_color = 0;
  uint32_t mark_color = 0;
  uint32_t scrollbar_color = 0;
  uint32_t thumb_color = 0;
  uint32_t ruler_range_color = 0;
  uint32_t ruler_color = 0;
  uint32_t ruler_text_color = 0;
  uint32_t btn_text_color = 0;
  uint32_t pbtn_text_color = 0;
  uint32_t handle_color = 0;
  uint32_t text_back_color = 0;
  uint32_t text_color = 0;
  uint32_t gray_text_color = 0;
  uint32_t wp_color = 0;
  float handle_offset = 0.2f;
  FontSpec title_font{};
  FontSpec inf_font{};
  FontSpec menu_font{};
  FontSpec btn_font{};
  FontSpec pbtn_font{};
  NamedObject* active_border = nullptr;
  NamedObject* inactive_border = nullptr;
  NamedObject* floating_border = nullptr;
  NamedObject* dialog_border = nullptr;
  NamedObject* drop_border = nullptr;
  NamedObject* menu_border = nullptr;
  NamedObject* info_border = nullptr;
  NamedObject* tab_border = nullptr;
  NamedObject* thumb_border = nullptr;
  NamedObject* thumb_border1 = nullptr;
  NamedObject* icon_image = nullptr;
  NamedObject* wp_image = nullptr;
  int32_t wp_bkg_style = 0;
  float sb_aspect = 1.0f;
  float sb_width = 120020.0f;  // 20 in the application's unit
  float title_offset = 0;
  float title_lmargin = 0;
  float title_rmargin = 0;
  uint16_t cap_arrange = kCapUseDefault;
  NamedObject* focus_animation = nullptr;
  NamedObject* grab_animation = nullptr;
  NamedObject* lose_animation = nullptr;
  NamedObject* open_transition = nullptr;
  NamedObject* close_transition = nullptr;
  NamedObject* wopen_transition = nullptr;
  NamedObject* wclose_transition = nullptr;
  NamedObject* open_sound = nullptr;
  NamedObject* close_sound = nullptr;
  NamedObject* wopen_sound = nullptr;
  NamedObject* wclose_sound = nullptr;
  NamedObject* press_sound = nullptr;
  NamedObject* release_sound = nullptr;
  NamedObject* warning_sound = nullptr;
};

// Fills the 280 style-image slots from the children of `images` by name
// (a missing first-choice name falls back as the style files expect).
void FillStyleImages(NamedObject* images, std::array<NamedObject*, 280>& slots);
// 0x40 for a style name starting with 'M', 0x01 'W', 0x80 'X'; else (and
// without settings or name) 0.
unsigned short GetInterfaceType(AppSetting* settings);
// The drawable child of exactly that name, else the drawable child named
// with the first letter in the other case; null when none.
NamedObject* FindIcon(Dictionary* icons, const char* name);

// Registers the enumeration CapStyle and the class "InterfaceStyle".
void InitializeInterfaceStyleClasses();
