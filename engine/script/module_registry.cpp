/*
 * Keeps one process-wide table of what the engine's modules hand in and answers lookups from it.
 * RegisterModules empties the table and calls the modules' registration functions in turn; these
 * write into it through ModuleRegistrar, which holds no state of its own. The Registered...,
 * Start... and Run... functions then read the same table, and answer null, empty or false for a
 * piece that was not handed in. The table has no lock, so registration has to be finished before
 * other threads look things up.
 */
#include "engine/script/module_registry.h"

#include <array>

#include "engine/script/types/class_origin.h"
#include "engine/script/types/type_stream.h"

namespace {

// A registration of classes and the module that handed it in, whose
// origin the classes it makes keep.
struct ModuleClasses {
  // Kept as the bare pointer from EngineModule, so the name's characters must live as long as the
  // table is used.
  const char* module;
  ClassRegistration registration;
};

struct ModuleClassUnit {
  std::string routine;
  ModuleClasses classes;
};

// Two kinds of field live here. A single hook or hook struct is replaced when handed in again, so
// the last module wins; the vectors grow, so several modules' pieces stand side by side.
struct Registry {
  bool registered = false;
  // Copies of the names, unlike the pointers kept with the classes.
  std::vector<std::string> modules;
  // The module whose registration runs.
  const char* registering = nullptr;
  // Indexed by the ClassLevel value: if modules A and B both hand in classes for kFonts (1),
  // levels[1] holds A's entry, then B's.
  std::array<std::vector<ModuleClasses>, kClassLevelCount> levels;
  std::vector<ModuleClassUnit> classUnits;
  CompiledScheduleWriter scheduleWriter = nullptr;
  StockIconMaker stockIconMaker = nullptr;
  HotspotShapeHooks hotspotShapes;
  FileFactHooks fileFacts;
  DialogueHooks dialogues;
  FileDialogueStarter fileDialogue = nullptr;
  DataFileDialogueStarter dataFileDialogue = nullptr;
  ObjectFileDialogueStarter objectFileDialogue = nullptr;
  SignalWaiter signalWaiter = nullptr;
  SoundHooks sounds;
  DownloadHooks downloads;
  JoystickHooks joysticks;
  NetworkPlayDelivery networkPlay = nullptr;
  MediaNotifyDelivery mediaNotify = nullptr;
  ThumbnailDelivery thumbnails = nullptr;
  DropTakenHook dropTaken = nullptr;
  DesktopDropHook desktopDrop = nullptr;
  SpecToTextureHook specToTexture = nullptr;
  TextFileReader textFiles = nullptr;
  FileFilterHooks fileFilters;
  MediaPreviewHooks mediaPreviews;
  HyperTextContentHooks hyperTextContents;
  ContentMaker movieContent = nullptr;
  std::vector<OutlineChangeHooks> outlineChanges;
  std::vector<std::pair<std::string, NativeFunction>> libraryNatives;
};

// Built on the first call, so it does not depend on the order in which static objects of other
// source files are initialised.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void ModuleRegistrar::Classes(ClassLevel level, ClassRegistration registration) {
  Registry& registry = TheRegistry();
  // The module is read from `registering`, not passed in, so this names a module only while
  // RegisterModules is running that module's registration.
  registry.levels[size_t(level)].push_back({registry.registering, registration});
}

void ModuleRegistrar::ClassUnit(const char* routine, ClassRegistration registration) {
  Registry& registry = TheRegistry();
  registry.classUnits.push_back({routine, {registry.registering, registration}});
}

void ModuleRegistrar::ScheduleWriter(CompiledScheduleWriter writer) { TheRegistry().scheduleWriter = writer; }

void ModuleRegistrar::StockIcons(StockIconMaker maker) { TheRegistry().stockIconMaker = maker; }

// A hook struct is stored whole: handing in a second one also overwrites members with null where
// the new struct leaves them unset.
void ModuleRegistrar::HotspotShapes(HotspotShapeHooks hooks) { TheRegistry().hotspotShapes = hooks; }
void ModuleRegistrar::FileFacts(FileFactHooks hooks) { TheRegistry().fileFacts = hooks; }
void ModuleRegistrar::Dialogues(DialogueHooks hooks) { TheRegistry().dialogues = hooks; }
void ModuleRegistrar::FileDialogue(FileDialogueStarter starter) { TheRegistry().fileDialogue = starter; }
void ModuleRegistrar::DataFileDialogue(DataFileDialogueStarter starter) { TheRegistry().dataFileDialogue = starter; }
void ModuleRegistrar::ObjectFileDialogue(ObjectFileDialogueStarter starter) {
  TheRegistry().objectFileDialogue = starter;
}
void ModuleRegistrar::Signals(SignalWaiter waiter) { TheRegistry().signalWaiter = waiter; }
void ModuleRegistrar::Sounds(SoundHooks hooks) { TheRegistry().sounds = hooks; }
void ModuleRegistrar::Downloads(DownloadHooks hooks) { TheRegistry().downloads = hooks; }
void ModuleRegistrar::Joysticks(JoystickHooks hooks) { TheRegistry().joysticks = hooks; }
void ModuleRegistrar::NetworkPlay(NetworkPlayDelivery delivery) { TheRegistry().networkPlay = delivery; }
void ModuleRegistrar::MediaNotify(MediaNotifyDelivery delivery) { TheRegistry().mediaNotify = delivery; }
void ModuleRegistrar::Thumbnails(ThumbnailDelivery delivery) { TheRegistry().thumbnails = delivery; }
void ModuleRegistrar::DropTaken(DropTakenHook hook) { TheRegistry().dropTaken = hook; }
void ModuleRegistrar::DesktopDrop(DesktopDropHook hook) { TheRegistry().desktopDrop = hook; }
void ModuleRegistrar::SpecToTexture(SpecToTextureHook hook) { TheRegistry().specToTexture = hook; }
void ModuleRegistrar::TextFiles(TextFileReader reader) { TheRegistry().textFiles = reader; }
void ModuleRegistrar::FileFilters(FileFilterHooks hooks) { TheRegistry().fileFilters = hooks; }
void ModuleRegistrar::MediaPreviews(MediaPreviewHooks hooks) { TheRegistry().mediaPreviews = hooks; }
void ModuleRegistrar::HyperTextContents(HyperTextContentHooks hooks) { TheRegistry().hyperTextContents = hooks; }
void ModuleRegistrar::MovieContent(ContentMaker maker) { TheRegistry().movieContent = maker; }
// Appended rather than assigned, so an earlier module's hooks stay in force.
void ModuleRegistrar::OutlineChanges(OutlineChangeHooks hooks) { TheRegistry().outlineChanges.push_back(hooks); }

void RegisterModules(std::span<const EngineModule> modules) {
  Registry& registry = TheRegistry();
  // Must come before the loop. It also destroys the old vectors, so a span from
  // RegisteredOutlineChangeHooks taken earlier dangles afterwards.
  registry = Registry{};
  for (const EngineModule& module : modules) {
    registry.modules.emplace_back(module.name);
    // Set before the registration runs, because Classes and ClassUnit stamp their entries with it.
    registry.registering = module.name;
    ModuleRegistrar registrar;
    module.registration(registrar);
  }
  registry.registering = nullptr;
  // Set last, so ModulesRegistered still answers false while the registrations run; an empty
  // `modules` sets it too.
  registry.registered = true;
}

bool ModulesRegistered() { return TheRegistry().registered; }

std::vector<std::string> RegisteredModuleNames() { return TheRegistry().modules; }

namespace {

void RunAsModule(const ModuleClasses& classes) {
  // A null registration is passed over without setting an origin.
  if (!classes.registration) return;
  // Lives until the function returns, so the registration on the next line runs within its scope.
  const ClassOrigin origin(classes.module);
  classes.registration();
}

// The first match wins when two modules use one routine name. The result points into the vector,
// so it holds only until a unit is added or the table is reset.
const ModuleClassUnit* FindClassUnit(std::string_view routine) {
  for (const ModuleClassUnit& unit : TheRegistry().classUnits)
    if (unit.routine == routine) return &unit;
  return nullptr;
}

}  // namespace

void RegisterModuleClasses(ClassLevel level) {
  // Nothing marks a level as done: a second call runs its registrations again. A registration run
  // here must not add classes to the same level, as growing the vector would invalidate this loop.
  for (const ModuleClasses& classes : TheRegistry().levels[size_t(level)]) RunAsModule(classes);
}

// Gives the bare function; calling it directly sets no class origin, which RunRegisteredClassUnit
// does. Null means either an unknown routine or a unit handed in with a null registration.
ClassRegistration RegisteredClassUnit(std::string_view routine) {
  const ModuleClassUnit* unit = FindClassUnit(routine);
  return unit ? unit->classes.registration : nullptr;
}

bool RunRegisteredClassUnit(std::string_view routine) {
  const ModuleClassUnit* unit = FindClassUnit(routine);
  if (unit) RunAsModule(unit->classes);
  // Tells that the unit was found, not that something ran: a unit with a null registration still
  // gives true.
  return unit != nullptr;
}

CompiledScheduleWriter RegisteredScheduleWriter() { return TheRegistry().scheduleWriter; }

StockIconMaker RegisteredStockIconMaker() { return TheRegistry().stockIconMaker; }

// These getters return copies, so a struct fetched before another RegisterModules keeps the old
// functions. Its members may be null one by one and need a check before each call.
HotspotShapeHooks RegisteredHotspotShapeHooks() { return TheRegistry().hotspotShapes; }
FileFactHooks RegisteredFileFactHooks() { return TheRegistry().fileFacts; }
DialogueHooks RegisteredDialogueHooks() { return TheRegistry().dialogues; }

StringStream* StartRegisteredFileDialogue(const char* title, const char* path, StringStream* filters,
                                          const char* dataKind, const char* fileName, char* objectName,
                                          unsigned long type, DrawingComposite* owner) {
  if (const FileDialogueStarter start = TheRegistry().fileDialogue)
    return start(title, path, filters, dataKind, fileName, objectName, type, owner);
  // The starter takes ownership of `filters`; with no starter they are freed here, so the caller
  // must not touch them after either path.
  DeleteStringStream(filters);
  return nullptr;
}

StringStream* StartRegisteredDataFileDialogue(const char* path, const char* dataKind, const char* fileName,
                                              unsigned long type, DrawingComposite* owner, const char* title) {
  const DataFileDialogueStarter start = TheRegistry().dataFileDialogue;
  return start ? start(path, dataKind, fileName, type, owner, title) : nullptr;
}

StringStream* StartRegisteredObjectFileDialogue(const char* title, const char* path, const char* kind,
                                                const char* subKind, unsigned char automaticThumbs,
                                                DrawingComposite* owner, const char* headObject, uint32_t style,
                                                NamedObject* caller) {
  const ObjectFileDialogueStarter start = TheRegistry().objectFileDialogue;
  return start ? start(title, path, kind, subKind, automaticThumbs, owner, headObject, style, caller) : nullptr;
}

SignalWaiter RegisteredSignalWaiter() { return TheRegistry().signalWaiter; }
SoundHooks RegisteredSoundHooks() { return TheRegistry().sounds; }
DownloadHooks RegisteredDownloadHooks() { return TheRegistry().downloads; }
FileFilterHooks RegisteredFileFilterHooks() { return TheRegistry().fileFilters; }
MediaPreviewHooks RegisteredMediaPreviewHooks() { return TheRegistry().mediaPreviews; }
HyperTextContentHooks RegisteredHyperTextContentHooks() { return TheRegistry().hyperTextContents; }
ContentMaker RegisteredMovieContent() { return TheRegistry().movieContent; }
// A view into the table, not a copy: use it at once rather than keep it.
std::span<const OutlineChangeHooks> RegisteredOutlineChangeHooks() { return TheRegistry().outlineChanges; }
JoystickHooks RegisteredJoystickHooks() { return TheRegistry().joysticks; }
NetworkPlayDelivery RegisteredNetworkPlayDelivery() { return TheRegistry().networkPlay; }
MediaNotifyDelivery RegisteredMediaNotifyDelivery() { return TheRegistry().mediaNotify; }
ThumbnailDelivery RegisteredThumbnailDelivery() { return TheRegistry().thumbnails; }
DropTakenHook RegisteredDropTakenHook() { return TheRegistry().dropTaken; }
DesktopDropHook RegisteredDesktopDropHook() { return TheRegistry().desktopDrop; }
SpecToTextureHook RegisteredSpecToTextureHook() { return TheRegistry().specToTexture; }
TextFileReader RegisteredTextFileReader() { return TheRegistry().textFiles; }

void ModuleRegistrar::LibraryNative(const char* builtIn, NativeFunction native) {
  // The name is copied into a string, so `builtIn` need not outlive the call.
  TheRegistry().libraryNatives.emplace_back(builtIn, native);
}

// Searches in the order handed in with an exact, case-sensitive match; for a name given twice the
// earlier native is found.
NativeFunction RegisteredLibraryNative(std::string_view builtIn) {
  for (const auto& [name, native] : TheRegistry().libraryNatives)
    if (name == builtIn) return native;
  return nullptr;
}
