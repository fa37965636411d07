// The standard library class "VLibrary": a class under "Object" with the
// float field `pi` and the built-ins of the built-in table as its native
// methods, and the script types the library brings (DateTime,
// SpecialFolder, FileAttribute, FileCategory, FileInfo, System3DCap,
// MouseEventInfo, KeyStatus, DriveList).
#pragma once

// The kernel type table's slot of the standard library class.
constexpr int kKernelLibrary = 113;

// Builds the class and puts it into its kernel slot; once, after the kernel
// types, the fonts and the classes the built-ins name are registered.
void InitializeStandardLibraryClass();

// The class registration of the 2D classes, interface styles and the
// standard library: the standard library class and its object.
void InitializeLibraryClasses();
