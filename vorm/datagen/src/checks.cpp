// Building the output graph and the model checks on it: labels and branches from the document,
// the output order, attachment and connectivity, bends laid across two-branch labels, junction
// and rigid-branch checks, the numbering that writes the special part and nozzle cards.
#include <cmath>
#include <sstream>

#include "internal.hpp"
#include "uilib/geometry.hpp"
#include "vormdatagen/writer.hpp"

namespace vormdatagen {

using namespace vormdoc;

TDatagenLabel* TDatagenWriter::OutputLabel(int i) const {
  return i >= 0 && i < static_cast<int>(labels_.size()) ? labels_[static_cast<std::size_t>(i)].get() : nullptr;
}

TDatagenBranch* TDatagenWriter::OutputBranch(int i) const {
  return i >= 0 && i < static_cast<int>(branches_.size()) ? branches_[static_cast<std::size_t>(i)].get() : nullptr;
}

int TDatagenWriter::FindLabelByName(const std::string& name) const {
  const auto it = output_label_by_name_.find(name);
  return it == output_label_by_name_.end() ? -1 : it->second;
}

int TDatagenWriter::FindLabelIndexAtPoint(int point) const {
  const auto it = output_label_at_point_.find(point);
  return it == output_label_at_point_.end() ? -1 : it->second;
}

bool TDatagenWriter::BuildAndCheckGraph() {
  AddMessageId(3002, 0);
  if (!CreateGraph()) return false;
  auto each = [&](auto f) {
    for (auto& b : branches_)
      if (b) f(*b);
  };
  if (Dynamics()) {
    if (dynamics_.combine_rigids != 0) each([](TDatagenBranch& b) { b.MergeCollinearRigids(); });
    each([](TDatagenBranch& b) { b.CheckRigidRuns(); });
  }
  each([](TDatagenBranch& b) { b.PlaceBends(); });
  each([](TDatagenBranch& b) { b.ApplySifMarkers(); });
  PlaceJunctionBends();
  each([](TDatagenBranch& b) { b.RemoveZeroLengthProjection(); });
  CheckJunctions();
  dummy_start_label_mode_ = false;
  int number = 1;
  if (run_kind == 1) {
    TBranchEndLabel l;
    if (doc_.Labels().Get(FindDocLabel(start_label_name_), l) && l.nozzle != -1 && l.freed_anchor != 0) number = 2;
  }
  for (int i : order_)
    if (TDatagenBranch* b = OutputBranch(i)) b->WriteSpecialAndNozzleCards(number++);
  if (run_kind == 1) WriteDummyStartBranch();
  each([](TDatagenBranch& b) { b.FindFirstColdPull(); });
  each([](TDatagenBranch& b) { b.MarkAttachedWelds(); });
  CheckRigidBranches();
  if (Dynamics()) each([](TDatagenBranch& b) { b.CheckRigidSandwiches(); });
  return true;
}

bool TDatagenWriter::CreateGraph() {
  DeleteGraph();
  for (int i = 0; i < doc_.Labels().Count(); ++i) {
    TBranchEndLabel l;
    if (doc_.Labels().Get(i, l)) {
      labels_.push_back(std::make_unique<TDatagenLabel>(l, *this));
      output_label_by_name_.emplace(l.name.str(), i);
      output_label_at_point_.emplace(l.point, i);
    } else {
      labels_.push_back(nullptr);
    }
  }
  for (int i = 0; i < doc_.GetBranchCount(); ++i) {
    CBranch b;
    if (doc_.GetBranch(i, b))
      branches_.push_back(std::make_unique<TDatagenBranch>(b, *this, i));
    else
      branches_.push_back(nullptr);
  }
  SortBranchesByNumber();
  if (messages_.Errors() != 0) return false;
  return AttachBranchesToLabels();
}

void TDatagenWriter::SortBranchesByNumber() {
  const int n = static_cast<int>(branches_.size());
  order_.assign(static_cast<std::size_t>(n), -1);
  std::vector<int> keys(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    order_[static_cast<std::size_t>(i)] = branches_[static_cast<std::size_t>(i)] ? i : -1;
    keys[static_cast<std::size_t>(i)] = branches_[static_cast<std::size_t>(i)] ? branches_[static_cast<std::size_t>(i)]->GetNumber() : 999999;
  }
  // A stable sort by key: the order of the neighbour-swapping sort, in n log n.
  std::vector<int> idx(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) idx[static_cast<std::size_t>(i)] = i;
  std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)]; });
  std::vector<int> sorted(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) sorted[static_cast<std::size_t>(i)] = order_[static_cast<std::size_t>(idx[static_cast<std::size_t>(i)])];
  order_ = std::move(sorted);
}

bool TDatagenWriter::AttachBranchesToLabels() {
  // Every label of a branch end's name takes the branch, start end first, branches in list order.
  std::unordered_map<std::string, std::vector<int>> labels_of_name;
  for (int l = 0; l < static_cast<int>(labels_.size()); ++l)
    if (TDatagenLabel* label = OutputLabel(l)) labels_of_name[label->GetName()].push_back(l);
  for (int b = 0; b < static_cast<int>(branches_.size()); ++b) {
    TDatagenBranch* br = OutputBranch(b);
    if (br == nullptr) continue;
    for (const std::string* name : {&br->start_label_name, &br->end_label_name}) {
      const auto it = labels_of_name.find(*name);
      if (it != labels_of_name.end())
        for (int l : it->second) OutputLabel(l)->AddBranch(b);
    }
  }
  for (int i : order_) {
    if (TDatagenBranch* b = OutputBranch(i)) {
      if (!doc_.IsNozzlePoint(b->start_point)) AddMessage("Initial branch end label is not a nozzle.", 1);
      break;
    }
  }
  return CheckConnectivity();
}

bool TDatagenWriter::CheckConnectivity() {
  start_label_name_.clear();
  for (int i : order_)
    if (TDatagenBranch* b = OutputBranch(i)) {
      start_label_name_ = b->start_label_name;
      break;
    }
  std::vector<char> marked(branches_.size(), 0);
  const int start = FindLabelByName(start_label_name_);
  if (start >= 0) MarkReachableBranches(start, marked);
  for (std::size_t i = 0; i < branches_.size(); ++i)
    if (branches_[i] && !marked[i]) {
      AddMessage("Disjoint system found", 2);
      return false;
    }
  return true;
}

void TDatagenWriter::MarkReachableBranches(int label, std::vector<char>& marked) {
  // Depth first with a stack of its own: deep models do not exhaust the call stack.
  std::vector<int> stack{label};
  while (!stack.empty()) {
    TDatagenLabel* l = OutputLabel(stack.back());
    stack.pop_back();
    if (l == nullptr) continue;
    for (int k = l->BranchCount() - 1; k >= 0; --k) {
      const int b = l->GetBranch(k);
      if (marked[static_cast<std::size_t>(b)]) continue;
      marked[static_cast<std::size_t>(b)] = 1;
      const TDatagenBranch* br = OutputBranch(b);
      const std::string& other = br->start_label_name == l->GetName() ? br->end_label_name : br->start_label_name;
      const int next = FindLabelByName(other);
      if (next >= 0) stack.push_back(next);
    }
  }
}

bool TDatagenWriter::GetJunctionProjections(int label, TDatagenProjection*& p1, bool& leaving1,
                                            TDatagenProjection*& p2, bool& leaving2, std::string* bend_name) {
  TDatagenLabel* l = OutputLabel(label);
  if (l == nullptr || l->BranchCount() < 2) return false;
  TDatagenProjection* p[2] = {nullptr, nullptr};
  bool leaving[2] = {false, false};
  for (int k = 0; k < 2; ++k) {
    TDatagenBranch* b = OutputBranch(l->GetBranch(k));
    if (b == nullptr || b->head == nullptr) return false;
    if (b->start_label_name == l->GetName() && !(k == 1 && l->GetBranch(0) == l->GetBranch(1) && leaving[0])) {
      p[k] = b->head;
      leaving[k] = true;
    } else if (b->end_label_name == l->GetName()) {
      p[k] = b->Last();
      leaving[k] = false;
      if (bend_name != nullptr) {
        TVormPoint pt;
        if (doc_.GetPoint(b->end_point, pt)) *bend_name = pt.bend.str();
      }
    } else {
      AddMessage("Corrupted datagen tables", 2);
      return false;
    }
  }
  p1 = p[0];
  p2 = p[1];
  leaving1 = leaving[0];
  leaving2 = leaving[1];
  return true;
}

void TDatagenWriter::PlaceJunctionBends() {
  for (auto& b : branches_) {
    if (!b) continue;
    for (const std::string* name : {&b->start_label_name, &b->end_label_name}) {
      const int li = FindLabelByName(*name);
      TDatagenLabel* label = OutputLabel(li);
      // A label whose bend is laid is not looked at again: its two halves now run straight into
      // each other, which is no missing change of direction.
      if (label == nullptr || label->BranchCount() != 2 || label->junction_bend) continue;
      TDatagenProjection *p1 = nullptr, *p2 = nullptr;
      bool l1 = false, l2 = false;
      std::string bend_name;
      if (!GetJunctionProjections(li, p1, l1, p2, l2, &bend_name)) continue;
      const Vec3 d1 = l1 ? Vec3{-p1->vec[0], -p1->vec[1], -p1->vec[2]} : p1->vec;
      const Vec3 d2 = l2 ? p2->vec : Vec3{-p2->vec[0], -p2->vec[1], -p2->vec[2]};
      const double angle = TDatagenProjection::Angle(d1, d2);
      if (!p1->HasPart() && !p2->HasPart() && TDatagenProjection::IsCorner(angle)) {
        CBend bend;
        bend.Init();
        TVormPoint pt;
        doc_.GetPoint(label->Point(), pt);
        doc_.FindBend(pt.bend.str(), bend);
        PlaceJunctionBend(*label, p1, l1, p2, l2, bend);
      } else if (!bend_name.empty()) {
        AddMessage("Bend found but no change of direction at " + label->GetName(), 2);
      }
    }
  }
}

void TDatagenWriter::PlaceJunctionBend(TDatagenLabel& label, TDatagenProjection* p1, bool leaving1,
                                       TDatagenProjection* p2, bool leaving2, const CBend& bend) {
  if (bend.Type() == libfiles::BendType::NoBend || label.junction_bend) return;
  if (bend.IsMitre()) {
    AddMessage("Unable to split mitre at label " + label.GetName(), 2);
    return;
  }
  double R = 99999.9;
  switch (bend.radius_kind) {
    case 0: R = std::max(p1->radius2, p2->radius2); break;
    case 1: R = std::max(p1->radius1, p2->radius1); break;
    case 2: R = bend.GetRadiusAsMultiple() * std::max(p1->radius1, p2->radius1); break;
    case 3: R = bend.GetRadiusAsLength(); break;
    default: break;
  }
  R *= Factor(UnitText(kUnitBendRadius), UnitText(kUnitProjectionLength));
  // The two halves meet at the label: corners on the incoming and the outgoing line, the label
  // moved to the point between them.
  TVormPoint pt;
  doc_.GetPoint(label.Point(), pt);
  const Vec3 d1 = leaving1 ? Vec3{-p1->vec[0], -p1->vec[1], -p1->vec[2]} : p1->vec;
  const Vec3 d2 = leaving2 ? p2->vec : Vec3{-p2->vec[0], -p2->vec[1], -p2->vec[2]};
  const uilib::Vector3D P{pt.x, pt.y, pt.z};
  const uilib::Vector3D A = P - uilib::Vector3D{d1[0], d1[1], d1[2]};
  const uilib::Vector3D B = P + uilib::Vector3D{d2[0], d2[1], d2[2]};
  uilib::Vector3D c1, c2, m;
  uilib::BendTangentPoints(R, UnsetValue, A, B, P, c1, c2, m);
  const Vec3 M{m.x, m.y, m.z};
  // Move the label-side ends to M, then split each projection at its corner.
  auto move_label_end = [&](TDatagenProjection* p, bool leaving) {
    if (leaving) {
      p->start = M;
      p->ComputeVector();
    } else {
      p->MoveEnd(M);
    }
  };
  move_label_end(p1, leaving1);
  move_label_end(p2, leaving2);
  auto half = [&](TDatagenProjection* p, bool leaving, const uilib::Vector3D& c) {
    const Vec3 corner{c.x, c.y, c.z};
    if (!leaving) {
      // Arriving: the part from the corner to M is split off; the part ending at the corner
      // carries the bend.
      TDatagenProjection* q = p->SplitAt(corner);
      p->SetBend(bend);
      q->bend_name.clear();
      q->code.clear();
      q->sif.fill(kUnset);
      q->bend_radius = kUnset;
    } else {
      // Leaving: M to the corner carries the bend, the rest runs on from the corner.
      TDatagenProjection* q = p->SplitAt(corner);
      p->SetBend(bend);
      p->bend_name.clear();
      (void)q;
    }
  };
  half(p1, leaving1, c1);
  half(p2, leaving2, c2);
  if (Code() == talv::CodeType::BS7159 && bend.thickening > 1) {
    p1->ThickenBendZone(bend.thickening);
    p2->ThickenBendZone(bend.thickening);
  }
  if (Code() == talv::CodeType::AsmeIII) {
    for (TDatagenProjection* p : {p1, p2}) {
      p->item.bend_weld.longitudinal = bend.GetWeldCode1();
      p->item.bend_weld.butt = bend.GetWeldCode2();
      p->item.bend_weld.flag = !p->item.bend_weld.longitudinal.empty();
    }
  }
  label.junction_bend = true;
}

void TDatagenWriter::CheckJunctions() {
  for (auto& lp : labels_) {
    if (!lp) continue;
    TDatagenLabel& label = *lp;
    std::vector<int> pipes;
    doc_.GetPipesAtPoint(label.Point(), pipes);
    if (pipes.size() < 3) continue;
    TBranchEndLabel l;
    CTee tee;
    const int di = FindDocLabel(label.GetName());
    const bool has_tee = doc_.Labels().Get(di, l) && doc_.Tees().Get(l.tee, tee);
    if (!has_tee || tee.type.str().empty()) {
      // Where the engineer gives it: a label without a tee adds one, a tee without a type is edited.
      AddMessage("Junction found without any tee/marker information at " + label.GetName() +
                     ": give it a tee with Label > Edit label... (Tee: " + (has_tee ? "Edit" : "Add") + ").",
                 2);
      continue;
    }
    bool part = false;
    for (int p : pipes) {
      TPipe pipe;
      if (doc_.GetPipe(p, pipe) && (pipe.rigid != -1 || pipe.fitting != -1 || pipe.special != -1)) part = true;
    }
    if (part) {
      const std::string t = tee.type.str();
      if (t == "NM" || t == "T9")
        label.tee = true;
      else
        AddMessage("Junction with adjacent rigid/special must be NM, at " + label.GetName(), 2);
    }
  }
  for (auto& b : branches_)
    if (b) b->ApplyTees();
}

void TDatagenWriter::CheckRigidBranches() {
  for (auto& b : branches_)
    if (b && !b->IsFlexible())
      AddMessage("Branch " + NumberText(b->GetNumber()) + " is rigid but fully constrained at both ends", 2);
}

void TDatagenWriter::ReportUnrestrainedEnds() {
  for (int i = 0; i < doc_.Labels().Count(); ++i) {
    TBranchEndLabel l;
    if (!doc_.Labels().Get(i, l) || doc_.CountPipesAtPoint(l.point) != 1) continue;
    if (l.support == -1 && l.nozzle == -1 && l.point_force == -1 && l.selection_point == -1)
      AddMessage(l.name.str() + " treated as an anchor", 1);
  }
}

}  // namespace vormdatagen
