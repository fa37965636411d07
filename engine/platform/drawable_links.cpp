// What a drawable tells when its children change, how it shows the target
// of a hyperlink in place of its children, and where its instance menu
// comes from.
#include <string>

#include "engine/core/paths.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/image/objects/animate_image.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/script/module_registry.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_type.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

// Only this much of a link's anchor name is used.
constexpr size_t kAnchorLimit = 254;
// Longest name of an instance-menu file, without its extension.
constexpr size_t kMenuNameLimit = 200;

constexpr uint16_t kFileTypeNone = 0x600;
constexpr uint16_t kFileTypeHypertext = 0x800;
constexpr uint16_t kFileTypeGif = 0x1000;
constexpr uint16_t kCategoryImage = 1;
constexpr uint16_t kCategoryText = 2;
constexpr uint16_t kCategoryMovie = 4;

constexpr unsigned short kAnimationStartCommand = 2;

bool IsDataKind(uint16_t type, uint16_t category) {
  return category == kCategoryImage || category == kCategoryText || category == kCategoryMovie ||
         type == kFileTypeHypertext;
}

// The host of an internet address and the folder part of its path (from the
// third "/" on, without the last segment; "/" when there is none).
void SplitUrl(const std::string& url, std::string& host, std::string& folder) {
  const size_t scheme = url.find("://");
  const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t pathStart = url.find('/', hostStart);
  host = url.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
  if (pathStart == std::string::npos) {
    folder = "/";
    return;
  }
  const size_t last = url.rfind('/');
  folder = url.substr(pathStart, last - pathStart + 1);
}

void RedrawContainer(NamedObject* container) {
  NamedDrawingObject* drawable = DrawableOf(container);
  if (!drawable) return;
  if (InClassNamed(drawable, "Composite"))
    drawable->RequestRedisplay(nullptr, 0);
  else
    drawable->UpdateSelf(0);
}

// Loads a file's content into the container: the data kinds through the
// application's content objects, anything else as an object file.
NamedObject* LoadContentInto(NamedObject* container, const char* path, bool show) {
  uint16_t category = 0;
  const uint16_t type = CheckFileType(path, category);
  if (type == kFileTypeNone) return nullptr;
  NamedDrawingObject* drawable = DrawableOf(container);
  show = show && drawable;
  NamedObject* loaded = nullptr;
  if (IsDataKind(type, category)) {
    NamedDrawingObject* content =
        g_platformContext ? g_platformContext->MakeContentObject(container, path, type, category) : nullptr;
    if (!content) return nullptr;
    content->PositionConfigure(0, 0, 1);
    const bool sized = category == kCategoryImage || category == kCategoryMovie;
    if (sized && drawable) {
      const WH client = drawable->ClientSize();
      content->SizeConfigure(client.w, client.h, 1);
    }
    content->Initialize();
    if (!sized) container->ConfigureChildren(nullptr);
    const bool animated = (category == kCategoryImage && type == kFileTypeGif) || category == kCategoryMovie;
    if (show && animated)
      content->ExecuteAnimation(kAnimationStartCommand);
    else if (show)
      RedrawContainer(container);
    loaded = content;
  } else {
    loaded = container->LoadChildren(path, nullptr, 0, nullptr, nullptr);
    if (!loaded) return nullptr;
    container->ConfigureChildren(nullptr);
    if (show) RedrawContainer(container);
  }
  loaded->SetDynamic();
  loaded->flags |= kObjContent;
  return loaded;
}

// A picture of the file under the container: animated for GIF files, else
// drawn smoothly.
NamedDrawingObject* MakeImageContent(NamedObject* container, const char* path, uint16_t type) {
  const bool animated = type == kFileTypeGif;
  ObjType* cls = g_scriptContext ? g_scriptContext->GetObjectClass(animated ? "AnimateImage" : "Image") : nullptr;
  if (!cls || cls == KernelType(kKernelVoid)) return nullptr;
  ImageObject* image = animated ? new AnimateImage(cls->ClassID(), nullptr, container)
                                : new ImageObject(cls->ClassID(), nullptr, container);
  if (!animated) image->quality = kQualityHigh;
  image->LoadPicture(path, 0, 0);
  return image;
}

void AddChildArgument(Dictionary* args, NamedObject* child) {
  TaggedValue value;
  ObjType* type = child ? child->MyClass() : nullptr;
  value.tag = type ? static_cast<TypeTag*>(type) : KernelTag(kKernelObject);
  value.value.p = child;
  AddObjectArgument(args, "child", value);
}

}  // namespace

// ---- Link contents ----------------------------------------------------------------------------

NamedDrawingObject* PlatformContext::MakeContentObject(NamedObject* container, const char* path, uint16_t type,
                                                       uint16_t category) {
  if (!container || !path) return nullptr;
  if (category == kCategoryImage) return MakeImageContent(container, path, type);
  if (category == kCategoryMovie) {
    const ContentMaker movie = RegisteredMovieContent();
    return movie ? movie(container, path) : nullptr;
  }
  const HyperTextContentHooks hypertexts = RegisteredHyperTextContentHooks();
  if (category == kCategoryText) return hypertexts.fromText ? hypertexts.fromText(container, path) : nullptr;
  if (type == kFileTypeHypertext) return hypertexts.fromFile ? hypertexts.fromFile(container, path) : nullptr;
  return nullptr;
}

void PlatformContext::ScrollToHTAnchor(NamedDrawingObject* hypertext, const char* anchor) {
  const HyperTextContentHooks hypertexts = RegisteredHyperTextContentHooks();
  if (hypertext && anchor && hypertexts.scrollToAnchor) hypertexts.scrollToAnchor(hypertext, anchor);
}

// ---- Child notifications ----------------------------------------------------------------------

NamedObject* NamedDrawingObject::WhenChildAdded(NamedObject* child, unsigned char update) {
  InvalidateAllDrawableGeometry();
  DictionaryPtr args = NewHandlerArguments(this);
  AddChildArgument(args.get(), child);
  CallHandler("OnChildAdded", std::move(args));
  if (NamedObject* holder = ParentObject()) holder->ActionNotify(this, kActionChildChanged, child);
  if (update && (flags & kObjInitialized)) UpdateSelf(0);
  return child;
}

bool NamedDrawingObject::WhenChildRemoved(NamedObject* child, unsigned char, const os::Region*) {
  InvalidateAllDrawableGeometry();
  DictionaryPtr args = NewHandlerArguments(this);
  AddChildArgument(args.get(), child);
  CallHandler("OnChildRemoved", std::move(args));
  if (NamedObject* holder = ParentObject()) holder->ActionNotify(this, kActionChildChanged, child);
  return true;
}

void NamedDrawingObject::WhenChildMoved(NamedDrawingObject* child) {
  if (ConfigureChildren(nullptr)) UpdateSelf(0);
  DictionaryPtr args = NewHandlerArguments(this);
  AddChildArgument(args.get(), child);
  CallHandler("OnChildMoved", std::move(args));
}

void NamedDrawingObject::WhenChildResized(NamedDrawingObject* child) {
  if (ConfigureChildren(nullptr)) UpdateSelf(0);
  DictionaryPtr args = NewHandlerArguments(this);
  AddChildArgument(args.get(), child);
  CallHandler("OnChildResized", std::move(args));
}

void NamedDrawingObject::WhenChildReparented(NamedDrawingObject* child, NamedDrawingObject*) {
  if (ConfigureChildren(nullptr)) UpdateSelf(0);
  DictionaryPtr args = NewHandlerArguments(this);
  AddChildArgument(args.get(), child);
  CallHandler("OnChildReparented", std::move(args));
}

void NamedDrawingObject::Reparent(TreeNode* newParent) {
  if (newParent == parent) return;
  NamedObject::Reparent(newParent);
  InvalidateAllDrawableGeometry();
  if (!(draw_style & kDrawStyleTopLevel)) GoBehindTopLevel();
  CallHandler("OnReparent", nullptr);
}

// ---- Hyperlinks -------------------------------------------------------------------------------

NamedDrawingObject* NamedDrawingObject::GetHyperLinkTarget() {
  NamedDrawingObject* holder = DrawableOf(parent);
  return holder ? holder->GetHyperLinkTarget() : nullptr;
}

NamedDrawingObject* NamedDrawingObject::LoadHyperLink(const char* linkText, NamedDrawingObject* source,
                                                      std::string& path) {
  PlatformContext* context = g_platformContext;
  if (!linkText || !*linkText || !context) return nullptr;
  const char* base = source && source->sourceFolder && *source->sourceFolder ? source->sourceFolder : nullptr;
  std::string file(linkText);
  std::string anchor;
  if (const size_t hash = file.find('#'); hash != std::string::npos) {
    anchor = file.substr(hash + 1, kAnchorLimit);
    file.resize(hash);
  }
  std::string found;
  std::string url;
  if (!context->SearchLinkFile(file.c_str(), this, base, found, url)) return nullptr;
  // A file from the internet may bring data, never objects with scripts.
  std::string host;
  std::string urlFolder;
  if (!url.empty()) {
    SplitUrl(url, host, urlFolder);
    uint16_t category = 0;
    const uint16_t type = CheckFileType(found.c_str(), category);
    if (!IsDataKind(type, category)) return nullptr;
  }
  path = found;
  if (source && source != this && source->parent) {
    bool inside = false;
    for (NamedDrawingObject* d = DrawableOf(source->parent); d && !inside; d = DrawableOf(d->parent))
      inside = d == this;
    if (inside)
      if (NamedObject* holder = source->ParentObject()) holder->DeleteChild(source, 0, 0);
  }
  if (!url.empty()) context->RegisterNewFileIndex(GetFilePath(found.c_str()).c_str(), host.c_str(), urlFolder.c_str());
  NamedDrawingObject* loaded = LoadHyperLink(found.c_str(), url.empty() ? -1 : 0);
  if (loaded && !anchor.empty() && InClassNamed(loaded, "HyperText")) context->ScrollToHTAnchor(loaded, anchor.c_str());
  if (loaded) {
    NotifyConnection(this, kActionHyperLinkLoaded, path.data());
    if (NamedObject* control = GetReferredObject(this, kKindContentControl))
      control->ActionNotify(this, kActionHyperLinkLoaded, path.data());
  }
  return loaded;
}

NamedDrawingObject* NamedDrawingObject::LoadHyperLink(const char* file, int) {
  PlatformContext* context = g_platformContext;
  if (context) context->ShowWaitingCursor(true, this);
  DeleteAllChildren(1, 0, 1);
  NamedObject* loaded = file ? LoadContentInto(this, file, true) : nullptr;
  if (loaded) loaded->flags |= kObjContent;
  if (context) context->ShowWaitingCursor(false, this);
  return DrawableOf(loaded);
}

// ---- Instance menus ---------------------------------------------------------------------------

DrawingComposite* LoadInstanceMenuFile(NamedDrawingObject* holder, const char* name) {
  if (!name || !*name || std::string_view(name).size() > kMenuNameLimit || !IsSafeComponent(name)) return nullptr;
  FolderSource* folders = GetFolderSource();
  const std::string file =
      (folders ? folders->WorkingFolder() : std::string()) + "/supp/instmenu/" + std::string(name) + ".yspc";
  if (!FilePathAvailable(file.c_str(), false)) return nullptr;
  ObjType* composite = g_scriptContext ? g_scriptContext->GetObjectClass("Composite") : nullptr;
  NamedObject* menu = holder->LoadContent(file.c_str(), composite, nullptr, nullptr, nullptr);
  auto* window = dynamic_cast<DrawingComposite*>(menu);
  if (menu && !window) {
    menu->RemoveForDelete();
    TreeNode::Free(menu);
  }
  return window;
}

NamedDrawingObject* NamedDrawingObject::GetInstanceMenu(DrawingComposite*) {
  NamedDrawingObject* owner = GetInstanceMenuOwner();
  if (!owner || !g_platformContext) return owner;
  DrawingComposite* menu = owner->IsAnonymous() ? nullptr : LoadInstanceMenuFile(this, owner->Name());
  if (!menu) {
    ObjType* type = owner->MyClass();
    menu = type ? LoadInstanceMenuFile(this, type->Name()) : nullptr;
  }
  if (!menu) {
    TaggedValue result;
    if (owner->CallHandler("OnLoadInstanceMenu", nullptr, result) && result.tag && IsObjectCode(result.Kind())) {
      auto* object = static_cast<NamedObject*>(result.value.p);
      if (object && InClassNamed(object, "Menu")) menu = dynamic_cast<DrawingComposite*>(object);
    }
    result.Clearance();
  }
  if (menu) g_platformContext->popupMenu = menu;
  return owner;
}
