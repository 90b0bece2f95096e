#include "hanger/action.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "hanger/support_cards.hpp"
#include "talv/tllib.hpp"
#include "inpcards/calc_name.hpp"
#include "hanger/text.hpp"
#include "libfiles/common.hpp"
#include "plat/folders.hpp"
#include "rt/system.hpp"
#include "rt/units.hpp"

namespace hanger {

Action::Action(const std::string& job_name, int mode, std::ostream& console)
    : job_(job_name), mode_(mode), out_(console), report_(job_name, mode) {
  LoadSupportLibraries();
}

bool Action::LoadSupportLibraries() {
  const std::string folder = plat::GetDataFolder();
  // Both catalogues are loaded even when the first one fails, so that one missing file does
  // not take away the supports of the other kind.
  Print("Loading variable load support library");
  const bool v = LoadVLSLibrary(folder);
  if (!v) Print("Failed.");
  Print("Loading constant load support library");
  const bool c = LoadCLSLibrary(folder);
  if (!c) Print("Failed.");
  return v && c;
}

namespace {

template <class M, class Read>
void load_file(const std::string& path, std::vector<M>& list, Read read, std::ostream* names) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  while (in && in.peek() != std::char_traits<char>::eof()) {
    M m;
    read(in, m);
    if (names) *names << m.name.view() << '\n';
    if (!in) break;
    list.push_back(m);
  }
}

// The user's own catalogue: in the user data folder, or where the shipped one lies when the
// user has none there (a data folder that holds both, as $TALV_DATA_DIR may).
std::string UserCatalogue(const std::string& folder, const char* name) {
  return libfiles::UserFileToRead({folder, plat::GetUserDataFolder(false)}, name).string();
}

}  // namespace

bool Action::LoadVLSLibrary(const std::string& folder) {
  auto read = [](std::istream& in, libfiles::CVLSManufac& m) { libfiles::ReadVLSManufac(in, m); };
  load_file(folder + "/" + libfiles::kSystemVLSFile, vls_, read, &out_);
  load_file(UserCatalogue(folder, libfiles::kUserVLSFile), vls_, read, nullptr);
  return !vls_.empty();
}

bool Action::LoadCLSLibrary(const std::string& folder) {
  auto read = [](std::istream& in, libfiles::CCLSManufac& m) { libfiles::ReadCLSManufac(in, m); };
  load_file(folder + "/" + libfiles::kSystemCLSFile, cls_, read, nullptr);
  load_file(UserCatalogue(folder, libfiles::kUserCLSFile), cls_, read, nullptr);
  return !cls_.empty();
}

bool Action::ReadSelectionPoints() {
  const std::string wanted = job_ + ".HS3";
  const auto path = rt::find_file(wanted);
  std::ifstream in;
  if (path) in.open(*path);
  if (!path || !in) {
    Print("File " + wanted + " not found.");
    return false;
  }
  std::string error;
  if (!ReadPointsFile(in, sp_, error)) {
    Print("Error: " + *path + ": " + error + ".");
    return false;
  }
  axis_ = talv::vertical_from_letter(sp_.axis_text);
  if (sp_.points.empty()) Print("Error: No selection points found.");
  ReadAfterPoints(in);
  Print(std::to_string(sp_.points.size()) + " selection points");
  return true;
}

bool Action::OpenResultsFile() {
  const std::string wanted = job_ + (mode_ == 1 ? ".svo" : ".svw");
  const std::string path = rt::find_file(wanted).value_or(wanted);
  try {
    results_ = std::make_unique<StaticsResultsFile>(path, axis_);
  } catch (const std::exception& e) {
    Print("Error: " + wanted + ": " + e.what());
    return false;
  }
  if (!results_->IsOpen()) {
    Print("Error: results file " + wanted + " could not be read.");
    return false;
  }
  return true;
}

bool Action::UpdateSelectionFile(bool keep_open) {
  const std::string wanted = job_ + ".HS3";
  const std::string path = rt::find_file(wanted).value_or(wanted);
  // The results are appended whole or not at all: a failed write cuts the file back.
  constexpr int kUnit = kSelectionUnit;
  rt::OpenSpec s;
  s.name = path;
  s.action = rt::Action::Write;
  s.append = true;
  if (rt::open_unit(kUnit, s) != rt::kOpenOk) {
    Print("File " + wanted + " not found.");
    Print("Error: cannot open " + path + ": " + rt::last_open_reason());
    return false;
  }
  try {
    std::string text;
    for (const SelectionPoint& p : sp_.points) text += FormatPointResult(p) + '\n';
    rt::write_text(kUnit, text);
    if (!keep_open) rt::close_unit(kUnit);
  } catch (const rt::IoError& e) {
    rt::close_unit(kUnit, rt::Dispose::Discard);
    Print("Error: the selection results could not be appended to " + path + ": " + e.what());
    return false;
  }
  return true;
}


bool ReadCommandLine(int argc, const char* const* argv, std::string& job, ReportUnits& units, std::string& error) {
  // The job name as the analysis programs take it (blanks at its ends are not part of it).
  job = argc < 2 ? std::string() : TLLIB::JOB_NAME_OF(argv[1]);
  if (job.empty()) return error = "Fatal Error: You must supply the job name as arg 1", false;
  units = ReportUnits{};
  const std::string_view key = "/UNITS=";
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    const auto u = a.starts_with(key) ? ReportUnitsOf(a.substr(key.size())) : std::nullopt;
    if (!u) return error = "Fatal Error: unknown argument \"" + a + "\" (the report units are /UNITS=NM, KGM or LBFT)", false;
    units = *u;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------

bool Analysis::Run() {
  if (vls_.empty() && cls_.empty()) {
    Print("Error: No support catalogue could be loaded from the data folder.");
    return false;
  }
  if (!report_.open_error().empty()) {
    Print("Error: " + report_.open_error());
    return false;
  }
  if (!ReadSelectionPoints()) return false;
  // Every input is read before any file is written: a missing support cards file stops the run
  // with the report, the selection points file and the support cards as they were.
  std::string error;
  SupportCardLines card_file;
  if (!ReadSupportCardsFile(job_, card_file, error)) {
    Print("Error: " + error);
    return false;
  }
  if (!OpenResultsFile()) return false;
  if (!ResultsOfThisJob(card_file.path)) return false;
  for (std::size_t i = 0; i < sp_.points.size(); ++i) SelectSupport(i);
  SupportCards cards;
  if (!BuildSupportCardsFile(card_file, sp_, axis_, cards, error)) {
    Print("Error: " + error);
    return false;
  }
  WriteReport();
  // The report, the selection's results and the rewritten support cards are closed as one:
  // none changes without the others.
  if (!report_.Commit(true)) {
    Print("Error: " + report_.open_error());
    return false;
  }
  if (!UpdateSelectionFile(true)) {
    rt::close_unit(Report::kUnit, rt::Dispose::Discard);
    return false;
  }
  if (!WriteSupportCards(kSupportCardsUnit, cards, true, error)) {
    rt::close_unit(Report::kUnit, rt::Dispose::Discard);
    rt::close_unit(kSelectionUnit, rt::Dispose::Discard);
    Print("Error: " + error);
    return false;
  }
  try {
    rt::close_units({Report::kUnit, kSelectionUnit, kSupportCardsUnit});
  } catch (const rt::IoError& e) {
    Print(std::string("Error: ") + e.what());
    return false;
  }
  return true;
}

bool Analysis::ResultsOfThisJob(const std::string& input_path) {
  // The support cards file is the job's analysis input: its first card names the calculation.
  const std::optional<std::string> job = inpcards::input_calculation_name(input_path);
  const std::string of_results = results_->CalculationName();
  if (!job || of_results.empty() || inpcards::same_calculation_name(*job, of_results)) return true;
  const std::string results = rt::find_file(job_ + ".svw").value_or(job_ + ".svw");
  Print("Error: " + results + " holds the results of the job \"" + of_results + "\", not of \"" +
        inpcards::stored_calculation_name(*job) + "\" of " + input_path + ".");
  return false;
}

void Analysis::SelectSupport(std::size_t index) {
  SelectionPoint& p = sp_.points[index];
  out_ << Left(p.label, 8) << " : ";
  double W = 0, lo = 0, hi = 0;
  std::string why;
  if (!results_->GetVerticalLoad(p, sp_.weight_case, W, why) ||
      !results_->GetVerticalDeflectionRange(p, sp_.thermal_cases, lo, hi, why)) {
    out_ << "ERROR: " << why << ". ";
    Print("Selection failure");
    return;
  }
  p.upward = hi;
  p.downward = lo;
  p.weight_load = W;
  const std::string outcome = selector_.Decide(p);
  if (!ResultFitsColumns(p)) {
    // Keep the point's input and movements, drop the selection that the file cannot carry.
    SelectionPoint kept;
    kept.label = p.label;
    kept.vls_manufacturer = p.vls_manufacturer;
    kept.cls_manufacturer = p.cls_manufacturer;
    kept.rigid_tolerance = p.rigid_tolerance;
    kept.max_springs = p.max_springs;
    kept.variation_limit = p.variation_limit;
    kept.fixed_count = p.fixed_count;
    kept.any_count = p.any_count;
    kept.upward = p.upward;
    kept.downward = p.downward;
    kept.weight_load = p.weight_load;
    p = kept;
    out_ << "ERROR: the selected codes or values do not fit the columns of the selection points file. ";
    Print("Selection failure");
    return;
  }
  Print(outcome);
}

void Analysis::WriteReport() {
  auto section_title = [this](bool& written, const char* rule, const char* title) {
    if (written) return;
    written = true;
    report_.NeedLines(999);
    report_.WriteLine("");
    report_.WriteLine(rule);
    report_.WriteLine(title);
    report_.WriteLine(rule);
    report_.WriteLine("");
  };
  // The values in the job's output units; each unit name in brackets, as "(N)" or "(mm)", in the
  // columns that the widest of them fills (the blanks after a shorter one, outside its brackets).
  const ReportUnits& u = report_.units();
  const std::string F = Left("(" + u.force + ")", 4), L = Left("(" + u.length + ")", 4);
  auto force = [&](double v, int decimals, int width) { return Fixed(u.Force(v), decimals, width); };
  auto length = [&](double v, int decimals, int width) { return Fixed(u.Length(v), decimals, width); };
  auto units_line = [](std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  };
  const std::string units_nu = units_line("              Load " + F + "  " + L + "     " + L);
  auto plain_line = [&](const SelectionPoint& p) {
    report_.NeedLines(2);
    report_.WriteLine("");
    report_.WriteLine("   " + Left(p.label, 8) + " " + force(p.weight_load, 2, 9) + "   " + length(p.upward, 3, 8) + " " +
                      length(std::fabs(p.downward), 3, 8));
  };

  std::string previous = "Uninit";
  for (const SelectionPoint& p : sp_.points) {
    if (p.support_type != kConstantLoad) continue;
    section_title(constant_title_, "   ======================", "   CONSTANT LOAD SUPPORTS");
    if (p.cls_manufacturer != previous) {
      report_.NeedLines(4);
      report_.WriteLine("   Manufacturer : " + p.cls_manufacturer);
      report_.WriteLine("");
      report_.WriteLine("   Label    Size       Travel      Working    Defl Up    Defl Dn");
      report_.WriteLine(units_line(std::string(35, ' ') + "Load " + F + "    " + L + "       " + L));
      previous = p.cls_manufacturer;
    }
    report_.NeedLines(2);
    report_.WriteLine("");
    report_.WriteLine("   " + Left(p.label, 8) + " " + Left(p.size_code, 10) + " " + Left(p.travel_code, 10) + " " +
                      force(p.working_load, 2, 9) + "  " + length(p.upward, 3, 8) + "   " +
                      length(std::fabs(p.downward), 3, 8));
  }
  previous = "Uninit";
  for (const SelectionPoint& p : sp_.points) {
    if (p.support_type != kVariableLoad) continue;
    section_title(variable_title_, "   ======================", "   VARIABLE LOAD SUPPORTS");
    if (p.vls_manufacturer != previous) {
      report_.NeedLines(4);
      report_.WriteLine("   Manufacturer : " + p.vls_manufacturer);
      report_.WriteLine("");
      report_.WriteLine("   Label    No.  Type       Size            Working    Installed  Defl Up  Defl Dn");
      report_.WriteLine(units_line(std::string("            Off") + std::string(29, ' ') + "Load " + F + "  Load " + F +
                                   "  " + L + "     " + L));
      previous = p.vls_manufacturer;
    }
    report_.NeedLines(p.springs > 1 ? 3 : 2);
    report_.WriteLine("");
    const double per_spring = p.springs > 0 ? p.working_load / p.springs : p.working_load;
    report_.WriteLine("   " + Left(p.label, 8) + " " + Right(std::to_string(p.springs), 3) + "  " +
                      Left(p.support_code, 10) + " " + Left(p.size_code, 10) + force(per_spring, 2, 9) + "  " +
                      force(p.installed_load, 2, 9) + "  " + length(p.upward, 3, 8) + " " +
                      length(std::fabs(p.downward), 3, 8));
    if (p.springs > 1) report_.WriteLine(std::string(38, ' ') + "(/spring)  (/spring)");
  }
  for (const SelectionPoint& p : sp_.points) {
    if (p.support_type != kRigid) continue;
    if (!rigid_title_) {
      section_title(rigid_title_, "   ==============", "   RIGID SUPPORTS");
      report_.WriteLine("   Label      Working   Defl Up  Defl Dn");
      report_.WriteLine(units_nu);
    }
    plain_line(p);
  }
  for (const SelectionPoint& p : sp_.points) {
    if (p.support_type != kNotSelected) continue;
    if (!failed_title_) {
      section_title(failed_title_, "   ================", "   FAILED TO SELECT");
      report_.WriteLine("   Label      Working   Defl Up  Defl Dn");
      report_.WriteLine(units_nu);
    }
    plain_line(p);
  }
}

}  // namespace hanger
