// The code compliance section: the loadcase combinations of the job's design code, one card per
// combination, in the card family of the code.
#include <sstream>

#include "internal.hpp"
#include "vormdatagen/writer.hpp"
#include "vormdoc/b31_1980.hpp"
#include "vormdoc/design_codes.hpp"

namespace vormdatagen {

using namespace vormdoc;

namespace {

using TB311980Data = TB31180Combinations;

int Bounded(int n, int limit) { return std::clamp(n, 0, limit); }

}  // namespace

bool TDatagenWriter::IsSuppressedLoadcaseName(const std::string& name) const {
  if (run_kind != 0 || full_analysis || name.empty()) return false;
  for (const auto& lc : loadcases_)
    if (lc.name.str() == name) return lc.included == 0;
  return false;
}

void TDatagenWriter::ReportSuppressedCodeItems() {
  if (suppressed_items_)
    AddMessage("Code compliance items referring to suppressed loadcases will not be analysed.", 1);
  suppressed_items_ = false;
}

void TDatagenWriter::WriteCodeComplianceCards() {
  using talv::CodeType;
  const CodeType type = Code();
  if (type == CodeType::BS7159 || type == CodeType::Code8010 || type == CodeType::None) return;
  const int code = analysis_.design_code, edition = analysis_.code_year;
  if (!doc_.UsesDesignCode(code, edition)) {
    AddMessageId(3020, 2);
    return;
  }
  AddMessageId(3021, 0);
  suppressed_items_ = false;
  switch (type) {
    case CodeType::B31_1:
      if (EditionYear() == 1980)
        WriteB311980Cards();
      else
        WriteB31Cards();
      break;
    case CodeType::B31_3:
    case CodeType::B31_4:
    case CodeType::BS3351: WriteB31Cards(); break;
    case CodeType::AsmeIII: WriteAsmeCards(); break;
    case CodeType::BS806: WriteBS806Cards(); break;
    case CodeType::EN13480: WriteEN13480Cards(); break;
    default: break;
  }
}

void TDatagenWriter::WriteB311980Cards() {
  CInpFile& s = *inp_;
  const auto data = CodeBlock<TB311980Data>(doc_, analysis_.design_code, analysis_.code_year);
  for (int i = 0; i < Bounded(data.count, 50); ++i) {
    const auto& c = data.entries[static_cast<std::size_t>(i)];
    if (IsSuppressedLoadcaseName(c.sustained.str()) || IsSuppressedLoadcaseName(c.occasional.str()) ||
        IsSuppressedLoadcaseName(c.thermal.str())) {
      suppressed_items_ = true;
      continue;
    }
    s << "O," << c.sustained.str() << ',' << c.occasional.str() << ',' << c.thermal.str() << ',';
    s.WriteGiven(c.stress_scale);
    if (c.dynamic_occasional > 0) s << c.dynamic_occasional;
    s.EndCard();
  }
  ReportSuppressedCodeItems();
}

void TDatagenWriter::WriteB31Cards() {
  CInpFile& s = *inp_;
  const int code = analysis_.design_code;
  const auto data = CodeBlock<TLoadcaseCombinations>(doc_, code, analysis_.code_year);
  for (int i = 0; i < Bounded(data.count, 100); ++i) {
    const auto& c = data.entries[static_cast<std::size_t>(i)];
    if (IsSuppressedLoadcaseName(c.sustained.str()) || IsSuppressedLoadcaseName(c.occasional.str()) ||
        IsSuppressedLoadcaseName(c.thermal.str()) || IsSuppressedLoadcaseName(c.support_movement.str())) {
      suppressed_items_ = true;
      continue;
    }
    s << "S," << c.sustained.str() << ',' << c.occasional.str() << ',' << c.thermal.str() << ',';
    // The B31.3 window shows the occasional factor without storing it: the input carries what it shows.
    const bool b313_factor = Code() == talv::CodeType::B31_3 && !IsGiven(c.stress_scale) && B313TakesOccasionalFactor(c);
    s.WriteGiven(b313_factor ? kB313OccasionalStressFactor : c.stress_scale);
    s.WriteGiven(c.reduction_f);
    if (c.dynamic_occasional >= 1) s << c.dynamic_occasional;
    s << ',';
    if (Code() == talv::CodeType::B31_3) {
      if (IsGiven(c.sif_multiplier)) {
        s.WriteGiven(c.sif_multiplier);
      } else if (!c.sustained.str().empty()) {
        AddMessageId(3058, 1);
        s << "0.75,";
      } else {
        s << ',';
      }
    } else {
      s << ',';
    }
    if (Code() == talv::CodeType::B31_1 && EditionYear() >= 2014) s << c.support_movement.str();
    s.EndCard();
  }
  ReportSuppressedCodeItems();
}

void TDatagenWriter::WriteAsmeCards() {
  CInpFile& s = *inp_;
  const auto data = CodeBlock<TAsme3Data>(doc_, 4, analysis_.code_year);
  static const char* const kTypes[] = {"W", "M", "T", "D", "Z", "R"};
  static const char* const kLevels[] = {"", "A", "B", "C", "D", ""};
  if (any_class1_branch && any_class1_branch()) {
    for (int i = 0; i < Bounded(data.class1_count, 50); ++i) {
      const auto& c = data.class1[static_cast<std::size_t>(i)];
      s << "Q,";
      if (c.cycles >= 1) s << c.cycles;
      s << ',';
      if (c.level >= 0 && c.level <= 5) s << kLevels[c.level];
      s << ',';
      for (int k = 0; k < 10; ++k) {
        const int type = c.conditions[static_cast<std::size_t>(k)];
        const std::string letter = type >= 0 && type <= 5 ? kTypes[type] : "";
        const std::string name = c.loadcases[static_cast<std::size_t>(k)].str();
        if (Trim(name).empty() && letter != "Z") continue;
        if (letter != "Z" && IsSuppressedLoadcaseName(name)) {
          suppressed_items_ = true;
          continue;
        }
        s << letter << ',' << (letter == "Z" ? "" : name) << ',';
      }
      s.EndCard();
    }
  }
  if (any_class2or3_branch && any_class2or3_branch()) {
    for (int i = 0; i < Bounded(data.class23_count, 50); ++i) {
      const auto& c = data.class23[static_cast<std::size_t>(i)];
      if (IsSuppressedLoadcaseName(c.sustained.str()) || IsSuppressedLoadcaseName(c.occasional.str()) ||
          IsSuppressedLoadcaseName(c.thermal.str()) || IsSuppressedLoadcaseName(c.support_movement.str())) {
        suppressed_items_ = true;
        continue;
      }
      s << "R," << c.sustained.str() << ',' << c.occasional.str() << ',' << c.thermal.str() << ',';
      if (c.dynamic_occasional > 0) s << c.dynamic_occasional;
      s << ',';
      if (c.service_level >= 0 && c.service_level <= 3) s << "ABCD"[c.service_level];
      s << ',' << c.support_movement.str();
      s.EndCard();
    }
  }
  ReportSuppressedCodeItems();
}

void TDatagenWriter::WriteBS806Cards() {
  CInpFile& s = *inp_;
  const auto data = CodeBlock<TBS806Table>(doc_, 5, analysis_.code_year);
  if (IsSuppressedLoadcaseName(data.sustained.str()) || IsSuppressedLoadcaseName(data.non_intensified.str())) {
    suppressed_items_ = true;
  } else {
    s << "M," << (data.sectionalised != 0 ? "Y" : "N") << ',' << data.sustained.str() << ','
      << data.non_intensified.str();
    s.EndCard();
  }
  auto list_card = [&](const auto& names) {
    std::vector<std::string> written;
    for (const auto& n : names) {
      const std::string t = Trim(n.str());
      if (t.empty()) continue;
      if (IsSuppressedLoadcaseName(n.str())) {
        suppressed_items_ = true;
        continue;
      }
      written.push_back(t);
    }
    s << "M,";
    for (std::size_t k = 0; k < written.size(); ++k) {
      s << written[k] << ',';
      if ((k + 1) % 10 == 0 && k + 1 < written.size()) {
        s << '$';
        s.EndCard();
      }
    }
    s.EndCard();
    return written;
  };
  list_card(data.max_range);
  const auto hot = list_card(data.hot_stress);
  int hot_listed = 0, hot_cases = 0;
  for (const auto& name : hot)
    for (const auto& lc : loadcases_)
      if (lc.name.str() == name) {
        hot_listed += lc.type == 5;
        break;
      }
  for (const auto& lc : loadcases_) hot_cases += lc.type == 5;
  if (hot_listed < hot_cases) AddMessage("Not all hot stress cases specified in code compliance", 1);
  // The occasional loading flag: the little-endian word after the hot stress names.
  const auto& f = data.reserved.b;
  const bool occasional = (f[0] | f[1] << 8 | f[2] << 16 | static_cast<unsigned>(f[3]) << 24) != 0;
  for (int i = 0; occasional && i < TBS806Table::kOccasional; ++i) {
    const auto& c = data.occasional[static_cast<std::size_t>(i)];
    if (c.sustained.str().empty()) continue;
    bool suppressed = IsSuppressedLoadcaseName(c.sustained.str());
    for (const auto& l : c.loads)
      if (l.str().rfind("Dyn ", 0) != 0 && IsSuppressedLoadcaseName(l.str())) suppressed = true;
    if (suppressed) {
      suppressed_items_ = true;
      continue;
    }
    s << "N,S," << c.sustained.str() << ',';
    if (IsGiven(c.stress_factor)) {
      std::ostringstream f;
      f << c.stress_factor;
      s << "F," << f.str() << ',';
    }
    for (const auto& l : c.loads) {
      const std::string t = l.str();
      if (t.empty()) continue;
      if (t.rfind("Dyn ", 0) == 0)
        s << "D," << t.substr(4) << ',';
      else
        s << "O," << t << ',';
    }
    s.EndCard();
  }
  ReportSuppressedCodeItems();
}

void TDatagenWriter::WriteEN13480Cards() {
  CInpFile& s = *inp_;
  const auto data = CodeBlock<TEN13480Block>(doc_, 9, analysis_.code_year);
  static const char* const kTypes[] = {"?", "S", "T", "A", "D", "O", "M"};
  for (int i = 0; i < Bounded(data.count, 50); ++i) {
    const auto& c = data.combinations[static_cast<std::size_t>(i)];
    const int count = Bounded(c.count, 10);
    bool suppressed = false;
    for (int k = 0; k < count; ++k) {
      const auto& l = c.loads[static_cast<std::size_t>(k)];
      if (l.kind != 3 && l.kind != 4 && IsSuppressedLoadcaseName(l.loadcase.str())) suppressed = true;
    }
    if (suppressed) {
      suppressed_items_ = true;
      continue;
    }
    s << "U,";
    s.WriteGiven(c.reduction > 0 ? c.reduction : kUnset);
    for (int k = 0; k < count; ++k) {
      const auto& l = c.loads[static_cast<std::size_t>(k)];
      s << (l.kind >= 0 && l.kind <= 6 ? kTypes[l.kind] : "?") << ',';
      if (l.kind == 3 || l.kind == 4)
        s << l.dynamic_case << ',';
      else
        s << l.loadcase.str() << ',';
      if (l.kind == 4 || l.kind == 5) {
        s << "K,";
        s.WriteGiven(l.stress_scale);
      }
    }
    if (data.full_sifs != 0) s << "I,1";
    s.EndCard();
  }
  ReportSuppressedCodeItems();
}

}  // namespace vormdatagen
