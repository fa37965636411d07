// The kernel's class registration at start-up.
#pragma once

// Registers the engine's script classes from one table, the kernel value
// types first, and at each of its levels the classes of the registered
// modules (module_registry.h).
void InitializeWYMKernelClasses();
