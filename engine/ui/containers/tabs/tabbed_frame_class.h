// Registration of the set "TabListStyle" and the class "TabbedFrame".
#pragma once

// Once, and only after "Frame".
void InitializeTabbedFrameClasses();
