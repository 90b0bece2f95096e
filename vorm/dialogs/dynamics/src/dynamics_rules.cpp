#include "dyndlgs/dynamics_rules.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <set>

#include "uigraphics/graph_dialogs.hpp"
#include "uilib/text.hpp"
#include "vormdoc/b31_1980.hpp"
#include "vormdoc/record_io.hpp"

namespace dyndlgs {

using vormdoc::TDoc;

void ResetPointwise(TPointwiseFunction& f) {
  f.deleted = 0;
  f.number = -1;
  f.second = 0;
  f.points.clear();
}

int LowestFreeNumber(const std::vector<int>& used, int first, int last, int none) {
  const std::set<int> taken(used.begin(), used.end());
  for (int n = first; n <= last; ++n)
    if (!taken.count(n)) return n;
  return none;
}

std::vector<int> RaftNumbersInUse(const TDoc& doc) {
  std::vector<int> out;
  for (int i = 0; i < doc.GetRaftCount(); ++i) {
    vormdoc::TSeismicRaft r;
    if (doc.GetRaft(i, r)) out.push_back(r.number);
  }
  return out;
}

std::vector<int> EarthquakeNumbersInUse(const TDoc& doc) {
  std::vector<int> out;
  for (int i = 0; i < doc.EarthquakeCases().Count(); ++i)
    if (doc.EarthquakeCases().InUse(i)) out.push_back(doc.EarthquakeCases().Slot(i).number);
  return out;
}

std::vector<int> PointwiseNumbersInUse(const TDoc& doc) {
  std::vector<int> out;
  for (int i = 0; i < doc.GetForcingFunctionCount(); ++i) {
    TPointwiseFunction f;
    if (doc.GetForcingFunction(i, f)) out.push_back(f.number);
  }
  return out;
}

int NewRaftNumber(const TDoc& doc) { return LowestFreeNumber(RaftNumbersInUse(doc), 1, 999, 1000); }

int NewEarthquakeNumber(const TDoc& doc) { return LowestFreeNumber(EarthquakeNumbersInUse(doc), 1, 10000, 10000); }

int NewPointwiseNumber(const TDoc& doc) {
  const std::vector<int> used = PointwiseNumbersInUse(doc);
  return used.empty() ? 1 : *std::max_element(used.begin(), used.end()) + 1;
}

int NewTrigNumber(const TDoc& doc) {
  std::vector<int> used;
  for (int i = 0; i < doc.Trigs().Count(); ++i)
    if (doc.Trigs().InUse(i)) used.push_back(doc.Trigs().Slot(i).number);
  const int from = doc.Trigs().Count() + 1;
  return LowestFreeNumber(used, from, from + static_cast<int>(used.size()), from);
}

bool RenumberPointwiseFunctions(TDoc& doc) {
  std::map<int, int> moved;  // old number -> new number
  int counter = 1;
  for (int i = 0; i < doc.GetForcingFunctionCount(); ++i) {
    TPointwiseFunction f;
    if (!doc.GetForcingFunction(i, f)) continue;
    if (f.number != counter) {
      moved.emplace(f.number, counter);
      f.number = counter;
      doc.SetForcingFunction(i, f);
    }
    ++counter;
  }
  auto& defs = doc.TimeHistoryDefinitions();
  for (int i = 0; i < defs.Count(); ++i) {
    vormdoc::TTimeHistDef d;
    if (!defs.Get(i, d) || d.pointwise == 0) continue;
    const auto it = moved.find(d.function);
    if (it == moved.end()) continue;
    d.function = it->second;
    defs.Set(i, d);
    doc.SetModified();
  }
  return !moved.empty();
}

void RenumberAllRafts(TDoc& doc, bool& cases_changed) {
  cases_changed = false;
  std::map<int, int> moved;
  int counter = 1;
  for (int i = 0; i < doc.GetRaftCount(); ++i) {
    vormdoc::TSeismicRaft r;
    if (!doc.GetRaft(i, r)) continue;
    if (r.number != counter) moved.emplace(r.number, counter);
    r.number = counter++;
    doc.SetRaft(i, r);
  }
  vormdoc::TDynamicsParams p;
  doc.GetDynamicsParams(p);
  if (p.type != 2 || moved.empty()) return;
  auto& cases = doc.EarthquakeCases();
  for (int i = 0; i < cases.Count(); ++i) {
    vormdoc::CMRSCase c;
    if (!cases.Get(i, c)) continue;
    bool changed = false;
    for (auto& e : c.entries)
      if (const auto it = moved.find(e.raft); it != moved.end() && it->first != it->second) {
        e.raft = it->second;
        changed = true;
      }
    if (!changed) continue;
    cases.Set(i, c);
    doc.SetModified();
    cases_changed = true;
  }
}

void RenumberAllEarthquakes(TDoc& doc) {
  auto& cases = doc.EarthquakeCases();
  int counter = 1;
  for (int i = 0; i < cases.Count(); ++i) {
    vormdoc::CMRSCase c;
    if (!cases.Get(i, c)) continue;
    c.number = counter++;
    cases.Set(i, c);
    doc.SetModified();
  }
}

bool RenumberAllSpectra(TDoc& doc) {
  std::map<int, int> moved;
  auto& spectra = doc.ResponseSpectra();
  int counter = 1;
  for (int i = 1; i < spectra.Count(); ++i) {
    auto r = std::make_unique<vormdoc::TResponseSpectra>();
    if (!spectra.Get(i, *r)) continue;
    if (r->number != counter) moved.emplace(r->number, counter);
    r->number = counter++;
    spectra.Set(i, *r);
    doc.SetModified();
  }
  if (moved.empty()) return false;
  auto map = [&](std::int32_t& n) {
    const auto it = moved.find(n);
    if (it == moved.end() || it->first == it->second) return false;
    n = it->second;
    return true;
  };
  vormdoc::TDynamicsParams p;
  doc.GetDynamicsParams(p);
  bool any = false;
  if (p.type == 1) {
    auto& cases = doc.SpectrumCases();
    for (int i = 0; i < cases.Count(); ++i) {
      vormdoc::TSRSCase c;
      if (!cases.Get(i, c) || !map(c.spectrum)) continue;
      cases.Set(i, c);
      any = true;
    }
  } else if (p.type == 2) {
    auto& cases = doc.EarthquakeCases();
    for (int i = 0; i < cases.Count(); ++i) {
      vormdoc::CMRSCase c;
      if (!cases.Get(i, c)) continue;
      bool changed = false;
      for (auto& e : c.entries)
        for (auto& a : e.axes) changed = map(a.spectrum) || changed;
      if (!changed) continue;
      cases.Set(i, c);
      any = true;
    }
  }
  if (any) doc.SetModified();
  return any;
}

namespace {

// Keeps the entries of `entries[0, count)` for which `dynamic` is false, in order; the new
// count. Entries after the kept ones take the record's defaults.
template <class Entry, std::size_t N, class Dynamic>
int RemoveEntries(std::array<Entry, N>& entries, int count, Dynamic dynamic) {
  count = std::clamp(count, 0, static_cast<int>(N));
  int kept = 0;
  for (int i = 0; i < count; ++i)
    if (!dynamic(entries[static_cast<std::size_t>(i)])) entries[static_cast<std::size_t>(kept++)] = entries[static_cast<std::size_t>(i)];
  for (int i = kept; i < count; ++i) entries[static_cast<std::size_t>(i)] = Entry{};
  return kept;
}

template <class Record, class Edit>
bool EditCodeRecord(TDoc& doc, Edit edit) {
  const int code = doc.GetDesignCode(), edition = doc.GetEdition();
  std::vector<char> image = vormdoc::EncodeRecord(Record{});
  doc.GetCodeData(code, edition, image.data(), image.size());
  auto record = std::make_unique<Record>(vormdoc::DecodeRecord<Record>(image, "code compliance data"));
  if (!edit(*record)) return false;
  const std::vector<char> out = vormdoc::EncodeRecord(*record);
  doc.SetCodeData(code, edition, out.data(), out.size(), true);
  return true;
}

bool StartsDynamic(const vormdoc::CText<12>& name) { return name.view().substr(0, 4) == "Dyn "; }

}  // namespace

bool RemoveDynamicCombinations(TDoc& doc) {
  switch (doc.GetDesignCode()) {
    case 1:
      if (doc.GetEdition() == 29)
        return EditCodeRecord<vormdoc::TB31180Combinations>(doc, [](auto& r) {
          const int before = r.count;
          r.count = RemoveEntries(r.entries, r.count, [](const auto& e) { return e.dynamic_occasional > 0; });
          return r.count != std::clamp(before, 0, 50);
        });
      [[fallthrough]];
    case 2: case 3: case 7:
      return EditCodeRecord<vormdoc::TLoadcaseCombinations>(doc, [](auto& r) {
        const int before = std::clamp(r.count, 0, 100);
        r.count = RemoveEntries(r.entries, r.count, [](const auto& e) { return e.dynamic_occasional > 0; });
        return r.count != before;
      });
    case 9:
      // The EN 13480 block keeps its combinations as lists of loads: a combination with a
      // dynamic load (alternating or occasional, or naming a dynamic case) goes.
      return EditCodeRecord<vormdoc::TEN13480Block>(doc, [](auto& r) {
        const int before = std::clamp(r.count, 0, 50);
        r.count = RemoveEntries(r.combinations, r.count, [](const vormdoc::TEN13480Data& c) {
          const int n = std::clamp(c.count, 0, 10);
          for (int k = 0; k < n; ++k) {
            const auto& l = c.loads[static_cast<std::size_t>(k)];
            if (l.kind == 3 || l.kind == 4 || l.dynamic_case > 0) return true;
          }
          return false;
        });
        return r.count != before;
      });
    case 4:
      return EditCodeRecord<vormdoc::TAsme3Data>(doc, [](auto& r) {
        const int before1 = std::clamp(r.class1_count, 0, 50), before23 = std::clamp(r.class23_count, 0, 50);
        r.class1_count = RemoveEntries(r.class1, r.class1_count, [](const vormdoc::TClass1Line& l) {
          return std::find(l.conditions.begin(), l.conditions.end(), 3) != l.conditions.end();
        });
        r.class23_count = RemoveEntries(r.class23, r.class23_count, [](const auto& c) { return c.dynamic_occasional > 0; });
        return r.class1_count != before1 || r.class23_count != before23;
      });
    case 5:
      return EditCodeRecord<vormdoc::TBS806Table>(doc, [](auto& r) {
        const int before = std::clamp(r.occasional_count, 0, vormdoc::TBS806Table::kOccasional);
        r.occasional_count = RemoveEntries(r.occasional, r.occasional_count, [](const vormdoc::TBS806Occasional& o) {
          return std::any_of(o.loads.begin(), o.loads.end(), StartsDynamic);
        });
        return r.occasional_count != before;
      });
    default:
      return false;
  }
}

int CheckRaftAxes(std::array<double, 6>& axes) {
  for (int d = 0; d < 2; ++d)
    if (!IsGiven(axes[3 * d]) && !IsGiven(axes[3 * d + 1]) && !IsGiven(axes[3 * d + 2])) return 101;
  for (double& v : axes)
    if (!IsGiven(v)) v = 0.0;
  auto unit = [&](int d) {
    std::array<double, 3> u{axes[3 * d], axes[3 * d + 1], axes[3 * d + 2]};
    const double len = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    if (len > 0.0)
      for (double& c : u) c /= len;
    return u;
  };
  const auto a = unit(0), b = unit(1);
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return std::fabs(dot) > 0.001 ? 102 : 0;
}

std::vector<uilib::GraphPoint> TrigGraphPoints(const vormdoc::CTrig& t) {
  std::vector<uilib::GraphPoint> out;
  if (!IsGiven(t.frequency1)) return out;
  const bool second = IsGiven(t.frequency2);
  const double fmin = second ? std::min(t.frequency1, t.frequency2) : t.frequency1;
  if (fmin < 1e-8) return out;
  const double span = 4.0 / fmin;
  auto term = [](bool sine, double a, double f, double phase, double time) {
    const double arg = 2.0 * std::numbers::pi * f * time + (IsGiven(phase) ? phase : 0.0);
    return a * (sine ? std::sin(arg) : std::cos(arg));
  };
  for (int i = 0; i < 120; ++i) {
    const double time = i * span / 120.0;
    double v = term(t.sine1 != 0, IsGiven(t.amplitude1) ? t.amplitude1 : 0.0, t.frequency1, t.phase1, time);
    if (second) v += term(t.sine2 != 0, IsGiven(t.amplitude2) ? t.amplitude2 : 0.0, t.frequency2, t.phase2, time);
    out.push_back({time, v});
  }
  return out;
}

std::array<double, 3> CosinesOfDirection(const std::string& direction) {
  std::array<double, 3> c{0.0, 0.0, 0.0};
  static const std::map<std::string, std::pair<int, double>> names{
      {"X", {0, 1.0}}, {"+X", {0, 1.0}}, {"-X", {0, -1.0}}, {"Y", {1, 1.0}}, {"+Y", {1, 1.0}},
      {"-Y", {1, -1.0}}, {"Z", {2, 1.0}}, {"+Z", {2, 1.0}}, {"-Z", {2, -1.0}}};
  if (const auto it = names.find(direction); it != names.end()) c[static_cast<std::size_t>(it->second.first)] = it->second.second;
  return c;
}

std::string DirectionOfCosines(double x, double y, double z) {
  const double len = std::sqrt(x * x + y * y + z * z);
  if (!(len > 0.0)) return {};
  const double c[3] = {x / len, y / len, z / len};
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(c[i]) < 1e-5) continue;
    if (axis != -1) return {};
    axis = i;
  }
  if (axis == -1) return {};
  return std::string(c[axis] < 0.0 ? "-" : "") + "XYZ"[axis];
}

std::string NumberText(double x) { return uilib::DoubleToString(x); }

bool IsGiven(double x) { return !(std::fabs((x - vormdoc::UnsetValue) / vormdoc::UnsetValue) < 1e-6); }

std::string RealText(double x) { return IsGiven(x) ? NumberText(x) : std::string(); }

bool LeadingInt(const std::string& text, int& out) {
  const char* s = text.c_str();
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (end == s || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

std::string NumberedText(int number, const std::string& description) {
  return std::to_string(number) + ": " + description;
}

namespace {
void DefaultGraph(QWidget* parent, const uilib::GraphData& data, uilib::GraphSettings& settings) {
  uilib::ShowGraphDialog(parent, data, settings);
}
}  // namespace

GraphRunner& Graphs() {
  static GraphRunner runner = DefaultGraph;
  return runner;
}

void ResetGraphs() { Graphs() = DefaultGraph; }

}  // namespace dyndlgs
