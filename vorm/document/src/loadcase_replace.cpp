// Replacing the whole loadcase list, carrying every per-loadcase entry across by name, and the
// modulus temperatures derived from the loadcases' modulus modes.
#include <algorithm>

#include "vormdoc/document.hpp"

namespace vormdoc {

namespace {

// The default hanger selection role of a loadcase new to the list, from its type.
std::int32_t DefaultHangerRole(std::int32_t type) {
  switch (type) {
    case 1: return 1;  // sustained: "Weight"
    case 4: return 2;  // thermal: "Thermal"
    case 5:
    case 6: return 3;  // "Operational"
    default: return 0;  // "Not Used"
  }
}

// Entry j of a table of six values per loadcase takes entry map[j]; without a match it is zeroed.
// True when any entry came from another position or was zeroed.
bool RemapVectors(TLoadcaseVectors& rec, const std::vector<int>& map) {
  const TLoadcaseVectors old = rec;
  bool moved = false;
  for (std::size_t j = 0; j < map.size(); ++j) {
    const int k = map[j];
    if (k < 0) {
      rec.values[j].fill(0.0);
      moved = true;
    } else {
      rec.values[j] = old.values[static_cast<std::size_t>(k)];
      moved |= static_cast<std::size_t>(k) != j;
    }
  }
  return moved;
}

}  // namespace

void TDoc::ReplaceLoadcases(const std::vector<std::string>& old_names, const std::vector<CLoadcase>& list,
                            TReplaceFlags& flags) {
  const std::size_t n = std::min(list.size(), static_cast<std::size_t>(kMaxLoadcases));
  flags = TReplaceFlags{};
  flags.list_kept = list.size() == old_names.size();

  // Position of the old loadcase of each new one; an old position beyond the tables counts as
  // no match.
  std::vector<int> map(n, -1);
  for (std::size_t j = 0; j < n; ++j) {
    const std::string name = list[j].name.str();
    const auto it = std::find(old_names.begin(), old_names.end(), name);
    if (it != old_names.end() && it - old_names.begin() < kMaxLoadcases)
      map[j] = static_cast<int>(it - old_names.begin());
    else
      flags.list_kept = false;
  }

  for (int i = 0; i < loadcase_data_.Count(); ++i) {
    CLoadcaseData old;
    if (!GetLoadcaseData(i, old)) continue;
    CLoadcaseData rec;  // every value not given
    for (std::size_t j = 0; j < n; ++j)
      if (map[j] >= 0)
        for (int item = 0; item <= 8; ++item) rec.items[item][j] = old.items[item][static_cast<std::size_t>(map[j])];
    loadcase_data_.Set(i, rec);
    modified_ = 1;
  }

  for (CCArr<TLoadcaseVectors>* table : {&anchor_disps_, &point_forces_}) {
    bool& flag = table == &anchor_disps_ ? flags.anchor_disps : flags.point_forces;
    for (int i = 0; i < table->Count(); ++i) {
      TLoadcaseVectors rec;
      if (!table->Get(i, rec)) continue;
      flag |= RemapVectors(rec, map);
      table->Set(i, rec);
      modified_ = 1;
    }
  }

  if (hanger_.defined != 0) {
    const auto old = hanger_.roles;
    for (std::size_t j = 0; j < n; ++j) {
      const int k = map[j];
      if (k < 0) {
        hanger_.roles[j] = DefaultHangerRole(list[j].type);
        flags.hangers = true;
      } else {
        hanger_.roles[j] = old[static_cast<std::size_t>(k)];
        flags.hangers |= static_cast<std::size_t>(k) != j;
      }
    }
    hanger_.defined = 1;
    modified_ = 1;
  }

  for (int i = 0; i < thermal_.Count(); ++i) {
    CThermalData rec;
    if (!thermal_.Get(i, rec)) continue;
    const auto old = rec.tables;
    for (auto& t : rec.tables) t.fill(UnsetFloat);
    for (std::size_t j = 0; j < n; ++j)
      if (map[j] >= 0)
        for (std::size_t t = 0; t < rec.tables.size(); ++t) rec.tables[t][j] = old[t][static_cast<std::size_t>(map[j])];
    thermal_.Set(i, rec);
    modified_ = 1;
  }

  for (int i = 0; i < cold_pulls_.Count(); ++i) {
    CColdPull rec;
    if (!cold_pulls_.Get(i, rec)) continue;
    const CColdPull old = rec;
    for (std::size_t j = 0; j < n; ++j) {
      const int k = map[j];
      const auto ks = static_cast<std::size_t>(k);
      if (rec.axial != 0) {
        rec.applied[j] = k < 0 ? 0 : old.applied[ks];
      } else {
        rec.dx[j] = k < 0 ? UnsetValue : old.dx[ks];
        rec.dy[j] = k < 0 ? UnsetValue : old.dy[ks];
        rec.dz[j] = k < 0 ? UnsetValue : old.dz[ks];
      }
      flags.cold_pulls |= k < 0 || ks != j;
    }
    cold_pulls_.Set(i, rec);
    modified_ = 1;
  }

  // The friction statuses follow their loadcases like the other tables; a new loadcase starts
  // at 0 and a deleted one's status goes.
  {
    const auto old = friction_.statuses;
    friction_.statuses.fill(0);
    for (std::size_t j = 0; j < n; ++j)
      if (map[j] >= 0) friction_.statuses[j] = old[static_cast<std::size_t>(map[j])];
  }

  loadcases_.Clear();
  for (std::size_t j = 0; j < n; ++j) loadcases_.Add(list[j]);
  SortLoadcases();
  flags.code_data = !flags.list_kept;
  modified_ = 1;
}

void TDoc::FillModulusTemperatures() {
  std::vector<CLoadcase> lcs;
  GetLoadcases(lcs);
  const std::size_t n = std::min(lcs.size(), static_cast<std::size_t>(kMaxLoadcases));
  for (int i = 0; i < loadcase_data_.Count(); ++i) {
    if (!loadcase_data_.InUse(i)) continue;
    CLoadcaseData rec = loadcase_data_.Slot(i);
    for (std::size_t j = 0; j < n; ++j) rec.items[1][j] = lcs[j].modulus_mode == 1 ? rec.items[0][j] : UnsetFloat;
    loadcase_data_.Set(i, rec);
    modified_ = 1;
  }
}

}  // namespace vormdoc
