// The script classes and value types of the hypertext document: the sets
// "HTParaFormat", "Alignment", "Attachment" and "Direction", the
// enumerations "CountFormat", "TimeMode" and "TabStyle", the style classes,
// the element classes, "HTPara" and "HyperText" with its <ht> body.
#pragma once

// Registers the types and classes once; a second call changes nothing.
void InitializeHyperTextClasses();
