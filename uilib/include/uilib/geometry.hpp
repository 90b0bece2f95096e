// Three-dimensional vector arithmetic and pipe geometry. Angles in radians; 3x3 matrices are nine
// doubles in row order.
#pragma once
#include <string>

namespace uilib {

inline constexpr double Pi = 3.141592653589793;
// The value that marks a number as not given.
inline constexpr double UnsetValue = -0.325381818;

struct Vector3D {
  double x = 0.0, y = 0.0, z = 0.0;

  Vector3D() = default;
  Vector3D(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

  double Length() const;
  // (row 0 · v, row 1 · v, row 2 · v)
  Vector3D Transform(const double m[9]) const;
};

Vector3D operator+(Vector3D a, Vector3D b);
Vector3D operator-(Vector3D a, Vector3D b);
Vector3D operator*(double k, Vector3D v);
Vector3D operator*(Vector3D v, double k);

double Dot(Vector3D a, Vector3D b);
double Dot(const Vector3D* a, const Vector3D* b);
Vector3D Cross(Vector3D a, Vector3D b);
void CrossProduct(const Vector3D* a, const Vector3D* b, Vector3D* out);
double Length(double x, double y, double z);

// Divide by the length in place; a zero vector stays as it is.
void NormaliseXYZ(double* x, double* y, double* z);
void Normalise(Vector3D* v);
void NormaliseVector(Vector3D& v);
Vector3D Normalised(Vector3D v);
Vector3D Normalised(double x, double y, double z);

// 0 to pi; the cosine is clamped, so nearly parallel vectors give 0, not NaN. Two zero vectors give pi/2.
double AngleBetween(Vector3D a, Vector3D b);
double AngleBetweenXYZ(double ax, double ay, double az, double bx, double by, double bz);
double RadToDeg(double x);
// Unit vector perpendicular to (x, y, 0) in the XY plane; (0, 1, 0) when |y| < 1e-6.
Vector3D PerpendicularXY(double x, double y);

void MatrixProduct(double c[9], const double a[9], const double b[9]);
void Transpose(double dst[9], const double src[9]);
bool IsIdentityMatrix(const double m[9]);
bool IsRightHandedOrthonormal(const double m[9]);
// Turns v by the angle in the negative (clockwise) sense about the unit axis u.
Vector3D RotateAboutAxis(Vector3D v, double angle, Vector3D u);
// The matrix of that turn, for turning many vectors alike (Vector3D::Transform).
void RotationAboutAxis(double angle, Vector3D u, double m[9]);

struct Plane {
  Vector3D n;  // unit normal
  double d = 0.0;

  Plane() = default;
  // The plane through p spanned by a and b.
  Plane(Vector3D a, Vector3D b, Vector3D p);
  // n·q + d, the signed distance.
  double Evaluate(Vector3D q) const;
  // The point where the line through q along v meets the plane; false (out unchanged) when the
  // line is parallel to the plane or lies in it.
  bool IntersectLine(Vector3D v, Vector3D q, Vector3D& out) const;
};

// The closest points X1 on line 1 (P1 along D1) and X2 on line 2; false for parallel lines (outs
// unchanged). `meet` tells whether the lines meet.
bool ClosestPointsOfLines(Vector3D p1, Vector3D d1, Vector3D p2, Vector3D d2, Vector3D& x1, Vector3D& x2, bool& meet);
// Angle B-C-A above 90 degrees.
bool IsStrictlyBetween(Vector3D a, Vector3D b, Vector3D c);
// Angle A-P-B at least 90 degrees.
bool IsBetween(Vector3D p, Vector3D a, Vector3D b);

// Centre of a bend of radius r at the corner c between the unit direction a arriving and b leaving.
Vector3D BendCentre(Vector3D a, Vector3D b, Vector3D c, double r);
// A bend of radius r at the corner p between the legs a->p and p->b: m is the point of the arc
// after turning phi from its start (the middle when phi is unset), t1 and t2 where the tangent at
// m meets the legs. For collinear legs m is t1 (with phi unset, t1 = t2 = m = p).
void BendTangentPoints(double r, double phi, Vector3D a, Vector3D b, Vector3D p, Vector3D& t1, Vector3D& t2,
                       Vector3D& m);

// Whether v lies along the axis named by the first letter (X, Y or Z), in either sense.
bool IsAlongAxis(const std::string& letter, Vector3D v);
// "X", "Y", "Z" (with "-" for a negative sense when `signedName`) for a direction along an axis;
// false, buffer untouched, otherwise. The buffer needs three bytes.
bool DirectionToAxisName(double x, double y, double z, char* buffer, bool signedName);
bool AxisDirectionText(const Vector3D* v, std::string& text, bool signedName);
bool IsUnset(double x);

}  // namespace uilib
