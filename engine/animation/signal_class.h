// The script class "Signal": "Wake", "WakeAll", "FirstWaiting" and
// "NextWaiting". Objects wait on a signal through "Wait", a method of every
// object.
#pragma once

void InitializeSignalClass();
