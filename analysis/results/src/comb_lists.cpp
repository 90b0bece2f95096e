// Short texts naming the job's code-compliance combinations and ASME III load sets.
#include <cstdio>

#include "state.hpp"

namespace results {

using namespace detail;

std::string JobState::case_name(i32 v) {
  if (v < 1 || v > S().par.nrhv) return {};
  i32 w[2];
  words(lay.case_name(v), w, 2);
  return LabelToString(w);
}

namespace {

std::string width2(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d", n);
  return buf;
}

const char* level_text(i32 level, i32 first) {
  static const char* kLevels[] = {"A", "B", "C", "D"};
  // Compared before the difference is taken: a damaged file's level may be any word.
  if (level < first || level - first >= 4) return "";
  return kLevels[level - first];
}

}  // namespace

int JobState::listed_load_sets() {
  return S().dir.combination_block == 0 ? 0 : load_sets();
}

void JobState::BuildCombinationList(std::vector<CombinationEntry>& entries) {
  entries.clear();
  const ResultJobParameters& P = S().par;
  if (S().dir.combination_block == 0) return;
  if (P.design_code == kASME3) {
    for (int n = 0; n < S().class1.combinations; ++n) {
      const sv1::Asme3Class2 c = class2_combination(CombinationAddress(n));
      CombinationEntry e;
      e.text = std::to_string(n + 1) + " -" + " L:" + level_text(c.level, 1);
      static const char* kTags[3] = {" S:", " O:", " T:"};
      bool* flags[3] = {&e.sustained, &e.occasional, &e.thermal};
      for (std::size_t k = 0; k < 3; ++k)
        if (c.kas[k] >= 1) {
          e.text += kTags[k] + case_name(c.kas[k]);
          *flags[k] = true;
        }
      if (c.ndlc >= 1) {
        e.text += " D:" + std::to_string(c.ndlc);
        e.dynamic = true;
      }
      entries.push_back(e);
    }
  } else if (P.design_code == kBS806) {
    for (int n = 0; n < P.ncomb; ++n) {
      const i32 a = CombinationAddress(n);
      const sv1::Bs806OccasionalHead h = bs806_occasional(a);
      const i32 cases = a + sv1::Bs806OccasionalHead::kWords;  // the static, then the dynamic cases
      CombinationEntry e;
      e.text = std::to_string(n + 1) + " -";
      if (h.isus > 0) {
        e.text += " S:" + case_name(h.isus);
        e.sustained = true;
      }
      if (h.nsoc > 0) {
        e.occasional = true;
        for (i32 i = 0; i < h.nsoc; ++i) e.text += " O:" + case_name(word(cases + i));
      }
      if (h.ndoc > 0) {
        e.dynamic = true;
        for (i32 i = 0; i < h.ndoc; ++i) e.text += " D:" + std::to_string(word(cases + h.nsoc + i));
      }
      entries.push_back(e);
    }
  } else {
    for (int n = 0; n < P.ncomb; ++n) {
      const binmodel::CombinationT c = b31_combination(CombinationAddress(n));
      CombinationEntry e;
      e.text = width2(n + 1) + " -";
      const struct { i32 load_case; const char* tag; bool* flag; } parts[4] = {
          {c.sus, " S:", &e.sustained}, {c.ocst[0], " O:", &e.occasional}, {c.therm, " T:", &e.thermal},
          {c.supmov, " M:", &e.support_movement}};
      for (const auto& p : parts)
        if (p.load_case >= 1) {
          e.text += p.tag + case_name(p.load_case);
          *p.flag = true;
        }
      if (c.ocdy >= 1) {
        e.text += " D:" + std::to_string(c.ocdy);
        e.dynamic = true;
      }
      entries.push_back(e);
    }
  }
}

void JobState::BuildLoadSetList(std::vector<std::string>& texts) {
  if (S().par.design_code != kASME3) return;
  texts.clear();
  using B = sv1::Asme3Block;
  const int sets = listed_load_sets();
  const B blk = sets > 0 ? asme3_block() : B{};
  for (int g = 1; g <= sets; ++g) {
    const i32 record = static_cast<i32>(blk.class1(g));
    const i32 cycles = word(record + B::kClass1CyclesWord), level = word(record + B::kClass1LevelWord);
    std::string t = width2(g) + " -";
    t += level == 1 ? std::string(" DESIGN") : std::string(" L:") + level_text(level, 2);
    t += " " + std::to_string(cycles) + " ";
    for (int k = 1; k <= B::kClass1Pairs; ++k) {
      const i32 pair = static_cast<i32>(blk.class1_pair(g, k));
      const i32 type = word(pair), v = word(pair + 1);
      switch (type) {
        case B::kNullLoad: t += "NULL "; break;
        case B::kWeightLoad: t += "W:" + case_name(v) + " "; break;
        case B::kMechanicalLoad: t += "M:" + case_name(v) + " "; break;
        case B::kThermalLoad: t += "T:" + case_name(v) + " "; break;
        case B::kDynamicN: t += "D:" + std::to_string(v) + " "; break;
        case B::kDynamicR: t += "R:" + std::to_string(v) + " "; break;
        default: break;
      }
    }
    texts.push_back(t);
  }
}

}  // namespace results
