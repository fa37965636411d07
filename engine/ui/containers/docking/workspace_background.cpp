// The workspace's background: the picture of its record, else the
// interface style's workspace picture, drawn with the style's workspace
// colour and background style over the client area.
#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/docking/workspace.h"

namespace {

// The record's picture, else the style's; only one picture exists.
constexpr unsigned short kWorkspacePicture = 0;

// The new picture is registered before the old one is let go, so a picture that is already in the
// slot is not without a user in between. A null image just empties the slot.
void TakePicture(DataShared*& slot, DataShared* image, NamedObject* user) {
  if (image) image->Register(user);
  if (slot) UnregisterSharedData(slot, user);
  slot = image;
}

}  // namespace

// The image object is made on the first call that finds a picture in the record, then reused. Once
// its pixmap is null the style's picture is returned again.
NamedDrawingObject* VWorkspace::GetWorkspaceImage(unsigned short which) {
  if (which != kWorkspacePicture) return nullptr;
  if (!background_image && config && config->wpback) {
    ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("Image") : nullptr;
    if (auto* image = type ? dynamic_cast<ImageObject*>(type->NewObject(nullptr, this)) : nullptr) {
      TakePicture(image->pixmap, config->wpback, image);
      // Hidden, the child is not shown for itself; DrawBackground borrows it as the background.
      image->draw_style |= kDrawStyleHidden;
      image->x = 0;
      image->y = 0;
      image->Initialize();
      background_image = image;
    }
  }
  if (background_image && background_image->pixmap) return background_image;
  InterfaceStyle* style = g_appContext ? g_appContext->GetInterfaceStyle(this) : nullptr;
  return style ? DrawableOf(style->wp_image) : nullptr;
}

// The record and the image object each register as a user of their own. If no image object exists
// yet, the next GetWorkspaceImage makes one from the record.
void VWorkspace::SetWorkspaceImage(DataShared* image, unsigned short which) {
  if (which != kWorkspacePicture || !config || image == config->wpback) return;
  TakePicture(config->wpback, image, config);
  if (background_image) TakePicture(background_image->pixmap, image, background_image);
  UpdateSelf(false);
}

void VWorkspace::DrawBackground(const XY& position, const WH& size, bool withImage) {
  InterfaceStyle* style = g_appContext ? g_appContext->GetInterfaceStyle(this) : nullptr;
  if (!withImage || !style) {
    Frame::DrawBackground(position, size, withImage);
    return;
  }
  // The base class draws from these three fields, so they are lent the style's values for one call
  // and must be put back afterwards.
  NamedObject* const ownPicture = background;
  const uint32_t ownColour = bkg_color;
  const unsigned long ownStyle = bkg_style;
  if (NamedDrawingObject* picture = GetWorkspaceImage(kWorkspacePicture)) background = picture;
  bkg_color = style->wp_color;
  bkg_style = static_cast<unsigned long>(style->wp_bkg_style) | kBkgClientOnly;
  Frame::DrawBackground(position, size, true);
  background = ownPicture;
  bkg_color = ownColour;
  bkg_style = ownStyle;
}
