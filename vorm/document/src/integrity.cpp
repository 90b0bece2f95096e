// The model's integrity checks with their repairs, the connectivity report, the removal of
// unreferenced data records, the loadcase data compaction and the tidy-up after every load.
// The checks that look up labels at points or the pipes of a branch use one topology index per
// pass, so a pass costs one sweep of the tables whatever the size of the model.
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <unordered_set>

#include "topology_index.hpp"
#include "uilib/camera.hpp"
#include "vormdoc/document.hpp"

namespace vormdoc {

namespace {

bool CarriesFitting(const TPipe& p) { return p.fitting != -1 || p.reducer != -1 || p.special != -1 || p.rigid != -1; }

}  // namespace

bool TDoc::CheckPipeEnds(bool repair) {
  bool ok = true;
  for (int i = 0; i < pipes_.Count(); ++i) {
    if (!pipes_.InUse(i)) continue;
    const TPipe& p = pipes_.Slot(i);
    if (points_.InUse(p.start) && points_.InUse(p.end)) continue;
    ok = false;
    if (repair) RemovePipe(i, false);
  }
  return ok;
}

bool TDoc::CheckPipeBranches(bool repair) {
  bool ok = true;
  for (int i = 0; i < pipes_.Count(); ++i) {
    if (!pipes_.InUse(i) || branches_.InUse(pipes_.Slot(i).branch)) continue;
    ok = false;
    if (repair) RemovePipe(i, false);
  }
  return ok;
}

namespace {

// Removes (with repair) every in-use branch whose end labels fail the test; true when none did.
template <class Test>
bool CheckBranchEnds(TDoc& doc, bool repair, Test ok_labels) {
  const detail::TopologyIndex index(doc);
  bool ok = true;
  for (int i = 0; i < doc.Branches().Count(); ++i) {
    if (!doc.Branches().InUse(i)) continue;
    const CBranch& b = doc.Branches().Slot(i);
    if (ok_labels(index.LabelAt(b.start), index.LabelAt(b.end))) continue;
    ok = false;
    if (repair) doc.RemoveBranch(i);
  }
  return ok;
}

}  // namespace

bool TDoc::CheckBranchEndLabels(bool repair) {
  return CheckBranchEnds(*this, repair, [](int start, int end) { return start != -1 && end != -1; });
}

bool TDoc::CheckBranchEndLabelsDiffer(bool repair) {
  return CheckBranchEnds(*this, repair, [](int start, int end) { return start != end; });
}

bool TDoc::CheckLabelPoints(bool repair) {
  bool ok = true;
  for (int i = 0; i < labels_.Count(); ++i) {
    if (!labels_.InUse(i) || points_.InUse(labels_.Slot(i).point)) continue;
    ok = false;
    if (repair) RemoveLabel(i);
  }
  return ok;
}

bool TDoc::CheckFreeFloatingPoints(bool repair) {
  const int n = points_.Count();
  std::vector<char> used(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) used[static_cast<std::size_t>(i)] = points_.InUse(i) ? 0 : 1;
  auto mark = [&](int point) {
    if (point >= 0 && point < n) used[static_cast<std::size_t>(point)] = 1;
  };
  for (int i = 0; i < pipes_.Count(); ++i)
    if (pipes_.InUse(i)) {
      mark(pipes_.Slot(i).start);
      mark(pipes_.Slot(i).end);
    }
  for (int i = 0; i < labels_.Count(); ++i)
    if (labels_.InUse(i)) mark(labels_.Slot(i).point);
  bool ok = true;
  for (int i = 0; i < n; ++i) {
    if (used[static_cast<std::size_t>(i)]) continue;
    ok = false;
    if (repair) RemovePoint(i);
  }
  return ok;
}

bool TDoc::RepairZeroLengthPipe(int pipe, bool& stop) {
  const TPipe z = pipes_.Slot(pipe);
  const std::vector<int> chain = GetBranchPipeIndices(z.branch, true);
  if (chain.size() < 2) {
    RemoveBranch(z.branch);  // the pipe stays for the pipe-branch check of the next run
    return true;
  }
  const auto at = std::find(chain.begin(), chain.end(), pipe);
  if (at == chain.end()) return false;
  const int neighbour = at + 1 != chain.end() ? *(at + 1) : *(at - 1);
  const TPipe& nb = pipes_.Slot(neighbour);
  auto touches = [&](int point) { return nb.start == point || nb.end == point; };
  if (!touches(z.start) && !touches(z.end)) {
    stop = true;
    return false;
  }
  if (z.start == z.end) {
    RemovePipe(pipe, false);
    return true;
  }
  // The two coincident points become one. The point on the far side of the zero-length pipe
  // survives, unless only the shared one carries a label; every pipe and branch end on the
  // other point is moved to the survivor before the zero-length pipe goes.
  const int shared = touches(z.end) ? z.end : z.start;
  int keep = shared == z.end ? z.start : z.end;
  int gone = shared;
  if (HasLabelAtPoint(gone) && !HasLabelAtPoint(keep)) std::swap(keep, gone);
  for (int i = 0; i < pipes_.Count(); ++i) {
    if (i == pipe || !pipes_.InUse(i)) continue;
    TPipe q = pipes_.Slot(i);
    if (q.start != gone && q.end != gone) continue;
    if (q.start == gone) q.start = keep;
    if (q.end == gone) q.end = keep;
    pipes_.Set(i, q);
    DetachPipeFromPoint(i, gone);
    AttachPipeToPoint(i, keep);
  }
  for (int i = 0; i < branches_.Count(); ++i) {
    if (!branches_.InUse(i)) continue;
    CBranch b = branches_.Slot(i);
    if (b.start != gone && b.end != gone) continue;
    if (b.start == gone) b.start = keep;
    if (b.end == gone) b.end = keep;
    branches_.Set(i, b);
  }
  RemovePipe(pipe, false);
  if (points_.InUse(gone)) points_.Remove(gone);
  modified_ = 1;
  return true;
}

bool TDoc::CheckZeroLengthPipes(bool repair) {
  bool ok = true;
  for (int i = 0; i < pipes_.Count(); ++i) {
    if (!pipes_.InUse(i)) continue;
    const TPipe& p = pipes_.Slot(i);
    TVormPoint a, b;
    if (CarriesFitting(p) || !points_.Get(p.start, a) || !points_.Get(p.end, b)) continue;
    if (HasLength(b.x - a.x, b.y - a.y, b.z - a.z)) continue;
    ok = false;
    if (!repair) continue;
    bool stop = false;
    RepairZeroLengthPipe(i, stop);
    if (stop) return false;
  }
  return ok;
}

bool TDoc::CheckBranchPaths(bool repair) {
  const detail::TopologyIndex index(*this);
  std::vector<char> on_chain(static_cast<std::size_t>(pipes_.Count()), 0);
  for (int i = 0; i < pipes_.Count(); ++i) on_chain[static_cast<std::size_t>(i)] = pipes_.InUse(i) ? 0 : 1;
  bool ok = true;
  std::vector<int> chain;
  for (int i = 0; i < branches_.Count(); ++i) {
    if (!branches_.InUse(i)) continue;
    // Every pipe of the branch takes part, however many there are.
    const bool built = index.GreedyChain(i, chain, INT_MAX, true);
    if (!built || chain.empty()) {
      ok = false;
      if (repair) RemoveBranch(i);
    }
    if (built)
      for (int p : chain) on_chain[static_cast<std::size_t>(p)] = 1;
  }
  for (int i = 0; i < pipes_.Count(); ++i) {
    if (on_chain[static_cast<std::size_t>(i)]) continue;
    ok = false;
    if (repair) RemovePipe(i, false);
  }
  return ok;
}

bool TDoc::CheckPipeSlots(bool repair) {
  for (int i = 0; i < pipes_.Count(); ++i) {
    if (!pipes_.InUse(i)) continue;
    const TPipe p = pipes_.Slot(i);
    for (int point : {p.start, p.end}) {
      TVormPoint pt;
      if (!points_.Get(point, pt)) continue;
      if (std::find(pt.pipes.begin(), pt.pipes.end(), i) != pt.pipes.end()) continue;
      if (!repair) return false;
      const auto free = std::find(pt.pipes.begin(), pt.pipes.end(), -1);
      if (free == pt.pipes.end()) continue;  // a full point stays as it is
      *free = i;
      points_.Set(point, pt);
      camera_->extent.Include(pt.x, pt.y, pt.z);
      modified_ = 1;
    }
  }
  return true;
}

bool TDoc::CheckConstraintLinkage(bool repair) {
  std::vector<char> seen_support(static_cast<std::size_t>(supports_.Count()), 0);
  std::vector<char> seen_item(static_cast<std::size_t>(user_support_items_.Count()), 0);
  bool ok = true;
  for (int i = 0; i < labels_.Count(); ++i) {
    if (!labels_.InUse(i)) continue;
    TBranchEndLabel label = labels_.Slot(i);
    CSupport s;
    if (!supports_.Get(label.support, s)) continue;
    if (seen_support[static_cast<std::size_t>(label.support)]) {
      ok = false;
      if (repair) {
        label.support = supports_.Add(s);
        seen_support.push_back(1);
        modified_ = 1;
        labels_.Set(i, label);
      }
    } else {
      seen_support[static_cast<std::size_t>(label.support)] = 1;
    }
    if (s.kind() != talv::SupportKind::Definable || !user_support_items_.InUse(s.i1)) continue;
    if (!seen_item[static_cast<std::size_t>(s.i1)]) {
      seen_item[static_cast<std::size_t>(s.i1)] = 1;
      continue;
    }
    ok = false;
    if (!repair) continue;
    auto definition = std::make_unique<TUserSupport>();
    GetUserSupport(s.i1, *definition);
    CSupport own = supports_.Slot(label.support);
    own.i1 = AddUserSupport(*definition);
    seen_item.push_back(1);
    supports_.Set(label.support, own);
    modified_ = 1;
  }
  return ok;
}

bool TDoc::CheckSingleLabelPerPoint(bool repair) {
  std::unordered_set<int> seen;
  bool ok = true;
  for (int i = 0; i < labels_.Count(); ++i) {
    if (!labels_.InUse(i)) continue;
    if (seen.insert(labels_.Slot(i).point).second) continue;
    ok = false;
    if (repair) RemoveLabel(i);
  }
  return ok;
}

void TDoc::CheckModelConnectivity(std::vector<std::string>& lines, bool& error, bool& warning) {
  error = false;
  auto report = [&](bool ok, const char* good, std::initializer_list<const char*> bad) {
    if (ok) {
      lines.emplace_back(good);
      return;
    }
    for (const char* line : bad) lines.emplace_back(line);
    error = true;
  };
  report(CheckPipeEnds(false), "All pipe ends exist (OK)", {"Invalid pipe ends found (ERROR)"});
  report(CheckPipeBranches(false), "All pipes are in a valid branch (OK)", {"Pipes found in nonexistent branches (ERROR)"});
  report(CheckBranchEndLabels(false), "All branch ends labelled (OK)", {"Unlabelled branch ends found (ERROR)"});
  report(CheckBranchEndLabelsDiffer(false), "All branches have different start/end labels(OK)",
         {"Branches start and end on same label (ERROR)"});
  report(CheckLabelPoints(false), "All labels are valid points (OK)", {"Labels found attached to invalid points (ERROR)"});
  report(CheckFreeFloatingPoints(false), "No free-floating points (OK)", {"Free-floating points found (ERROR)"});
  report(CheckZeroLengthPipes(false), "Pipes all have length (OK)", {"Zero length pipe sections found (ERROR)"});
  report(CheckBranchPaths(false), "All branches are internally connected (OK)",
         {"Branch(es) with no path, (ERROR)", "or pipes with no branch (ERROR)"});
  report(CheckPipeSlots(false), "All pipes are attached to points (OK)", {"Detached pipes found (ERROR)"});
  if (CheckSystemConnected()) {
    lines.emplace_back("System is not disjointed (OK)");
  } else {
    lines.emplace_back("Disjointed system (WARNING)");
    warning = true;
  }
  report(CheckConstraintLinkage(false), "Constraint linkage not found (OK)", {"Constraint linkage found (ERROR)"});
  report(CheckSingleLabelPerPoint(false), "No more than one label at a point (OK)", {"Multiple labels at a point (ERROR)"});
}

// ---- unreferenced records

namespace {

// Removes the slots from 1 on that are in use and not marked; true when one went.
template <class T>
bool RemoveUnmarked(CCArr<T>& table, const std::vector<char>& used) {
  bool any = false;
  for (int i = 1; i < table.Count(); ++i)
    if (table.InUse(i) && !used[static_cast<std::size_t>(i)]) {
      table.Remove(i);
      any = true;
    }
  return any;
}

// One mark per slot of a table of `n` slots for each reference that names one.
template <class T, class Ref>
std::vector<char> MarkReferences(const CCArr<T>& holders, int n, Ref ref) {
  std::vector<char> used(static_cast<std::size_t>(std::max(n, 0)), 0);
  for (int i = 0; i < holders.Count(); ++i) {
    if (!holders.InUse(i)) continue;
    const int r = ref(holders.Slot(i));
    if (r >= 0 && r < n) used[static_cast<std::size_t>(r)] = 1;
  }
  return used;
}

}  // namespace

void TDoc::RemoveUnusedBranchData() {
  if (branch_data_.Count() < 2) return;
  const auto used = MarkReferences(branches_, branch_data_.Count(), [](const CBranch& b) { return b.branch_data; });
  if (RemoveUnmarked(branch_data_, used)) modified_ = 1;
}

void TDoc::RemoveUnusedPipeData() {
  if (pipe_data_.Count() < 2) return;
  const auto used = MarkReferences(pipes_, pipe_data_.Count(), [](const TPipe& p) { return p.pipe_data; });
  if (RemoveUnmarked(pipe_data_, used)) modified_ = 1;
}

void TDoc::RemoveUnusedThermalData() {
  if (thermal_.Count() < 2) return;
  const auto used = MarkReferences(branches_, thermal_.Count(), [](const CBranch& b) { return b.thermal_data; });
  if (RemoveUnmarked(thermal_, used)) modified_ = 1;
}

void TDoc::RemoveInvalidTees() {
  for (int i = 0; i < labels_.Count(); ++i) {
    if (!labels_.InUse(i) || labels_.Slot(i).tee == -1) continue;
    std::vector<int> at;
    GetPipesAtPoint(labels_.Slot(i).point, at);
    if (at.size() >= 3) continue;
    TBranchEndLabel l = labels_.Slot(i);
    tees_.Remove(l.tee);
    l.tee = -1;
    labels_.Set(i, l);
    modified_ = 1;
  }
}

void TDoc::CompactLoadcaseData() {
  const int n = loadcase_data_.Count();
  if (n == 0) return;
  const auto used = MarkReferences(branches_, n, [](const CBranch& b) { return b.loadcase_data; });
  CCArr<CLoadcaseData> fresh;
  std::vector<int> mapped(static_cast<std::size_t>(n), -1);
  CLoadcaseData d;
  if (!GetLoadcaseData(0, d)) d = CLoadcaseData{};
  mapped[0] = fresh.Add(d);
  for (int k = 1; k < n; ++k)
    if (used[static_cast<std::size_t>(k)] && GetLoadcaseData(k, d)) mapped[static_cast<std::size_t>(k)] = fresh.Add(d);
  for (int i = 0; i < branches_.Count(); ++i) {
    if (!branches_.InUse(i)) continue;
    CBranch b = branches_.Slot(i);
    if (b.loadcase_data < 0) continue;
    const int to = b.loadcase_data < n ? mapped[static_cast<std::size_t>(b.loadcase_data)] : -1;
    b.loadcase_data = to == -1 ? 0 : to;
    branches_.Set(i, b);
  }
  // The current state names a record too (what the loadcase data dialog shows): it follows the
  // renumbering; a record no branch used is gone, and the state takes its branch's.
  const int current = current_state_.loadcase_data;
  int to = current >= 0 && current < n ? mapped[static_cast<std::size_t>(current)] : -1;
  CBranch cb;
  if (to == -1) to = branches_.Get(current_state_.branch, cb) && cb.loadcase_data >= 0 ? cb.loadcase_data : 0;
  current_state_.loadcase_data = to;
  modified_ = 1;
  loadcase_data_ = std::move(fresh);
}

void TDoc::TidyUp() {
  CheckPipeEnds(true);
  CheckPipeBranches(true);
  CheckBranchEndLabels(true);
  CheckBranchEndLabelsDiffer(true);
  CheckLabelPoints(true);
  CheckFreeFloatingPoints(true);
  CheckZeroLengthPipes(true);
  CheckBranchPaths(true);
  CheckPipeSlots(true);
  CheckConstraintLinkage(true);
  CheckSingleLabelPerPoint(true);
  RemoveUnusedPipeData();
  RemoveUnusedBranchData();
  CompactLoadcaseData();
  SetCurrentPoint(current_state_.point, current_state_.pipe);
}

}  // namespace vormdoc
