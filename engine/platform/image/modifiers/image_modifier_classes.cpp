#include "engine/platform/image/modifiers/image_modifier_classes.h"

#include "engine/platform/image/modifiers/edge_modifier.h"
#include "engine/platform/image/modifiers/image_auto_adjust.h"
#include "engine/platform/image/modifiers/image_bc_modifier.h"
#include "engine/platform/image/modifiers/image_bevel.h"
#include "engine/platform/image/modifiers/image_blend.h"
#include "engine/platform/image/modifiers/image_color_bal.h"
#include "engine/platform/image/modifiers/image_color_ray.h"
#include "engine/platform/image/modifiers/image_color_zone.h"
#include "engine/platform/image/modifiers/image_edge_mark.h"
#include "engine/platform/image/modifiers/image_fire.h"
#include "engine/platform/image/modifiers/image_hue.h"
#include "engine/platform/image/modifiers/image_invert.h"
#include "engine/platform/image/modifiers/image_modifier.h"
#include "engine/platform/image/modifiers/image_modifier_group.h"
#include "engine/platform/image/modifiers/image_non_square_frame.h"
#include "engine/platform/image/modifiers/image_paper.h"
#include "engine/platform/image/modifiers/image_radial_wave.h"
#include "engine/platform/image/modifiers/image_replacement.h"
#include "engine/platform/image/modifiers/image_ring.h"
#include "engine/platform/image/modifiers/image_square_frame.h"
#include "engine/platform/image/modifiers/image_switch.h"
#include "engine/platform/image/modifiers/image_whirl.h"
#include "engine/platform/image/modifiers/texturizer.h"
#include "engine/platform/image/modifiers/vignette.h"

namespace {

std::vector<std::string>& ListedClasses() {
  static std::vector<std::string> listed;
  return listed;
}

}  // namespace

ImageModifierClassType::ImageModifierClassType(const char* name, ObjType* super, const char* category,
                                               const char* title, bool listed)
    : ObjClass(name, super), category_(category), title_(title), listed_(listed) {
  if (listed) ListedClasses().emplace_back(name);
}

const std::vector<std::string>& ListedImageFilterClasses() { return ListedClasses(); }

void InitializeImageModifierBaseClass() { InitializeModifierGroupClass(InitializeImageModifierClass()); }

void InitializeImageModifierClasses() {
  ListedClasses().clear();
  InitializeInvertClass(InitializeImageModifierClass());
  InitializeColorBalClass(InitializeImageModifierClass());
  InitializeBrightContrastClass(InitializeImageModifierClass());
  InitializeReplacementClass(InitializeImageModifierClass());
  InitializeHueClass(InitializeImageModifierClass());
  InitializeAutoAdjustClass(InitializeImageModifierClass());
  InitializeBlendClass(InitializeImageModifierClass());
  InitializeTexturizerClass(InitializeImageModifierClass());
  InitializeEdgeMarkClass(InitializeImageModifierClass());
  InitializeEdgeClasses(InitializeImageModifierClass());
  InitializeVignetteClass(InitializeImageModifierClass());
  InitializeBevelClass(InitializeImageModifierClass());
  InitializeFireClass(InitializeImageModifierClass());
  InitializePaperClass(InitializeImageModifierClass());
  InitializeSquareFrameClasses(InitializeImageModifierClass());
  InitializeNonSquareFrameClass(InitializeImageModifierClass());
  InitializeSwitchClass(InitializeImageModifierClass());
  InitializeWeldClass(InitializeImageModifierClass());
  InitializeWhirlClass(InitializeImageModifierClass());
  InitializeRippleClass();
  InitializeRadialWaveClass(InitializeImageModifierClass());
  InitializeWhirlWindClass();
  InitializeRingClass(InitializeImageModifierClass());
  InitializeColorZoneClass(InitializeImageModifierClass());
  InitializeColorRingClass();
  InitializeColorRayClass();
}
