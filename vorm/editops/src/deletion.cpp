// Taking pipework out of the job: a point between two pipes, a pipe at a free end, a whole
// branch, the fittings of a run of fitted pipes, a point's note; and the clean-up of the
// substructures after branches went.
#include <algorithm>
#include <set>

#include "editops/editops.hpp"
#include "editops_internal.hpp"
#include "uilib/text.hpp"
#include "vormdoc/undo.hpp"

namespace editops {

using namespace vormdoc;

namespace {

bool HasFitting(const TPipe& p) { return p.fitting != -1 || p.reducer != -1 || p.special != -1 || p.rigid != -1; }

bool IsFittingFree(const TDoc& d, int pipe) {
  TPipe p;
  return !d.GetPipe(pipe, p) || !HasFitting(p);
}

void MoveTo(TDoc& d, int point) { d.SetCurrentPoint(point, d.GetFirstPipeAtPoint(point)); }

}  // namespace

bool DeletePoint(int point, int& code) {
  code = 0;
  TDoc* d = CurrentDocument();
  if (!d) return false;
  if (d->HasLabelAtPoint(point)) {
    code = kRemoveLabelFirst;
    return false;
  }
  if (d->IsBranchEnd(point)) {
    code = kSystemEndPoint;
    return false;
  }
  TVormPoint p;
  if (!d->GetPoint(point, p)) return false;
  std::set<int> distinct;
  for (int s : p.pipes)
    if (s != -1) distinct.insert(s);
  // Only two pipes can be joined into one; the further pipes of a junction would keep
  // referring to the removed point.
  if (distinct.size() > 2) {
    code = kJunctionPoint;
    return false;
  }
  int a = -1, b = -1;
  for (int s : p.pipes) {
    if (s == -1) continue;
    if (a == -1)
      a = s;
    else if (b == -1 && s != a)
      b = s;
  }
  if (a == -1) {
    d->RemovePoint(point);
    return true;
  }
  if (b == -1) return false;
  TPipe pa, pb;
  if (!d->GetPipe(a, pa) || !d->GetPipe(b, pb)) return false;
  if (HasFitting(pa) || HasFitting(pb)) {
    code = kFittingEdge;
    return false;
  }
  if (pa.end == point) std::swap(pa.start, pa.end);
  if (pb.end == point) std::swap(pb.start, pb.end);
  if (!CombinePipeData(pa, pb)) return false;
  pa.start = pb.end;
  d->SetPipe(a, pa);
  d->AttachPipeToPoint(a, pb.end);
  d->RemovePipe(b, false);
  d->RemovePoint(point);
  TCurrentState s;
  d->GetCurrentState(s);
  s.pipe = a;
  d->SetCurrentState(s);
  TVormPoint current;
  if (!d->GetPoint(s.point, current)) d->SetCurrentPoint(pa.start, a);
  return true;
}

bool DeleteEndPipe(int pipe, int& code) {
  TDoc* d = CurrentDocument();
  TPipe p;
  if (!d || !d->GetPipe(pipe, p)) return false;
  auto free_end = [&](int point) { return point != -1 && d->IsBranchEnd(point) && !d->HasLabelAtPoint(point); };
  for (auto [loose, other] : {std::pair{p.start, p.end}, std::pair{p.end, p.start}}) {
    if (!free_end(loose)) continue;
    d->RemovePipe(pipe, false);
    MoveTo(*d, other);
    return true;
  }
  code = kOnlyFreeEndPipes;
  return false;
}

void DeleteBranch(int branch, bool force) {
  PushUndo("delete branch");
  TDoc* d = CurrentDocument();
  if (!d) return;
  CBranch b;
  d->GetBranch(branch, b);
  int start = b.start;
  // Every pipe that carries the branch's index, however long the branch, so that none is left
  // behind without its branch.
  std::vector<int> pipes = detail::PipesOfBranch(*d, d->Branches().InUse(branch) ? branch : -1);
  if (pipes.empty()) {
    d->GetUnassignedPipes(pipes, d->GetPipeCount());
    TCurrentState s;
    d->GetCurrentState(s);
    start = detail::BranchStartPoint(s);
  }
  for (int pipe : pipes) d->RemovePipe(pipe, force);
  d->RemoveBranch(branch);
  TVormPoint p;
  MoveTo(*d, d->GetPoint(start, p) ? start : b.end);
}

void RemoveFittingRun(int pipe, int keep_point) {
  TDoc* d = CurrentDocument();
  TPipe q;
  if (!d || !d->GetPipe(pipe, q)) return;
  d->ClearPipeFittings(pipe);
  std::vector<int> clear, remove;
  std::set<int> walked{pipe};
  for (int end : {q.start, q.end}) {
    int x = end;
    int last = pipe;
    if (d->HasLabelAtPoint(x)) continue;
    // Each pipe is walked once, so a ring of fitted pipes ends the walk.
    for (;;) {
      TVormPoint pt;
      if (!d->GetPoint(x, pt)) break;
      int next = -1;
      for (int s : pt.pipes) {
        TPipe probe;
        if (s != -1 && s != last && d->GetPipe(s, probe)) {
          next = s;
          break;
        }
      }
      if (x != keep_point && !d->HasLabelAtPoint(x) && std::find(remove.begin(), remove.end(), x) == remove.end())
        remove.push_back(x);
      if (next == -1 || IsFittingFree(*d, next) || !walked.insert(next).second) break;
      clear.push_back(next);
      TPipe np;
      d->GetPipe(next, np);
      x = np.start == x ? np.end : np.start;
      last = next;
      if (d->HasLabelAtPoint(x)) break;
    }
  }
  for (int c : clear) d->ClearPipeFittings(c);
  for (int x : remove) {
    int code = 0;
    DeletePoint(x, code);
  }
}

void RemovePointNote(int point) {
  TDoc* d = CurrentDocument();
  TVormPoint p;
  if (!d || !d->GetPoint(point, p) || p.note == -1) return;
  d->SetModified();
  d->Notes().Remove(p.note);
  p.note = -1;
  d->SetPoint(point, p);
}

void PurgeDeletedBranchesFromGroups(std::string& text) {
  text.clear();
  TDoc* d = CurrentDocument();
  if (!d) return;
  std::vector<std::string> removed, modified;
  for (int i = 0; i < d->GetGroupCount(); ++i) {
    TGroup g;
    if (!d->GetGroup(i, g) || g.deleted) continue;
    bool changed = false;
    if (!d->PurgeGroupMembers(i, changed))
      removed.push_back(g.name.str());
    else if (changed)
      modified.push_back(g.name.str());
  }
  const auto list = NameListText;
  if (!removed.empty())
    text = "These substructures have been removed as they contained only branches that no longer exist:\n\n" +
           list(removed);
  if (!modified.empty()) {
    if (!text.empty()) text += "\n\n";
    text += "These substructures have been modified as they contained some branches that no longer exist:\n\n" +
            list(modified);
  }
}

std::string NameListText(const std::vector<std::string>& names) {
  std::string t;
  for (std::size_t k = 0; k < names.size() && k < 6; ++k) t += names[k] + "\n";
  if (names.size() > 6) t += "...and " + uilib::DoubleToString(static_cast<double>(names.size() - 6)) + " more";
  return t;
}

}  // namespace editops
