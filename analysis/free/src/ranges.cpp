#include "ranges.hpp"

#include <set>
#include <string>
#include <tuple>

#include "inpcards/units.hpp"
#include "valueranges/value_ranges.hpp"

namespace freeval {

using namespace inpcards;
namespace vr = valueranges;

namespace {

class RangeChecks {
 public:
  RangeChecks(const Job& job, Findings& findings) : job_(job), findings_(findings) {}

  void run() {
    const std::string& units = job_.header.output_units;
    const int iuno = units == "LBFT" ? 1 : units == "KGM" ? 3 : 2;   // as the model file's iuno
    for (const Branch& b : job_.branches) {
      sizes(b, iuno);
      allowables(b, iuno);
      expansions(b);
    }
    if (job_.header.statics) factors();
  }

 private:
  const Job& job_;
  Findings& findings_;
  // (field, load case, value) already named: a remembered value is named once, on its card.
  std::set<std::tuple<int, std::string, double>> named_;

  bool first_time(int field, const std::string& loadcase, double v) { return named_.insert({field, loadcase, v}).second; }

  // Sizes of the pipe pieces (rigid and special pieces have none of their own), in metres.
  void sizes(const Branch& b, int iuno) {
    const ProjectionUnits& u = *b.proj_units;
    for (const Projection& p : b.pieces) {
      if (p.code == "S" || p.code == "R") continue;
      size(p.line, 6, "OUTSIDE DIAMETER", p.od, u[2], iuno);
      size(p.line, 7, "WALL THICKNESS", p.thick, u[3], iuno);
      size(p.line, 8, "CORRODED WALL THICKNESS", p.corroded, u[3], iuno);
      contents(p, u);
    }
  }

  // The contents mass per length (field 10) against its bore filled with the densest matter.
  void contents(const Projection& p, const ProjectionUnits& u) {
    // A section no pipe has has its own message.
    if (!is_given(p.contents) || !is_given(p.od) || !is_given(p.thick) || !(p.od > 0) || !(p.thick > 0)) return;
    const auto md = metres_per(u[2]), mt = metres_per(u[3]), kgf = newtons_per(u[6]), per = metres_per(u[7]);
    if (!md || !mt || !kgf || !per) return;   // a unit not known is an error of its units card
    const double bore = p.od * *md - 2.0 * p.thick * *mt;
    if (!(bore > 0)) return;
    const double area = bore * bore * 3.141592653589793 / 4.0;
    const double density = p.contents * *kgf / 9.80665 / *per / area;
    if (density <= vr::kDensestMatter || !first_time(10, std::string(), p.contents)) return;
    findings_.error(p.line, "THE CONTENTS MASS (FIELD 10 OF THE \"4\" CARD) IS " + vr::value_text(p.contents) + " " + u[6] + "/" +
                                u[7] + ": IN A BORE OF " + vr::value_text(bore * 1000.0) + " MM THAT IS A DENSITY OF " +
                                vr::value_text(density) + " KG/M3, DENSER THAN ANY MATTER (AT MOST " +
                                vr::value_text(vr::kDensestMatter) + ")");
  }

  void size(int line, int field, const char* what, double v, const std::string& token, int iuno) {
    // Values not above 0 have their own message (a size not given).
    if (!is_given(v) || !(v > 0)) return;
    const bool named_unit = !token.empty();
    const auto m = named_unit ? metres_per(token) : std::optional<double>(vr::metres_per_length(iuno));
    if (!m) return;   // an unknown unit token is an error of its units card
    if (vr::kPipeSize.holds(v * *m) || !first_time(field, std::string(), v)) return;
    const std::string unit = named_unit ? token : std::string(vr::length_name(iuno));
    findings_.error(line, std::string("THE ") + what + " (FIELD " + std::to_string(field) + " OF THE \"4\" CARD) IS " +
                              vr::value_text(v) + " " + unit + ", OUTSIDE THE RANGE OF A PIPE'S SIZES " +
                              vr::kPipeSize.range_text(*m, unit));
  }

  // The thermal expansion of the load cases (field 2, length per length in the card's units).
  void expansions(const Branch& b) {
    const LoadcaseUnits& u = *b.case_units;
    const auto per = metres_per(u[0]), length = metres_per(u[1]);
    if (!per || !length) return;   // a unit not known is an error of its units card
    for (const LoadcaseValues& lv : *b.cases) {
      const double e = lv.v[kExpansion];
      if (lv.line == 0 || !is_given(e) || vr::kExpansionStrain.holds(e * *per / *length) || !first_time(2, lv.name, e)) continue;
      findings_.error(lv.line, "THE THERMAL EXPANSION OF LOAD CASE " + quoted(lv.name) + " (FIELD 2 OF THE \"5\" CARD) IS " +
                                   vr::value_text(e) + " " + u[0] + "/" + u[1] + ", A STRAIN OF " +
                                   vr::value_text(e * *per / *length) + ": NO METAL GROWS OR SHRINKS SO MUCH (ITS RANGE " +
                                   vr::kExpansionStrain.range_text() + ")");
    }
  }

  // The allowables of the load cases: field 5 in thousands of the stress unit, fields 14 and 15
  // in the stress unit, against what a material can hold (in N/mm2).
  void allowables(const Branch& b, int iuno) {
    const LoadcaseUnits& u = *b.case_units;
    double nmm2 = vr::nmm2_per_stress(iuno);
    if (!u[6].empty()) {
      const auto pair = pair_unit(u[6], u[7], 2, false);
      if (!pair) return;
      const auto n = newtons_per(pair->force);
      const auto m = metres_per(pair->length);
      if (!n || !m) return;
      nmm2 = pair->factor * *n / (*m * 1000.0 * *m * 1000.0);
    }
    const struct {
      LoadcaseField f;
      int field;
      double scale;
      const char* what;
    } items[] = {{kAllowable, 5, 1000.0, "ALLOWABLE STRESS"},
                 {kField14, 14, 1.0, "COLD ALLOWABLE STRESS"},
                 {kField15, 15, 1.0, "ALLOWABLE STRESS OF FIELD 15"}};
    for (const LoadcaseValues& lv : *b.cases) {
      if (lv.line == 0) continue;   // the branch has no card for the case: named on the card
      for (const auto& it : items) {
        const double v = lv.v[it.f];
        if (!is_given(v)) continue;
        const double s = v * it.scale * nmm2;
        if (vr::kAllowableStress.holds(s) || !first_time(it.field, lv.name, v)) continue;
        findings_.error(lv.line, std::string("THE ") + it.what + " OF LOAD CASE " + quoted(lv.name) + " (FIELD " +
                                     std::to_string(it.field) + " OF THE \"5\" CARD) IS " + vr::value_text(v) + ", " +
                                     vr::value_text(s) + " N/MM2: " +
                                     (s < 0 ? "AN ALLOWABLE IS NOT NEGATIVE" : "NO MATERIAL HOLDS THAT") +
                                     " (ITS RANGE " + vr::kAllowableStress.range_text(1.0, "N/MM2") + ")");
      }
    }
  }

  void factor(int line, const std::string& where, const char* what, const vr::Rule& rule, double v) {
    if (!is_given(v) || rule.holds(v)) return;
    findings_.error(line, std::string("THE ") + what + " (" + where + ") IS " + vr::value_text(v) + ", OUTSIDE ITS RANGE " +
                              rule.range_text());
  }

  void factors() {
    const CodeData& c = job_.code;
    for (const B31Combination& b : c.b31) {
      const std::string card = std::string("OF THE \"") + b.tag + "\" CARD";
      factor(b.line, "FIELD 4 " + card, "STRESS SCALE FACTOR", vr::kOccasionalFactor, b.scale);
      factor(b.line, "FIELD 5 " + card, "STRESS RANGE REDUCTION FACTOR", vr::kRangeReductionFactor, b.cyclic);
      factor(b.line, "FIELD 7 " + card, "SIF MULTIPLIER", vr::kSifMultiplier, b.sifmul);
    }
    for (const En13480Combination& u : c.en13480) {
      // A factor not above 0 stands for 1.
      if (is_given(u.reduction) && u.reduction > 0)
        factor(u.line, "FIELD 1 OF THE \"U\" CARD", "REDUCTION FACTOR", vr::kRangeReductionFactor, u.reduction);
      for (const auto& it : u.items)
        if (it.type == 'O' || it.type == 'D')
          factor(u.line,
                 std::string("ITEM K AFTER ") + it.type + "," +
                     (it.type == 'D' ? std::to_string(it.dynamic) : it.loadcase) + " OF THE \"U\" CARD",
                 "OCCASIONAL FACTOR", vr::kOccasionalFactor, it.k);
    }
    for (const auto& o : c.bs806.occasional)
      factor(o.line, "ITEM F OF THE \"N\" CARD", "OCCASIONAL STRESS FACTOR", vr::kOccasionalFactor, o.factor);
    for (const Class1Loading& q : c.class1)
      factor(q.line, "FIELD 1 OF THE \"Q\" CARD", "NUMBER OF CYCLES", vr::kCycles, q.cycles);
  }
};

}  // namespace

void check_value_ranges(const Job& job, Findings& findings) { RangeChecks(job, findings).run(); }

}  // namespace freeval
