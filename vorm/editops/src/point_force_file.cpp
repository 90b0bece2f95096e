// The point-force change file: a comma-separated text of label, loadcase and six values per
// line, read and checked whole before the user chooses how it replaces the job's point forces.
#include <fstream>
#include <map>
#include <sstream>

#include "editops/editops.hpp"
#include "editops/group_ops.hpp"
#include "plat/ui_services.hpp"
#include "vormdoc/undo.hpp"

namespace editops {

using namespace vormdoc;

namespace {

const char* const kEightItems = "8 data items required per line: label,[case],fx,fy,fz,mz,my,mz";

std::string TrimSpaces(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// Fields between commas; an empty field after the last comma does not count.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string::size_type from = 0;
  for (;;) {
    const auto comma = line.find(',', from);
    if (comma == std::string::npos) {
      fields.push_back(line.substr(from));
      break;
    }
    fields.push_back(line.substr(from, comma - from));
    from = comma + 1;
  }
  if (!fields.empty() && fields.back().empty()) fields.pop_back();
  return fields;
}

// An empty (or blank) field is not given; otherwise the field must begin with a number, which
// ends at the first character that cannot continue it.
bool ReadValue(const std::string& field, double& v) {
  if (field.find_first_not_of(" \t\r\n\f\v") == std::string::npos) {
    v = UnsetValue;
    return true;
  }
  std::istringstream in(field);
  in >> v;
  return !in.fail();
}

}  // namespace

bool ApplyPointForceChangeFile(const std::string& path, std::string& message) {
  message.clear();
  TDoc* d = CurrentDocument();
  if (!d) return false;
  const std::vector<std::string> names = GetStaticLoadcaseNames();
  std::ifstream in(path);
  if (!in) {
    message = "Unable to open file " + path;
    return false;
  }
  std::map<std::string, CPointForce> forces;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> fields = SplitFields(TrimSpaces(line));
    if (fields.size() != 8) {
      message = kEightItems;
      return false;
    }
    const std::string label = TrimSpaces(fields[0]);
    const std::string loadcase = TrimSpaces(fields[1]);
    if (label.empty()) {
      message = kEightItems;
      return false;
    }
    int position = -1;
    if (!loadcase.empty()) {
      for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == loadcase) {
          position = static_cast<int>(i);
          break;
        }
      if (position == -1) {
        message = "Unknown loadcase " + loadcase;
        return false;
      }
    }
    std::array<double, 6> values{};
    for (std::size_t k = 0; k < 6; ++k)
      if (!ReadValue(fields[2 + k], values[k])) {
        message = kEightItems;
        return false;
      }
    auto [it, added] = forces.try_emplace(label);
    if (added) it->second.flag = 0;
    for (std::size_t i = 0; i < names.size() && i < static_cast<std::size_t>(kMaxLoadcases); ++i)
      if (position == -1 || static_cast<int>(i) == position) it->second.values[i] = values;
  }
  if (forces.empty()) {
    message = "No point force data found";
    return false;
  }

  std::string list;
  int i = 0;
  for (const auto& [label, record] : forces) {
    if (i > 0 && i <= 21) {
      list += ",";
      if (i == 10 || i == 20) list += "\n";
    }
    if (i <= 20)
      list += label;
    else if (i == 21)
      list += " ...and more";
    if (d->FindLabel(label) == -1) {
      message = label + " is not a branch end label";
      return false;
    }
    ++i;
  }

  const std::vector<plat::QuestionButton> options{
      {kPointForceFullOverwrite,
       "&Full overwrite\nFile data will completely replace the point force data set for the model"},
      {kPointForceReplaceAndAdd,
       "&Replace existing and add new\nData for existing point forces will be overwritten and new point forces "
       "will be added"},
      {kPointForceReplaceOnly,
       "&Replace existing\nData for existing point forces will be overwritten but new point forces will be "
       "ignored"}};
  const int choice = plat::Ui().ChooseOption(
      MainWindow(), "Point force data for the following branch end labels was found:\n" + list, options, "",
      "Apply point force changes");
  if (choice != kPointForceFullOverwrite && choice != kPointForceReplaceAndAdd && choice != kPointForceReplaceOnly)
    return false;

  PushUndo("apply point force change file");
  d = CurrentDocument();
  if (choice == kPointForceFullOverwrite) {
    for (int l = 0; l < d->Labels().Count(); ++l) {
      TBranchEndLabel label;
      if (!d->GetLabel(l, label) || label.point_force == -1) continue;
      d->SetModified();
      d->PointForces().Remove(label.point_force);
      label.point_force = -1;
      d->Labels().Set(l, label);
    }
  }
  for (const auto& [name, record] : forces) {
    const int l = d->FindLabel(name);
    TBranchEndLabel label;
    if (!d->GetLabel(l, label)) continue;
    if (choice == kPointForceReplaceOnly && label.point_force == -1) continue;
    if (label.point_force != -1) d->PointForces().Remove(label.point_force);
    label.point_force = d->AddPointForce(record);
    d->Labels().Set(l, label);
  }
  return true;
}

}  // namespace editops
