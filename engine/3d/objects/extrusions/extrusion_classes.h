// The unit of the extrusion classes among the 2D class units.
#pragma once

// Registers Extrusion, ExtrusionText, Wrapper3D and Label3D (and the chart
// classes, which stand between them) in their order.
void InitializeExtrusionClasses();
