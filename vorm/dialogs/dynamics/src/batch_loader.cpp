#include "dyndlgs/batch_loader.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "dyndlgs/dynamics_rules.hpp"
#include "uilib/text.hpp"
#include "vormbase/utilities.hpp"

namespace dyndlgs {

namespace fs = std::filesystem;

namespace {

// The lines of a text file; the end of the file after the last line break is no line.
bool ReadLines(const fs::path& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return !in.bad();
}

// An item read as a number from its beginning.
bool ItemNumber(const std::string& item, double& value) {
  const char* s = item.c_str();
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  if (end == s) return false;
  value = v;
  return true;
}

bool IsMomentItem(const std::string& item) { return item == "M" || item == "m"; }

// The first five texts joined by commas, after five blanks.
std::string FirstFive(const std::vector<std::string>& items) {
  std::string s = "     ";
  for (std::size_t i = 0; i < items.size() && i < 5; ++i) s += (i ? "," : "") + items[i];
  return s;
}

bool Finish(const std::vector<LoadedFunction>& out, std::vector<std::string>& report) {
  report.push_back(std::to_string(out.size()) + " forcing functions found.");
  if (out.empty()) {
    report.push_back("No forcing functions found.");
    return false;
  }
  report.push_back("OK to proceed\n");
  return true;
}

std::string Wrong(std::size_t line) { return "Incorrect number of items on line " + std::to_string(line); }

bool LoadCsv(const fs::path& folder, const std::function<bool(const std::string&)>& is_label,
             std::vector<LoadedFunction>& out, std::vector<std::string>& report) {
  const fs::path file = folder / "FUNCTIONS.CSV";
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    report.push_back("Functions definition file " + file.string() + " not found.");
    return false;
  }
  std::vector<std::string> lines;
  if (!ReadLines(file, lines)) {
    report.push_back("Error reading functions definition file.");
    return false;
  }
  const std::vector<std::string> head = lines.empty() ? std::vector<std::string>{} : vormshell::SplitCsvLine(lines[0]);
  if (head.size() < 2) {
    report.push_back("No end labels found on the first line");
    return false;
  }
  std::vector<std::string> unknown;
  for (std::size_t k = 1; k < head.size(); ++k) {
    if (!is_label(head[k])) unknown.push_back(head[k]);
    out.push_back({head[k], false, {}, false});
  }
  if (!unknown.empty()) {
    report.push_back("These items from the first line are not branch end labels:");
    report.push_back(FirstFive(unknown));
    return false;
  }
  const std::size_t items = out.size() + 1;
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const std::vector<std::string> row = vormshell::SplitCsvLine(lines[l]);
    if (row.size() != items) {
      report.push_back(Wrong(l + 1));
      return false;
    }
    if (l == 1) {
      for (std::size_t k = 1; k < items; ++k) out[k - 1].moment = IsMomentItem(row[k]);
      continue;
    }
    double time = 0.0;
    if (!ItemNumber(row[0], time)) continue;
    for (std::size_t k = 1; k < items; ++k)
      if (double v = 0.0; ItemNumber(row[k], v)) out[k - 1].points.emplace_back(time, v);
  }
  if (lines.size() < 2) {
    report.push_back(Wrong(2));
    return false;
  }
  return Finish(out, report);
}

bool LoadLabelFiles(const fs::path& folder, const std::function<bool(const std::string&)>& is_label,
                    std::vector<LoadedFunction>& out, std::vector<std::string>& report) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string ext = it->path().extension().string();
    if (uilib::ToUpper(ext) == ".TXT" && it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    report.push_back("No end label function files (*.TXT) found");
    return false;
  }
  std::vector<std::string> unknown;
  for (const fs::path& f : files)
    if (!is_label(f.stem().string())) unknown.push_back(f.stem().string());
  if (!unknown.empty()) {
    report.push_back("These .TXT files do not match branch end labels:");
    report.push_back(FirstFive(unknown));
    return false;
  }
  for (const fs::path& f : files) {
    std::vector<std::string> lines;
    if (!ReadLines(f, lines)) {
      report.push_back("Error reading label function file " + f.string());
      return false;
    }
    LoadedFunction fn{f.stem().string(), false, {}, false};
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const std::vector<std::string> row = vormshell::SplitCsvLine(lines[l]);
      if (row.size() != (l == 0 ? 1u : 2u)) {
        report.push_back(Wrong(l + 1));
        return false;
      }
      if (l == 0) {
        fn.moment = IsMomentItem(row[0]);
        continue;
      }
      double time = 0.0, value = 0.0;
      if (ItemNumber(row[0], time) && ItemNumber(row[1], value)) fn.points.emplace_back(time, value);
    }
    if (lines.empty()) {
      report.push_back(Wrong(1));
      return false;
    }
    if (fn.points.empty()) {
      report.push_back("No time/load points found for label " + fn.label);
      return false;
    }
    out.push_back(std::move(fn));
  }
  return Finish(out, report);
}

// The loaded function as a pointwise record under the smallest free number.
TPointwiseFunction MakeFunction(const vormdoc::TDoc& doc, const LoadedFunction& f) {
  TPointwiseFunction p;
  ResetPointwise(p);
  p.description.assign((f.label + " load").substr(0, 127));
  p.second = f.moment ? 1 : 0;
  for (const auto& [time, value] : f.points) p.points.emplace_back(value, time);
  p.number = doc.NextFreeForcingFunctionNumber();
  return p;
}

}  // namespace

bool LoadFunctionFiles(const std::string& folder, bool single_csv, const std::function<bool(const std::string&)>& is_label,
                       std::vector<LoadedFunction>& out, std::vector<std::string>& report) {
  out.clear();
  if (folder == "Undefined") {
    report.push_back("Source folder is undefined.");
    return false;
  }
  return single_csv ? LoadCsv(fs::path(folder), is_label, out, report) : LoadLabelFiles(fs::path(folder), is_label, out, report);
}

void ApplyBatchLoad(vormdoc::TDoc& doc, std::vector<LoadedFunction>& loaded, const vormdoc::TTimeHistoryImport& settings) {
  const bool delete_functions = settings.delete_functions != 0;
  if (delete_functions)
    for (int i = 0; i < doc.GetForcingFunctionCount(); ++i)
      if (TPointwiseFunction f; doc.GetForcingFunction(i, f)) doc.DeleteForcingFunction(i);
  auto& defs = doc.TimeHistoryDefinitions();
  std::vector<std::string> labels(static_cast<std::size_t>(defs.Count()));
  for (int i = 0; i < defs.Count(); ++i)
    if (defs.InUse(i)) labels[static_cast<std::size_t>(i)] = defs.Slot(i).label.str();
  std::vector<bool> handled(labels.size(), false);
  for (LoadedFunction& f : loaded) {
    for (int i = 0; i < defs.Count(); ++i) {
      vormdoc::TTimeHistDef d;
      if (!defs.Get(i, d) || labels[static_cast<std::size_t>(i)] != f.label) continue;
      TPointwiseFunction p = MakeFunction(doc, f);
      // A definition names a pointwise function only as a pointwise definition; one whose
      // number names none gets the loaded function under a new number.
      const int slot = delete_functions || d.pointwise == 0 ? -1 : doc.FindForcingFunction(d.function);
      if (slot != -1) {
        p.number = d.function;
        doc.SetForcingFunction(slot, p);
      } else {
        doc.AddForcingFunction(p);
        d.function = p.number;
      }
      d.pointwise = 1;
      defs.Set(i, d);
      doc.SetModified();
      handled[static_cast<std::size_t>(i)] = true;
      f.handled = true;
    }
  }
  for (int i = 0; i < defs.Count(); ++i) {
    vormdoc::TTimeHistDef d;
    if (!defs.Get(i, d) || handled[static_cast<std::size_t>(i)]) continue;
    if (settings.delete_definitions != 0) {
      defs.Remove(i);
      doc.SetModified();
    } else if (delete_functions && d.pointwise != 0) {
      // The pointwise function it named is gone; a trigonometric one stays named.
      d.function = -1;
      defs.Set(i, d);
      doc.SetModified();
    }
  }
  for (LoadedFunction& f : loaded) {
    if (f.handled) continue;
    const TPointwiseFunction p = MakeFunction(doc, f);
    doc.AddForcingFunction(p);
    f.handled = true;
    if (settings.add_definitions == 0) continue;
    vormdoc::TTimeHistDef d;
    d.label.assign(f.label.substr(0, 11));
    d.function = p.number;
    d.pointwise = 1;
    defs.Add(d);
    doc.SetModified();
  }
}

}  // namespace dyndlgs
