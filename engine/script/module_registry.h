// The engine's modules join it here. A module is a subsystem folder (the
// drawing layer's colours, animation, and those to come); its one
// registration function hands the registry the script classes it registers
// at each level of the class table and the hooks it fills in the layers
// below. RegisterEngineModules() (engine/modules) registers every module of
// the engine; a program calls it once before it makes the application
// context, and the layers below find the modules' pieces here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/script/load/compiled_schedule.h"
#include "engine/script/types/obj_type.h"

// The rows of the engine's class table, in the order they register. The
// kernel-types level runs inside the kernel's own types: after the kernel
// value types and classes, before any type made of them.
enum class ClassLevel : uint8_t {
  kKernelTypes,
  kFonts,
  kDatesAndTimes,
  kLanguages,
  kSchedules,
  kTextType,
  kResources,
  kJoysticks,
  kDrawables,
  kControls,
  kBitmaps,
  kWindows,
  kCursors,
  kModifiersAndAnimators,
  kComposites,
  kApplication,
  kLibrary,
  kFileFilters,
};
inline constexpr size_t kClassLevelCount = size_t(ClassLevel::kFileFilters) + 1;

using ClassRegistration = void (*)();

class NamedObject;
// Makes one stock icon, a built-in glyph of that kind and colour, as a child
// of the icon library; null when it could not be made.
using StockIconMaker = NamedObject* (*)(const char* name, NamedObject* library, int glyph, uint32_t colour);

// Hotspot shapes: the clickable areas of a picture, as drawables made under
// a drawable of the picture's object from the hotspots a holder keeps.
struct HotspotShapeHooks {
  // Makes hotspot shapes under `drawing` from the hotspots of `holder`, in
  // the two colours; true when one was made.
  bool (*create)(NamedObject* drawing, NamedObject* holder, RGBA lineColour, RGBA fillColour) = nullptr;
  // Whether `shape` is a hotspot shape whose area covers the point (u, v)
  // of the picture (0 to 1 across it).
  bool (*covers)(NamedObject* shape, float u, float v) = nullptr;
};

// What a file's picture record ("ThumbSpec") tells.
struct FileSpecFacts {
  std::string path;              // its file; empty for none
  int width = -1, height = -1;   // of its picture in pixels; -1 unknown
  NamedObject* description = nullptr;  // its named values (a MapDictionary)
  int32_t date = 0, time = 0;          // its file's last-write date and time; 0 unknown
  int resolution = -1;                 // of its picture in dots per inch; -1 unknown
};

// What the files module tells of a file, for modules below it.
struct FileFactHooks {
  // The file's last-write date and time (local), both zeroed first; false
  // when the file cannot be read.
  bool (*modifiedTime)(const char* path, int32_t& date, int32_t& time) = nullptr;
  // The facts of a picture record; false when `spec` is none.
  bool (*specFacts)(NamedObject* spec, FileSpecFacts& facts) = nullptr;
  // A copy of a picture record under `parent`, with `path` as its file
  // when one is given; null when `spec` is none.
  NamedObject* (*copySpec)(NamedObject* spec, NamedObject* parent, const char* path) = nullptr;
  // The camera values of the record's file (an "Exif" object it keeps);
  // null when the file has none.
  NamedObject* (*specExif)(NamedObject* spec) = nullptr;
};

class DrawingComposite;
class NamedDrawingObject;
// The engine's built-in dialogues, for the layers below the controls.
struct DialogueHooks {
  // Shows a message (hypertext markup, read as data) with a button per
  // label of `buttons` over `owner`: the index of the chosen label, -1 when
  // the dialogue closed otherwise. With `disable` the dialogue carries the
  // box that stops the message, whose state it receives.
  int (*message)(const char* message, const char* title, const char* buttons, DrawingComposite* owner,
                 unsigned char* disable, int defaultButton) = nullptr;
  // Asks for the password whose scrambled bytes are `expected`: the close
  // reason.
  int (*logOn)(std::span<const uint8_t> expected) = nullptr;
  // Asks over the window of `object` where a package will be unpacked, the
  // answer starting as `proposal`: the path given, none when cancelled.
  std::optional<std::string> (*packagePath)(NamedDrawingObject* object, const std::string& proposal) = nullptr;
};

struct StringStream;
// The codes of the file dialogue's types (the script enumeration
// "FileDialogType" and two internal ones).
enum FileDialogueType : unsigned long {
  kFileDialogueLoad = 0,
  kFileDialogueSave = 1,
  kFileDialoguePick = 2,
  kFileDialoguePickFolder = 3,
  kFileDialogueMultiple = 4,
  kFileDialoguePickFileOrFolder = 5,
  kFileDialogueFolderOrder = 6,
  kFileDialogueFolderItems = 7,
};
// The engine's file dialogue (the files module's StartFileDialogue): runs
// it modally over `owner` and answers the chosen paths, none after Cancel.
// It takes `filters` (a filter text each; may be none) and frees them.
// `objectName`, when given, is a buffer of 513 bytes that holds the object
// name shown and receives the edited one.
using FileDialogueStarter = StringStream* (*)(const char* title, const char* path, StringStream* filters,
                                              const char* dataKind, const char* fileName, char* objectName,
                                              unsigned long type, DrawingComposite* owner);

// The file dialogue of a data kind (the files module's
// StartDataFileDialogue): the kind's filters and title (a title given
// wins), run as a FileDialogueStarter runs.
using DataFileDialogueStarter = StringStream* (*)(const char* path, const char* dataKind, const char* fileName,
                                                  unsigned long type, DrawingComposite* owner, const char* title);

// The thumbnail-browser dialogue of the files module (its
// StartObjectFileDialogue): picks files of a category ("image", "object",
// "mesh", ...) and answers their paths, none after Cancel.
using ObjectFileDialogueStarter = StringStream* (*)(const char* title, const char* path, const char* kind,
                                                    const char* subKind, unsigned char automaticThumbs,
                                                    DrawingComposite* owner, const char* headObject,
                                                    uint32_t style, NamedObject* caller);

// Puts `waiter` on the wait list of `signal` (the script method "Wait" of
// every object); false when `signal` is no signal or takes no more.
using SignalWaiter = bool (*)(NamedObject* signal, NamedObject* waiter);

// The media calls of the layers below the media module.
struct SoundHooks {
  // Plays the sound of `sound` from the start (`name`: which of its sounds,
  // none for its own); false when `sound` is no sound object.
  bool (*play)(NamedObject* sound, const char* name, unsigned char flags) = nullptr;
  // Stops the sound object `sound`.
  void (*stop)(NamedObject* sound) = nullptr;
  // Loads the file `path` into the sound object `sound` and plays it from
  // the start; false when it cannot play.
  bool (*playFile)(NamedObject* sound, const char* path) = nullptr;
  // Pauses the sound object `sound`, and lets a paused one play on.
  void (*pause)(NamedObject* sound) = nullptr;
  void (*resume)(NamedObject* sound) = nullptr;
  // Whether the sound object `sound` plays.
  bool (*playing)(NamedObject* sound) = nullptr;
  // The high or low half of the volume word of the wave output (or, with
  // `music`, the music output); -1 when there is none.
  int (*outputVolume)(bool music, bool high) = nullptr;
  // Sets the halves of the output's volume word (`first` the high half); a
  // negative value keeps its half.
  void (*setOutputVolume)(bool music, int first, int second) = nullptr;
};

// The joysticks of the machine, for the layers below the module that reads
// them (the standard library's built-ins and the object natives).
struct JoystickHooks {
  // Drops the table of joysticks and finds them again: their number.
  int (*renumber)() = nullptr;
  // The X, Y and Z ranges and the button count of joystick `id` (the
  // layout of the tuple "JoystickInfo"); false when there is no such one.
  bool (*info)(int id, int32_t (&ranges)[7]) = nullptr;
  // "GrabJoystick": `object` takes joystick `id`.
  void (*grab)(NamedObject* object, int id) = nullptr;
  // "ReleaseJoystick": `object` gives up every joystick it holds.
  void (*release)(NamedObject* object) = nullptr;
};

// Raises, on the main thread, the network-play events that the stations'
// receive threads have queued since the last call.
using NetworkPlayDelivery = void (*)();
// Hands a media object the notification its player posted (WM_USER+110 for
// movies, +113 for sounds), on the main thread.
using MediaNotifyDelivery = void (*)(NamedObject* target, uint32_t message);
// Hands the thumbnail maker's message (WM_USER+107 or +114 to +117) with
// the key of the worker that posted it to its cache, on the main thread.
using ThumbnailDelivery = void (*)(uint32_t message, int64_t worker);
// Ends a drag and drop: after the drop target took the drop (the files
// module writes the thumbnail indexes the drop changed).
using DropTakenHook = void (*)();
// Shows an item that a drag left on no window on the desktop, its top left
// at the screen point (x, y) (the files module's dropped-item window).
using DesktopDropHook = void (*)(NamedObject* item, float x, float y);
// Hands a copy of the picture record `record` to the texture picture reached
// from `target` (a picture, a 3D node or material, a texture), for the
// layers below the 3D module.
using SpecToTextureHook = void (*)(NamedObject* record, NamedObject* target);
// The whole text of the file `name` found by the application's file search
// from `owner`; none when it is not found or cannot be read (the text
// module's reader, for the kernel's "LoadText").
using TextFileReader = std::optional<std::string> (*)(const char* name, NamedObject* owner);
class ThreadPreload;
// The network transfers, for the layers below the media module.
struct DownloadHooks {
  // Fetches an internet path into its local copy (reused while recent):
  // true with the copy's path in `localPath`.
  bool (*fetch)(const char* url, std::string& localPath) = nullptr;
  // Fetches the file `name` of the application's web site (the site of
  // `asking`'s source) into the application's folder, looking first in
  // `kindFolder`: true with the copy's path in `localPath`.
  bool (*fetchSiteFile)(NamedObject* asking, const char* name, const char* kindFolder, ThreadPreload* preload,
                        std::string& localPath) = nullptr;
  // Main thread: one message of the download events (WM_USER+94 to +99).
  void (*message)(uint32_t message) = nullptr;
};

// Previews of sound and movie files, for the layers below the media module.
struct MediaPreviewHooks {
  // A sound object (a movie with `movie`) for the file under `parent`,
  // not playing yet; null when none can be made.
  NamedObject* (*make)(const char* path, bool movie, NamedObject* parent) = nullptr;
  // Plays from where it stands; pauses; stops at the start.
  void (*play)(NamedObject* media) = nullptr;
  void (*pause)(NamedObject* media) = nullptr;
  void (*rewind)(NamedObject* media) = nullptr;
};

// Makes the uninitialised child of `container` that shows the file at
// `path` (a hyperlink's target); null when it cannot.
using ContentMaker = NamedDrawingObject* (*)(NamedObject* container, const char* path);
// The hypertexts that hyperlinks show (the text module), for the layers
// below it.
struct HyperTextContentHooks {
  // A hypertext read from a hypertext file, and one showing a plain text
  // file line by line.
  ContentMaker fromFile = nullptr;
  ContentMaker fromText = nullptr;
  // Scrolls the hypertext's frame to the anchor of that name.
  void (*scrollToAnchor)(NamedDrawingObject* hypertext, const char* anchor) = nullptr;
};

class FileFilterClass;
class TaggedValue;
// The file-filter registry (the files module), for the layers below it.
struct FileFilterHooks {
  // The class chosen for an extension; null when none.
  FileFilterClass* (*choose)(const char* extension) = nullptr;
  // Reads the file through the extension's filter into `result`: the
  // filter's answer (positive on success), -1 without a filter.
  int (*importFile)(const char* path, const char* extension, TaggedValue& result, NamedObject* owner) = nullptr;
  // Writes `value` through the extension's filter: non-zero on success, -1
  // without a filter.
  int (*exportFile)(const char* path, const char* extension, TaggedValue& value, NamedObject* owner) = nullptr;
};

// What a module does when an outline changed shape, for the outline layer
// below it: the outline tells the object it is a child of, each object that
// holds a counted reference to it and, when a 3D outline's attribute
// changed, its encloser. Several modules hand theirs in; each is told.
struct OutlineChangeHooks {
  void (*holderChanged)(NamedObject* holder) = nullptr;
  void (*referrerChanged)(NamedObject* referrer) = nullptr;
  void (*encloserChanged)(NamedObject* encloser) = nullptr;
};

// What one module's registration hands in.
class ModuleRegistrar {
 public:
  // Registers script classes at a level; a level's registrations run in
  // the order of the modules, after the engine's own row of that level.
  void Classes(ClassLevel level, ClassRegistration registration);
  // Hands in a unit of the 2D class group under its routine's name; the
  // group runs it at that name's place in its order.
  void ClassUnit(const char* routine, ClassRegistration registration);
  // Turns the timed-event clauses of a compiled schedule into its source.
  void ScheduleWriter(CompiledScheduleWriter writer);
  // Makes the stock icons of the application's icon library.
  void StockIcons(StockIconMaker maker);
  // Makes hotspot shapes and tells where they lie.
  void HotspotShapes(HotspotShapeHooks hooks);
  void FileFacts(FileFactHooks hooks);
  void Dialogues(DialogueHooks hooks);
  void FileDialogue(FileDialogueStarter starter);
  void DataFileDialogue(DataFileDialogueStarter starter);
  void ObjectFileDialogue(ObjectFileDialogueStarter starter);
  void Signals(SignalWaiter waiter);
  void Sounds(SoundHooks hooks);
  void Joysticks(JoystickHooks hooks);
  void NetworkPlay(NetworkPlayDelivery delivery);
  void MediaNotify(MediaNotifyDelivery delivery);
  void Thumbnails(ThumbnailDelivery delivery);
  void DropTaken(DropTakenHook hook);
  void DesktopDrop(DesktopDropHook hook);
  void SpecToTexture(SpecToTextureHook hook);
  void TextFiles(TextFileReader reader);
  void Downloads(DownloadHooks hooks);
  void FileFilters(FileFilterHooks hooks);
  void MediaPreviews(MediaPreviewHooks hooks);
  void HyperTextContents(HyperTextContentHooks hooks);
  // Makes the movie a hyperlink to a movie file shows.
  void MovieContent(ContentMaker maker);
  // Follows outlines that changed shape (in addition to the other modules').
  void OutlineChanges(OutlineChangeHooks hooks);
  // The native of a standard-library built-in that comes with the module.
  void LibraryNative(const char* builtIn, NativeFunction native);
};

struct EngineModule {
  const char* name;
  void (*registration)(ModuleRegistrar& registrar);
};

// Makes `modules` the engine's modules: forgets those registered before and
// runs each one's registration, in order.
void RegisterModules(std::span<const EngineModule> modules);

// Whether RegisterModules ran; the application context refuses to be made
// before.
bool ModulesRegistered();

// The names of the registered modules, in order.
std::vector<std::string> RegisteredModuleNames();

// Runs the modules' registrations of one level, each in its module's
// class origin (engine/script/types/class_origin.h).
void RegisterModuleClasses(ClassLevel level);

// The unit of the 2D class group a module handed in under `routine`; none
// when no registered module brings it.
ClassRegistration RegisteredClassUnit(std::string_view routine);
// Runs that unit in its module's class origin; false when no registered
// module brings it.
bool RunRegisteredClassUnit(std::string_view routine);

// The registered schedule writer; none without the module that owns the
// "Schedule" class.
CompiledScheduleWriter RegisteredScheduleWriter();

// The registered stock icon maker; none without the module that owns the
// glyph pictures.
StockIconMaker RegisteredStockIconMaker();

// The registered hotspot shape hooks; empty without the module that owns
// the shapes.
HotspotShapeHooks RegisteredHotspotShapeHooks();
FileFactHooks RegisteredFileFactHooks();
// The registered dialogues; empty without the module of the controls.
DialogueHooks RegisteredDialogueHooks();
// Runs the registered file dialogue with these arguments; without the files
// module the filters are freed and nobody chooses (none).
StringStream* StartRegisteredFileDialogue(const char* title, const char* path, StringStream* filters,
                                          const char* dataKind, const char* fileName, char* objectName,
                                          unsigned long type, DrawingComposite* owner);
// Runs the registered data-file dialogue; without the files module nobody
// chooses (none).
StringStream* StartRegisteredDataFileDialogue(const char* path, const char* dataKind, const char* fileName,
                                              unsigned long type, DrawingComposite* owner, const char* title);
// Runs the registered thumbnail-browser dialogue; without the files module
// nobody chooses (none).
StringStream* StartRegisteredObjectFileDialogue(const char* title, const char* path, const char* kind,
                                                const char* subKind, unsigned char automaticThumbs,
                                                DrawingComposite* owner, const char* headObject, uint32_t style,
                                                NamedObject* caller);
// The registered signal waiter; none without the module of the signals.
SignalWaiter RegisteredSignalWaiter();
// The registered media calls; empty (nothing sounds) without the media
// module.
SoundHooks RegisteredSoundHooks();
// The registered joystick calls; empty (no joystick is ever found) without
// the module that reads them.
JoystickHooks RegisteredJoystickHooks();
// The registered network-play delivery; none without the media module.
NetworkPlayDelivery RegisteredNetworkPlayDelivery();
MediaNotifyDelivery RegisteredMediaNotifyDelivery();
// The registered thumbnail delivery; none without the files module.
ThumbnailDelivery RegisteredThumbnailDelivery();
// The registered end of a drop; none without the files module.
DropTakenHook RegisteredDropTakenHook();
// The registered desktop drop; none (an item dropped on no window stays
// where it was) without the files module.
DesktopDropHook RegisteredDesktopDropHook();
// The registered record-to-texture hand-over; none without the 3D module.
SpecToTextureHook RegisteredSpecToTextureHook();
// The registered text file reader; none without the text module.
TextFileReader RegisteredTextFileReader();
// The registered network transfers; empty (internet paths name no file)
// without the media module.
DownloadHooks RegisteredDownloadHooks();
// The registered file-filter registry; empty (no filters) without the files
// module.
FileFilterHooks RegisteredFileFilterHooks();
// The registered media previews; empty (no preview) without the media
// module.
MediaPreviewHooks RegisteredMediaPreviewHooks();
// The registered hypertext contents; empty (hyperlinks to hypertext and
// text files show nothing) without the text module.
HyperTextContentHooks RegisteredHyperTextContentHooks();
// The registered movie content; none without the media module.
ContentMaker RegisteredMovieContent();
// The outline-change hooks of the registered modules, in module order.
std::span<const OutlineChangeHooks> RegisteredOutlineChangeHooks();
// The native a module brings for the standard-library built-in `builtIn`;
// none without that module.
NativeFunction RegisteredLibraryNative(std::string_view builtIn);
