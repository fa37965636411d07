/*
 * Registers the script classes of the image filters and collects the names of those meant for the
 * catalogue. An ImageModifierClassType adds its name to one shared list while it is constructed,
 * so the order of the list is the order of construction. InitializeImageModifierClasses empties
 * that list and then calls the registration functions in turn, most of them with the ImageModifier
 * class as super class. ListedImageFilterClasses hands out the result.
 */
#include "engine/platform/image/modifiers/image_modifier_classes.h"

#include "engine/platform/image/modifiers/edge_modifier.h"
#include "engine/platform/image/modifiers/eliminate_object_smooth.h"
#include "engine/platform/image/modifiers/image_auto_adjust.h"
#include "engine/platform/image/modifiers/image_bc_modifier.h"
#include "engine/platform/image/modifiers/image_bevel.h"
#include "engine/platform/image/modifiers/image_blend.h"
#include "engine/platform/image/modifiers/image_border.h"
#include "engine/platform/image/modifiers/image_color_bal.h"
#include "engine/platform/image/modifiers/image_color_ray.h"
#include "engine/platform/image/modifiers/image_color_zone.h"
#include "engine/platform/image/modifiers/image_cutoff_color.h"
#include "engine/platform/image/modifiers/image_deform.h"
#include "engine/platform/image/modifiers/image_displace.h"
#include "engine/platform/image/modifiers/image_edge_mark.h"
#include "engine/platform/image/modifiers/image_emboss.h"
#include "engine/platform/image/modifiers/image_fire.h"
#include "engine/platform/image/modifiers/image_gaussian_blur.h"
#include "engine/platform/image/modifiers/image_halftone.h"
#include "engine/platform/image/modifiers/image_hue.h"
#include "engine/platform/image/modifiers/image_invert.h"
#include "engine/platform/image/modifiers/image_modifier.h"
#include "engine/platform/image/modifiers/image_modifier_group.h"
#include "engine/platform/image/modifiers/image_noise.h"
#include "engine/platform/image/modifiers/image_non_square_frame.h"
#include "engine/platform/image/modifiers/image_paper.h"
#include "engine/platform/image/modifiers/image_radial_wave.h"
#include "engine/platform/image/modifiers/image_replacement.h"
#include "engine/platform/image/modifiers/image_ring.h"
#include "engine/platform/image/modifiers/image_shadow.h"
#include "engine/platform/image/modifiers/image_square_frame.h"
#include "engine/platform/image/modifiers/image_switch.h"
#include "engine/platform/image/modifiers/image_turbu_mod.h"
#include "engine/platform/image/modifiers/image_whirl.h"
#include "engine/platform/image/modifiers/lighten.h"
#include "engine/platform/image/modifiers/max_filter.h"
#include "engine/platform/image/modifiers/median_filter.h"
#include "engine/platform/image/modifiers/sponge.h"
#include "engine/platform/image/modifiers/spot_light_effect.h"
#include "engine/platform/image/modifiers/texturizer.h"
#include "engine/platform/image/modifiers/vignette.h"
#include "engine/platform/image/modifiers/window_3x3.h"

namespace {

// The list is built at the first call, so it is ready even for a class type constructed during
// static initialisation.
std::vector<std::string>& ListedClasses() {
  static std::vector<std::string> listed;
  return listed;
}

}  // namespace

// Only the pointers to category and title are kept, so both texts must outlive the class type.
// String literals do, such as the "Noise" and "Gaussian Noise" of ImageNoise.
ImageModifierClassType::ImageModifierClassType(const char* name, ObjType* super, const char* category,
                                               const char* title, bool listed)
    : ObjClass(name, super), category_(category), title_(title), listed_(listed) {
  // Unlike the two texts, the name is copied. It stays in the list until the next registration
  // clears it.
  if (listed) ListedClasses().emplace_back(name);
}

// Returns the live list, not a copy: the next registration empties it, which invalidates iterators
// and references to its elements.
const std::vector<std::string>& ListedImageFilterClasses() { return ListedClasses(); }

// The inner call runs first because its result is the argument, so ImageModifier exists before the
// group class is made under it. A repeated call makes no second group, since
// InitializeModifierGroupClass returns early once the name is registered.
void InitializeImageModifierBaseClass() { InitializeModifierGroupClass(InitializeImageModifierClass()); }

// The filter classes in their order of registration; a script that lists
// the classes gets them in this order.
void InitializeImageModifierClasses() {
  // Has to precede the first registration: the constructors only append, so clearing later would
  // lose names, and not clearing would leave those of an earlier round in front.
  ListedClasses().clear();
  InitializeInvertClass(InitializeImageModifierClass());
  InitializeColorBalClass(InitializeImageModifierClass());
  InitializeBrightContrastClass(InitializeImageModifierClass());
  InitializeLightenClass(InitializeImageModifierClass());
  InitializeDarkenClass(InitializeImageModifierClass());
  InitializeSpongeClass(InitializeImageModifierClass());
  InitializeReplacementClass(InitializeImageModifierClass());
  InitializeHueClass(InitializeImageModifierClass());
  InitializeSwitchClass(InitializeImageModifierClass());
  InitializeWeldClass(InitializeImageModifierClass());
  InitializeAutoAdjustClass(InitializeImageModifierClass());
  InitializeBlendClass(InitializeImageModifierClass());
  InitializeCutoffColorClass(InitializeImageModifierClass());
  InitializeGaussianBlurClass(InitializeImageModifierClass());
  InitializeEliminateObjectSmoothClass(InitializeImageModifierClass());
  // The border class gets as super class what InitializeEmbossClasses returns, so the emboss
  // classes must be registered first; the nesting ensures it.
  InitializeBorderClass(InitializeEmbossClasses(InitializeImageModifierClass()));
  InitializeTexturizerClass(InitializeImageModifierClass());
  InitializeEdgeMarkClass(InitializeImageModifierClass());
  InitializeEdgeClasses(InitializeImageModifierClass());
  InitializeImageHalftoneClass(InitializeImageModifierClass());
  InitializeWhirlClass(InitializeImageModifierClass());
  // No super class is passed here, so InitializeRippleClass has to find its own.
  InitializeRippleClass();
  InitializeWaveClass(InitializeImageModifierClass());
  InitializeRadialWaveClass(InitializeImageModifierClass());
  InitializeWindClass(InitializeImageModifierClass());
  InitializeWhirlWindClass();
  InitializeFluffyClass(InitializeImageModifierClass());
  InitializeDeformClass(InitializeImageModifierClass());
  InitializeDisplaceClass(InitializeImageModifierClass());
  InitializeShadowClass(InitializeImageModifierClass());
  InitializeBevelClass(InitializeImageModifierClass());
  InitializeFireClass(InitializeImageModifierClass());
  InitializePaperClass(InitializeImageModifierClass());
  InitializeSquareFrameClasses(InitializeImageModifierClass());
  InitializeNonSquareFrameClass(InitializeImageModifierClass());
  InitializeVignetteClass(InitializeImageModifierClass());
  // This call constructs its class type with listed set to true, which puts "ImageNoise" behind
  // the names added so far. Moving the line moves the entry in the list.
  InitializeImageNoiseClass(InitializeImageModifierClass());
  InitializeRingClass(InitializeImageModifierClass());
  InitializeColorZoneClass(InitializeImageModifierClass());
  InitializeColorRingClass();
  InitializeColorRayClass();
  InitializeMaxFilterClass(InitializeImageModifierClass());
  InitializeMinFilterClass(InitializeImageModifierClass());
  InitializeMedianFilterClass(InitializeImageModifierClass());
  InitializeWindow3x3Class(InitializeImageModifierClass());
  InitializeLightEffectClasses(InitializeImageModifierClass());
  InitializeTurbuModClass(InitializeImageModifierClass());
}
