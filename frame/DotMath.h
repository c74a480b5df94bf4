#pragma once
// Single-precision vectors and matrices of the game world. Vectors are rows
// multiplied from the left (V x M); angles are radians; a 4x4 matrix keeps its
// translation in elements 12..14, OpenGL's memory order.
#include <array>

struct TVector3 {
    float x = 0, y = 0, z = 0;
};

struct TVector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

using TMatrix3 = std::array<float, 9>;  // [row * 3 + column]
using TMatrix4 = std::array<float, 16>; // [row * 4 + column]

inline constexpr TVector3 ZeroVector{0, 0, 0};
inline constexpr TMatrix3 IdentityMatrix3{1, 0, 0, 0, 1, 0, 0, 0, 1};
inline constexpr TMatrix3 ZeroMatrix3{};
inline constexpr TMatrix4 IdentityMatrix4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
inline constexpr TMatrix4 ZeroMatrix4{};

// R := A + B; R may be A or B.
void VectorAdd(const TVector3& A, const TVector3& B, TVector3& R);
// Turns V about the y axis (counter-clockwise seen from +y).
void RotateVectorY(TVector3& V, float Angle);
void VectorTimesMatrix3(TVector3& V, const TMatrix3& M);
// Turns V about x; w becomes 1.
void RotateVector4X(TVector4& V, float Angle);
// Turns V about y; w becomes 1.
void RotateVector4Y(TVector4& V, float Angle);
void VectorTimesMatrix4(TVector4& V, const TMatrix4& M);
// Rotation by Angle about Axis (taken as a unit vector), for row vectors.
void AxisAngleMatrix3(const TVector3& Axis, TMatrix3& M, float Angle);
// A := A x B.
void MultiplyMatrix3(TMatrix3& A, const TMatrix3& B);
void AxisAngleMatrix4(const TVector3& Axis, TMatrix4& M, float Angle);
void TranslationMatrix4(TMatrix4& M, float X, float Y, float Z);
void ScaleMatrix4(TMatrix4& M, float X, float Y, float Z);
// A := B x A: the transform B acts before those already in A.
void MultiplyMatrix4(TMatrix4& A, const TMatrix4& B);
