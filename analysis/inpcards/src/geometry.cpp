#include "inpcards/geometry.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

#include "inpcards/units.hpp"

namespace inpcards {

namespace {

std::string q(const std::string& s) { return "\"" + s + "\""; }

double dist(const Point& a, const Point& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The factor from a branch's projection length unit to metres, and half a unit of the last
// decimal the editor writes for lengths, in metres. Branches share one set of units until the
// next units card, so the scale is made again only when the set changes.
class Scale {
 public:
  double metres(const Branch& b) { return of(b).first; }
  double rounding(const Branch& b) { return of(b).second; }

 private:
  const ProjectionUnits* set_ = nullptr;
  std::pair<double, double> made_{1.0, 0.0};
  const std::pair<double, double>& of(const Branch& b) {
    if (set_ != b.proj_units.get()) {
      const ProjectionUnits& u = *b.proj_units;
      const auto f = metres_per(u[0]);
      const double m = f ? *f : 1.0;
      made_ = {m, (upper(u[0]) == "M" ? 0.00005 : 0.05) * m};
      set_ = b.proj_units.get();
    }
    return made_;
  }
};

// The closing tolerance of a branch, in metres, for each of its projections and ends.
constexpr double kClosingPerLength = 0.00005;

}  // namespace

LabelIndex index_labels(const Job& job) {
  LabelIndex out;
  std::unordered_map<std::string_view, std::size_t> index;
  index.reserve(2 * job.branches.size());
  out.ends.reserve(job.branches.size());
  for (const Branch& b : job.branches) {
    const std::size_t s = index.emplace(b.start, index.size()).first->second;
    const std::size_t e = index.emplace(b.end, index.size()).first->second;
    out.ends.emplace_back(s, e);
  }
  out.count = index.size();
  return out;
}

std::vector<std::optional<Point>> place_labels(const Job& job, const LabelIndex& labels, Findings& findings) {
  const auto& B = job.branches;
  std::vector<std::optional<Point>> xyz(labels.count, std::nullopt);
  if (B.empty() || labels.ends.size() != B.size()) return xyz;
  Scale scale;
  std::vector<Point> sum(B.size());
  for (std::size_t i = 0; i < B.size(); ++i) {
    sum[i] = {0, 0, 0};
    const double f = scale.metres(B[i]);
    for (const auto& p : B[i].pieces)
      for (std::size_t k = 0; k < 3; ++k) sum[i][k] += p.v[k] * f;
  }
  const auto& ends = labels.ends;
  bool any = false;
  // Given co-ordinates; a label given twice must agree with itself.
  for (std::size_t i = 0; i < B.size(); ++i) {
    const Branch& b = B[i];
    for (int e = 0; e < 2; ++e) {
      const Vec3& g = e == 0 ? b.g1 : b.g2;
      const std::string& l = e == 0 ? b.start : b.end;
      if (!is_given(g[0]) || l.empty()) continue;
      Point x;
      for (std::size_t k = 0; k < 3; ++k) x[k] = g[k] * scale.metres(b);
      auto& at = xyz[e == 0 ? ends[i].first : ends[i].second];
      if (!at) at = x;
      else if (dist(*at, x) > 2 * scale.rounding(b) + 1e-9)
        findings.error(b.line, "LABEL " + q(l) + " IS GIVEN TWO DIFFERENT SETS OF CO-ORDINATES");
      any = true;
    }
  }
  if (!any) {
    findings.warning(B[0].line, "NO CO-ORDINATES ARE GIVEN: LABEL " + q(B[0].start) + " IS PLACED AT THE ORIGIN");
    xyz[ends[0].first] = Point{0, 0, 0};
  }
  // Carry co-ordinates along the branches until nothing changes.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < B.size(); ++i) {
      auto& s = xyz[ends[i].first];
      auto& e = xyz[ends[i].second];
      if (s && !e) {
        auto x = *s;
        for (std::size_t k = 0; k < 3; ++k) x[k] += sum[i][k];
        e = x;
        changed = true;
      } else if (e && !s) {
        auto x = *e;
        for (std::size_t k = 0; k < 3; ++k) x[k] -= sum[i][k];
        s = x;
        changed = true;
      }
    }
  }
  for (std::size_t i = 0; i < B.size(); ++i) {
    const Branch& b = B[i];
    const auto& s = xyz[ends[i].first];
    const auto& e = xyz[ends[i].second];
    if (!s || !e) continue;   // not connected to the placed labels
    auto x = *s;
    for (std::size_t k = 0; k < 3; ++k) x[k] += sum[i][k];
    const double d = dist(x, *e);
    // A length, the same in every unit: 0.5 mm and 0.05 mm for each projection and each end.
    const double tol = (static_cast<double>(b.pieces.size()) + 2) * kClosingPerLength + 0.0005;
    if (d > tol) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.4g", d / scale.metres(b));
      findings.error(b.line, "THE PROJECTIONS OF BRANCH " + std::to_string(b.number) + " END " + buf + " " + (*b.proj_units)[0] +
                                 " AWAY FROM ITS END LABEL " + q(b.end) + ": THE GEOMETRY DOES NOT CONNECT");
    }
  }
  return xyz;
}

}  // namespace inpcards
