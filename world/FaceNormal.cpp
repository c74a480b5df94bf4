/*
 * Computes a triangle's unit normal from the cross product of edges A to B and A to C; swapping
 * two corners flips it.
 */
#include "world/FaceNormal.h"

#include <cmath>

void TriangleNormal(const TVector3& A, const TVector3& B, const TVector3& C, TVector3& N) {
    const double ux = double(B.x) - A.x, uy = double(B.y) - A.y, uz = double(B.z) - A.z;
    const double vx = double(C.x) - A.x, vy = double(C.y) - A.y, vz = double(C.z) - A.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Coincident corners leave no direction; the zero vector avoids dividing by zero.
    if (length == 0) {
        N = {0, 0, 0};
        return;
    }
    N = {static_cast<float>(nx / length), static_cast<float>(ny / length), static_cast<float>(nz / length)};
}
