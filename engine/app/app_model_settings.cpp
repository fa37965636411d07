// The application object and its settings: what the persistent settings
// entry gives the application at start and takes from it at the end, and
// the application's internet address.
#include <strings.h>

#include <algorithm>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/app/app_setting.h"
#include "engine/app/persistent_registry.h"
#include "engine/core/memory.h"
#include "engine/platform/win_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr const char* kSettingsGroup = "settings";
constexpr const char* kSettingsClass = "AppSetting";
constexpr unsigned long kStyleFullScreenOrIconized = kCompositeStyleFullScreen | (1ul << 6);

// Null when the class is not registered, which a void type also stands for, or when the loaded
// object is no AppSetting; both callers then change nothing.
AppSetting* LoadSettingsEntry() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(kSettingsClass) : nullptr;
  if (!type || type == KernelType(kKernelVoid)) return nullptr;
  return dynamic_cast<AppSetting*>(LoadRegistry(kSettingsGroup, kSettingsClass, type, true));
}

// The old text is freed before the new one is copied, so `with` must not be the same buffer as
// `text`.
void ReplaceText(char*& text, const char* with) {
  MemFree(text);
  text = with ? NewString(with) : nullptr;
}

// `to` must not be `from`, or ReplaceText would free the title before copying it. Window style,
// interface style and options are among what is left alone.
void CopyRememberedSettings(const AppSetting& from, AppSetting& to) {
  to.nativeLanguage = from.nativeLanguage;
  to.refLanguage = from.refLanguage;
  to.winRect = from.winRect;
  to.appStyle = from.appStyle;
  to.hintDelay = from.hintDelay;
  to.fontScale = from.fontScale;
  to.scalarUnit = from.scalarUnit;
  ReplaceText(to.title, from.title);
  to.displayWidth = from.displayWidth;
  to.displayHeight = from.displayHeight;
  to.colorMode = from.colorMode;
}

bool IsInternetScheme(const std::string& address) {
  return strncasecmp(address.c_str(), "http://", 7) == 0 || strncasecmp(address.c_str(), "https://", 8) == 0 ||
         strncasecmp(address.c_str(), "ftp://", 6) == 0;
}

}  // namespace

void AppModel::GetAppRegistry() {
  AppContext* context = g_appContext;
  AppSetting* entry = context ? LoadSettingsEntry() : nullptr;
  if (!entry) return;
  // Done whether or not the entry came from a file. The font scale has to reach the context's
  // settings too, because GetEnvironment sets the context's scale from them and would undo the one
  // taken below.
  if (context->settings && context->settings != entry) CopyRememberedSettings(*entry, *context->settings);
  // An entry without this flag gives the application nothing; it then keeps its own position,
  // style and title.
  if (entry->flags & kObjReadFromFile) {
    nativeLanguage = entry->nativeLanguage;
    refLanguage = entry->refLanguage;
    win_x = entry->winRect.x;
    win_y = entry->winRect.y;
    win_width = entry->winRect.w;
    win_height = entry->winRect.h;
    context->hintDelay = uint32_t(entry->hintDelay);
    context->fontScale = entry->fontScale;
    appStyle = entry->appStyle;
    scalarUnit = entry->scalarUnit;
    ReplaceText(title, entry->title);
    if (entry->winStyle & kCompositeStyleFullScreen) {
      win_style |= kCompositeStyleFullScreen;
      if (win_x != kCompositeUnset) restoreRect = entry->winRect;
    } else {
      win_style &= ~kCompositeStyleFullScreen;
    }
  } else if (win_style & kStyleFullScreenOrIconized) {
    // With nothing saved, restoreRect takes the position alone. Its size stays as it is, and
    // SetAppRegistry uses restoreRect only when both sizes are above zero.
    restoreRect.x = win_x;
    restoreRect.y = win_y;
  }
  // The entry is read again from its file when it is next wanted.
  if (entry != context->settings) {
    // The context's own settings object must live on, as GetEnvironment keeps handing it out.
    entry->Remove();
    TreeNode::Free(entry);
  }
}

void AppModel::SetAppRegistry() {
  AppContext* context = g_appContext;
  AppSetting* entry = context ? LoadSettingsEntry() : nullptr;
  if (!entry) return;
  entry->nativeLanguage = nativeLanguage;
  entry->refLanguage = refLanguage;
  // A restoreRect of 800 by 600 is saved even while the window measures 1920 by 1080. With a width
  // or height of 0 the present rectangle is taken.
  if (restoreRect.w > 0 && restoreRect.h > 0)
    entry->winRect = restoreRect;
  else
    entry->winRect = XYWH{win_x, win_y, win_width, win_height};
  // Only the full-screen bit changes; the entry's other style bits stay as loaded.
  entry->winStyle =
      (entry->winStyle & ~uint32_t(kCompositeStyleFullScreen)) | uint32_t(win_style & kCompositeStyleFullScreen);
  entry->hintDelay = int32_t(context->hintDelay);
  entry->fontScale = context->fontScale;
  entry->appStyle = appStyle;
  entry->scalarUnit = scalarUnit;
  ReplaceText(entry->title, title);
}

void AppModel::WhenAttributeChanged(void* member) {
  if (member == &scalarUnit) {
    DrawingComposite::WhenAttributeChanged(member);
    if (EnvironmentChanged(kEnvironmentScalarUnit)) UpdateSelf(0);
    return;
  }
  AppContext* context = g_appContext;
  if (member != &internetAddress || !context) {
    DrawingComposite::WhenAttributeChanged(member);
    return;
  }
  AppSetting* settings = context->GetEnvironment(this);
  if (!settings) return;
  if (!internetAddress) {
    ReplaceText(settings->internetAddress, nullptr);
    return;
  }
  std::string address = internetAddress;
  // Done first, so that the scheme test and the search for '/' see one kind of separator. Another
  // scheme ends the change here, with the stored address and path as they were.
  std::replace(address.begin(), address.end(), '\\', '/');
  if (!IsInternetScheme(address)) return;
  // The path starts at the third '/', after the host.
  size_t slash = address.find('/');
  // For "http:" the first two slashes stand at 5 and 6. After a host of four letters the third is
  // at 11, so the path begins there and the address is cut to 11 characters.
  for (int skip = 0; skip < 2 && slash != std::string::npos; ++skip) slash = address.find('/', slash + 1);
  if (slash == std::string::npos) {
    // (Assigning the literal "/" here draws a false -Wrestrict from GCC 12 at -O2.)
    context->internetPath.assign(1, '/');
  } else {
    context->internetPath = address.substr(slash);
    address.resize(slash);
  }
  ReplaceText(settings->internetAddress, address.c_str());
  // The application's objects find their place through its entry.
  if (!context->workingPath.empty())
    fileIndex = context->RegisterNewFileIndex(context->workingPath.c_str(), settings->internetAddress,
                                              context->internetPath.c_str());
}

void AppModel::SetAppTitle(const char* text) {
  if (!window) return;
  window->SetTitle(text ? text : title ? title : Name());
}

