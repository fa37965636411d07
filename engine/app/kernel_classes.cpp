#include "engine/app/kernel_classes.h"

#include "engine/script/types/kernel_types.h"

void InitializeWYMKernelClasses() { RegisterKernelValueTypes(); }
