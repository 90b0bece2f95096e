// Labels at the current point (completing or splitting a branch) and the notes index.
#include <set>

#include "editops/editops.hpp"
#include "editops_internal.hpp"

namespace editops {

using namespace vormdoc;

void AddLabelAtCurrentPoint(const std::string& name, bool& cold_pull_removed) {
  TDoc* d = CurrentDocument();
  if (!d) return;
  TCurrentState s;
  d->GetCurrentState(s);
  TBranchEndLabel label;
  label.point = s.point;
  TVormPoint p;
  if (d->GetPoint(s.point, p) && p.cold_pull != -1) {
    d->SetModified();
    d->ColdPulls().Remove(p.cold_pull);
    p.cold_pull = -1;
    d->SetPoint(s.point, p);
    cold_pull_removed = true;
  }
  label.name = name;  // cut to 8 bytes
  d->AddLabel(label);

  CBranch b;
  if (d->IsBranchEnd(s.point)) {
    CBranch made;
    made.start = detail::BranchStartPoint(s);
    made.end = s.point;
    made.branch_data = s.branch_data;
    made.loadcase_data = s.loadcase_data;
    made.thermal_data = s.thermal_data;
    s.branch = d->AddBranch(made);
    s.near_end = s.point;
  } else if (d->GetBranch(s.branch, b)) {
    const int end = b.end;
    b.end = s.point;
    d->SetBranch(s.branch, b);
    s.branch_data = b.branch_data;
    s.loadcase_data = b.loadcase_data;
    s.thermal_data = b.thermal_data;
    CBranch second = b;
    second.start = s.point;
    second.end = end;
    const int added = d->AddBranch(second);
    s.near_end = s.point;
    d->AddBranchToGroupsOf(s.branch, added);
    // Every pipe from the new label to the old end, however many.
    std::vector<int> pipes;
    d->TraceBranchPipes(added, pipes, d->GetPipeCount(), true);
    for (int i : pipes) {
      TPipe pipe;
      if (!d->GetPipe(i, pipe)) continue;
      pipe.branch = added;
      d->SetPipe(i, pipe);
    }
  }
  d->SetCurrentState(s);
  d->SetCurrentPoint(s.point, s.pipe);
}

void EditCurrentLabel(const std::string& name) {
  TDoc* d = CurrentDocument();
  if (!d) return;
  const int i = d->FindLabelAtPoint(GetCurrentPoint());
  TBranchEndLabel label;
  if (!d->GetLabel(i, label)) return;
  label.name = name;
  d->SetModified();
  d->Labels().Set(i, label);
}

void SetCurrentLabel(const TBranchEndLabel& label) {
  TDoc* d = CurrentDocument();
  if (!d) return;
  const int i = d->FindLabelAtPoint(GetCurrentPoint());
  if (i == -1) return;
  d->SetModified();
  d->Labels().Set(i, label);
}

std::vector<TNotesIndexEntry> GetNotesIndex() {
  std::vector<TNotesIndexEntry> entries;
  const TDoc* d = CurrentDocument();
  if (!d) return entries;
  std::set<int> listed;
  for (int b = 0; b < d->GetBranchCount(); ++b) {
    CBranch branch;
    if (!d->GetBranch(b, branch)) continue;
    for (int i : d->GetBranchPipeIndices(b, true)) {
      TPipe pipe;
      if (!d->GetPipe(i, pipe)) continue;
      for (int point : {pipe.start, pipe.end}) {
        if (listed.count(point)) continue;
        TVormPoint p;
        CNote note;
        if (!d->GetPoint(point, p) || !d->Notes().Get(p.note, note)) continue;
        listed.insert(point);
        std::string text;  // each line break pair becomes "/"
        for (std::size_t c = 0; c < note.text.size(); ++c) {
          const bool pair = note.text[c] == '\r' && c + 1 < note.text.size() && note.text[c + 1] == '\n';
          text += pair ? '/' : note.text[c];
          c += pair ? 1 : 0;
        }
        TBranchEndLabel label;
        d->GetLabel(d->FindLabelAtPoint(point), label);
        entries.push_back({point, branch.number, text, label.name.str()});
      }
    }
  }
  return entries;
}

}  // namespace editops
