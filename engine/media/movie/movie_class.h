// The script class "Movie" and its style set "MovieStyle".
#pragma once

// Registers the set "MovieStyle" and the class "Movie" under "Drawable";
// a second call changes nothing.
void InitializeMovieClasses();
