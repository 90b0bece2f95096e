#include "uilib/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace uilib {

namespace {
constexpr double kSmall = 1e-6;
constexpr double kTangentFloor = 1e-10;
constexpr double kOrthoTolerance = 0.001;
constexpr double kAxisTolerance = 0.99;
constexpr double kAxisZero = 1e-5;
}  // namespace

double Vector3D::Length() const { return uilib::Length(x, y, z); }

Vector3D Vector3D::Transform(const double m[9]) const {
  return {m[0] * x + m[1] * y + m[2] * z, m[3] * x + m[4] * y + m[5] * z, m[6] * x + m[7] * y + m[8] * z};
}

Vector3D operator+(Vector3D a, Vector3D b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3D operator-(Vector3D a, Vector3D b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3D operator*(double k, Vector3D v) { return {k * v.x, k * v.y, k * v.z}; }
Vector3D operator*(Vector3D v, double k) { return k * v; }

double Dot(Vector3D a, Vector3D b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Dot(const Vector3D* a, const Vector3D* b) { return Dot(*a, *b); }

Vector3D Cross(Vector3D a, Vector3D b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void CrossProduct(const Vector3D* a, const Vector3D* b, Vector3D* out) { *out = Cross(*a, *b); }

double Length(double x, double y, double z) {
  const double s = x * x + y * y + z * z;
  return s > 0.0 ? std::sqrt(s) : 0.0;
}

void NormaliseXYZ(double* x, double* y, double* z) {
  const double s = *x * *x + *y * *y + *z * *z;
  if (!(s > 0.0)) return;
  const double l = std::sqrt(s);
  *x /= l;
  *y /= l;
  *z /= l;
}

void Normalise(Vector3D* v) { NormaliseXYZ(&v->x, &v->y, &v->z); }
void NormaliseVector(Vector3D& v) { Normalise(&v); }

Vector3D Normalised(Vector3D v) {
  Normalise(&v);
  return v;
}

Vector3D Normalised(double x, double y, double z) { return Normalised(Vector3D(x, y, z)); }

double AngleBetween(Vector3D a, Vector3D b) {
  double c = Dot(Normalised(a), Normalised(b));
  c = std::max(std::min(c, 1.0), -1.0);
  return std::acos(c);
}

double AngleBetweenXYZ(double ax, double ay, double az, double bx, double by, double bz) {
  return AngleBetween({ax, ay, az}, {bx, by, bz});
}

double RadToDeg(double x) { return x * 180.0 / Pi; }

Vector3D PerpendicularXY(double x, double y) {
  if (std::fabs(y) < kSmall) return {0.0, 1.0, 0.0};
  return Normalised(1.0, -x / y, 0.0);
}

void MatrixProduct(double c[9], const double a[9], const double b[9]) {
  double r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += a[3 * i + k] * b[3 * k + j];
      r[3 * i + j] = s;
    }
  std::memcpy(c, r, sizeof r);  // c may be a or b
}

void Transpose(double dst[9], const double src[9]) {
  double r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[3 * i + j] = src[3 * j + i];
  std::memcpy(dst, r, sizeof r);
}

bool IsIdentityMatrix(const double m[9]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double v = m[3 * i + j];
      if (i == j ? std::fabs(v - 1.0) > kSmall : std::fabs(v) > kSmall) return false;
    }
  return true;
}

bool IsRightHandedOrthonormal(const double m[9]) {
  const Vector3D r0 = Normalised(m[0], m[1], m[2]);
  const Vector3D r1 = Normalised(m[3], m[4], m[5]);
  const Vector3D r2 = Normalised(m[6], m[7], m[8]);
  if (std::fabs(Dot(r0, r1)) > kOrthoTolerance || std::fabs(Dot(r0, r2)) > kOrthoTolerance ||
      std::fabs(Dot(r1, r2)) > kOrthoTolerance)
    return false;
  const Vector3D c = Cross(r0, r1);
  return std::fabs(c.x - r2.x) <= kOrthoTolerance && std::fabs(c.y - r2.y) <= kOrthoTolerance &&
         std::fabs(c.z - r2.z) <= kOrthoTolerance;
}

void RotationAboutAxis(double angle, Vector3D u, double m[9]) {
  const double c = std::cos(-angle), s = std::sin(-angle), t = 1.0 - c;
  const double r[9] = {c + u.x * u.x * t,       u.x * u.y * t - u.z * s, u.x * u.z * t + u.y * s,
                       u.y * u.x * t + u.z * s, c + u.y * u.y * t,       u.y * u.z * t - u.x * s,
                       u.z * u.x * t - u.y * s, u.z * u.y * t + u.x * s, c + u.z * u.z * t};
  std::copy(r, r + 9, m);
}

Vector3D RotateAboutAxis(Vector3D v, double angle, Vector3D u) {
  double m[9];
  RotationAboutAxis(angle, u, m);
  return v.Transform(m);
}

Plane::Plane(Vector3D a, Vector3D b, Vector3D p) : n(Normalised(Cross(a, b))), d(-Dot(n, p)) {}

double Plane::Evaluate(Vector3D q) const { return Dot(n, q) + d; }

bool Plane::IntersectLine(Vector3D v, Vector3D q, Vector3D& out) const {
  const double l = Evaluate(q);
  const double h = Evaluate(q + v);
  const double sum = std::fabs(h) + std::fabs(l);
  if (sum == 0.0) return false;  // the line lies in the plane: no single point
  if (std::fabs((l - h) / sum) < kSmall) return false;
  out = q + (l / (l - h)) * v;
  return true;
}

bool ClosestPointsOfLines(Vector3D p1, Vector3D d1, Vector3D p2, Vector3D d2, Vector3D& x1, Vector3D& x2,
                          bool& meet) {
  const Vector3D n = Cross(d1, d2);
  if (n.Length() < kSmall) return false;
  const Plane a(n, d1, p1);
  const Plane b(n, d2, p2);
  b.IntersectLine(d1, p1, x1);
  a.IntersectLine(d2, p2, x2);
  meet = (x2 - x1).Length() < kSmall;
  return true;
}

bool IsStrictlyBetween(Vector3D a, Vector3D b, Vector3D c) { return Dot(Normalised(a - c), Normalised(c - b)) > 0.0; }

bool IsBetween(Vector3D p, Vector3D a, Vector3D b) { return Dot(Normalised(p - a), Normalised(p - b)) <= 0.0; }

Vector3D BendCentre(Vector3D a, Vector3D b, Vector3D c, double r) {
  const Vector3D n = Normalised(Cross(a, b));
  const Vector3D m = Normalised(Cross(n, a));
  const double theta = AngleBetween(a, b);
  const double t = std::tan((Pi - theta) / 2.0);
  const double k = std::fabs(t) > kTangentFloor ? r / t : 1.0;
  return c - k * a + r * m;
}

void BendTangentPoints(double r, double phi, Vector3D a, Vector3D b, Vector3D p, Vector3D& t1, Vector3D& t2,
                       Vector3D& m) {
  const Vector3D u = Normalised(p - a);
  const Vector3D w = Normalised(b - p);
  // Clamped: legs that are nearly straight must not give NaN through rounding.
  const double theta = std::acos(std::max(-1.0, std::min(1.0, Dot(u, w))));
  phi = IsUnset(phi) ? theta / 2.0 : std::fabs(phi);
  const double h = theta / 2.0, k = phi / 2.0;
  const double tan1 = std::sin(h) / std::cos(h);
  const double tan2 = std::sin(k) / std::cos(k);
  const double tan3 = std::sin(h - k) / std::cos(h - k);
  t1 = p - (r * (tan1 - tan2)) * u;
  t2 = p + (r * (tan1 - tan3)) * w;
  const double den = tan2 + tan3;
  m = den == 0.0 ? t1 : t1 + (t2 - t1) * (tan2 / den);
}

bool IsAlongAxis(const std::string& letter, Vector3D v) {
  Vector3D axis;
  const char c = letter.empty() ? '\0' : letter[0];
  if (c == 'X')
    axis = {1, 0, 0};
  else if (c == 'Y')
    axis = {0, 1, 0};
  else if (c == 'Z')
    axis = {0, 0, 1};
  return std::fabs(Dot(axis, Normalised(v))) > kAxisTolerance;
}

bool DirectionToAxisName(double x, double y, double z, char* buffer, bool signedName) {
  NormaliseXYZ(&x, &y, &z);
  const bool nx = std::fabs(x) >= kAxisZero, ny = std::fabs(y) >= kAxisZero, nz = std::fabs(z) >= kAxisZero;
  if (!nx && !ny && !nz) return false;
  char axis;
  double value;
  if (nx) {
    if (ny || nz) return false;
    axis = 'X';
    value = x;
  } else if (ny) {
    if (nz) return false;
    axis = 'Y';
    value = y;
  } else {
    axis = 'Z';
    value = z;
  }
  char text[3] = {0, 0, 0};
  if (signedName && value < 0.0) {
    text[0] = '-';
    text[1] = axis;
  } else {
    text[0] = axis;
  }
  std::memcpy(buffer, text, std::strlen(text) + 1);
  return true;
}

bool AxisDirectionText(const Vector3D* v, std::string& text, bool signedName) {
  char buffer[3];
  if (!DirectionToAxisName(v->x, v->y, v->z, buffer, signedName)) return false;
  text = buffer;
  return true;
}

bool IsUnset(double x) { return std::fabs((x - UnsetValue) / UnsetValue) < kSmall; }

}  // namespace uilib
