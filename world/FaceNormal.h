#pragma once
// The unit face normal of the flat quads the game world draws itself.
#include "frame/DotMath.h"

// N := the unit vector of (B - A) x (C - A), worked out in double precision;
// (0, 0, 0) for a triangle of no area.
void TriangleNormal(const TVector3& A, const TVector3& B, const TVector3& C, TVector3& N);
