#include "engine/app/app_context.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>
#include <utility>

#include "engine/app/app_image_files.h"
#include "engine/app/app_model.h"
#include "engine/app/app_setting.h"
#include "engine/app/error_reports.h"
#include "engine/app/kernel_classes.h"
#include "engine/app/library/global_values.h"
#include "engine/app/library/standard_library.h"
#include "engine/app/message_box.h"
#include "engine/app/persistent_registry.h"
#include "engine/app/thread_http_command.h"
#include "engine/core/paths.h"
#include "engine/os/display.h"
#include "engine/os/event.h"
#include "engine/os/file_type_icons.h"
#include "engine/os/tick.h"
#include "engine/platform/draw/color_cell.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/content/content_store.h"
#include "engine/script/error_log.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/types/object_value.h"
#include "engine/script/system/plugins.h"

AppContext* g_appContext = nullptr;

namespace {

// A program that has not registered the engine's modules would run its
// scripts without their classes; it stops here instead, saying why.
void RequireRegisteredModules() {
  if (ModulesRegistered()) return;
  std::fputs(
      "wym: the engine's modules are not registered: call RegisterEngineModules() before making the application "
      "context\n",
      stderr);
  std::abort();
}

}  // namespace

AppContext::AppContext(long nameTableSize) : PlatformContext(nameTableSize) {
  RequireRegisteredModules();
  // Before anything registers: registrations reach the context through it.
  g_appContext = this;
  drawGC = std::make_unique<WinDrawGC>();
  SetCurrentDrawGC(drawGC.get());
  deviceFonts = std::make_unique<FontNodeFonts>();
  SetDeviceFonts(deviceFonts.get());
  // Scripts may make objects by class name as soon as the context exists.
  InitializeWYMKernelClasses();
  resourceManager = new VResourceManager(nullptr, nullptr);
  imageFiles = std::make_unique<AppImageFiles>();
  timeOuts.InitializeTimer(this, nullptr);
  // What the timer handlers changed is drawn when their dispatch ends.
  timers.afterDispatch = [] {
    if (g_appContext) g_appContext->UpdateApplication();
  };
  timers.preloadPending = [](NamedObject* target) { return (target->flags & kObjLoadedDetached) != 0; };
  std::srand(RandomSeedFromTime(static_cast<uint32_t>(std::time(nullptr))));
}

AppContext::~AppContext() {
  // Memberships and global values leave the objects they refer to while
  // those still exist.
  ClearGroupList();
  ClearGlobalValues();
  // Then the application object: its teardown still uses the context.
  FreeApplication();
  // Settings read from their file are one of the registry's objects.
  if (settings && settings->parent != registryDictionary) TreeNode::Free(settings);
  settings = nullptr;
  if (registryDictionary) TreeNode::Free(registryDictionary);
  registryDictionary = nullptr;
  fileIconCache.Clear();
  FreeStandardLibrary();
  SaveAppVariableDic();
  openDictionaries.clear();
  if (languageOwner_) TreeNode::Free(languageOwner_);
  // Objects deleted but not freed yet still hold shared pictures and
  // resources (history memos): they go before the resource manager and the
  // pool that frees the pictures.
  DeletionQueue.FreeAll();
  TreeNode::Free(resourceManager);
  // The pictures that nothing holds any more go with their pool.
  imageFiles.reset();
  // The fonts go after everything that may hold one locked.
  FreeFontsColorsAndCursors();
  // Both uninstall themselves when they go.
  deviceFonts.reset();
  drawGC.reset();
  if (g_appContext == this) g_appContext = nullptr;
}

void AppContext::FreeApplication() {
  // Values before the types declared in the tree.
  if (NamedObject* application = std::exchange(appModel, nullptr)) FreeObjectTree(application);
}

void AppContext::SetAppPathAndName(const char* path) {
  std::string folder;
  std::string name;
  GetFilePathAndName(path ? path : "", folder, name, false);
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  // The folder is kept whole: a relative one would move with the current
  // folder, and other places (the file dialogue) read relative paths
  // against folders of their own.
  if (!IsInternetPath(path ? path : "")) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(folder.empty() ? "." : folder, error);
    if (!error) folder = whole.lexically_normal().string();
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  }
  workingPath = folder;
  appName = name.substr(0, name.find('.'));
  homeHost = HostOf(path ? path : "");
}

void AppContext::ClearAppPathAndName() {
  workingPath.clear();
  appName.clear();
  homeHost.clear();
  fileIndex.Clear();
}

int AppContext::RegisterNewFileIndex(const char* folder, const char* internetPath, const char* webPath) {
  return fileIndex.Register(folder, internetPath, webPath);
}

void AppContext::GetFileIndexContent(long index, const char*& folder, const char*& internet, const char*& web) const {
  const FileIndexEntry* entry = fileIndex.Entry(index);
  folder = entry ? TextOf(entry->folder) : nullptr;
  internet = entry ? TextOf(entry->internetPath) : nullptr;
  web = entry ? TextOf(entry->webPath) : nullptr;
}

void AppContext::GetObjFileIndexContent(NamedObject* object, const char*& folder, const char*& internet,
                                        const char*& web) {
  if (object && fileIndex.Entry(object->fileIndex)) {
    GetFileIndexContent(object->fileIndex, folder, internet, web);
    return;
  }
  folder = WorkingPath(nullptr);
  AppSetting* own = GetEnvironment(nullptr);
  internet = own ? own->internetAddress : nullptr;
  web = internetPath.empty() ? nullptr : internetPath.c_str();
}

long AppContext::RemoveDirectShowObj(NamedObject* object) {
  mediaObjects.Remove(object);
  return 0;
}

void AppContext::NameTableFull() {
  ShowMessageBox("Too many objects. System hash table full", "Exception Reporting", MessageIcon::Error);
  PlatformContext::NameTableFull();
}

void AppContext::QuitAfterReport() {
  QuitApp(1);
  QuitApplication(dynamic_cast<AppModel*>(appModel));
}

void AppContext::ReportException(NamedObject* object) {
  if ((StateFlags & kStateQuit) || ignoreAllExceptions || exceptionReportOpen_) return;
  runTimeErrorReported = true;
  const std::string text = ExceptionReportText(object);
  // With no one to answer, a report made too often is counted instead, and
  // the run goes on as after "ignore".
  if (ReportAnsweredUnattended(nullptr) && !MakeUnattendedReport(text)) return;
  exceptionReportOpen_ = true;
  LogException(text);
  const ReportAction action = ShowReportPage(ExceptionReportPage(object != nullptr, ExceptionCause(text)), nullptr);
  exceptionReportOpen_ = false;
  if (action == kReportQuitNow || action == kReportCloseQuit) {
    QuitAfterReport();
  } else if (action == kReportCloseIgnoreForever) {
    ignoreAllExceptions = true;
    CheckMenu("MenuBuild", "Except", false);
  }
}

void AppContext::DynamicReportError(const char* path, NamedObject* object) {
  const std::optional<std::vector<std::string>> lines = ReadReportLines(path);
  if (!lines) return;
  auto* drawable = dynamic_cast<NamedDrawingObject*>(object);
  auto* owner = dynamic_cast<DrawingComposite*>(drawable ? drawable->GetViewHolder() : nullptr);
  const ReportPage page = ScriptErrorReportPage(SystemPath(), WithHints(*lines), true, appMode != 2);
  runTimeErrorReported = true;
  const ReportAction action = ShowReportPage(page, owner ? owner : dynamic_cast<DrawingComposite*>(appModel));
  if (action == kReportQuitNow || action == kReportCloseQuit) QuitAfterReport();
}

void AppContext::ReportError(const char* path, NamedObject* window) {
  if (!window) return;
  const std::optional<std::vector<std::string>> lines = ReadReportLines(path);
  if (!lines) return;
  StateFlags |= kStateErrorReported;
  window->BeforeChildClearance();
  window->FreeChildren();
  ClearScripts();
  auto* composite = dynamic_cast<DrawingComposite*>(window);
  if (composite) composite->win_style = static_cast<unsigned long>(kWinStyleHasThickBorder) | kCompositeStyleCenter;
  const ReportAction action =
      ShowReportPage(ScriptErrorReportPage(SystemPath(), WithHints(*lines), false, true), composite);
  if (action == kReportQuitNow) QuitAfterReport();
}

os::Surface* AppContext::GetFileIcon(const char* file, bool& isProgram) {
  // The desktop's types and theme are read once, at the first icon asked for.
  if (!fileIconCache.HasFileTypes())
    fileIconCache.SetFileTypes(std::make_unique<os::FileTypeIcons>(
        os::FileTypeIconPlaces::FromEnvironment(), display ? display->IconThemeName() : std::string()));
  // Sixteen display pixels: the size file views draw these icons at.
  const int size = std::max(16, int(std::lround(16.0f * displayMetrics.pixelsPerInchX / 96.0f)));
  return fileIconCache.IconOfFile(file, size, isProgram);
}

extern char** environ;

void AppContext::OpenOutsideEngine(const char* address) {
  if (!address || !*address) return;
  char program[] = "xdg-open";
  std::string argument = address;
  char* arguments[] = {program, argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0) return;
  // The program is not waited for, but its end is collected.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

NamedDrawingObject* AppContext::LoadHyperTarget(const char* link, const char* target, NamedDrawingObject* source) {
  auto* application = dynamic_cast<AppModel*>(appModel);
  return application ? application->LoadHyperTarget(link, target, source) : nullptr;
}

void AppContext::HintInfoPending(NamedDrawingObject* object) {
  if (auto* application = dynamic_cast<AppModel*>(appModel)) application->HintInfoPending(object);
}

void AppContext::HideHintInfo(NamedDrawingObject* object) {
  if (auto* application = dynamic_cast<AppModel*>(appModel)) application->HideHintInfo(object);
}

bool AppContext::HintShownFor(NamedDrawingObject* object) {
  auto* application = dynamic_cast<AppModel*>(appModel);
  return application && object &&
         (application->hintTarget == object || application->pendingHintTarget == object);
}

void AppContext::SetGlobalObject(const char* name, NamedObject* object) {
  TaggedValue value;
  object_natives::SetObject(value, object);
  SetGlobalValue(name, value);
}

void AppContext::DeleteGlobal(const char* name) { DeleteGlobalValue(name); }

void AppContext::WhatIsThis(NamedDrawingObject* object, bool floating, const char* path) {
  if (auto* application = dynamic_cast<AppModel*>(appModel)) application->WhatIsThis(object, floating, path);
}

bool AppContext::LoadClassPlugin(const char* name) { return LoadPlugin(nullptr, name) != nullptr; }

void AppContext::WindowClosed(DrawingComposite* closed) {
  if (auto* application = dynamic_cast<AppModel*>(appModel)) application->WindowClosed(closed);
}

void AppContext::AddTimerEvent(uint16_t repeat, NamedObject* target, uint32_t code, void* data, uint32_t interval) {
  timers.AddTimerEvent(repeat, target, code, data, interval);
}

void AppContext::DeleteTimerEvent(NamedObject* target, uint32_t code) { timers.DeleteTimerEvent(target, code); }

void AppContext::DeleteTimerEvents(NamedObject* target) { timers.DeleteTimerEvent(target, uint32_t(-1)); }

void AppContext::ClearTimerPending() { timers.ClearTimerPending(); }

unsigned short AppContext::GetGeoScalarUnit() {
  auto* model = dynamic_cast<AppModel*>(appModel);
  return model ? static_cast<unsigned short>(model->scalarUnit) : PlatformContext::GetGeoScalarUnit();
}

void AppContext::CheckTimer(int slot) { timeOuts.DispatchGlobalTimeOut(slot); }

// The worker a message names is never followed: it may have been freed
// meanwhile. The content store keeps the workers that ended.
void AppContext::PreloadFinish(ThreadPreload*) { Content().ProcessFinishedPreloads(); }

void AppContext::ProcessThreadMessage(const os::Event& message) {
  // The content store keeps the ended workers; abandoned ones are freed
  // there. Abandoned HTTP commands are freed with their objects.
  const ThumbnailDelivery thumbnails = RegisteredThumbnailDelivery();
  if (thumbnails && (message.message == kWmUser + 107 || (message.message >= kWmUser + 114 && message.message <= kWmUser + 117)))
    thumbnails(message.message, message.lparam);
  if (message.message == kWmUser + 107)
    Content().ProcessFinishedPreloads();
  else if (message.message == kMsgHttpFinished)
    ProcessFinishedHttpCommands();
  else if (message.message == kMsgPackageDownloaded)
    PackageDownloadFinished();
  else if (message.message == kMsgNetworkPlay) {
    if (const NetworkPlayDelivery deliver = RegisteredNetworkPlayDelivery()) deliver();
  } else if (message.message == kMsgMediaNotify || message.message == kMsgSoundNotify) {
    // The object may have gone since its player posted.
    NamedObject* target = GetDirectShowObj(long(message.lparam));
    if (const MediaNotifyDelivery deliver = RegisteredMediaNotifyDelivery(); deliver && target)
      deliver(target, message.message);
  } else if (message.message >= kMsgDownloadFirst && message.message <= kMsgDownloadLast) {
    if (const DownloadHooks downloads = RegisteredDownloadHooks(); downloads.message) downloads.message(message.message);
  }
}

bool AppContext::PostMainMessage(uint32_t message, uint64_t wparam, int64_t lparam) {
  GlobalLock lock;
  if (!display) return false;
  os::Event event;
  event.kind = os::EventKind::kUser;
  event.message = message;
  event.wparam = wparam;
  event.lparam = lparam;
  display->Loop().Post(event);
  return true;
}

GuestPlaces AppContext::ApplicationPlaces() {
  GuestPlaces places;
  places.application = appName;
  places.folders = {workingPath, systemPath, folders.TemporaryFolder()};
  if (const std::string memo = GetMemoRoot(); !memo.empty()) places.folders.push_back(memo + "/persistent");
  if (!systemPath.empty()) places.closed = {systemPath + "/bin", systemPath + "/plugin"};
  places.home = homeHost;
  return places;
}

void AppContext::StartHttpCommand(NamedDrawingObject* object, const HttpRequest& request) {
  StartHTTPCommand(object, request);
}

bool IsApplicationContent(const char* path) {
  if (!path || !*path || !g_scriptContext) return false;
  GuestPlaces content;
  for (const std::string& folder : {g_scriptContext->workingPath, g_scriptContext->systemPath})
    if (!folder.empty()) content.folders.push_back(folder);
  return InsidePlaces(JudgedPath(path), content);
}

void QuitApp(int exitCode) {
  if (!g_appContext) return;
  if (!g_appContext->IsHosted()) g_appContext->postedQuitCode = exitCode;
  g_appContext->StateFlags |= kStateQuit;
}

uint32_t RandomSeedFromTime(uint32_t h) {
  switch (h % 10) {
    case 0:
      return (h / 10) * (h % 1000);
    case 1:
      return h / 363 + h % 100;
    case 2:
      return (h / 7987) * (h % 5000) + h % 1000;
    case 3:
      return (h / 55555) * (h % 60) + h % 10000;
    case 4:
      return (h % 8000) * (h / 99999) + h % 50000;
    case 5:
      return (h % 100000) * (h / 193474 + 1);
    case 6:
      return (h % 50000) * (h / 333333) + h % 500000;
    case 7:
      return (h / 697896) * (h % 500) + h % 1000000;
    case 8:
      return (h / 4758477) * (h % 100) + h % 5000000;
    default:
      return h * (h / 93475439) + h % 10000000;
  }
}

void AppContext::FreeFontsColorsAndCursors() {
  if (deviceFonts) deviceFonts->SetDefaultFont(nullptr);
  for (Dictionary** owned : {&fontCache, &fontList, &cursorDictionary}) {
    if (*owned) TreeNode::Free(*owned);
    *owned = nullptr;
  }
  if (colorDictionary && GetColorList() == colorDictionary) SetColorList(nullptr);
  if (colorDictionary) TreeNode::Free(colorDictionary);
  colorDictionary = nullptr;
  if (tempCursorObject) TreeNode::Free(tempCursorObject);
  tempCursorObject = nullptr;
}

uint32_t GetSysTime() { return os::TickMs(); }

double WYMVersion() { return 3.0; }
