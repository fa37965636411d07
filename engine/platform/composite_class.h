// The script class "Composite" (the top-level window, derived from
// "Drawable") and the small types registered beside it: the sets
// "ThumbViewerStyle", "WinStatus" and "ObjectMapStyle" and the class
// "ObjectMapSpec".
#pragma once

// The kernel type table's slot of the class "Composite".
constexpr int kKernelComposite = 135;

// Bits of the set "WinStatus" as "GetWindowStatus" answers it.
enum WinStatusBit : unsigned long {
  kWinStatusOpen = 1ul << 0,
  kWinStatusIconized = 1ul << 1,
  kWinStatusFullscreen = 1ul << 2,
  kWinStatusGrabMouse = 1ul << 3,
  kWinStatusGrabKeyboard = 1ul << 4,
  kWinStatusActive = 1ul << 5,
  kWinStatusDestroyed = 1ul << 6,
  kWinStatusGone = 1ul << 7,  // no member name
};

// Registers, in order: "ThumbViewerStyle", "WinStatus", the dialogue types
// ("DialogStyle", "CloseReason", which the dialogue methods name),
// "ObjectMapStyle", "Composite" (put into its kernel slot) with its methods,
// "ObjectMapSpec", then "Dialogue" and the recording classes. Needs
// "Drawable"; a second call changes nothing.
void InitializeCompositeClasses();
