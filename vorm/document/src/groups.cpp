// Groups, substructures, earthquake cases and forcing functions: look-ups, the group membership
// of a split branch, the renumbering of rafts and spectra in the dynamics cases, and the
// housekeeping of labels and groups.
#include <cstddef>
#include <string>

#include "vormdoc/document.hpp"

namespace vormdoc {

void TDoc::AddBranchToGroupsOf(int a, int b) {
  for (TGroup& g : groups_) {
    if (g.deleted != 0) continue;
    for (std::int32_t m : g.members)
      if (m == a) {
        g.members.push_back(b);
        break;
      }
    modified_ = 1;
  }
}

int TDoc::FindSubstructure(const std::string& name) const {
  for (int i = 0; i < substructures_.Count(); ++i)
    if (substructures_.InUse(i) && substructures_.Slot(i).name.view() == name) return i;
  return -1;
}

int TDoc::FindMrsCase(int number) const {
  for (int i = 0; i < mrs_cases_.Count(); ++i)
    if (mrs_cases_.InUse(i) && mrs_cases_.Slot(i).number == number) return i;
  return -1;
}

int TDoc::FindForcingFunction(int number) const {
  for (std::size_t i = 0; i < forcing_functions_.size(); ++i)
    if (forcing_functions_[i].deleted == 0 && forcing_functions_[i].number == number) return static_cast<int>(i);
  return -1;
}

int TDoc::FindForcingFunctionNumber(const std::string& description) const {
  for (const TForcingFunction& f : forcing_functions_)
    if (f.deleted == 0 && f.description.view() == description) return f.number;
  return -1;
}

namespace {
// Applies `fix` to every readable case of the table and stores the cases it changed; true when any.
template <class Table, class Fix>
bool UpdateMrsCases(Table& cases, Fix fix) {
  bool any = false;
  for (int i = 0; i < cases.Count(); ++i) {
    CMRSCase c;
    if (!cases.Get(i, c) || !fix(c)) continue;
    cases.Set(i, c);
    any = true;
  }
  return any;
}
}  // namespace

bool TDoc::RenumberRaftInMrsCases(int old_number, int new_number) {
  if (dynamics_.type != 2) return false;
  const bool any = UpdateMrsCases(mrs_cases_, [&](CMRSCase& c) {
    bool changed = false;
    for (TMRSRaftEntry& e : c.entries)
      if (e.raft == old_number) {
        e.raft = new_number;
        changed = true;
      }
    return changed;
  });
  if (any) modified_ = 1;
  return any;
}

bool TDoc::RenumberSpectrum(int old_number, int new_number) {
  bool any = false;
  if (dynamics_.type == 1) {
    for (int i = 0; i < srs_cases_.Count(); ++i) {
      TSRSCase c;
      if (!srs_cases_.Get(i, c) || c.spectrum != old_number) continue;
      c.spectrum = new_number;
      srs_cases_.Set(i, c);
      modified_ = 1;
      any = true;
    }
  } else if (dynamics_.type == 2) {
    any = UpdateMrsCases(mrs_cases_, [&](CMRSCase& c) {
      bool changed = false;
      for (TMRSRaftEntry& e : c.entries)
        for (TMRSRaftEntry::Axis& a : e.axes)
          if (a.spectrum == old_number) {
            a.spectrum = new_number;
            changed = true;
          }
      return changed;
    });
    if (any) modified_ = 1;
  }
  return any;
}

int TDoc::NextFreeForcingFunctionNumber() const {
  // Each pass either finds n taken and moves on, or proves n free, so at most size + 1 passes.
  int n = 1;
  for (bool taken = true; taken;) {
    taken = false;
    for (const TForcingFunction& f : forcing_functions_)
      if (f.deleted == 0 && f.number == n) {
        taken = true;
        ++n;
        break;
      }
  }
  return n;
}

void TDoc::RemoveAllSelectionPoints() {
  for (int i = 0; i < labels_.Count(); ++i) {
    TBranchEndLabel l;
    if (!labels_.Get(i, l) || l.selection_point == -1) continue;
    selection_points_.Remove(l.selection_point);
    l.selection_point = -1;
    labels_.Set(i, l);
    modified_ = 1;
  }
}

void TDoc::ResetLabelTextPositions() {
  for (int i = 0; i < labels_.Count(); ++i) {
    TBranchEndLabel l;
    if (!labels_.Get(i, l)) continue;
    l.ResetTextPosition();
    labels_.Set(i, l);
    modified_ = 1;
  }
}

bool TDoc::PurgeGroupMembers(int group, bool& changed) {
  changed = false;
  if (group < 0 || static_cast<std::size_t>(group) >= groups_.size()) return false;
  TGroup& g = groups_[static_cast<std::size_t>(group)];
  if (g.deleted != 0) return false;
  std::vector<std::int32_t> kept;
  for (std::int32_t m : g.members)
    if (branches_.InUse(m)) kept.push_back(m);
  if (kept.empty()) {
    g.deleted = 1;
    modified_ = 1;
    return false;
  }
  if (kept != g.members) {
    g.members = std::move(kept);
    modified_ = 1;
    changed = true;
  }
  return true;
}

std::string TDoc::MakeUniqueGroupName(const std::string& name) const {
  for (int n = 1;; ++n) {
    const std::string candidate = name + " " + std::to_string(n);
    bool taken = false;
    for (const TGroup& g : groups_)
      if (g.deleted == 0 && g.name.view() == candidate) {
        taken = true;
        break;
      }
    if (!taken) return candidate;
  }
}

}  // namespace vormdoc
