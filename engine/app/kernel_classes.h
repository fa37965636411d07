// The kernel's class registration at start-up.
#pragma once

// Registers the engine's script classes from one table, the kernel value
// types first.
void InitializeWYMKernelClasses();
