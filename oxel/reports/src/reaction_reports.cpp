#include "oxel/reports/reaction_reports.hpp"

#include <cmath>

#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "uilib/geometry.hpp"

namespace oxrep {

using oxfw::Data;
using Values12 = std::array<double, 12>;
using Values6 = std::array<double, 6>;

namespace {

SetupRunner& Runner() {
  static SetupRunner runner;
  return runner;
}

Values12 Unset12() {
  Values12 v;
  v.fill(uilib::UnsetValue);
  return v;
}

}  // namespace

bool IsUnsetValue(double v) { return std::fabs((v - uilib::UnsetValue) / uilib::UnsetValue) < 1e-6; }

bool IsUndefinedValue(double v) {
  return IsUnsetValue(v) || results::IsUndefined(v) || v == oxfw::kDynamicNotFound || !std::isfinite(v);
}

void SetSetupRunner(SetupRunner runner) { Runner() = std::move(runner); }

int FindDynamicCase(int number) {
  const std::vector<int> list = Data::GetDynamicCaseList(true);
  for (std::size_t p = 0; p < list.size(); ++p)
    if (list[p] == number) return static_cast<int>(p);
  return -1;
}

bool IsLabelDisplayed(int label) { return Data::LabelDisplayed(label); }

// ---- values of the lines

std::vector<Values12> ReactionReport::LineValues(int label) {
  const AncConRepParams* s = Setup();
  oxfw::GfxInterface& gfx = oxfw::GetGfxInterface();
  results::ResultLabel l;
  if (!s || !gfx.GetLabel(label, l)) return {};
  int branch = -1, position = 0;
  bool atStart = true;
  gfx.FindBranchEnd(label, branch, position, atStart);
  std::vector<double> dynForces, dynDeflections;
  GetDynamicValues(dynForces, dynDeflections, label);
  // The dynamic getters found nothing for this label.
  const bool noDynamics = !dynForces.empty() && dynForces[0] == oxfw::kDynamicNotFound;

  const std::size_t n = s->lines.size();
  std::vector<Values12> values(n, Unset12());
  for (std::size_t k = 0; k < n; ++k) {
    const CRepComb* line = s->lines[k].get();
    if (const auto* st = dynamic_cast<const CStaticComb*>(line)) {
      double f[6], d[6];
      std::fill(f, f + 6, uilib::UnsetValue);
      std::fill(d, d + 6, uilib::UnsetValue);
      StaticForces(label, l, st->caseNumber, f);
      if (branch >= 0) oxfw::Data::Job.GetDeflections(branch, position, atStart, st->caseNumber, d);
      for (std::size_t i = 0; i < 6; ++i) {
        values[k][i] = f[i];
        values[k][6 + i] = d[i];
      }
    } else if (const auto* c = dynamic_cast<const CCompoundComb*>(line)) {
      if (noDynamics && (HasDynamicPart(c->caseNumber) || HasDynamicPart(c->termNumber))) continue;
      // One part: an earlier line, or one entry of the dynamic lists; anything that names
      // nothing in the lists is not defined.
      const auto part = [&](int code) {
        Values12 v = Unset12();
        if (IsLineCode(code)) {
          if (code >= 0 && static_cast<std::size_t>(code) < k) v = values[static_cast<std::size_t>(code)];
          return v;
        }
        const int p = code == 1000 ? 0 : code == -1000 ? 1 : FindDynamicCase(code > 0 ? code - 1000 : -code - 1000);
        const double sign = code < -1000 ? -1.0 : 1.0;
        if (p < 0) return v;
        const std::size_t at = 6 * static_cast<std::size_t>(p);
        if (at + 6 > dynForces.size() || at + 6 > dynDeflections.size()) return v;
        for (std::size_t i = 0; i < 6; ++i) {
          const double f = dynForces[at + i], d = dynDeflections[at + i];
          v[i] = IsUndefinedValue(f) ? uilib::UnsetValue : sign * f;
          v[6 + i] = IsUndefinedValue(d) ? uilib::UnsetValue : sign * d;
        }
        return v;
      };
      const Values12 a = part(c->caseNumber), b = part(c->termNumber);
      for (std::size_t i = 0; i < 12; ++i)
        values[k][i] = IsUndefinedValue(a[i]) || IsUndefinedValue(b[i]) ? uilib::UnsetValue : a[i] + b[i];
    }
  }
  return values;
}

// ---- the report

std::size_t ReactionReport::Slot(int table, int i) const {
  const auto t = static_cast<std::size_t>(table), j = static_cast<std::size_t>(i);
  if (GroupsByQuantity()) return 6 * t + j;
  return j < 3 ? 3 * t + j : 6 + 3 * t + (j - 3);
}

int ReactionReport::Decimals(int table, int i) const {
  if (GroupsByQuantity()) return table == 0 ? 0 : 3;
  return i < 3 ? 0 : 3;
}

bool ReactionReport::BuildReport() {
  AncConRepParams* s = Setup();
  if (!s || !Runner() || !Runner()(*s)) return false;
  const std::vector<std::string> names = BuildLineNames(s->lines);
  const std::vector<int> order = DisplayOrder(s->lineValues);
  // Positions that are not a permutation never pass the set-up; nothing is shown for them.
  if (order.size() != s->lines.size() || s->lineValues.size() != s->lines.size()) return false;
  Start(s->title, oxfw::GetGfxInterface().GetResultsFileCaption());
  if (!IsIdentityAxes(s->transformation)) {
    SetFont("Arial", 9, 1, 0, 1);
    AddText("Co-ordinate transformation applied as follows:");
    AddText(AxesNote(s->transformation));
  }
  WriteTables(*s, names, order);
  if (s->MaxMin && !s->Contrib) {
    SetFont("Arial", 9, 1, 0, 1);
    AddText(" ");
    AddText("Contributing cases as follows:");
    std::string text;
    for (int k : order) {
      if (!s->lines[static_cast<std::size_t>(k)]->selected) continue;
      if (!text.empty()) text += ", ";
      text += names[static_cast<std::size_t>(k)];
      if (text.size() > 70) {
        AddText(text);
        text.clear();
      }
    }
    if (!text.empty()) AddText(text);
  }
  Display();
  return true;
}

void ReactionReport::WriteTables(const AncConRepParams& s, const std::vector<std::string>& names,
                                 const std::vector<int>& order) {
  const bool identity = IsIdentityAxes(s.transformation);
  const auto unit = [](int kind) { return Data::GetUnitLabel(kind); };
  const std::string force = "External Forces " + unit(3), moment = "External Moments " + unit(2);
  const std::string deflection = "Deflections " + unit(0), rotation = "Rotations " + unit(1);
  oxfw::GfxInterface& gfx = oxfw::GetGfxInterface();
  for (int t = 0; t < 2; ++t) {
    AddText("");
    BeginTable();
    if (GroupsByQuantity())
      AddHeadings(t == 0 ? force : deflection, t == 0 ? moment : rotation, identity);
    else
      AddHeadings(t == 0 ? force : moment, t == 0 ? deflection : rotation, identity);
    bool firstLabel = true;
    const auto separate = [&] {
      if (firstLabel)
        firstLabel = false;
      else
        AddSpacerRow();
    };
    for (int label = 0; label < gfx.GetLabelCount(); ++label) {
      results::ResultLabel l;
      if (!gfx.GetLabel(label, l) || l.support != LabelKind() || !IsLabelDisplayed(label)) continue;
      const std::vector<Values12> all = LineValues(label);
      // The table's six values of every line, turned to the user axes: the rows and the
      // extremes both show these.
      std::vector<Values6> rows(all.size());
      for (std::size_t k = 0; k < all.size(); ++k) {
        for (int i = 0; i < 6; ++i) rows[k][static_cast<std::size_t>(i)] = all[k][Slot(t, i)];
        if (identity) continue;
        for (std::size_t half = 0; half < 6; half += 3) {
          const Vec3 v{rows[k][half], rows[k][half + 1], rows[k][half + 2]};
          const bool defined = !IsUndefinedValue(v[0]) && !IsUndefinedValue(v[1]) && !IsUndefinedValue(v[2]);
          const Vec3 r = ToUserAxes(s.transformation, v);
          for (std::size_t j = 0; j < 3; ++j) rows[k][half + j] = defined ? r[j] : uilib::UnsetValue;
        }
      }
      bool firstRow = true;
      if (!s.MaxMin || s.Contrib) {
        separate();
        for (int k : order)
          if (s.lines[static_cast<std::size_t>(k)]->selected)
            AddRow(l.text, firstRow, names[static_cast<std::size_t>(k)], rows[static_cast<std::size_t>(k)], t);
      }
      if (s.MaxMin) {
        separate();
        Values6 max, min, range;
        max.fill(-1e20);
        min.fill(1e20);
        for (int k : order) {
          if (!s.lines[static_cast<std::size_t>(k)]->selected) continue;
          for (std::size_t i = 0; i < 6; ++i) {
            const double v = rows[static_cast<std::size_t>(k)][i];
            if (IsUndefinedValue(v)) continue;
            if (v < min[i]) min[i] = v;
            if (v > max[i]) max[i] = v;
          }
        }
        // A component without a defined value has no extremes.
        for (std::size_t i = 0; i < 6; ++i) {
          if (max[i] < min[i]) max[i] = min[i] = uilib::UnsetValue;
          range[i] = IsUnsetValue(max[i]) ? uilib::UnsetValue : max[i] - min[i];
        }
        AddRow(l.text, firstRow, "Maximum", max, t);
        AddRow(l.text, firstRow, "Minimum", min, t);
        if (s.Range) AddRow(l.text, firstRow, "Range", range, t);
      }
    }
    AddTable();
  }
}

void ReactionReport::AddHeadings(const std::string& first, const std::string& second, bool identity) {
  SetRowBorders(true);
  AddCell(" ", 0.5, 0, 1);
  NextRow();
  SetBoldTableFont();
  AddCell("", 2.9, 0, 1);
  AddCell(first, 2.0, 0, 1);
  AddCell(second, 2.0, 0, 1);
  NextRow();
  AddCell("Label", 0.9, 0, 1);
  AddCell("Loadcase", 1.3, 0, 1);
  const char* letters = identity ? "XYZXYZ" : "UVWUVW";
  for (int i = 0; i < 6; ++i) AddCell(std::string(1, letters[i]), 0.7, 0, 0);
  NextRow();
  SetPlainTableFont();
}

void ReactionReport::AddRow(const std::string& label, bool& firstRow, const std::string& name, const Values6& values,
                            int table) {
  SetRowBorders(false);
  AddCell(firstRow ? label : "", 0.9, 0, 1);
  firstRow = false;
  AddCell(name, 1.3, 0, 1);
  for (int i = 0; i < 6; ++i) {
    const double v = values[static_cast<std::size_t>(i)];
    if (IsUndefinedValue(v))
      AddCell(" ", 0.7, 0, 1);
    else
      AddNumberCell(v, Decimals(table, i), 0.7, 0, 0);
  }
  NextRow();
}

// ---- the three reports

namespace {

void DynamicSupportValues(bool constraints, std::vector<double>& forces, std::vector<double>& deflections, int label) {
  const std::vector<int> list = Data::GetDynamicCaseList(true);
  const std::size_t base = forces.size(), baseD = deflections.size();
  forces.resize(base + 6 * list.size(), uilib::UnsetValue);
  deflections.resize(baseD + 6 * list.size(), uilib::UnsetValue);
  for (std::size_t p = 0; p < list.size(); ++p) {
    double f[6], d[6];
    if (constraints) {
      Data::GetDynamicConstraintForces(label, static_cast<int>(p), f);
      Data::GetDynamicConstraintDeflections(label, static_cast<int>(p), d);
    } else {
      Data::GetDynamicAnchorForces(label, static_cast<int>(p), f);
      Data::GetDynamicAnchorDeflections(label, static_cast<int>(p), d);
    }
    for (std::size_t i = 0; i < 6; ++i) {
      forces[base + 6 * p + i] = f[i];
      deflections[baseD + 6 * p + i] = d[i];
    }
  }
}

}  // namespace

void AnchorReport::GetDynamicValues(std::vector<double>& forces, std::vector<double>& deflections, int label) {
  DynamicSupportValues(false, forces, deflections, label);
}
AncConRepParams* AnchorReport::Setup() const { return Data::AnchorReport.get(); }
void AnchorReport::StaticForces(int label, const results::ResultLabel&, int c, double out[6]) {
  oxfw::Data::Job.GetAnchorForces(label, c, out);
}

void ConstraintReport::GetDynamicValues(std::vector<double>& forces, std::vector<double>& deflections, int label) {
  DynamicSupportValues(true, forces, deflections, label);
}
AncConRepParams* ConstraintReport::Setup() const { return Data::ConstraintReport.get(); }
void ConstraintReport::StaticForces(int label, const results::ResultLabel&, int c, double out[6]) {
  oxfw::Data::Job.GetConstraintForces(label, c, out);
}

AncConRepParams* PointForceReport::Setup() const { return Data::PointForcesReport.get(); }
void PointForceReport::StaticForces(int, const results::ResultLabel& l, int c, double out[6]) {
  oxfw::Data::Job.GetPointForces(l.point, c, out);
}

}  // namespace oxrep
