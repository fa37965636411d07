// Pictures of off-screen drawing devices.
#pragma once

#include "engine/pixels/image_struct.h"

class DrawDeviceContext;

// A new picture with the pixels of the context's off-screen device: 24-bit
// native pixels of the context's size in pixels (as the current graphics
// context converts it), limited to the device's bitmap. The context stays
// the caller's. Null for a null context or one without an off-screen
// bitmap. The caller owns the result.
ImageStruct* CreateImage(DrawDeviceContext* context);
