/*
 * Script built-ins that pass programs, documents, addresses and folders to the launcher functions,
 * and that query or set a few system properties. The two 3D queries share Probe3D, which runs a
 * replaceable probe and keeps its findings in the application context; whichever query comes first
 * pays for it, and later ones read the stored state.
 */
#include "engine/app/library/launch_builtins.h"

#include <cstring>

#include "engine/app/app_context.h"
#include "engine/app/library/library_values.h"
#include "engine/app/os_registry.h"
#include "engine/app/program_launcher.h"
#include "engine/os/gl_context.h"
#include "engine/os/surface.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/name_enum_value.h"
#include "engine/script/types/type_enum.h"

namespace launch_builtins {

namespace {

using namespace object_natives::values;

// The side of the square off-screen picture the probe draws on.
constexpr int kProbeSide = 16;

// Creates a small off-screen context just to read the driver's data. A failure at any step gives
// no result, which callers can tell from a driver that reports no capabilities.
std::optional<GLProbeResult> ProbeOpenGL() {
  std::unique_ptr<os::Surface> surface = os::Surface::Create(kProbeSide, kProbeSide);
  if (!surface) return std::nullopt;
  std::unique_ptr<os::GLContext> gl = os::GLContext::CreateOffscreen(*surface);
  if (!gl) return std::nullopt;
  // Noted before the probe's context becomes current, so that the caller's drawing context can be
  // put back.
  os::GLContext* previous = os::GLContext::Current();
  std::optional<GLProbeResult> result;
  if (gl->MakeCurrent()) {
    if (const auto driver = os::GLContext::CurrentDriverInfo()) {
      const GLCapabilities caps = CapabilitiesFromDriver(*driver);
      result = GLProbeResult{caps.capabilityBits, caps.quirkBits, driver->renderer, driver->maxTextureSize};
    }
  }
  // Runs after a failed probe too. It also comes before `gl` and then `surface` are destroyed on
  // return, so the probe's context is no longer the current one when it goes.
  if (previous)
    previous->MakeCurrent();
  else
    os::GLContext::ReleaseCurrent();
  return result;
}

GLProbe g_probe = ProbeOpenGL;

// The CharSet code of a name; none for a name that is not one.
std::optional<unsigned short> CharSetCode(const char* name) {
  auto* type = dynamic_cast<TypeEnum*>(RegisteredType("CharSet"));
  if (!type || !name) return std::nullopt;
  for (NameEnumValue* e = type->FirstEnumerator(); e; e = type->NextEnumerator(e))
    if (e->Name() && std::strcmp(e->Name(), name) == 0) return e->code;
  return std::nullopt;
}

unsigned long SetText(TaggedValue& result, const char* text) {
  object_natives::SetText(result, text, kKernelString);
  return 0;
}

}  // namespace

void SetGLProbe(GLProbe probe) { g_probe = probe ? probe : ProbeOpenGL; }

uint32_t Probe3D(AppContext& context) {
  LibrarySystemState& state = context.librarySystem;
  // The renderer name doubles as the mark that the probe has run. It is set even after a failure,
  // as "Unknown", so a failed probe is remembered with its 0 bits and not repeated.
  if (state.rendererName) return state.system3DCap;
  const std::optional<GLProbeResult> found = g_probe();
  const GLProbeResult probe = found.value_or(GLProbeResult{});
  uint32_t bits = 0;
  if (probe.capabilityBits & kGLCapAccelerated) bits |= k3DAccelerated;
  if (probe.capabilityBits & kGLCapTextureCubeMap) bits |= k3DCubeMap;
  if (probe.capabilityBits & kGLCapMultitexture) bits |= k3DMultiTexture;
  if (found && !(probe.quirkBits & kGLQuirkOldDriver)) bits |= k3DShadow;
  state.system3DCap = bits;
  state.rendererName = probe.renderer.empty() ? "Unknown" : probe.renderer;
  state.maxTextureSize = probe.maxTextureSize;
  // A size of 0 means the probe learned none, and the limit in use is left alone.
  if (probe.maxTextureSize > 0) SetDriverMaxTextureSize(probe.maxTextureSize);
  return bits;
}

LIBRARY_NATIVE(LaunchApp) {
  enum Parameter : size_t { kApp, kData };
  const char* app = TextArg(args, kApp);
  SetBool(result, app && LaunchAppWithConfirmation(app, TextArg(args, kData), true));
  return 0;
}

LIBRARY_NATIVE(LaunchAppForFile) {
  enum Parameter : size_t { kFile, kWarning };
  const char* file = TextArg(args, kFile);
  SetBool(result, file && OpenWithAssociatedProgram(file, BoolArg(args, kWarning, true)));
  return 0;
}

LIBRARY_NATIVE(LaunchWebBrowser) {
  enum Parameter : size_t { kFile };
  const char* file = TextArg(args, kFile);
  if (file && IsBrowserAddress(file) && OpenInDefaultBrowser(file)) {
    SetBool(result, true);
    return 0;
  }
  // Addresses of other schemes are not handed to a browser at all.
  if (file && IsBrowserAddress(file)) StartLaunchMessage("Error", "@Okay", "Can't find a default web browser");
  SetBool(result, false);
  return 0;
}

LIBRARY_NATIVE(LaunchFileExplorer) {
  enum Parameter : size_t { kFile };
  ExploreFolder(TextArg(args, kFile));
  return 0;
}

LIBRARY_NATIVE(GetOSRegitryValue) {
  enum Parameter : size_t { kKey };
  const std::optional<std::string> value = GetOSRegistryString(TextArg(args, kKey));
  // A value that is not found is passed on as null and not as an empty string.
  return SetText(result, value ? value->c_str() : nullptr);
}

LIBRARY_NATIVE(SetDefaultCharSet) {
  enum Parameter : size_t { kCharSet };
  const std::optional<unsigned short> code = CharSetCode(TextArg(args, kCharSet));
  if (!code || !g_appContext || !g_appContext->deviceFonts) return 0;
  AppContext& context = *g_appContext;
  FontNode* font = context.GetFont(self, nullptr, 0, 400, 16, *code, 0.0, nullptr, 1);
  // The old default is let go only after this check, so an unavailable font leaves it in place and
  // locked.
  if (!font) return 0;
  if (FontNode* previous = context.deviceFonts->DefaultFont()) context.UnlockFont(previous);
  context.LockFont(font);
  context.deviceFonts->SetDefaultFont(font);
  return 0;
}

LIBRARY_NATIVE(ShowWaitingCursor) {
  enum Parameter : size_t { kShow };
  if (!g_appContext) return 0;
  // The cast gives null when the application's model is not a drawing object.
  g_appContext->ShowWaitingCursor(BoolArg(args, kShow, false),
                                  dynamic_cast<NamedDrawingObject*>(g_appContext->appModel));
  return 0;
}

LIBRARY_NATIVE(Get3DCapibility) {
  Value v = ZeroValue();
  v.u = g_appContext ? Probe3D(*g_appContext) : 0;
  library_values::SetValue(result, RegisteredType("System3DCap"), v);
  return 0;
}

LIBRARY_NATIVE(Get3DRenderer) {
  if (!g_appContext) return SetText(result, nullptr);
  // Called for its effect: it guarantees that the renderer name is set, which the next line relies
  // on when it dereferences it.
  Probe3D(*g_appContext);
  return SetText(result, g_appContext->librarySystem.rendererName->c_str());
}

}  // namespace launch_builtins
