// The geometry model of the results: branches, labels and points, pipe pieces and bend arcs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iostream>
#include <unordered_map>
#include <unordered_set>

#include "state.hpp"
#include "statics/sv1layout.hpp"

namespace results {

using namespace detail;

namespace {

using V3 = std::array<double, 3>;

V3 add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 mul(const V3& a, double f) { return {a[0] * f, a[1] * f, a[2] * f}; }
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const V3& a) { return std::sqrt(dot(a, a)); }

}  // namespace

int JobState::AddPoint(const V3& g) {
  ResultPoint p;
  p.x = g[0];
  p.y = g[1];
  p.z = g[2];
  S().model.points.push_back(p);
  return static_cast<int>(S().model.points.size()) - 1;
}

namespace {

// The constraint kind of a label text (FindConstraint): anchors over constraints, a branch end
// label over both. Each list is read from its start only as far as a question needs, and once:
// what was read is kept for the next question, so a load reads each entry once, not once a label.
class ConstraintScan {
 public:
  explicit ConstraintScan(JobState& st)
      : st_(st),
        constraints_([&lay = st.lay](int i) { return lay.constraint_entry(i) + sv1::Layout::kEntryLabelWord; },
                     S().par.nq, false),
        anchors_([&lay = st.lay](int i) { return lay.anchor_entry(i) + sv1::Layout::kEntryLabelWord; }, S().par.na,
                 false),
        ends_([&lay = st.lay](int i) { return lay.force_label(i); }, S().par.nbran + 1, true) {}
  int Kind(const std::string& text) {
    int kind = 0;
    if (Holds(constraints_, text)) kind = 2;
    if (Holds(anchors_, text)) kind = 1;
    if (Holds(ends_, text)) return 3;
    return kind;
  }

 private:
  struct List {
    List(std::function<i32(int)> a, int n, bool e) : label(std::move(a)), count(n), ends_at_empty(e) {}
    std::function<i32(int)> label;  // the address of entry i's label (from 1)
    int count;
    bool ends_at_empty;  // the list ends at its first empty entry
    int read = 0;
    bool ended = false;
    std::unordered_set<std::string> seen;
  };
  bool Holds(List& l, const std::string& text) {
    if (l.seen.count(text) != 0) return true;
    while (!l.ended && l.read < l.count) {
      std::string entry = st_.label_at(l.label(l.read + 1));
      ++l.read;
      if (l.ends_at_empty && entry.empty()) {
        l.ended = true;
        break;
      }
      const bool found = entry == text;
      l.seen.insert(std::move(entry));
      if (found) return true;
    }
    return false;
  }
  JobState& S() { return st_; }
  JobState& st_;
  List constraints_, anchors_, ends_;
};

// The labels of the branch ends: the first label of a text is the one a later end takes.
class LabelTable {
 public:
  explicit LabelTable(JobState& st) : st_(st), constraints_(st) {}
  int Add(const std::string& text, const V3& g) {
    const auto it = point_of_.find(text);
    if (it != point_of_.end()) return it->second;
    ResultLabel l;
    l.text = text;
    l.point = st_.AddPoint(g);
    l.support = constraints_.Kind(text);
    S().model.labels.push_back(l);
    point_of_.emplace(text, l.point);
    return l.point;
  }

 private:
  JobState& S() { return st_; }
  JobState& st_;
  std::unordered_map<std::string, int> point_of_;
  ConstraintScan constraints_;
};

}  // namespace

void JobState::AddPipeToPoint(int piece, int point) {
  auto& points = S().model.points;
  if (point < 0 || point >= static_cast<int>(points.size())) throw IndexError{};
  points[static_cast<std::size_t>(point)].pieces.push_back(piece);
}

void JobState::AddPipeToBranch(int piece, int branch) {
  auto& branches = S().model.branches;
  if (branch < 0 || branch >= static_cast<int>(branches.size())) throw IndexError{};
  auto& slots = branches[static_cast<std::size_t>(branch)].slots;
  auto it = std::find(slots.begin(), slots.end(), -1);
  if (it != slots.end()) *it = piece;
}

int JobState::AddPipe(const ResultPipe& p) {
  auto& pipes = S().model.pipes;
  pipes.push_back(p);
  const int index = static_cast<int>(pipes.size()) - 1;
  AddPipeToPoint(index, p.point1);
  AddPipeToPoint(index, p.point2);
  AddPipeToBranch(index, p.branch);
  return index;
}

// The arc of a bend about centre g from direction a to direction b with radius R. `start` is the
// bend's first end as the piece before it left it; it fixes the arc where the two directions do
// not (no turn, or a turn of half a circle).
int JobState::AddBendArc(const V3& g, const V3& a, const V3& b, double R, const V3& start, V3& end) {
  double d = dot(a, b);
  if (std::fabs(d) > 1) d = d > 0 ? 1 : -1;
  const double theta = std::acos(d);
  const double c = std::sqrt((1 + d) / 2);
  const double s = std::sqrt(1 - d * d);
  const double k = c > 0 ? s / (2 * c) : 1.0;
  constexpr double kTiny = 1e-9;
  std::array<V3, 5> pts;
  if (k < kTiny) {
    pts.fill(start);  // no turn: the bend has no length
  } else {
    V3 u, v;
    if (c < kTiny) {
      // Half a circle: a + b vanishes; the tangent at the middle points from the first end to
      // the centre.
      v = a;
      const V3 r = sub(g, start);
      const double n = norm(r);
      u = n > 0 ? mul(r, 1 / n) : V3{0, 0, 0};
    } else {
      u = mul(add(a, b), 0.5 / c);
      v = mul(sub(a, b), 0.5 / k);
    }
    double phi = -theta / 2;
    for (int i = 0; i < 5; ++i) {
      pts[static_cast<std::size_t>(i)] = add(g, mul(add(mul(v, std::cos(phi)), mul(u, std::sin(phi))), R));
      phi = std::clamp(phi + theta / 4, -theta / 2, theta / 2);
    }
  }
  BendArcRecord rec;
  rec.centre = g;
  rec.a = a;
  rec.b = b;
  rec.radius = R;
  rec.fourth = {pts[3][1], pts[3][2]};
  rec.end = pts[4];
  end = pts[4];
  S().model.arcs.push_back(rec);
  return static_cast<int>(S().model.arcs.size()) - 1;
}

// Labels from the two words of an entry at `address`.
std::string JobState::label_at(i32 address) {
  i32 w[2];
  words(address, w, 2);
  return LabelToString(w);
}

int JobState::piece_of(int b, int s) const {
  const auto& br = S().model.branches;
  if (b < 0 || b >= static_cast<int>(br.size())) throw IndexError{};
  const auto& slots = br[static_cast<std::size_t>(b)].slots;
  if (s < 0 || s >= static_cast<int>(slots.size())) throw IndexError{};
  const int p = slots[static_cast<std::size_t>(s)];
  if (p < 0 || p >= static_cast<int>(S().model.pipes.size())) throw IndexError{};
  return p;
}

i32 JobState::element_address(int b, int s) const {
  piece_of(b, s);
  return S().lay.element(S().model.branches[static_cast<std::size_t>(b)].address, s + 1);
}

void JobState::LoadGeometry() {
  const ResultJobParameters& P = S().par;
  auto& branches = S().model.branches;
  try {
    LabelTable labels(*this);
    branches.assign(static_cast<std::size_t>(P.nbran), ResultBranch{});
    for (int b = 0; b < P.nbran; ++b) {
      const sv1::BrandsT e = branch_entry(b);
      ResultBranch& br = branches[static_cast<std::size_t>(b)];
      br.number = e.ibno;
      br.pieces = e.numpp;
      br.label1 = LabelString(e.jel1);
      br.label2 = LabelString(e.jel2);
      br.g1 = e.g1;
      br.g2 = e.g2;
      br.address = e.ibads;
      br.pclass = e.pclass;
      // Every piece of the branch gets a slot.
      br.slots.assign(static_cast<std::size_t>(std::max(br.pieces, 0)), -1);
      const int S0 = labels.Add(br.label1, br.g1);
      const int E = labels.Add(br.label2, br.g2);
      int start = S0;
      for (int i = 0; i < br.pieces; ++i) {
        const sv1::ElementHead h = element_head(S().lay.element(br.address, i + 1));
        const int type = h.ippty;
        const V3 g = h.g;
        const V3 da{h.a[0], h.a[1], h.a[2]}, db{h.at[0], h.at[1], h.at[2]};
        V3 end;
        int arc = -1;
        if (IsBendType(type)) {
          const ResultPoint& sp = S().model.points[static_cast<std::size_t>(start)];
          arc = AddBendArc(g, da, db, h.bendr, V3{sp.x, sp.y, sp.z}, end);
        } else {
          end = add(g, mul(da, 0.5 * h.flen));
        }
        const int last = i == br.pieces - 1 ? E : AddPoint(end);
        ResultPipe p;
        p.arc = arc;
        p.point1 = start;
        p.point2 = last;
        p.branch = b;
        p.diameter = h.odp;
        p.thickness = h.thikp;
        p.further = h.dumrd[2];
        p.type = type;
        p.number = h.ipp;
        p.code1 = h.kin;
        p.code2 = h.kfin;
        AddPipe(p);
        start = last;
      }
    }
  } catch (const IndexError&) {
    ReportOutOfRange("LoadGeometry");
  }
}

void JobState::HandleRigidsAndSpecials() {
  auto& pipes = S().model.pipes;
  const auto& points = S().model.points;
  auto rigid = [](int t) { return t == 3 || t == 4; };
  const std::size_t T = static_cast<std::size_t>(std::count_if(pipes.begin(), pipes.end(), [&](const ResultPipe& p) { return rigid(p.type); }));
  std::vector<char> sized(pipes.size(), 0);
  std::size_t done = 0;
  for (int pass = 0; pass < 20 && done < T; ++pass) {
    for (std::size_t j = 0; j < pipes.size(); ++j) {
      if (!rigid(pipes[j].type)) continue;
      double D = 0;
      for (int pt : {pipes[j].point1, pipes[j].point2}) {
        if (pt < 0 || pt >= static_cast<int>(points.size())) continue;
        for (int k : points[static_cast<std::size_t>(pt)].pieces) {
          if (k == static_cast<int>(j)) continue;
          const ResultPipe& o = pipes[static_cast<std::size_t>(k)];
          if (rigid(o.type)) {
            if (sized[static_cast<std::size_t>(k)]) D = std::max(D, o.diameter);
          } else {
            D = std::max(D, 1.2 * o.diameter);
          }
        }
      }
      pipes[j].diameter = D;
      if (D > 0 && !sized[j]) {
        sized[j] = 1;
        ++done;
      }
    }
  }
}

bool IsBendType(int type) { return type == 2 || type == 6; }

bool JobState::IsJunction(int point) const {
  const auto& pts = S().model.points;
  if (point < 0 || point >= static_cast<int>(pts.size())) return false;
  return pts[static_cast<std::size_t>(point)].pieces.size() > 2;
}

bool JobState::IsTee(int label) {
  const auto& labels = S().model.labels;
  if (label < 0 || label >= static_cast<int>(labels.size())) {
    ReportOutOfRange("IsTee");
    return false;
  }
  const std::string& t = labels[static_cast<std::size_t>(label)].text;
  for (const ResultBranch& br : S().model.branches) {
    if (br.label1 == t) return branch_head(br.address).tee[0] != 0;
    if (br.label2 == t) return branch_head(br.address).tee[1] != 0;
  }
  return false;
}

bool JobState::IsTee3(int label) const {
  const auto& m = S().model;
  if (label < 0 || label >= static_cast<int>(m.labels.size())) {
    ReportOutOfRange("IsTee3");
    return false;
  }
  const std::string& t = m.labels[static_cast<std::size_t>(label)].text;
  struct End { const ResultBranch* br; bool first; };
  std::vector<End> ends;
  for (const ResultBranch& br : m.branches) {
    if (br.label1 == t) ends.push_back({&br, true});
    if (br.label2 == t) ends.push_back({&br, false});
    if (ends.size() > 3) {
      ReportOutOfRange("IsTee3");
      return false;
    }
    if (ends.size() == 3) {
      for (const End& e : ends) {
        const auto& slots = e.br->slots;
        if (slots.empty()) return false;
        const int p = e.first ? slots.front() : slots.back();
        if (p < 0 || p >= static_cast<int>(m.pipes.size())) return false;
        const ResultPipe& pp = m.pipes[static_cast<std::size_t>(p)];
        if ((e.first ? pp.code1 : pp.code2) != 21) return false;
      }
      return true;
    }
  }
  return false;
}

int JobState::FindConstraint(const std::string& text) { return ConstraintScan(*this).Kind(text); }

std::string LabelToString(const i32 w[2]) {
  std::string s(reinterpret_cast<const char*>(w), 8);
  const std::size_t z = s.find('\0');
  if (z != std::string::npos) s.resize(z);
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  const std::size_t e = s.find_last_not_of(' ');
  return s.substr(a, e - a + 1);
}

void JobState::ReadCaseNames(std::vector<ResultCase>& cases) {
  const ResultJobParameters& P = S().par;
  cases.clear();
  for (int i = 0; i < P.nrhv; ++i) {
    ResultCase c;
    c.name = label_at(S().lay.case_name(i + 1));
    const i32 st = word(S().lay.status_word(i + 1));
    c.ill_conditioned = (st & 2) != 0;
    c.not_converged = (st & 1) != 0;
    cases.push_back(c);
  }
}

}  // namespace results
