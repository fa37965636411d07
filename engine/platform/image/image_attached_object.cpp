/*
 * Ties a script object to a picture through the picture's attachment slot, wrapped so that
 * destroying the attachment deletes the object, and looks up texts in the description map of such
 * an object.
 */
#include "engine/platform/image/image_attached_object.h"

#include <memory>

#include "engine/pixels/image_struct.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/value.h"

namespace {

class AttachedObject final : public ImageAttachment {
 public:
  explicit AttachedObject(NamedObject* held) : object(held) {}
  ~AttachedObject() override {
    object->RemoveForDelete();
    TreeNode::Free(object);
  }
  NamedObject* const object;
};

}  // namespace

NamedObject* PictureAttachedObject(ImageStruct* picture) {
  // An attachment of another class counts as no object.
  auto* attached = picture ? dynamic_cast<AttachedObject*>(picture->attachment.get()) : nullptr;
  return attached ? attached->object : nullptr;
}

void SetPictureAttachedObject(ImageStruct* picture, NamedObject* object) {
  // Without a picture the object is not taken over and stays the caller's.
  if (!picture) return;
  picture->attachment.reset();
  if (object) picture->attachment = std::make_unique<AttachedObject>(object);
}

const char* GetImageNamedValue(NamedObject* record, const char* name) {
  TaggedValue description;
  if (!record || !name || !record->GetAttributeValue("description", description)) return nullptr;
  // The pointer is treated as an object only after the kind code says it is one.
  auto* map = IsObjectCode(description.Kind())
                  ? dynamic_cast<MapDictionary*>(static_cast<NamedObject*>(description.value.p))
                  : nullptr;
  const char* text = map ? map->Map(name) : nullptr;
  description.Clearance();
  return text;
}
