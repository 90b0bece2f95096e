#include "codedlg/loadcase_references.hpp"

#include <algorithm>

#include "codedlg/bs806_dialogs.hpp"

namespace codedlg {

using vormdoc::CText;

bool LoadcaseRenames::Resolve(const std::string& name, std::string& out) const {
  out = name;
  if (name.empty()) return true;
  for (const auto& [previous, current] : entries_)
    if (!previous.empty() && previous == name) {
      out = current;
      return true;
    }
  for (const auto& e : entries_)
    if (e.second == name) return true;
  return false;
}

namespace {

// Resolves a field in place; false for a deleted loadcase (the field is then left alone).
template <std::size_t N>
bool Follow(CText<N>& field, const LoadcaseRenames& r) {
  std::string out;
  if (!r.Resolve(field.str(), out)) return false;
  field.assign(out);
  return true;
}

// Keeps the first `count` entries that `keep` accepts (it may change them), closed up; the
// places freed take `empty`.
template <class Array, class Keep>
std::int32_t CloseUp(Array& a, std::int32_t count, Keep keep, const typename Array::value_type& empty) {
  const std::size_t n = static_cast<std::size_t>(std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(a.size())));
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    auto e = a[i];
    if (keep(e)) a[kept++] = e;
  }
  for (std::size_t i = kept; i < n; ++i) a[i] = empty;
  return static_cast<std::int32_t>(kept);
}

}  // namespace

void UpdateReferences(vormdoc::TB31180Combinations& d, const LoadcaseRenames& r) {
  d.count = CloseUp(d.entries, d.count, [&](vormdoc::TB31180Combination& e) {
    return Follow(e.sustained, r) && Follow(e.occasional, r) && Follow(e.thermal, r);
  }, vormdoc::TB31180Combination{});
}

void UpdateReferences(vormdoc::TLoadcaseCombinations& d, const LoadcaseRenames& r) {
  d.count = CloseUp(d.entries, d.count, [&](vormdoc::TLoadcaseCombination& e) {
    return Follow(e.sustained, r) && Follow(e.occasional, r) && Follow(e.thermal, r) && Follow(e.support_movement, r);
  }, vormdoc::TLoadcaseCombination{});
}

void UpdateReferences(vormdoc::TAsme3Data& d, const LoadcaseRenames& r) {
  d.class1_count = CloseUp(d.class1, d.class1_count, [&](vormdoc::TClass1Line& line) {
    for (std::size_t k = 0; k < line.loadcases.size(); ++k) {
      const int type = line.conditions[k];
      if (type == 3 || type == 5 || line.loadcases[k].str() == "(NULL)") continue;
      if (!Follow(line.loadcases[k], r)) return false;
    }
    return true;
  }, vormdoc::TClass1Line{});
  d.class23_count = CloseUp(d.class23, d.class23_count, [&](vormdoc::TClass23Combination& c) {
    return Follow(c.sustained, r) && Follow(c.occasional, r) && Follow(c.thermal, r) && Follow(c.support_movement, r);
  }, vormdoc::TClass23Combination{});
}

void UpdateReferences(vormdoc::TBS806Table& d, const LoadcaseRenames& r) {
  if (!Follow(d.sustained, r) || !Follow(d.non_intensified, r)) {
    d.sustained = CText<12>();
    d.non_intensified = CText<12>();
  }
  for (auto* list : {&d.max_range, &d.hot_stress}) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
      CText<12> name = (*list)[i];
      if (name.empty() || !Follow(name, r)) continue;
      (*list)[kept++] = name;
    }
    for (std::size_t i = kept; i < list->size(); ++i) (*list)[i] = CText<12>();
  }
  vormdoc::TBS806Occasional empty;
  empty.stress_factor = 0.0;
  d.occasional_count = CloseUp(d.occasional, d.occasional_count, [&](vormdoc::TBS806Occasional& row) {
    if (!Follow(row.sustained, r)) return false;
    std::array<CText<12>, 10> loads{};
    std::size_t n = 0;
    for (std::size_t k = 0; k < row.loads.size(); ++k) {
      CText<12> l = row.loads[k];
      if (l.empty()) continue;
      if (!IsDynamicLoad(l.str()) && !Follow(l, r)) {
        if (n == 0) return false;  // the first listed loadcase is gone
        continue;                  // a later one is dropped
      }
      loads[n++] = l;
    }
    row.loads = loads;
    return true;
  }, empty);
}

void UpdateReferences(vormdoc::TEN13480Block& d, const LoadcaseRenames& r) {
  d.count = CloseUp(d.combinations, d.count, [&](vormdoc::TEN13480Data& c) {
    for (auto& l : c.loads)
      if ((l.kind == 1 || l.kind == 2 || l.kind == 5 || l.kind == 6) && !Follow(l.loadcase, r)) return false;
    return true;
  }, vormdoc::TEN13480Data{});
}

std::vector<DefaultRow> DefaultCombinationRows(const std::vector<vormdoc::CLoadcase>& loadcases) {
  std::string a, b;
  for (const auto& l : loadcases) {
    if (l.type == 1 && a.empty()) a = l.name.str();
    if (l.type == 7) b = l.name.str();
  }
  std::vector<DefaultRow> rows;
  if (!a.empty()) rows.push_back({a, "", ""});
  for (const auto& l : loadcases)
    if (l.type == 3) rows.push_back({a, l.name.str(), ""});
  for (const auto& l : loadcases)
    if (l.type == 4) rows.push_back({a, "", l.name.str()});
  for (const auto& l : loadcases)
    if (l.type == 1 && l.name.str() != a) rows.push_back({l.name.str(), "", ""});
  if (!b.empty()) rows.push_back({b, "", ""});
  return rows;
}

namespace {

// The default rows in a record of entries with the three names; rows beyond its room are left out.
template <class Record>
Record DefaultRowsRecord(const std::vector<vormdoc::CLoadcase>& loadcases) {
  Record d;
  for (const DefaultRow& row : DefaultCombinationRows(loadcases)) {
    if (d.count >= static_cast<std::int32_t>(d.entries.size())) break;
    auto& e = d.entries[static_cast<std::size_t>(d.count++)];
    e.sustained = row.first;
    e.occasional = row.second;
    e.thermal = row.third;
  }
  return d;
}

}  // namespace

vormdoc::TB31180Combinations DefaultB31180Data(const std::vector<vormdoc::CLoadcase>& loadcases) {
  auto d = DefaultRowsRecord<vormdoc::TB31180Combinations>(loadcases);
  for (std::int32_t i = 0; i < d.count; ++i)
    if (auto& e = d.entries[static_cast<std::size_t>(i)]; !e.occasional.empty()) e.stress_scale = kDefaultOccasionalScale;
  return d;
}

vormdoc::TLoadcaseCombinations DefaultB31Data(const std::vector<vormdoc::CLoadcase>& loadcases, bool cyclic_factor,
                                              bool occasional_scale) {
  auto d = DefaultRowsRecord<vormdoc::TLoadcaseCombinations>(loadcases);
  if (occasional_scale)
    for (std::int32_t i = 0; i < d.count; ++i)
      if (auto& e = d.entries[static_cast<std::size_t>(i)]; !e.occasional.empty()) e.stress_scale = kDefaultOccasionalScale;
  if (cyclic_factor)
    for (std::int32_t i = 0; i < d.count; ++i) {
      auto& e = d.entries[static_cast<std::size_t>(i)];
      if (!e.sustained.empty() && !e.thermal.empty()) e.reduction_f = kDefaultCyclicFactor;
    }
  return d;
}

vormdoc::TBS806Table DefaultBS806Data(const std::vector<vormdoc::CLoadcase>& loadcases) {
  vormdoc::TBS806Table t;
  t.Clear();
  t.sectionalised = 0;
  t.reserved = {};
  std::string a, c;
  std::size_t thermal = 0, hot = 0;
  for (const auto& l : loadcases) {
    if (l.type == 1 && a.empty()) a = l.name.str();
    if (l.type == 2) c = l.name.str();
    if (l.type == 4 && thermal < t.max_range.size()) t.max_range[thermal++] = l.name;
    if (l.type == 5 && hot < t.hot_stress.size()) t.hot_stress[hot++] = l.name;
  }
  if (!a.empty() && !c.empty()) {
    t.sustained = a;
    t.non_intensified = c;
  }
  return t;
}

}  // namespace codedlg
