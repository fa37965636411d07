// The script classes of the text flow: "LabelTF", the set "TOFlowStyle",
// "FlowBreak", "FlowElement", "Flow" (with its method "Flow"), "FlowOn" and "FlowIn".
#pragma once

// Registers the text flow's set and classes; once, and only after "Label"
// and "Group".
void InitializeTextFlowClasses();
