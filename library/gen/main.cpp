// libfiles_gen <data folder> <output folder>
// Builds the system library files of the suite from the source tables in the data folder.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <stdlib.h>

#include "libfiles/bend.hpp"
#include "libfiles/fitting.hpp"
#include "libfiles/material.hpp"
#include "libfiles/pipe.hpp"
#include "libfiles/reducer.hpp"
#include "libfiles/support_catalogue.hpp"
#include "tables.hpp"

namespace fs = std::filesystem;
using namespace libfiles;
using gen::Row;

namespace {

// Texts must fit their field with a terminator; a longer text is an error in the table, not
// something to cut silently.
template <std::size_t N>
CText<N> Text(const Row& row, const std::string& s) {
  if (s.empty() || s.size() > N - 1) row.fail("text \"" + s + "\" must have 1 to " + std::to_string(N - 1) + " bytes");
  return CText<N>(s);
}

void BuildPipes(const fs::path& data, const fs::path& out) {
  std::map<std::string, CPipeSize> nominals;
  std::vector<CPipeSize> records;
  std::set<std::pair<std::string, std::string>> seen;
  for (const Row& row : gen::ReadTable(data / "pipes.txt")) {
    if (row.tag() == "N") {
      row.expect(6);
      CPipeSize p;
      p.nominal = Text<12>(row, row.at(1));
      p.units = row.units(2);
      p.diameter = row.number(3);
      p.short_radius = row.number(4);
      p.long_radius = row.number(5);
      p.nominal_user = 0;
      p.schedule_user = 0;
      p.od_flag = 1;
      if (!nominals.emplace(row.at(1), p).second) row.fail("nominal size " + row.at(1) + " given twice");
    } else if (row.tag() == "W") {
      auto it = nominals.find(row.at(1));
      if (it == nominals.end()) row.fail("schedules of unknown nominal size " + row.at(1));
      for (const auto& [schedule, wall] : row.pairs(2)) {
        if (!seen.emplace(row.at(1), schedule).second) row.fail("schedule " + schedule + " given twice");
        CPipeSize p = it->second;
        p.schedule = Text<12>(row, schedule);
        p.wall = wall;
        records.push_back(p);
      }
    } else {
      row.fail("unknown record " + row.tag());
    }
  }
  std::sort(records.begin(), records.end(), PipeSizeLess);
  WritePipeFile(out / kSystemPipeFile, records);
}

template <std::size_t N>
void FillTable(const Row& row, std::array<float, N>& temps, std::array<float, N>& values) {
  auto pairs = row.pairs(2);
  if (pairs.empty() || pairs.size() > N) row.fail("a table holds 1 to " + std::to_string(N) + " entries");
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    temps[i] = static_cast<float>(gen::ParseNumber(pairs[i].first, row.where));
    values[i] = static_cast<float>(pairs[i].second);
    if (IsUnset(values[i])) row.fail("a table entry must be given");
    if (i > 0 && !(temps[i] > temps[i - 1])) row.fail("temperatures must ascend");
  }
}

void BuildMaterials(const fs::path& data, const fs::path& out) {
  std::vector<CMaterial> list;
  auto find = [&list](const Row& row) -> CMaterial& {
    for (auto& m : list)
      if (m.code == row.at(1)) return m;
    row.fail("table of unknown material " + row.at(1));
  };
  const float unset = static_cast<float>(UnsetValue);
  for (const Row& row : gen::ReadTable(data / "materials.txt")) {
    if (row.tag() == "M") {
      row.expect(7);
      CMaterial m;
      m.code = Text<12>(row, row.at(1));
      m.description = Text<40>(row, row.at(2));
      m.units = row.units(3) == 0 ? 0 : 1;
      m.isotropic = 1;
      m.density = row.number(4);
      m.base_temperature = row.number(5);
      m.asme3_type = row.integer(6);
      m.editable = 0;  // shipped materials are shown read-only
      for (auto* a : {&m.modulus_temps, &m.modulus, &m.circ_modulus_temps, &m.circ_modulus,
                      &m.shear_modulus_temps, &m.shear_modulus})
        a->fill(unset);
      m.expansion_temps.fill(unset);
      m.expansion.fill(unset);
      m.circ_poisson = unset;
      for (const auto& o : list)
        if (o.code == m.code) row.fail("material " + row.at(1) + " given twice");
      list.push_back(m);
    } else if (row.tag() == "E") {
      CMaterial& m = find(row);
      FillTable(row, m.modulus_temps, m.modulus);
    } else if (row.tag() == "A") {
      CMaterial& m = find(row);
      FillTable(row, m.expansion_temps, m.expansion);
    } else {
      row.fail("unknown record " + row.tag());
    }
  }
  WriteMaterialFile(out / kSystemMaterialFile, list);
}

// A fitting's length or weight: a positive number, or the row fails naming the fitting.
double FittingNumber(const Row& row, const std::string& what, const std::string& code, const std::string& nominal,
                     const std::string& text) {
  const std::string fitting = code + " " + nominal + " rating " + row.at(2);
  double v = UnsetValue;
  try {
    v = gen::ParseNumber(text, row.where);
  } catch (const gen::TableError&) {
  }
  if (IsUnset(v) || !(v > 0)) row.fail(fitting + ": the " + what + " must be a positive number, not \"" + text + "\"");
  return v;
}

void BuildFittings(const fs::path& table, FittingKind kind, const fs::path& out) {
  std::map<std::string, CFitting> codes;
  FittingCatalogue cat;
  for (const Row& row : gen::ReadTable(table)) {
    if (row.tag() == "C") {
      row.expect(4);
      CFitting f;
      f.kind = FittingKindLetter(kind);
      f.code = Text<12>(row, row.at(1));
      f.description = Text<40>(row, row.at(2));
      f.units = row.units(3) == 0 ? 0 : 1;
      f.user = 2;  // system entry
      if (!codes.emplace(row.at(1), f).second) row.fail("code " + row.at(1) + " given twice");
    } else if (row.tag() == "L") {
      auto it = codes.find(row.at(1));
      if (it == codes.end()) row.fail("ratings of unknown code " + row.at(1));
      for (const auto& [nominal, text] : row.text_pairs(3)) {
        CFitting f = it->second;
        f.rating = Text<12>(row, row.at(2));
        f.nominal = Text<12>(row, nominal);
        f.length = FittingNumber(row, "length", row.at(1), nominal, text);
        auto c = cat.find(f.code.str());
        if (c != cat.end()) {
          auto n = c->second.nominals.find(f.nominal.str());
          if (n != c->second.nominals.end() && n->second.ratings.count(f.rating.str()))
            row.fail(nominal + " rating " + row.at(2) + " given twice");
        }
        AddFittingToCatalogue(cat, f);
      }
    } else if (row.tag() == "W") {
      // Weights of sizes whose lengths stand on an earlier L record, in the code's units (lb or kg).
      auto c = cat.find(row.at(1));
      if (c == cat.end()) row.fail("weights of unknown code " + row.at(1));
      for (const auto& [nominal, text] : row.text_pairs(3)) {
        const std::string what = "weight of " + nominal + " rating " + row.at(2);
        auto n = c->second.nominals.find(nominal);
        if (n == c->second.nominals.end() || n->second.ratings.count(row.at(2)) == 0) row.fail(what + " without its length");
        TFittingRating& r = n->second.ratings.at(row.at(2));
        if (!IsUnset(r.weight)) row.fail(what + " given twice");
        r.weight = FittingNumber(row, "weight", row.at(1), nominal, text);
      }
    } else {
      row.fail("unknown record " + row.tag());
    }
  }
  WriteFittingFile(out / SystemFittingFile(kind), cat);
}

void BuildReducers(const fs::path& data, const fs::path& out) {
  ReducerLibrary lib;
  for (const Row& row : gen::ReadTable(data / "reducers.txt")) {
    if (row.tag() != "R") row.fail("unknown record " + row.tag());
    row.expect(4);
    ReducerLibraryEntry e;
    e.large = Text<16>(row, row.at(1));
    e.length = row.number(2);
    std::string smalls = row.at(3) + " ";
    for (std::size_t b = 0, sp; (sp = smalls.find(' ', b)) != std::string::npos; b = sp + 1) {
      if (sp == b) continue;
      e.small = Text<16>(row, smalls.substr(b, sp - b));
      if (!lib.insert(e).second) row.fail("reducer " + row.at(1) + " x " + e.small.str() + " given twice");
    }
  }
  WriteReducerFile(out / kReducerFile, std::vector<ReducerLibraryEntry>(lib.begin(), lib.end()));
}

void BuildBends(const fs::path& data, const fs::path& out) {
  std::vector<CBend> list;
  for (const Row& row : gen::ReadTable(data / "bends.txt")) {
    if (row.tag() != "B") row.fail("unknown record " + row.tag());
    row.expect(5);
    CBend b;
    b.name = Text<16>(row, row.at(1));
    b.SetBendTypeByName(row.at(2));
    if (b.type < 0) row.fail("unknown bend type " + row.at(2));
    int kind = row.integer(3);
    if (kind < 0 || kind > 3) row.fail("radius kind must be 0 to 3");
    double radius = row.number(4);
    if ((kind >= 2) == IsUnset(radius)) row.fail("a radius is given for kinds 2 and 3 only");
    b.SetRadius(kind, radius);
    list.push_back(b);
  }
  WriteBendFile(out / kSystemBendFile, list, true);
}

void RequireManufacturer(const Row& row, bool have) {
  if (!have) row.fail("MANUFACTURER must come first");
}

void BuildConstantSupports(const fs::path& data, const fs::path& out) {
  std::vector<CCLSManufac> list;
  for (const Row& row : gen::ReadTable(data / "constant_supports.txt")) {
    if (row.tag() == "MANUFACTURER") {
      row.expect(2);
      list.emplace_back(Text<64>(row, row.at(1)).view(), 0);
    } else if (row.tag() == "T") {
      RequireManufacturer(row, !list.empty());
      if (list.back().HasTravelCode(row.at(1))) row.fail("travel code given twice");
      CCLSTravelCode t(Text<16>(row, row.at(1)).view(), 0, row.number(2));
      for (const auto& [code, load] : row.pairs(3)) {
        if (t.FindSizeCode(code) != t.size_codes.end()) row.fail("size code " + code + " given twice");
        t.size_codes.emplace_back(Text<16>(row, code).view(), 0, load);
      }
      std::sort(t.size_codes.begin(), t.size_codes.end());
      list.back().travel_codes.push_back(t);
    } else {
      row.fail("unknown record " + row.tag());
    }
  }
  for (auto& m : list) std::sort(m.travel_codes.begin(), m.travel_codes.end());
  WriteCLSFile(out / kSystemCLSFile, list);
}

void BuildVariableSupports(const fs::path& data, const fs::path& out) {
  std::vector<CVLSManufac> list;
  for (const Row& row : gen::ReadTable(data / "variable_supports.txt")) {
    if (row.tag() == "MANUFACTURER") {
      row.expect(2);
      list.emplace_back(Text<64>(row, row.at(1)).view(), 0);
    } else if (row.tag() == "S") {
      RequireManufacturer(row, !list.empty());
      row.expect(4);
      if (list.back().HasSizeCode(row.at(1))) row.fail("size code given twice");
      list.back().size_codes.emplace_back(Text<16>(row, row.at(1)).view(), 0, row.number(2), row.number(3));
    } else if (row.tag() == "P") {
      RequireManufacturer(row, !list.empty());
      row.expect(3);
      if (list.back().HasSupportCode(row.at(1))) row.fail("support code given twice");
      list.back().support_codes.emplace_back(Text<16>(row, row.at(1)).view(), 0, row.number(2));
    } else {
      row.fail("unknown record " + row.tag());
    }
  }
  for (auto& m : list) {
    std::sort(m.size_codes.begin(), m.size_codes.end());
    std::sort(m.support_codes.begin(), m.support_codes.end());
  }
  WriteVLSFile(out / kSystemVLSFile, list);
}

// The source tables, each read before anything is written.
const char* const kTables[] = {"pipes.txt", "materials.txt", "flanges.txt", "valves.txt", "reducers.txt",
                               "bends.txt", "constant_supports.txt", "variable_supports.txt"};

void BuildAll(const fs::path& data, const fs::path& out) {
  BuildPipes(data, out);
  BuildMaterials(data, out);
  BuildFittings(data / "flanges.txt", FittingKind::Flange, out);
  BuildFittings(data / "valves.txt", FittingKind::Valve, out);
  BuildReducers(data, out);
  BuildBends(data, out);
  BuildConstantSupports(data, out);
  BuildVariableSupports(data, out);
}

// A fresh folder beside the output folder (the same file system, so its files move by rename).
fs::path MakeWorkFolder(const fs::path& out) {
  fs::create_directories(out.parent_path());
  std::string tmpl = (out.parent_path() / ("." + out.filename().string() + ".new-XXXXXX")).string();
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("cannot make a work folder beside " + out.string());
  return tmpl;
}

}  // namespace

// The library is written into a work folder and moved into place only when every file of it
// has been written, so that a failed generation leaves the old library whole.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: libfiles_gen <data folder> <output folder>\n";
    return 2;
  }
  const fs::path data = argv[1];
  fs::path out = fs::absolute(argv[2]).lexically_normal();
  if (!out.has_filename()) out = out.parent_path();  // a trailing "/"

  fs::path work;
  try {
    for (const char* table : kTables) {
      std::error_code ec;
      if (!fs::is_regular_file(data / table, ec)) throw std::runtime_error((data / table).string() + ": no such table");
    }
    work = MakeWorkFolder(out);
    BuildAll(data, work);
    fs::create_directories(out);
    for (const auto& entry : fs::directory_iterator(work)) fs::rename(entry.path(), out / entry.path().filename());
    fs::remove(work);
  } catch (const std::exception& e) {
    std::error_code ec;
    if (!work.empty()) fs::remove_all(work, ec);
    std::cerr << "libfiles_gen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
