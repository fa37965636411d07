// The script classes of the deformers: "Warp", "VRadialWave", "VTwist",
// "Twist", "Bend", "VWave", "Wave", "Wind", "VRipple" and "Ripple", each
// made by name. They register once the outline classes are there, since the
// curves of Warp and Bend are attributes of the outline types.
#pragma once

void InitializeDeformerClasses();
