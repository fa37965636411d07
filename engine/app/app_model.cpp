#include "engine/app/app_model.h"

#include <strings.h>

#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/app/app_context.h"
#include "engine/app/app_setting.h"
#include "engine/app/message_box.h"
#include "engine/app/package.h"
#include "engine/app/persistent_registry.h"
#include "engine/app/run_time_limit.h"
#include "engine/app/system_folder.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/os/display.h"
#include "engine/platform/display_metrics.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_object.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/content/content_store.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/system/object_clipboard.h"
#include "engine/script/system/plugins.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

bool g_quitOnMainWindowClose = true;

namespace {

bool IsPackageFile(const char* path) {
  const char* extension = GetFileNameExt(path);
  return extension && strcasecmp(extension, "ypkg") == 0;
}

// The special folder codes of the folder source.
constexpr int kFolderDocuments = 3;
constexpr int kFolderDesktop = 0;
constexpr int kFolderApplicationData = 12;

// Object state of the about frame's application.
constexpr unsigned long kAboutFrameState = 0x2010000ul;

const char* TextOrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

bool Quitting() { return g_appContext && (g_appContext->StateFlags & kStateQuit); }

// A command line that begins with the name of a special folder, followed by
// a separator or nothing, begins with that folder instead.
std::string WithSpecialFolder(std::string_view text) {
  static constexpr struct {
    std::string_view name;
    int code;
  } kFolders[] = {
      {"My Documents", kFolderDocuments}, {"Desktop", kFolderDesktop}, {"Application Data", kFolderApplicationData}};
  for (const auto& folder : kFolders) {
    if (!text.starts_with(folder.name)) continue;
    const std::string_view rest = text.substr(folder.name.size());
    if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') continue;
    char* path = GetSpecialFolder(folder.code);
    if (!path) break;
    std::string replaced = std::string(path) + std::string(rest);
    MemFree(path);
    return replaced;
  }
  return std::string(text);
}

// The application file of a command line: without its leading blanks, one
// leading and one trailing double quote.
std::string ApplicationFileOf(const char* commandLine) {
  std::string text = WithSpecialFolder(commandLine ? commandLine : "");
  const size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  if (!text.empty() && text.front() == '"') text.erase(0, 1);
  if (!text.empty() && text.back() == '"') text.pop_back();
  return text;
}

bool IsCompiledForm(const char* path) {
  const char* extension = GetFileNameExt(path);
  return extension && (strcasecmp(extension, "ybin") == 0 || strcasecmp(extension, "yexe") == 0);
}

// The folder of the running program, from /proc (the first word of the
// process's command line may be a bare name).
std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

std::string DisplayDescription(int width, int height, int bits) {
  std::string text;
  if (width > 0) text = std::to_string(width) + " X " + std::to_string(height);
  switch (bits) {
    case 0:
      break;
    case 8:
      text += ", 256 Colors";
      break;
    case 16:
      text += ", High Color (16 bit)";
      break;
    case 24:
      text += ", True Color (24 bit)";
      break;
    case 32:
      text += ", True Color (32 bit)";
      break;
    default:
      text += " " + std::to_string(bits) + " bit color depth";
      break;
  }
  return text;
}

// The answers of the display-change confirmation.
enum ConfirmAnswer : int { kConfirmChange = 0, kConfirmIgnore = 1, kConfirmQuit = 2 };

}  // namespace

int ColorDepthBits(int16_t code) {
  switch (code) {
    case 1:
      return 4;
    case 2:
      return 8;
    case 3:
      return 16;
    case 4:
      return 24;
    case 5:
      return 32;
    default:
      return 0;
  }
}

// ---- Construction ------------------------------------------------------------------------

AppModel::AppModel(const char* name)
    : AppModel(KernelType(kKernelAppModel) ? KernelType(kKernelAppModel)->ClassID() : 0, name) {}

AppModel::AppModel(unsigned long classId, const char* name) : DrawingComposite(classId, name) { initialize(); }

AppModel::~AppModel() { CloseDisplay(); }

void AppModel::initialize() {
  scalarUnit = 2;
  modelFlags = 0;
  appStyle = 0;
}

// ---- Start-up ----------------------------------------------------------------------------

void AppModel::AppInitialize(const char* commandLine) {
  AppContext* context = g_appContext;
  if (!context) return;
  context->StateFlags &= ~kStateStartUp;
  appFile = ApplicationFileOf(commandLine);
  context->appModel = this;
  if (programFolder.empty()) programFolder = ProgramFolder();
  if (context->systemPath.empty()) context->systemPath = SystemFolderSetting();
  if (context->systemPath.empty() && !context->studioPath.empty()) context->systemPath = context->studioPath;
  if (context->workingPath.empty() && !appFile.empty()) context->workingPath = GetFilePath(appFile.c_str());
}

void AppModel::StartApplication() {
  OpenDisplay();
  LoadPlugins("preload");
  LoadApplication(appFile.empty() ? nullptr : appFile.c_str(), 4);
  // The limit counts from the end of loading: a start slowed down by a busy
  // machine does not eat into the time the application runs.
  if (display_ && runTimeLimitMs && g_appContext)
    runTimeLimit_ = std::make_unique<RunTimeLimit>(display_->Loop(), g_appContext->StateFlags, *runTimeLimitMs);
  DispatchEvents();
  // The application let go of the loop: its teardown (exit blocks, the
  // settings and values written at exit) is never cut short by the limit.
  StopRunTimeLimit();
}

void AppModel::StopRunTimeLimit() {
  if (!runTimeLimit_) return;
  timedOut_ = runTimeLimit_->Expired();
  runTimeLimit_.reset();
}

void AppModel::OpenDisplay() {
  AppContext* context = g_appContext;
  if (!context || context->display) return;
  display_ = os::Display::Open();
  if (!display_) return;
  context->display = display_.get();
  LoadDisplayMetrics(*context, context->drawGC);
  if (!context->desktopWindow) context->desktopWindow = CreateDesktopTop();
  os::EventLoop& loop = display_->Loop();
  context->timeOuts.InitializeTimer(context, &loop);
  // A preload worker that ends wakes the loop, which then applies its
  // result; one whose target went away is freed through kWmUser + 107.
  context->Content().announceFinished = [context] { context->PostMainMessage(kMsgPreloadFinished); };
  context->Content().announceAbandoned = [context] { context->PostMainMessage(kWmUser + 107); };
  clipboard_ = AttachObjectClipboard(display_->GetClipboard());
}

bool AppModel::TimedOut() const { return timedOut_ || (runTimeLimit_ && runTimeLimit_->Expired()); }

void AppModel::CloseDisplay() {
  CloseWindow();
  if (!display_) return;
  StopRunTimeLimit();
  // Nothing of the window system outlives the display: objects whose
  // deletion waits between two messages (a world's client window among
  // them) go now, then every window still open closes with its rendering
  // context. No event is being dispatched any more.
  if (g_appContext) g_appContext->DeletionQueue.FreeAll();
  WinOSObject::CloseEveryWindow();
  clipboard_.reset();
  if (AppContext* context = g_appContext; context && context->display == display_.get()) {
    context->Content().announceFinished = nullptr;
    context->Content().announceAbandoned = nullptr;
    context->timeOuts.InitializeTimer(context, nullptr);
    context->display = nullptr;
  }
  display_.reset();
}

bool AppModel::LoadApplication(const char* path, unsigned short how) {
  AppContext* context = g_appContext;
  if (!context) return false;
  if (how <= 1) ClearEnvironment();
  if (path) {
    appFile = path;
    context->SetAppPathAndName(path);
    // Objects marked persistent are read from (and written to) there.
    context->workFolder = GetPersistentRoot();
    if (IsCompiledForm(path))
      flags |= kObjCompiledForm;
    else
      flags &= ~kObjCompiledForm;
  }
  // The application's objects know their folder (and internet place) by
  // this index.
  fileIndex = context->RegisterNewFileIndex(context->workingPath.c_str(), internetAddress,
                                            path ? TextOrNull(context->internetPath) : nullptr);
  if (how >= 2) {
    LoadAppResources();
    CreateAppDefaFont();
  }
  unsigned char failed = 0;
  if (path && IsPackageFile(path)) {
    // A package is unpacked as its comment says; then the player ends.
    failed = !ProcessYPKG(path, this);
    loadFailed = loadFailed || failed;
    context->StateFlags |= kStateQuit;
    return !failed;
  }
  NamedObject* loaded = nullptr;
  if (path) {
    loaded = LoadEnvironment(path, this, failed);
    if (failed) {
      state |= kDrawStateLoadFailed;
      // A script with compile errors was found and read: their report,
      // shown already, says what failed.
      if (failed == kLoadFailedCompileErrors)
        EndFailedLoad();
      else
        ShowLoadFailure(path);
    } else if (!(flags & kObjInternal) || (appStyle & kAppSaveRegistry)) {
      // The player's application object is never written, but it keeps
      // its settings when its style asks for it.
      GetAppRegistry();
    }
  } else if (!CreateDefaultApplication()) {
    state = kAboutFrameState;
    ShowAboutFrame();
    if (!(flags & kObjInitialized)) Initialize();
  }
  if (how == 1 && window) {
    g_quitOnMainWindowClose = false;
    CloseWindow();
    g_quitOnMainWindowClose = true;
  }
  if (AppSetting* settings = context->GetEnvironment(this))
    CheckDisplayMode(settings->displayWidth, settings->displayHeight, settings->colorMode);
  if (!Quitting()) OpenMainWindow(loaded);
  return !failed;
}

void AppModel::OpenMainWindow(NamedObject* loaded) {
  AppContext* context = g_appContext;
  // The loaded objects are laid out before anything shows or any script
  // asks where they stand.
  ConfigureChildren(nullptr);
  // An application file whose object is a window object of its own (an
  // object of class "Composite", say) opens that window itself: an empty
  // window of the application object beside it would be a second one.
  auto* own = loaded != this ? dynamic_cast<DrawingComposite*>(loaded) : nullptr;
  contentWindow_ = window ? nullptr : own;
  if (contentWindow_) {
    context->timers.StartTimer();
    return;
  }
  if (!window) OpenWindow(context->appName.c_str(), 1);
  if (!window) {
    context->StateFlags |= kStateQuit;
    return;
  }
  context->mainWindow = window;
  // The file name, even when the application names a title of its own.
  SetAppTitle(context->appName.c_str());
  context->timers.StartTimer();
  OpenFloatingWindow();
}

void AppModel::LoadAppResources() {
  AppContext* context = g_appContext;
  if (!context) return;
  if (!context->systemPath.empty()) context->LoadErrorResources();
  context->LoadAppColors();
  context->LoadAppFonts();
  context->LoadAppCursors();
  context->LoadLanguageList();
  AppSetting* settings = context->GetEnvironment(this);
  if (!settings) return;
  if (!settings->iconDictionary) {
    settings->iconDictionary = new Dictionary("$IconDic", settings);
    // Made afresh each run: never written with the settings.
    settings->iconDictionary->flags |= kObjInternal;
    context->LoadAppIcons(settings->iconDictionary);
  }
  const std::string style = settings->interfaceStyle ? settings->interfaceStyle : "Default";
  context->LoadStyleImages(style.c_str(), this);
}

void AppModel::CreateAppDefaFont() {
  AppContext* context = g_appContext;
  if (!context || !context->deviceFonts) return;
  context->deviceFonts->SetDefaultFont(nullptr);
  FontNode* font = nullptr;
  for (const char* face : {"Arial", "Times New Roman"}) {
    font = context->GetFont(face, 0);
    if (font) {
      context->LockFont(font);
      break;
    }
  }
  if (!font) {
    // No font cache answers yet: the variable-pitch stock font, kept here.
    if (!stockFont_ && !context->stockFont) stockFont_ = MakeStockFont(os::StockFont::AnsiVar, nullptr);
    font = context->stockFont ? context->stockFont : stockFont_;
  }
  context->deviceFonts->SetDefaultFont(font);
}

// The failed load's frame and the about frame are shown as message boxes
// until frames can be compiled; their "Close" quits.
void AppModel::ShowLoadFailure(const char* path) {
  const std::string text = std::string("The specified file \"") + path +
                           "\" is not found or it is not a ScriptY file.\n"
                           "Please verify the file name and start the application again.";
  ShowMessageBox(text.c_str(), "WYM Message", MessageIcon::Error);
  EndFailedLoad();
}

void AppModel::EndFailedLoad() {
  loadFailed = true;
  QuitApplication(this);
}

void AppModel::ShowAboutFrame() {
  fileRequested = true;
  ShowMessageBox(
      "Corlund Animation Engine\nVersion 3.00 (OpenGL)\n"
      "This software is based in part on the work of the Independent JPEG Group "
      "and of the PNG Group of W3C.\n"
      "Please start WYM from a ScriptY file (*.yobj, *.ycls, *.yexe, or *.ybin).",
      "WYM", MessageIcon::Information);
  QuitApplication(this);
}

// ---- The main window ----------------------------------------------------------------------

void AppModel::CloseWindow() {
  if (!window) return;
  win_x = window->x;
  win_y = window->y;
  win_width = window->width;
  win_height = window->height;
  DrawingComposite::CloseWindow();
}

void AppModel::WhenDestroy(WinObject* win) {
  AppContext* context = g_appContext;
  const bool main = win && win == window;
  if (main) DrawingComposite::WhenDestroy(win);
  if (context && context->mainWindow == win) context->mainWindow = nullptr;
  if ((main || !win) && g_quitOnMainWindowClose && context) QuitApp(context->postedQuitCode.value_or(0));
}

void AppModel::WindowClosed(DrawingComposite* closed) {
  if (!closed || !g_appContext) return;
  if (closed == contentWindow_ && g_quitOnMainWindowClose) {
    contentWindow_ = nullptr;
    QuitApp(g_appContext->postedQuitCode.value_or(0));
    return;
  }
  if (closed->win_style & kCompositeStyleDeleteOnClose) g_appContext->DeleteObject(closed);
  if (!(closed->win_style & kCompositeStyleWYMWindow)) return;
  WinObject* gone = closed->Window();
  const auto within = [gone](WinObject* record) {
    return record && gone && (record == gone || gone->IsAncestorOf(record, nullptr));
  };
  if (within(focusWindow)) focusWindow = nullptr;
  if (within(grabWindow)) {
    ChildReleaseGrab();
    grabWindow = nullptr;
  }
}

// ---- Clearing away ------------------------------------------------------------------------

void AppModel::ClearEnvironment() {
  AppContext* context = g_appContext;
  if (!context) return;
  context->timers.ClearTimerEventQueue();
  contentWindow_ = nullptr;
  focusWindow = nullptr;
  ChildReleaseGrab();
  BeforeChildClearance();
  FreeChildren();
  loadedFile.clear();
  appFile.clear();
  MemFree(internetAddress);
  internetAddress = nullptr;
  MemFree(title);
  title = nullptr;
  context->ClearAppPathAndName();
  context->ClearAllScripts();
  context->ForgetLoggedErrorSources();
}

void AppModel::BeforeChildClearance() {
  AppContext* context = g_appContext;
  // The hint slot's callbacks name this object.
  ForgetHints();
  if (context) {
    context->timers.ClearTimerEventQueue();
    context->ClearAllScripts();
  }
  // Written while the application still holds its values: the composite's
  // clearing lets go of them.
  if (context && !(context->StateFlags & kStateErrorReported) && (appStyle & kAppSaveRegistry)) {
    SetAppRegistry();
    context->workFolder = GetPersistentRoot();
    SavePersistentObj(0);
    SaveRegistry();
  }
  DrawingComposite::BeforeChildClearance();
}

void AppModel::Clearance() {
  CloseDisplay();
  MemFree(title);
  title = nullptr;
  MemFree(internetAddress);
  internetAddress = nullptr;
  if (g_appContext && g_appContext->deviceFonts && stockFont_) g_appContext->deviceFonts->SetDefaultFont(nullptr);
  if (stockFont_) TreeNode::Free(stockFont_);
  stockFont_ = nullptr;
  if (g_appContext && g_appContext->appModel == this) g_appContext->appModel = nullptr;
  DrawingComposite::Clearance();
}

// ---- The display mode ---------------------------------------------------------------------

void AppModel::CheckDisplayMode(int width, int height, int colorMode) {
  os::Display* display = g_appContext ? g_appContext->display : nullptr;
  if (!display) return;
  if (width == display->ScreenWidth() && height == display->ScreenHeight()) width = height = 0;
  int bits = ColorDepthBits(int16_t(colorMode));
  if (bits == display->Depth()) bits = 0;
  if (!bits && (width <= 0 || height <= 0)) return;
  NamedObject* handlerOwner = this;
  for (TreeNode* node : ChildrenOf(this))
    if (NamedDrawingObject* drawable = DrawableOf(node)) {
      handlerOwner = drawable;
      break;
    }
  TaggedValue answer;
  bool ran = handlerOwner->CallScript("OnDisplayUnmatch", nullptr, answer);
  if (!ran && handlerOwner != this) ran = CallScript("OnDisplayUnmatch", nullptr, answer);
  const int code = ran ? int(answer.value.i) : kDisplayDontCare;
  answer.Clearance();
  switch (code) {
    case kDisplayQuitIfNoMatch:
      g_appContext->StateFlags |= kStateQuit;
      break;
    // The screen changes only after the user confirmed it, whichever of the
    // two the application asked for.
    case kDisplayNearest:
    case kDisplayConfirm:
      ChangeDisplayMode(width, height, bits, true);
      break;
    default:
      break;
  }
}

void AppModel::ChangeDisplayMode(int width, int height, int bits, bool confirm) {
  if (confirm) {
    const std::string text = "Your current display setting dose not match the application's requirement: " +
                             DisplayDescription(width, height, bits) + ". Do you want to change the display setting?";
    const int answer = ShowMessageBox(text.c_str(), "Confirm", MessageIcon::Question, "Change,Ignore,Quit",
                                      kConfirmIgnore);
    // Closing the box without choosing leaves the display as it is.
    if (answer == kConfirmIgnore || answer < 0) return;
    if (answer == kConfirmQuit) {
      if (g_appContext) g_appContext->StateFlags |= kStateQuit;
      return;
    }
  }
  // The window system offers no list of display modes to switch to: with no
  // candidate the mode stays as it is.
}

// ---- Quitting -----------------------------------------------------------------------------

void QuitApplication(AppModel* application) {
  AppContext* context = g_appContext;
  if (!context) return;
  if (application && !context->IsHosted()) application->CloseWindow();
  // A code already posted (an error report's) is kept.
  QuitApp(context->postedQuitCode.value_or(0));
}
