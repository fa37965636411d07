#include "engine/ui/controls/buttons/icon_image.h"

#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"

IconImage::IconImage(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {}

void IconImage::Initialize() {
  if (NamedObject* parent = NamedObjectOf(Parent())) parent->AddControlNode(this);
  NamedObject::Initialize();
}

void IconImage::Clearance() {
  if (pixmap) UnregisterSharedData(pixmap, this);
  pixmap = nullptr;
  NamedObject::Clearance();
}

ImageStruct* IconImage::Picture() const {
  return pixmap ? static_cast<ImageStruct*>(pixmap->GetDataInType(KernelType(kKernelImageStruct))) : nullptr;
}
