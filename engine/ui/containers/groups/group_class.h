// The script classes of the groups: "Group", "AnimateGroup", "TransGroup",
// "FlowGroup" and "ScrollingWindow", with their value sets "FlowStyle",
// "AniGroupStyle" and "ScrollWindowStyle".
#pragma once

// Registers the groups' sets and classes; once, and only after "Drawable"
// and "Sizable".
void InitializeGroupClasses();
