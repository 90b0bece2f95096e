// The geometry of a group's mirror image in the plane through a centre point with a unit normal:
// points, polar and axial directions, support lines given as axis texts, and the names of the
// new labels from a stub.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace vormgroups {

using Vec3 = std::array<double, 3>;

// The ratios divided by their length; nothing for a normal of zero length (no plane).
std::optional<Vec3> UnitNormal(const Vec3& ratios);
// P - 2((P - C).n) n.
Vec3 MirrorPoint(const Vec3& p, const Vec3& centre, const Vec3& n);
// v - 2(v.n) n for a polar vector (force, translation, axis); its negative for an axial one
// (moment, rotation). A direction all "not given" or all zero stays.
Vec3 MirrorDirection(const Vec3& v, const Vec3& n, bool axial);
// A definable support line: a text "X", "Y", "Z", "-X", "-Y" or "-Z" is mirrored as a polar
// direction and becomes the image's axis name (cosines "not given") or, off the axes, an empty
// text with the image in the cosines; another text stays; an empty text has its cosines mirrored.
void MirrorAxisLine(std::string& text, Vec3& cosines, const Vec3& n);
// The stub followed by the smallest number 1 to 9998 that no label has; nothing when all are
// taken.
std::optional<std::string> StubLabelName(const std::string& stub, const std::function<bool(const std::string&)>& exists);

}  // namespace vormgroups
