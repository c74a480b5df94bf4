/*
 * Checks the vector and matrix helpers against results worked out by hand, and against each other
 * where two routes must agree. Rotation, product and vector-times-matrix calls write their result
 * into an argument, so a test sets up a value, passes it through and inspects the same variable.
 * Together the cases fix the turning direction, the order in which products act and the element
 * layout. Results involving a computed sine or cosine get a small tolerance; zero angles,
 * translation and scale are compared exactly.
 */
#include "frame/DotMath.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kQuarter = 1.57079632679f;

void ExpectNear(const TVector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

} // namespace

TEST(DotMath, RotationsTurnCounterClockwiseSeenFromTheAxis) {
    TVector3 v{0, 0, 1};
    RotateVectorY(v, kQuarter);
    ExpectNear(v, 1, 0, 0);

    TMatrix3 m;
    AxisAngleMatrix3({0, 0, 1}, m, kQuarter);
    TVector3 x{1, 0, 0};
    VectorTimesMatrix3(x, m);
    ExpectNear(x, 0, 1, 0);

    // The w of 7 is there to be overwritten: the rotation leaves w at 1 whatever it held before.
    TVector4 y{0, 1, 0, 7};
    RotateVector4X(y, kQuarter);
    EXPECT_NEAR(y.z, 1, 1e-6f);
    EXPECT_EQ(y.w, 1.0f);
}

TEST(DotMath, AngleZeroIsTheIdentityButStillSetsW) {
    TMatrix3 m3;
    AxisAngleMatrix3({0, 1, 0}, m3, 0);
    EXPECT_EQ(m3, IdentityMatrix3);
    TMatrix4 m4;
    AxisAngleMatrix4({1, 0, 0}, m4, 0);
    EXPECT_EQ(m4, IdentityMatrix4);
    TVector4 v{1, 2, 3, 9};
    RotateVector4Y(v, 0);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.z, 3);
    EXPECT_EQ(v.w, 1);
}

TEST(DotMath, AxisAngleAgreesWithSingleAxisRotations) {
    // The angles cover both signs, and 2.5 lies past a quarter turn, where the cosine is negative.
    for (float a : {0.3f, -1.2f, 2.5f}) {
        TVector3 v1{0.3f, -2, 5}, v2 = v1;
        TMatrix3 m;
        AxisAngleMatrix3({0, 1, 0}, m, a);
        VectorTimesMatrix3(v1, m);
        RotateVectorY(v2, a);
        ExpectNear(v1, v2.x, v2.y, v2.z);

        TVector4 w1{0.5f, 1, -3, 1}, w2 = w1;
        TMatrix4 m4;
        AxisAngleMatrix4({1, 0, 0}, m4, a);
        VectorTimesMatrix4(w1, m4);
        RotateVector4X(w2, a);
        EXPECT_NEAR(w1.y, w2.y, 1e-5f);
        EXPECT_NEAR(w1.z, w2.z, 1e-5f);
    }
}

TEST(DotMath, AxisAngleTurnsAboutATiltedAxis) {
    // About a tilted axis every cross term of the matrix counts; each row
    // says where a unit vector goes, counter-clockwise seen from the axis' end.
    const float third = 1 / std::sqrt(3.0f);
    // For a quarter turn about a unit axis a, the image of u is a(a·u) + a×u. With u = (1, 0, 0)
    // that is (4, 6, 12)/49 + (0, 42, -21)/49 = (4, 48, -9)/49, the first row below.
    struct Case {
        const char* name;
        TVector3 axis;
        float angle;
        TVector3 images[3]; // of (1, 0, 0), (0, 1, 0), (0, 0, 1)
    } cases[] = {
        {"a quarter turn about (2, 3, 6) / 7",
         {2 / 7.0f, 3 / 7.0f, 6 / 7.0f},
         kQuarter,
         {{4 / 49.0f, 48 / 49.0f, -9 / 49.0f},
          {-36 / 49.0f, 9 / 49.0f, 32 / 49.0f},
          {33 / 49.0f, 4 / 49.0f, 36 / 49.0f}}},
        {"a third of a turn about the diagonal: x to y to z to x",
         {third, third, third},
         4 * kQuarter / 3,
         {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMatrix3 m3;
        AxisAngleMatrix3(c.axis, m3, c.angle);
        TMatrix4 m4;
        AxisAngleMatrix4(c.axis, m4, c.angle);
        const TVector3 units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int k = 0; k < 3; ++k) {
            const TVector3& want = c.images[k];
            TVector3 v = units[k];
            VectorTimesMatrix3(v, m3);
            ExpectNear(v, want.x, want.y, want.z);
            TVector4 w{units[k].x, units[k].y, units[k].z, 1};
            VectorTimesMatrix4(w, m4);
            ExpectNear({w.x, w.y, w.z}, want.x, want.y, want.z);
            EXPECT_NEAR(w.w, 1, 1e-6f);
        }
    }
}

TEST(DotMath, MatrixProductsMultiplyInOppositeOrders) {
    // The scale is uneven so that the order shows: rotating first gives (0, 1, 0), while scaling
    // first would give (0, 2, 0).
    TMatrix3 rotate, scale = {2, 0, 0, 0, 1, 0, 0, 0, 1};
    AxisAngleMatrix3({0, 0, 1}, rotate, kQuarter);
    TMatrix3 a = rotate;
    MultiplyMatrix3(a, scale); // a = rotate x scale: rotate first, then scale
    TVector3 v{1, 0, 0};
    VectorTimesMatrix3(v, a);
    ExpectNear(v, 0, 1, 0);

    // MultiplyMatrix4(A, B) makes B act first.
    TMatrix4 t, r4;
    TranslationMatrix4(t, 10, 0, 0);
    AxisAngleMatrix4({0, 0, 1}, r4, kQuarter);
    // Rotating first takes (1, 0, 0) to (0, 1, 0) and then to (10, 1, 0). The other order would
    // turn (11, 0, 0) into (0, 11, 0).
    TMatrix4 m = t;
    MultiplyMatrix4(m, r4); // rotate, then translate
    TVector4 p{1, 0, 0, 1};
    VectorTimesMatrix4(p, m);
    EXPECT_NEAR(p.x, 10, 1e-5f);
    EXPECT_NEAR(p.y, 1, 1e-5f);
}

TEST(DotMath, TranslationAndScaleSitWhereOpenGLExpectsThem) {
    TMatrix4 t, s;
    TranslationMatrix4(t, 1, 2, 3);
    // Elements 12 to 14 hold the offset, as in OpenGL's column-major layout.
    EXPECT_EQ(t[12], 1);
    EXPECT_EQ(t[13], 2);
    EXPECT_EQ(t[14], 3);
    ScaleMatrix4(s, 4, 5, 6);
    EXPECT_EQ(s[0], 4);
    EXPECT_EQ(s[5], 5);
    EXPECT_EQ(s[10], 6);
    EXPECT_EQ(s[15], 1);
}

TEST(DotMath, VectorAddMayWriteIntoAnInput) {
    TVector3 a{1, 2, 3};
    // The output is also the first operand.
    VectorAdd(a, {10, 20, 30}, a);
    ExpectNear(a, 11, 22, 33);
}
