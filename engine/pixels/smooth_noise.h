// Value noise for turbulence: a square grid of random values read between
// its points by bilinear interpolation, repeating every grid side.
#pragma once

// The noise at (x, y) in an n x n grid that repeats every n units; the
// value at grid point (i, j) is grid[i x n + j].
float SmoothNoise(const float* grid, int n, float x, float y);
