#include "hangercheck/verification.hpp"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstring>

#include "hanger/text.hpp"
#include "rt/system.hpp"
#include "rt/units.hpp"

namespace hangercheck {

using namespace hanger;

bool HsiRecord(const SelectionPoint& p, unsigned char out[kHsiRecordSize]) {
  HsiSupport s;
  s.label = p.label;
  s.type = p.support_type == kRigid          ? 'R'
           : p.support_type == kVariableLoad ? 'S'
           : p.support_type == kConstantLoad ? 'C'
                                             : '?';
  s.springs = p.springs;
  s.travel = static_cast<float>(p.max_travel);
  s.max_load = static_cast<float>(p.max_load);
  s.min_load = static_cast<float>(p.min_load);
  s.working_load = static_cast<float>(p.working_load);
  s.deflection = static_cast<float>(p.installed_deflection);
  s.code = p.support_code;
  s.size = p.size_code;
  return EncodeHsiRecord(s, out);
}

void Verification::ReadAfterPoints(std::istream& in) {
  std::vector<std::string> messages;
  ReadSelectedSupports(in, sp_, messages);
  for (const auto& m : messages) Print(m);
}

bool Verification::Run() {
  if (!report_.open_error().empty()) {
    Print("Error: " + report_.open_error());
    return false;
  }
  if (!ReadSelectionPoints()) return false;
  if (!OpenResultsFile()) return false;
  inputs_ok_ = true;
  report_.NeedLines(999);
  report_.WriteLine("");
  report_.WriteLine("");
  bool all = true;
  for (std::size_t i = 0; i < sp_.points.size(); ++i) all = CheckPoint(i) && all;
  // The report's addition and the verification results are closed as one: neither changes
  // without the other, and a failed write or close leaves both as they were.
  if (!report_.is_open()) Print("Warning: " + report_.file() + " was not found: the verification is written to a new report.");
  if (!report_.Commit(true)) {
    Print("Error: " + report_.open_error());
    write_failed_ = true;
    return false;
  }
  if (all && !WriteHsi()) {
    rt::close_unit(Report::kUnit, rt::Dispose::Discard);
    write_failed_ = true;
    return false;
  }
  try {
    rt::close_units({Report::kUnit, kHsiUnit});
  } catch (const rt::IoError& e) {
    Print(std::string("Error: ") + e.what());
    write_failed_ = true;
    return false;
  }
  return all;
}

bool Verification::CheckPoint(std::size_t index) {
  const SelectionPoint& p = sp_.points[index];
  out_ << "Label " << Left(p.label, 8) << " : ";
  bool pass = false;
  if (p.label.size() > 15 || p.support_code.size() > 15 || p.size_code.size() > 15) {
    out_ << "ERROR: a label or code longer than 15 characters. ";
  } else if (p.support_type == kRigid) {
    pass = CheckRigid(index);
  } else if (p.support_type == kVariableLoad) {
    pass = CheckSpring(index);
  } else if (p.support_type == kConstantLoad) {
    pass = CheckConstantLoad(index);
  } else {
    // A point without a selected support leaves the model without a support there.
    report_.NeedLines(2);
    report_.WriteLine("Label " + p.label + " : No support selected (ERROR)");
    report_.WriteLine("");
  }
  Print(pass ? "Passed" : "Failed");
  return pass;
}

bool Verification::CheckRigid(std::size_t index) {
  const SelectionPoint& p = sp_.points[index];
  report_.NeedLines(2);
  for (const std::string& c : sp_.operational_cases) {
    double F = 0;
    std::string why;
    if (!results_->GetVerticalLoad(p, c, F, why)) {
      out_ << "ERROR: " << why << ". ";
      report_.WriteLine("Label " + p.label + " : No results for the rigid support (ERROR)");
      report_.WriteLine("");
      return false;
    }
    if (F < 0) {
      // The pipe lifts off a rigid support there: the engineer is told what to change.
      const std::string advice = "the pipe lifts off the rigid support in " + c +
                                 ": clear Rigid supports Allowed for this point (Label > Automatic hanger "
                                 "selection point...) so that a spring is selected, and run the selection again";
      out_ << "ERROR: " << advice << ". ";
      report_.NeedLines(3);
      report_.WriteLine("Label " + p.label + " : Load(s) on rigid support are upwards (ERROR)");
      report_.WriteLine("  " + std::string(1, static_cast<char>(std::toupper(advice[0]))) + advice.substr(1) + ".");
      report_.WriteLine("");
      return false;
    }
  }
  report_.WriteLine("Label " + p.label + " : Load(s) on rigid support are downwards (OK)");
  report_.WriteLine("");
  return true;
}

bool Verification::CheckConstantLoad(std::size_t index) {
  const SelectionPoint& p = sp_.points[index];
  double T = 0;
  if (const auto* m = FindManufacturer(cls_, p.cls_manufacturer)) {
    const auto t = m->FindTravelCode(p.travel_code);
    if (t != m->travel_codes.end()) T = t->travel;
  }
  double lo = 0, hi = 0;
  std::string why;
  bool known = results_->GetVerticalDeflectionRange(p, sp_.operational_cases, lo, hi, why);
  if (!known) out_ << "ERROR: " << why << ". ";
  const double M = std::fabs(lo) + hi;
  // 1.1 T > M, compared as 11 T > 10 M so that a movement of exactly 1.1 T fails.
  const bool pass = known && (11.0 * T > 10.0 * M || p.travel_code.empty());
  const bool exceeded = pass && M > T;
  report_.NeedLines((p.travel_code.empty() ? 5 : 4) + (pass ? 0 : 1));
  report_.WriteLine(" Operating data for label " + p.label + " : ");
  report_.WriteLine("    Constant Load Support");
  const hanger::ReportUnits& u = report_.units();
  report_.WriteLine("    Max Positive Deflection : " + Fixed(u.Length(hi), 2, 10) + " " + u.length);
  report_.WriteLine("    Max Negative Deflection : " + Fixed(u.Length(std::fabs(lo)), 2, 10) + " " + u.length);
  if (p.travel_code.empty()) report_.WriteLine(" WARNING: Check deflections are within travel limit");
  if (exceeded) report_.WriteLine(" WARNING : Actual travel limit exceeded but within 10%");
  if (!known) report_.WriteLine(" ERROR : No deflections in the results");
  else if (!pass) report_.WriteLine(" ERROR : Actual travel limit exceeded by > 10%");
  report_.WriteLine("");
  return pass;
}

bool Verification::CheckSpring(std::size_t index) {
  const SelectionPoint& p = sp_.points[index];
  const int n = p.springs;
  const double d = p.installed_deflection;
  double k = 0, min_load = 0, max_load = 0;
  if (const auto* m = FindManufacturer(vls_, p.vls_manufacturer)) {
    libfiles::CVLSSupportCode s;
    libfiles::CVLSSizeCode z;
    m->GetSupportCode(p.support_code, s);
    m->GetSizeCode(p.size_code, z);
    min_load = z.min_load;
    max_load = z.max_load;
    k = SpringRate(z.min_load, z.max_load, s.max_travel);
  }
  // A rate of 0 (code gone from the catalogue, no travel) or no springs cannot carry a load.
  bool usable = k > 0 && n >= 1;
  if (!usable) out_ << "ERROR: the spring's catalogue data give no usable rate. ";
  double Fmin = 9999999.0, Fmax = -9999999.0, V = -9999999.0;
  const double A = n * k * d;
  for (const std::string& c : sp_.operational_cases) {
    double F = 0;
    std::string why;
    if (!results_->GetVerticalLoad(p, c, F, why)) {
      if (usable) out_ << "ERROR: " << why << ". ";
      usable = false;
      break;
    }
    Fmin = std::min(Fmin, F);
    Fmax = std::max(Fmax, F);
    const double v1 = std::fabs(A / Fmin - 1.0) * 100.0, v2 = std::fabs(A / Fmax - 1.0) * 100.0;
    if (std::isfinite(v1)) V = std::max(V, v1);
    if (std::isfinite(v2)) V = std::max(V, v2);
  }
  const bool exceeded = V > p.variation_limit;
  const bool pass = usable && Fmin / n > min_load && max_load > Fmax / n;
  report_.NeedLines(4 + (exceeded ? 1 : 0) + (pass ? 0 : 1));
  if (n > 1)
    report_.WriteLine(" Label" + std::string(11, ' ') + "Operating loads (combined)" + std::string(11, ' ') +
                      "Load variation");
  else
    report_.WriteLine(" Label" + std::string(15, ' ') + "Operating loads" + std::string(18, ' ') + "Load variation");
  report_.WriteLine(std::string(18, ' ') + "Minimum           Maximum          Actual       Limit");
  const hanger::ReportUnits& u = report_.units();
  const std::string F = Left(u.force, 2);
  report_.WriteLine(" " + Left(p.label, 8) + "      " + Fixed(u.Force(Fmin), 2, 10) + F + "      " +
                    Fixed(u.Force(Fmax), 2, 10) + F +
                    "      " + Fixed(V, 1, 6) + "%" + "      " + Fixed(p.variation_limit, 1, 6) + "%");
  if (exceeded) report_.WriteLine("     WARNING: Load variation limit exceeded");
  if (!pass) report_.WriteLine("     ERROR: Operating loads outside range of spring");
  report_.WriteLine("");
  return pass;
}

bool Verification::WriteHsi() {
  const std::string path = job_ + ".HSI";
  std::string bytes(kHsiCountSize + kHsiRecordSize * sp_.points.size(), '\0');
  auto* at = reinterpret_cast<unsigned char*>(bytes.data());
  EncodeHsiCount(static_cast<std::int32_t>(sp_.points.size()), at);
  for (std::size_t i = 0; i < sp_.points.size(); ++i)
    if (!HsiRecord(sp_.points[i], at + kHsiCountSize + kHsiRecordSize * i)) {
      Print("Error: label " + sp_.points[i].label + " does not fit the verification results file.");
      return false;
    }
  // An old file is replaced only at a close without failure (Run closes it with the report).
  rt::OpenSpec s;
  s.name = path;
  s.form = rt::Form::Formatted;
  s.status = rt::Status::Replace;
  s.action = rt::Action::Write;
  if (rt::open_unit(kHsiUnit, s) != rt::kOpenOk) {
    Print("Error: " + path + " could not be written: cannot create it: " + rt::last_open_reason());
    return false;
  }
  try {
    rt::write_text(kHsiUnit, bytes);
  } catch (const rt::IoError& e) {
    rt::close_unit(kHsiUnit, rt::Dispose::Discard);
    Print("Error: " + path + " could not be written: " + e.what());
    return false;
  }
  return true;
}

}  // namespace hangercheck
