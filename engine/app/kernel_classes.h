// The kernel's class registration at start-up.
#pragma once

// Registers the kernel's classes, the kernel value types first.
void InitializeWYMKernelClasses();
