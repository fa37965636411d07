/*
 * Turns a material's fields into OpenGL state, recolours it, and keeps it consistent when script
 * fields or referenced objects change. EnableMaterial notes in restoreMask_ which switches it
 * flipped, and DisableMaterial reads that mask, so the two belong in pairs around one draw. The
 * colour setters calculate from saved_, a copy of the base colours and transparency, and write to
 * the live fields. Initialize takes that copy and WhenAttributeChanged refreshes it field by
 * field. Deletion, replacement and teardown of referenced objects all walk the one list that
 * ReferenceFields returns.
 */
#include "engine/3d/scene/material.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/scene_members.h"
#include "engine/3d/scene/texture.h"
#include "engine/geometry/distribution.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// A colour modifier's blend style lets its alpha through when it is empty
// or holds "Alpha" (bit 0).
constexpr uint32_t kBlendStyleAlpha = 1;

// Multiplies two channels as fractions of 255 and rounds down: 128 and 51 give 6528 / 255 = 25.
// The quotient cannot pass 255, so the cast loses nothing.
uint8_t Scaled(uint8_t channel, uint8_t saved) { return uint8_t(unsigned(channel) * saved / 255); }
// The clamp comes before the cast because converting an out-of-range float to a byte is undefined;
// 200 * 1.5 ends at 255.
uint8_t Times(uint8_t saved, float factor) { return uint8_t(std::clamp(saved * factor, 0.0f, 255.0f)); }

}  // namespace

Material* AsMaterial(NamedObject* object) { return dynamic_cast<Material*>(object); }

Material::Material(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, parent) {}

// Uses class id 0 while no "Material" type is registered.
Material::Material(const char* name, NamedObject* parent)
    : Material(RegisteredType("Material") ? RegisteredType("Material")->ClassID() : 0, name, parent) {}

void Material::SaveBaseColours() {
  // The values follow the member order of BaseColours, ambient first, which is not the order of
  // the script fields. Two swapped colours would still compile.
  saved_ = BaseColours{ambient, diffuse, specular, emission, transparency};
}

// Copies whatever the fields hold by now, so code that fills them directly, as MakeInBetween does,
// calls this afterwards.
void Material::Initialize() {
  SaveBaseColours();
  NamedObject::Initialize();
}

// ---- Drawing

bool Material::DiffuseCarriesTransparency() const {
  // At 0 the diffuse colour keeps its own alpha. Above 1 the term 1 - transparency would be
  // negative when EnableMaterial casts it to a byte.
  return transparency > 0 && transparency <= 1 && refraction == 1.0f;
}

void Material::EnableMaterial(Object3D* object) {
  RGBA shown = diffuse;
  // Only the local copy gets the new alpha, so the script field stays as set. A transparency of
  // 0.25 gives 0.75 * 255, cut to 191.
  if (DiffuseCarriesTransparency()) shown.alpha = uint8_t((1 - transparency) * 255);
  V3dMaterial(style, ambient, shown, specular, emission, shininess);
  // The mask describes one enabling only; enabling again before DisableMaterial would forget what
  // the first call switched.
  restoreMask_ = 0;
  if (style & kMaterialDecal) {
    // The bit is noted only if the test was off, so a test the caller had already enabled stays on
    // after DisableMaterial.
    if (!glIsEnabled(GL_ALPHA_TEST)) {
      glEnable(GL_ALPHA_TEST);
      restoreMask_ |= kRestoreAlphaTest;
    }
    // Fragments with an alpha of 0.5 or less are discarded and write neither colour nor depth.
    glAlphaFunc(GL_GREATER, 0.5f);
  }
  // Either the material or the drawn object can ask for luminous drawing, which takes the fog off;
  // with a null object the material alone decides.
  const bool luminous = (style & kMaterialLuminous) || (object && (object->draw3d_style & kDraw3DLuminous));
  if (luminous && glIsEnabled(GL_FOG)) {
    glDisable(GL_FOG);
    restoreMask_ |= kRestoreFog;
  }
  if ((style & kMaterialNoDepthTest) && glIsEnabled(GL_DEPTH_TEST)) {
    glDisable(GL_DEPTH_TEST);
    restoreMask_ |= kRestoreDepthTest;
  }
  if (style & kMaterialNoDepthWrite) {
    // The depth write mask is a value, not a glIsEnabled switch, so it is queried first. A mask
    // that is already off is left alone and not noted.
    GLboolean writes = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    if (writes) {
      glDepthMask(GL_FALSE);
      restoreMask_ |= kRestoreDepthWrite;
    }
  }
}

void Material::DisableMaterial() {
  if (restoreMask_ & kRestoreAlphaTest) glDisable(GL_ALPHA_TEST);
  if (restoreMask_ & kRestoreFog) glEnable(GL_FOG);
  if (restoreMask_ & kRestoreDepthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
  }
  if (restoreMask_ & kRestoreDepthWrite) glDepthMask(GL_TRUE);
  // With the mask empty, a repeated call flips no switches and merely sets the default colours
  // again.
  restoreMask_ = 0;
  // The colours end with the node too: a node drawn next without a material
  // would otherwise show this one's colours.
  SetDefaultColours();
}

void Material::SetDefaultColours() {
  const float ambientDefault[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  const float diffuseDefault[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  const float black[4] = {0, 0, 0, 1.0f};
  V3dMaterial(0, ambientDefault, diffuseDefault, black, black, 0);
}

void Material::ResetMaterial() {
  glPushMatrix();
  SetDefaultColours();
  glPopMatrix();
}

// Mixes the four numbers and four colours linearly, with t = 0 giving this material and t = 1 the
// other; t is not clamped. Transparencies 0.2 and 0.6 at t = 0.25 give 0.3. Style, maps and
// modifiers are not carried over and keep their initial values.
Material* Material::MakeInBetween(Material* other, float t, NamedObject* parent) {
  if (!other || !parent || !(parent->IsObjectOf("Geometry") || parent->IsObjectOf("World3D"))) return nullptr;
  auto* made = new Material(nullptr, parent);
  auto between = [t](float a, float b) { return a + (b - a) * t; };
  made->transparency = between(transparency, other->transparency);
  made->shininess = between(shininess, other->shininess);
  made->reflection = between(reflection, other->reflection);
  made->refraction = between(refraction, other->refraction);
  made->ambient = RGBABetween(ambient, other->ambient, t);
  made->diffuse = RGBABetween(diffuse, other->diffuse, t);
  made->specular = RGBABetween(specular, other->specular, t);
  made->emission = RGBABetween(emission, other->emission, t);
  // Has to follow the assignments, since it copies the mixed colours into saved_ for the colour
  // setters.
  made->Initialize();
  return made;
}

// ---- Colour interface

bool Material::IsColourModifierWithAlpha() const {
  auto* drawable = dynamic_cast<NamedDrawingObject*>(clr_modifier);
  if (!drawable || !(drawable->ObjTag() & kTagColorModifier)) return false;
  TaggedValue blend;
  // A modifier without the attribute counts as letting alpha through, as does a value that is no
  // number or is 0. Otherwise bit 0 decides: 3 passes, 2 does not.
  if (!clr_modifier->GetAttributeValue("blend_style", blend)) return true;
  const std::optional<double> bits = drawable_natives::NumberOf(blend);
  return !bits || *bits == 0 || (uint32_t(*bits) & kBlendStyleAlpha);
}

bool Material::IsTransparentMaterial() {
  // The opaque style overrides every later test, even a transparency above 0 or a colour with
  // alpha below 255.
  if (style & kMaterialOpaque) return false;
  if (transparency > 0 && refraction == 1.0f) return true;
  for (const RGBA& c : {ambient, diffuse, specular, emission})
    if (c.alpha < 255) return true;
  if (IsColourModifierWithAlpha()) return true;
  // The diffuse texture is asked last, when nothing in the material itself has settled the
  // question.
  if (auto* texture = dynamic_cast<Texture*>(diffuse_map)) return texture->IsTransparentMaterial();
  return false;
}

void Material::MaterialSetFillColor(const RGBA& colour, bool /*changeAlpha*/) {
  diffuse = colour;
  auto tint = [&colour](RGBA& target, const RGBA& saved) {
    // Tints from the saved colour, not the live one, so repeated fills do not darken further:
    // saved 200 under a fill of 128 gives 100 each time. Alpha is left as it is.
    target.red = Scaled(colour.red, saved.red);
    target.green = Scaled(colour.green, saved.green);
    target.blue = Scaled(colour.blue, saved.blue);
  };
  tint(ambient, saved_.ambient);
  tint(specular, saved_.specular);
  tint(emission, saved_.emission);
  // The fill becomes the base diffuse, so later intensities scale this colour.
  saved_.diffuse = colour;
}

// Expects four factors: red, green, blue, alpha. Since each result starts from saved_, calls
// replace one another instead of accumulating.
void Material::MaterialSetRGBAIntensity(float* factors) {
  diffuse = RGBA{Times(saved_.diffuse.red, factors[0]), Times(saved_.diffuse.green, factors[1]),
                 Times(saved_.diffuse.blue, factors[2]), Times(saved_.diffuse.alpha, factors[3])};
  // Ambient and specular follow the scaled diffuse colour rather than the factors: saved diffuse
  // 200 at 0.5 becomes 100, and a saved ambient of 51 becomes 51 * 100 / 255 = 20. Emission below
  // takes the factors directly.
  auto follow = [this](RGBA& target, const RGBA& saved) {
    target.red = Scaled(diffuse.red, saved.red);
    target.green = Scaled(diffuse.green, saved.green);
    target.blue = Scaled(diffuse.blue, saved.blue);
  };
  follow(ambient, saved_.ambient);
  follow(specular, saved_.specular);
  emission = RGBA{Times(saved_.emission.red, factors[0]), Times(saved_.emission.green, factors[1]),
                  Times(saved_.emission.blue, factors[2]), Times(saved_.emission.alpha, factors[3])};
  // The test reads the alpha just scaled. With saved alpha 255 and saved transparency 0.2, a
  // factor of 1 keeps alpha 255 and gives 1 - 0.8 = 0.2; a factor of 0.5 gives alpha 127 and
  // transparency 0.5.
  if (diffuse.alpha == 255 && saved_.transparency <= 0.95f)
    transparency = 1 - (1 - saved_.transparency) * factors[3];
  else
    transparency = 1 - factors[3];
}

// Reports the base colour, so intensities applied since do not show. Alpha comes from the saved
// transparency: 0.5 gives 127.
RGBA Material::MaterialRGBA() {
  return RGBA{saved_.diffuse.red, saved_.diffuse.green, saved_.diffuse.blue,
              uint8_t((1 - saved_.transparency) * 255)};
}

// The intensities SetRGBAIntensity applied: current over saved diffuse per
// channel, full where the saved channel is 0.
RGBA Material::MaterialRGBAIntensity() {
  auto ratio = [](uint8_t now, uint8_t saved) {
    // The zero test prevents a division by zero, and the cap holds a live channel brighter than
    // its base at 255. A live 100 over a saved 200 gives 127.
    return saved == 0 ? uint8_t(255) : uint8_t(std::min(255u, unsigned(now) * 255u / saved));
  };
  return RGBA{ratio(diffuse.red, saved_.diffuse.red), ratio(diffuse.green, saved_.diffuse.green),
              ratio(diffuse.blue, saved_.diffuse.blue), uint8_t((1 - saved_.transparency) * 255)};
}

void Material::ReleaseTextures() {
  V3dClearTexture(cubeMapTexture);
  V3dClearTexture(reflectionTexture);
  V3dClearTexture(refractionTexture);
}

// Reaches past the material's own three textures to the referenced maps; the cast skips a map that
// is null or no Texture.
void Material::ClearDeviceHandle() {
  ReleaseTextures();
  for (NamedObject* map : {diffuse_map, bump_map, specular_map, displace_map})
    if (auto* texture = dynamic_cast<Texture*>(map)) texture->ClearDeviceHandle();
}

void Material::ReleaseWorldCubeFaces() {
  for (NamedObject* above = ParentObject(); above; above = above->ParentObject()) {
    if (auto* world = dynamic_cast<Model3D*>(above)) {
      for (NamedObject* face : {world->xPosFace, world->xNegFace, world->yPosFace, world->yNegFace, world->zPosFace,
                                world->zNegFace})
        if (auto* texture = dynamic_cast<Texture*>(face)) texture->ClearDeviceHandle();
      // Stops at the nearest enclosing world; worlds further up keep their faces.
      return;
    }
  }
}

// ---- Changes

void (*Material::diffuseMapChanged)(Material& material) = nullptr;

bool Material::AllowAttrChange(void* member, TaggedValue& newValue) {
  const std::pair<const float*, const char*> numbers[] = {
      {&shininess, "shininess"},       {&bump_offset, "bump_offset"},   {&displace_max, "displace_max"},
      {&displace_min, "displace_min"}, {&transparency, "transparency"}, {&refraction, "refraction"},
      {&reflection, "reflection"},     {&softness, "softness"}};
  for (const auto& [number, attribute] : numbers) {
    // The field is recognised by its address, so only these eight numbers are examined here.
    if (member != number) continue;
    // The drawing computes texture coordinates and alphas from these: a
    // value that is no finite float is refused.
    const std::optional<double> value = drawable_natives::NumberOf(newValue);
    // Finiteness is tested after narrowing to float, so 1e39, finite as a double, is refused too.
    // A value that is no number passes on to the base class.
    if (value && !std::isfinite(float(*value))) {
      if (g_scriptContext)
        g_scriptContext->LogFault(std::string("Material \"") + (Name() ? Name() : "") + "\": \"" + attribute +
                                  "\" takes only a finite number; the value is refused");
      return false;
    }
  }
  return NamedObject::AllowAttrChange(member, newValue);
}

void Material::WhenAttributeChanged(void* member) {
  if (member == &reflection) {
    // Without reflection the texture has no use, so it is let go at once; refraction at 1 and
    // transparency at 0 do the same for the refraction texture.
    if (reflection == 0) V3dClearTexture(reflectionTexture);
  } else if (member == &refraction) {
    if (refraction == 1.0f) V3dClearTexture(refractionTexture);
  } else if (member == &transparency) {
    // A script write becomes the new base for later intensities, as it does for the four colours
    // below.
    saved_.transparency = transparency;
    if (transparency == 0) V3dClearTexture(refractionTexture);
  } else if (WithinField(member, ambient)) {
    saved_.ambient = ambient;
  } else if (WithinField(member, diffuse)) {
    saved_.diffuse = diffuse;
  } else if (WithinField(member, specular)) {
    saved_.specular = specular;
  } else if (WithinField(member, emission)) {
    saved_.emission = emission;
  } else if (member == &tex_width || member == &tex_height) {
    int32_t& side = member == &tex_width ? tex_width : tex_height;
    // Rewrites the changed side in place before the textures of the old size are released.
    side = RoundDownToPowerOfTwo(side);
    ReleaseTextures();
  } else if (member == &dyn_sides) {
    V3dClearTexture(cubeMapTexture);
    ReleaseWorldCubeFaces();
  } else if (member == &diffuse_map && diffuseMapChanged) {
    diffuseMapChanged(*this);
  }
  NamedObject::WhenAttributeChanged(member);
}

// Hands out addresses so that callers can clear or replace the fields. A new reference field must
// be added here, or it would keep pointing at a deleted object. The order decides which field
// RefObjectDeleted reports.
std::array<NamedObject**, 11> Material::ReferenceFields() {
  return {&diffuse_map,  &bump_map,      &specular_map, &displace_map, &shadow_light, &tex_modifier,
          &spec_modifier, &clr_modifier, &ref_modifier, &vex_modifier, &flash_animate};
}

void* Material::RefObjectDeleted(NamedObject* gone) {
  void* first = nullptr;
  for (NamedObject** field : ReferenceFields()) {
    // Goes on after a match, because one object may sit in several fields: as both diffuse_map and
    // bump_map it is cleared from both, and the address of diffuse_map is returned.
    if (!gone || *field != gone) continue;
    *field = nullptr;
    if (!first) first = field;
  }
  return first ? first : NamedObject::RefObjectDeleted(gone);
}

// The test for a null old object keeps empty fields from matching and being filled with the new
// one.
void Material::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** field : ReferenceFields())
    if (old && *field == old) *field = now;
  NamedObject::RefObjectChanged(old, now);
}

void Material::BeforeChildClearance() {
  for (NamedObject** field : ReferenceFields()) {
    // Gives the reference back once per field, so an object held in two fields is released twice;
    // clearing the field keeps later steps from using it.
    if (*field) (*field)->SubRefObject(this);
    *field = nullptr;
  }
  NamedObject::BeforeChildClearance();
}

void Material::Clearance() {
  ReleaseTextures();
  NamedObject::Clearance();
}
