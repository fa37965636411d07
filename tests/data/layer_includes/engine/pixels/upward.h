// Reaches up from the pixel library into the object model.
#include "engine/script/objects/data_pool.h"
