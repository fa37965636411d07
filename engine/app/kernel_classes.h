// The kernel's class registration at start-up.
#pragma once

// Registers the engine's script classes from one table, the kernel value
// types first.
void InitializeWYMKernelClasses();

// The registration of the schedule, state machine and signal classes. Their
// layer lies above this one and installs it before the context is made;
// without it those classes are not registered.
void SetScheduleClassRegistration(void (*registration)());
