// Geometric scalars counted in the application's scale units.
#pragma once

// A scalar of the scale-unit band (110000 to below 200000) becomes
// (value - 120000) x the scale unit, in logical units, and the answer is
// false. Plain values (below 100000) stay and answer false; the unset and
// special codes (100000 to below 110000) and relative values (200000 and
// above) stay and answer true.
bool ResolveAppUnitScalar(float& value);
