// The visible part of the model: the whole model, the current group, or the branches that the
// current substructure's search selects; and the labels, open ends, boundary labels and interior
// points derived from it.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "vormdoc/document.hpp"

namespace vormdoc {

namespace {

// The longest decimal prefix after leading blanks (sign, digits, point, exponent); 0 without one.
double LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::size_t begin = i;
  auto digits = [&](std::size_t& j) {
    const std::size_t from = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    return j > from;
  };
  std::size_t j = i;
  if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
  bool any = digits(j);
  if (j < text.size() && text[j] == '.') {
    ++j;
    any = digits(j) || any;
  }
  if (!any) return 0.0;
  std::size_t end = j;
  if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
    std::size_t k = j + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    if (digits(k)) end = k;
  }
  return std::strtod(text.substr(begin, end - begin).c_str(), nullptr);
}

// A decimal whole number after leading blanks, within the int range.
bool LeadingWholeNumber(const std::string& text, int& out) {
  const char* s = text.c_str();
  while (*s == ' ' || *s == '\t') ++s;
  const char* d = s;
  if (*d == '+' || *d == '-') ++d;
  if (!std::isdigit(static_cast<unsigned char>(*d))) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

// Equal when within 1e-5 relative to a, else to w, else absolutely.
bool NumbersMatch(double a, double w) {
  if (std::fabs(a) > 1e-6) return std::fabs((w - a) / a) < 1e-5;
  if (std::fabs(w) > 1e-6) return std::fabs((w - a) / w) < 1e-5;
  return std::fabs(w - a) < 1e-5;
}

bool IsNotGiven(double v) { return std::fabs((v - UnsetValue) / UnsetValue) < 1e-6; }

}  // namespace

std::vector<int> TDoc::GetVisibleBranches() const {
  std::vector<int> out;
  if (whole_model_ != 0) {
    for (int i = 0; i < branches_.Count(); ++i)
      if (branches_.InUse(i)) out.push_back(i);
    return out;
  }
  if (current_group_ != -1) {
    TGroup g;
    if (GetGroup(current_group_, g)) out.assign(g.members.begin(), g.members.end());
    return out;
  }
  AdaptingGroup sub;
  if (current_substructure_ == -1 || !substructures_.Get(current_substructure_, sub)) return out;

  const int item = sub.item;
  const std::string text = sub.text.str();
  const double ambient = analysis_.ambient;
  double value = 0.0;
  int whole = 0;
  if (item == 0 || item == 1)
    value = text.size() > 2 && text.compare(0, 3, "Amb") == 0 ? ambient : LeadingNumber(text);
  else if ((item >= 2 && item <= 6) || (item >= 8 && item <= 12) || (item >= 21 && item <= 23))
    value = LeadingNumber(text);
  else if (item == 14 && !LeadingWholeNumber(text, whole))
    return out;

  int column = -1;
  if (item >= 0 && item <= 6) {
    std::vector<CLoadcase> lcs;
    GetLoadcases(lcs);
    for (std::size_t j = 0; j < lcs.size(); ++j)
      if (lcs[j].name.str() == sub.loadcase.str()) {
        column = static_cast<int>(j);
        break;
      }
    if (column == -1 || column >= kMaxLoadcases) return out;
  }

  std::vector<TPipe> list;
  for (int i = 0; i < branches_.Count(); ++i) {
    if (!branches_.InUse(i)) continue;
    const CBranch& b = branches_.Slot(i);
    bool include = false;
    if (item >= 0 && item <= 6) {
      CLoadcaseData d;
      if (!GetLoadcaseData(b.loadcase_data, d)) continue;
      double a = d.items[static_cast<std::size_t>(item)][static_cast<std::size_t>(column)];
      if ((item == 0 || item == 1) && IsNotGiven(a)) a = ambient;
      include = NumbersMatch(a, value);
    } else {
      CBranchData bd;
      if (!branch_data_.Get(b.branch_data, bd)) continue;
      if (item == 7) {
        CMaterial m;
        FindMaterial(m, bd.material.str());
        include = m.description.str() == text;
      } else if (item == 14) {
        include = bd.asme3_class == whole;
      } else if (item >= 8 && item <= 12) {
        const double values[] = {bd.contents_density, bd.cladding_thickness, bd.cladding_density,
                                 bd.insulation_thickness, bd.insulation_density};
        include = NumbersMatch(values[item - 8], value);
      } else if (item >= 18 && item <= 26) {
        GetBranchPipeList(i, list, true, true);
        bool all = true, any = false, tested = false;
        for (const TPipe& p : list) {
          CPipeData pd;
          if (!pipe_data_.Get(p.pipe_data, pd)) continue;
          tested = true;
          bool match = false;
          if (item == 18) match = pd.nominal.str() == text;
          if (item == 19) match = pd.schedule.str() == text;
          if (item == 20) match = pd.rating.str() == text;
          if (item == 21) match = NumbersMatch(value, pd.tolerance);
          if (item == 22) match = NumbersMatch(value, pd.corrosion);
          if (item == 23) match = NumbersMatch(value, pd.out_of_round);
          all = all && match;
          any = any || match;
        }
        include = !tested || (sub.any_pipe != 0 ? any : all);
      }
    }
    if (include) out.push_back(i);
  }
  return out;
}

std::vector<int> TDoc::GetVisibleLabels() const {
  std::set<int> labels;
  for (int b : GetVisibleBranches()) {
    CBranch br;
    if (!branches_.Get(b, br)) continue;
    for (int point : {br.start, br.end}) {
      const int l = FindLabelAtPoint(point);
      if (l != -1) labels.insert(l);
    }
  }
  return {labels.begin(), labels.end()};
}

namespace {

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

}  // namespace

std::vector<int> TDoc::GetOpenEndLabels() const {
  const std::vector<int> visible = GetVisibleBranches();
  std::vector<int> out;
  for (int l : GetVisibleLabels()) {
    const TBranchEndLabel& label = labels_.Slot(l);
    TVormPoint pt;
    if (label.nozzle != -1 || !points_.Get(label.point, pt)) continue;
    int count = 0;
    for (std::int32_t s : pt.pipes) {
      TPipe p;
      if (s != -1 && pipes_.Get(s, p) && Contains(visible, p.branch)) ++count;
    }
    if (count == 1) out.push_back(l);
  }
  return out;
}

std::vector<int> TDoc::GetBoundaryLabels() const {
  const std::vector<int> visible = GetVisibleBranches();
  std::vector<int> out;
  for (int l : GetVisibleLabels()) {
    TVormPoint pt;
    if (!points_.Get(labels_.Slot(l).point, pt)) continue;
    for (std::int32_t s : pt.pipes) {
      TPipe p;
      if (s != -1 && (!pipes_.Get(s, p) || !Contains(visible, p.branch))) {
        out.push_back(l);
        break;
      }
    }
  }
  return out;
}

std::vector<int> TDoc::GetBranchInteriorPoints(int branch) const {
  std::set<int> points;
  for (int i : GetBranchPipeIndices(branch, true)) {
    TPipe p;
    if (!pipes_.Get(i, p)) continue;
    points.insert(p.start);
    points.insert(p.end);
  }
  CBranch b;
  if (branches_.Get(branch, b)) {
    points.erase(b.start);
    points.erase(b.end);
  }
  return {points.begin(), points.end()};
}

}  // namespace vormdoc
