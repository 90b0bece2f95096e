#include "vormrules/placement_rules.hpp"

#include <cmath>

#include "uilib/text.hpp"

namespace fittingdlgs {

DirectionButtons InlineDirectionButtons(const PlacementFacts& f) {
  if (!f.unconnected) {
    if (f.branch_end && !f.nozzle && !f.held) return {Direction::kForward, true};
    return {Direction::kBackward, false};
  }
  if (f.nozzle) return {Direction::kForward, false};
  return {Direction::kNone, true};
}

DirectionButtons FlangedValveDirectionButtons(bool branch_end) {
  if (branch_end) return {Direction::kForward, true};
  return {Direction::kNone, false};
}

std::optional<LocalAxes> DefaultSpecialAxes(const std::optional<uilib::Vector3D>& along, bool forward) {
  if (!along) return std::nullopt;
  uilib::Vector3D x = uilib::Normalised(*along);
  if (forward) x = -1.0 * x;
  LocalAxes a;
  a.x = x;
  if (std::fabs(x.x) < 1e-5 && std::fabs(x.z) < 1e-5) {
    a.y = x.y > 0 ? uilib::Vector3D(-1, 0, 0) : uilib::Vector3D(1, 0, 0);
    a.z = uilib::Vector3D(0, 0, 1);
    return a;
  }
  a.z = uilib::Vector3D(-x.z, 0, x.x);
  uilib::NormaliseVector(a.z);
  a.y = uilib::Cross(a.z, x);
  return a;
}

bool IsRightHandedAxes(const LocalAxes& axes) {
  constexpr double kTol = 0.001;
  const uilib::Vector3D x = uilib::Normalised(axes.x), y = uilib::Normalised(axes.y), z = uilib::Normalised(axes.z);
  if (std::fabs(uilib::Dot(x, y)) > kTol || std::fabs(uilib::Dot(y, z)) > kTol || std::fabs(uilib::Dot(x, z)) > kTol)
    return false;
  const uilib::Vector3D c = uilib::Cross(x, y);
  return std::fabs(c.x - z.x) <= kTol && std::fabs(c.y - z.y) <= kTol && std::fabs(c.z - z.z) <= kTol;
}

FlangedValveShape FlangedValveShapeFor(Direction checked) {
  switch (checked) {
    case Direction::kForward: return FlangedValveShape::kForward;
    case Direction::kBackward: return FlangedValveShape::kBackward;
    default: return FlangedValveShape::kInterior;
  }
}

FlangedValveNeed FlangedValveNeeds(FlangedValveShape shape, double flange, double valve) {
  switch (shape) {
    case FlangedValveShape::kForward: return {flange, 0.0, 79};
    case FlangedValveShape::kBackward: return {flange + valve, 0.0, 79};
    default: return {flange + valve, flange, 54};
  }
}

std::optional<double> ReducerLibraryLength(const libfiles::ReducerLibrary& library, const std::string& nominal1,
                                           const std::string& nominal2, double inch_factor) {
  const std::string n1 = uilib::Trimmed(nominal1), n2 = uilib::Trimmed(nominal2);
  for (const libfiles::ReducerLibraryEntry& e : library) {
    const std::string large = uilib::Trimmed(e.large.str()), small = uilib::Trimmed(e.small.str());
    if ((large == n1 && small == n2) || (large == n2 && small == n1)) return std::floor(e.length * inch_factor + 0.5);
  }
  return std::nullopt;
}

}  // namespace fittingdlgs
