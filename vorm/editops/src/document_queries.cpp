// The document queries that the editing functions share.
#include "editops_internal.hpp"

namespace editops::detail {

using namespace vormdoc;

std::vector<int> VisibleBranches(const TDoc& d) {
  std::vector<int> list;
  if (d.WholeModel()) {
    for (int i = 0; i < d.GetBranchCount(); ++i)
      if (d.Branches().InUse(i)) list.push_back(i);
    return list;
  }
  TGroup g;
  if (d.CurrentGroup() != -1) {
    if (d.GetGroup(d.CurrentGroup(), g)) list.assign(g.members.begin(), g.members.end());
    return list;
  }
  return list;
}

int FindLabelByName(const TDoc& d, const std::string& name) {
  for (int i = 0; i < d.Labels().Count(); ++i)
    if (d.Labels().InUse(i) && d.Labels().Slot(i).name.view() == name) return i;
  return -1;
}

std::string VerticalAxisText() { return VerticalAxis(); }
void SetVerticalAxisText(const std::string& axis) { VerticalAxis() = axis; }

}  // namespace editops::detail
