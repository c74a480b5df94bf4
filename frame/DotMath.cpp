/*
 * Transforms vectors and builds or combines the matrices that act on them, handing results back
 * through the caller's references. A matrix can be filled with a rotation, translation or scale,
 * folded into another by a multiply and then applied to a vector. The two multiplies take their
 * operands in opposite orders, so calls cannot be carried over from 3x3 to 4x4 unchanged. Nothing
 * is kept between calls.
 */
#include "frame/DotMath.h"

#include <cmath>

// Each sum is formed in double and stored back as a float after each step.

void VectorAdd(const TVector3& A, const TVector3& B, TVector3& R) {
    TVector3 r{A.x + B.x, A.y + B.y, A.z + B.z};
    R = r;
}

void RotateVectorY(TVector3& V, float Angle) {
    double c = std::cos(static_cast<double>(Angle)), s = std::sin(static_cast<double>(Angle));
    // Both new components need the old x and z, so V is overwritten only afterwards. A quarter
    // turn takes (1, 0, 0) to (0, 0, -1).
    TVector3 r{static_cast<float>(c * V.x + s * V.z), V.y, static_cast<float>(-s * V.x + c * V.z)};
    V = r;
}

void VectorTimesMatrix3(TVector3& V, const TMatrix3& M) {
    float in[3] = {V.x, V.y, V.z};
    float out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>(static_cast<double>(in[0]) * M[i] + static_cast<double>(in[1]) * M[3 + i] +
                                    static_cast<double>(in[2]) * M[6 + i]);
    V = {out[0], out[1], out[2]};
}

void RotateVector4X(TVector4& V, float Angle) {
    double c = std::cos(static_cast<double>(Angle)), s = std::sin(static_cast<double>(Angle));
    TVector4 r{V.x, static_cast<float>(c * V.y - s * V.z), static_cast<float>(s * V.y + c * V.z), 1.0f};
    V = r;
}

void RotateVector4Y(TVector4& V, float Angle) {
    double c = std::cos(static_cast<double>(Angle)), s = std::sin(static_cast<double>(Angle));
    TVector4 r{static_cast<float>(c * V.x + s * V.z), V.y, static_cast<float>(-s * V.x + c * V.z), 1.0f};
    V = r;
}

void VectorTimesMatrix4(TVector4& V, const TMatrix4& M) {
    float in[4] = {V.x, V.y, V.z, V.w};
    float out[4];
    for (int i = 0; i < 4; ++i) {
        double sum = 0;
        // Elements 12 to 14 are weighted by w: with w = 1 the translation applies in full, with w
        // = 0 not at all. There is no division by w afterwards.
        for (int j = 0; j < 4; ++j) sum += static_cast<double>(in[j]) * M[4 * j + i];
        out[i] = static_cast<float>(sum);
    }
    V = {out[0], out[1], out[2], out[3]};
}

void AxisAngleMatrix3(const TVector3& Axis, TMatrix3& M, float Angle) {
    double c = std::cos(static_cast<double>(Angle)), s = std::sin(static_cast<double>(Angle)), t = 1.0 - c;
    double x = Axis.x, y = Axis.y, z = Axis.z;
    // Rodrigues' formula, transposed for row vectors. A quarter turn about (0, 0, 1) gives rows
    // (0, 1, 0), (-1, 0, 0), (0, 0, 1), so x turns into y.
    M = {static_cast<float>(t * x * x + c),     static_cast<float>(t * x * y + z * s),
         static_cast<float>(t * x * z - y * s), static_cast<float>(t * x * y - z * s),
         static_cast<float>(t * y * y + c),     static_cast<float>(t * y * z + x * s),
         static_cast<float>(t * x * z + y * s), static_cast<float>(t * y * z - x * s),
         static_cast<float>(t * z * z + c)};
}

void MultiplyMatrix3(TMatrix3& A, const TMatrix3& B) {
    TMatrix3 R = ZeroMatrix3;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                R[i * 3 + j] = static_cast<float>(R[i * 3 + j] + static_cast<double>(A[i * 3 + k]) * B[k * 3 + j]);
    A = R;
}

void AxisAngleMatrix4(const TVector3& Axis, TMatrix4& M, float Angle) {
    TMatrix3 m;
    AxisAngleMatrix3(Axis, m, Angle);
    M = IdentityMatrix4;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) M[row * 4 + col] = m[row * 3 + col];
}

void TranslationMatrix4(TMatrix4& M, float X, float Y, float Z) {
    M = IdentityMatrix4;
    M[12] = X;
    M[13] = Y;
    M[14] = Z;
}

void ScaleMatrix4(TMatrix4& M, float X, float Y, float Z) {
    M = IdentityMatrix4;
    M[0] = X;
    M[5] = Y;
    M[10] = Z;
}

void MultiplyMatrix4(TMatrix4& A, const TMatrix4& B) {
    TMatrix4 R = ZeroMatrix4;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                R[i * 4 + j] = static_cast<float>(R[i * 4 + j] + static_cast<double>(B[i * 4 + k]) * A[k * 4 + j]);
    A = R;
}
