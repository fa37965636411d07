// The script classes of transitions: the set "TransitionStyle", the
// enumeration "ClipMode", "Transition", "Transition2D" and "EventReplace".
#pragma once

void InitializeTransitionClasses();
