// The Win32 numbers that scripts, recorded user actions and tables were
// written against, kept as the engine's own constants: message numbers,
// mouse-key flags, activation and scroll codes, and the engine event codes
// that window objects and drawables receive. The virtual-key numbers are in
// engine/os/key_codes.h.
#pragma once

#include "engine/os/key_codes.h"
#include "engine/script/system/global_timeout.h"

// Message numbers.
enum WinMessageNumber : unsigned {
  kWmNull = 0,
  kWmCreate = 1,
  kWmDestroy = 2,
  kWmMove = 3,
  kWmSize = 5,
  kWmActivate = 6,
  kWmSetFocus = 7,
  kWmKillFocus = 8,
  kWmPaint = 15,
  kWmClose = 16,
  kWmQuit = 18,
  kWmEraseBkgnd = 20,
  kWmSetCursor = 32,
  kWmMouseActivate = 33,
  kWmDisplayChange = 126,
  kWmKeyDown = 256,
  kWmKeyUp = 257,
  kWmChar = 258,
  kWmDeadChar = 259,
  kWmSysKeyDown = 260,
  kWmSysKeyUp = 261,
  kWmSysChar = 262,
  kWmHScroll = 276,
  kWmVScroll = 277,
  kWmMouseMove = 512,
  kWmLButtonDown = 513,
  kWmLButtonUp = 514,
  kWmLButtonDblClk = 515,
  kWmRButtonDown = 516,
  kWmRButtonUp = 517,
  kWmRButtonDblClk = 518,
  kWmMButtonDown = 519,
  kWmMButtonUp = 520,
  kWmMButtonDblClk = 521,
  kWmMouseWheel = 522,
  kWmMouseHWheel = 526,
  kWmSizing = 532,
  kWmCaptureChanged = 533,
  kWmMoving = 534,
  kWmDeviceChange = 537,
  kWmDropFiles = 563,
  kWmMouseHover = 673,
  kWmMouseLeave = 675,
  kMmMciNotify = 953,
  kWmUser = 1024,
};

// The engine's private messages (WM_USER + n).
enum PrivateMessage : unsigned {
  kMsgTimerSlot = kTimeOutMessage,     // 1115: wParam = the fired time-out slot
  kMsgPreloadFinished = kWmUser + 92,  // 1116: lParam = the finished preload
  kMsgHttpFinished = kWmUser + 93,     // 1117: lParam = the finished HTTP command
  kMsgDownloadFirst = kWmUser + 94,    // 1118 to 1123: lParam = the download record
  kMsgDownloadLast = kWmUser + 99,
  kMsgNetworkPlay = kWmUser + 108,   // 1132: network-play events are waiting
  kMsgMediaNotify = kWmUser + 110,   // 1134: lParam = the key of a media object
  kMsgThreadFirst = kWmUser + 111,   // 1135 to 1143: wParam = the object to notify
  kMsgPackageDownloaded = kWmUser + 112,  // 1136: wParam = success, lParam = the download worker
  kMsgSoundNotify = kWmUser + 113,   // 1137: lParam = the key of a sound object
  kMsgThreadLast = kWmUser + 119,
};

// Mouse-key flags of the wParam of mouse messages.
enum MouseKeyFlag : unsigned {
  kMkLButton = 0x01,
  kMkRButton = 0x02,
  kMkShift = 0x04,
  kMkControl = 0x08,
  kMkMButton = 0x10,
};

// The low word of WM_ACTIVATE's wParam.
enum ActivateState : unsigned { kWaInactive = 0, kWaActive = 1, kWaClickActive = 2 };

// The wParam of WM_SIZE.
enum SizeKind : unsigned { kSizeRestored = 0, kSizeMinimized = 1, kSizeMaximized = 2 };

// The low word of the wParam of scroll messages.
enum ScrollRequest : unsigned {
  kSbLineUp = 0,
  kSbLineDown = 1,
  kSbPageUp = 2,
  kSbPageDown = 3,
  kSbThumbPosition = 4,
  kSbThumbTrack = 5,
  kSbTop = 6,
  kSbBottom = 7,
  kSbEndScroll = 8,
};

// Modifier flags of events and of the context's modifier state.
enum KeyStatusFlag : unsigned { kKeyStatusShift = 1, kKeyStatusCtrl = 2, kKeyStatusAlt = 4 };

// Engine event codes: what window objects and drawables receive.
enum EngineEvent : int {
  kEventFirst = 1024,  // codes below are messages without an engine event
  kEventDisplay = 1026,
  kEventMoved = 1027,
  kEventResized = 1028,
  kEventDestroy = 1029,
  kEventEraseBackground = 1030,
  kEventCreate = 1031,
  kEventUser1 = 1032,
  kEventUser2 = 1033,
  kEventButtonPress = 1034,
  kEventButtonRelease = 1035,
  kEventDoubleClick = 1036,
  kEventMoving = 1039,
  kEventSizing = 1040,
  kEventCaptureChanged = 1041,
  kEventCharacter = 1044,
  kEventFunctionKey = 1045,
  kEventKeyDown = 1046,
  kEventKeyUp = 1047,
  kEventLoseFocus = 1048,
  kEventGetFocus = 1049,
  kEventCursorEnter = 1054,
  kEventCursorLeave = 1055,
  kEventActivate = 1056,
  kEventDeactivate = 1057,
  kEventDrag = 1058,
  kEventPointerMove = 1059,
  kEventWheel = 1060,
  kEventMouseLeave = 1062,
  kEventMouseHover = 1063,
  kEventNull = 1064,
  kEventScroll = 1074,
  kEventMciNotify = 1104,
  kEventQuit = 1105,
  kEventMouseActivate = 1106,
  kEventDisplayChange = 1107,
  kEventDropFiles = 1114,
  kEventDeviceChange = 1124,
};
