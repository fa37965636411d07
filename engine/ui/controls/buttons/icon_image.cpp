#include "engine/ui/controls/buttons/icon_image.h"

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/platform/image/files/shared_images.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"

IconImage::IconImage(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {}

void IconImage::Initialize() {
  // An entry registered without its picture reads it now. A missing or
  // unreadable file leaves it without one: the pictures cut from it draw
  // nothing, and the log says why once.
  if (pixmap && !Picture() && !ReloadShareData(pixmap, nullptr) && g_scriptContext) {
    const char* file = pixmap->Name() ? pixmap->Name() : "";
    const char* name = IsAnonymous() || !Name() ? "" : Name();
    g_scriptContext->LogFault(std::string("The picture \"") + file + "\" of the icon image \"" + name +
                              "\" could not be read.");
  }
  if (NamedObject* parent = NamedObjectOf(Parent())) parent->AddControlNode(this);
  // Written and listed with its parent like a declared child.
  SetSingleton();
  NamedObject::Initialize();
}

void IconImage::Clearance() {
  if (pixmap) UnregisterSharedData(pixmap, this);
  pixmap = nullptr;
  NamedObject::Clearance();
}

ImageStruct* IconImage::Picture() const {
  if (!pixmap) return nullptr;
  // A picture registered to be read when first asked for is read once,
  // under the global lock and whichever thread asks first; the flag goes
  // after the read, so a thread that finds it gone finds the picture.
  std::atomic_ref<uint32_t> flags(pixmap->dataFlags);
  if (flags.load(std::memory_order_acquire) & kSharedReadWhenAsked) {
    GlobalLock lock;
    if (flags.load(std::memory_order_relaxed) & kSharedReadWhenAsked) {
      // Read once: a missing file is not tried again at every draw.
      if (!pixmap->data) ReloadShareData(pixmap, nullptr);
      flags.fetch_and(~kSharedReadWhenAsked, std::memory_order_release);
    }
  }
  return static_cast<ImageStruct*>(pixmap->GetDataInType(KernelType(kKernelImageStruct)));
}
