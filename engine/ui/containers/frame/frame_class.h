// The script class "Frame": its attributes, its native methods and the set
// "BackgroundStyle" of its background attribute.
#pragma once

// Registers, in this order, the set "BackgroundStyle" and the class
// "Frame"; a second call changes nothing.
void InitializeFrameClasses();
