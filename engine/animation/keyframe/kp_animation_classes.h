// The script classes of key-point animation: the stream types of the stream
// kinds, the enumeration "InterEffect", the set "InterpolationStyle", the
// interpolator classes, "KPSection", "KPAnimation" and "SensorKPAnimate".
#pragma once

void InitializeKPAnimationClasses();
