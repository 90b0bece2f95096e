// Short texts naming the job's code-compliance combinations and ASME III load sets.
#include <cstdio>

#include "state.hpp"

namespace results {

using namespace detail;

std::string JobState::case_name(i32 v) {
  if (v < 1 || v > S().par.nrhv) return {};
  i32 w[2];
  words(S().dir.iadr1[1] + 2 * v - 2, w, 2);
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
  const i32 k = level - first;
  return k >= 0 && k < 4 ? kLevels[k] : "";
}

}  // namespace

int JobState::listed_load_sets() {
  const i32 blk = S().dir.combination_block;
  return blk == 0 ? 0 : word(blk) + word(blk + 1);
}

void JobState::BuildCombinationList(std::vector<CombinationEntry>& entries) {
  entries.clear();
  const ResultJobParameters& P = S().par;
  if (S().dir.combination_block == 0) return;
  if (P.design_code == kASME3) {
    for (int n = 0; n < S().class1.combinations; ++n) {
      std::array<i32, 6> w{};
      words(CombinationAddress(n), w.data(), 6);
      CombinationEntry e;
      e.text = std::to_string(n + 1) + " -" + " L:" + level_text(w[5], 1);
      static const char* kTags[3] = {" S:", " O:", " T:"};
      bool* flags[3] = {&e.sustained, &e.occasional, &e.thermal};
      for (int k = 0; k < 3; ++k)
        if (w[static_cast<std::size_t>(k)] >= 1) {
          e.text += kTags[k] + case_name(w[static_cast<std::size_t>(k)]);
          *flags[k] = true;
        }
      if (w[4] >= 1) {
        e.text += " D:" + std::to_string(w[4]);
        e.dynamic = true;
      }
      entries.push_back(e);
    }
  } else if (P.design_code == kBS806) {
    for (int n = 0; n < P.ncomb; ++n) {
      const i32 a = CombinationAddress(n);
      std::array<i32, 4> h{};
      words(a, h.data(), 4);
      CombinationEntry e;
      e.text = std::to_string(n + 1) + " -";
      if (h[1] > 0) {
        e.text += " S:" + case_name(h[1]);
        e.sustained = true;
      }
      if (h[2] > 0) {
        e.occasional = true;
        for (i32 i = 0; i < h[2]; ++i) e.text += " O:" + case_name(word(a + 4 + i));
      }
      if (h[3] > 0) {
        e.dynamic = true;
        for (i32 i = 0; i < h[3]; ++i) e.text += " D:" + std::to_string(word(a + 4 + h[2] + i));
      }
      entries.push_back(e);
    }
  } else {
    for (int n = 0; n < P.ncomb; ++n) {
      std::array<i32, 18> w{};
      words(CombinationAddress(n), w.data(), 18);
      CombinationEntry e;
      e.text = width2(n + 1) + " -";
      const struct { int word; const char* tag; bool* flag; } parts[4] = {
          {0, " S:", &e.sustained}, {6, " O:", &e.occasional}, {2, " T:", &e.thermal}, {17, " M:", &e.support_movement}};
      for (const auto& p : parts)
        if (w[static_cast<std::size_t>(p.word)] >= 1) {
          e.text += p.tag + case_name(w[static_cast<std::size_t>(p.word)]);
          *p.flag = true;
        }
      if (w[4] >= 1) {
        e.text += " D:" + std::to_string(w[4]);
        e.dynamic = true;
      }
      entries.push_back(e);
    }
  }
}

void JobState::BuildLoadSetList(std::vector<std::string>& texts) {
  if (S().par.design_code != kASME3) return;
  texts.clear();
  const i32 blk = S().dir.combination_block;
  for (int g = 0; g < listed_load_sets(); ++g) {
    std::array<i32, 22> w{};
    words(blk + 4 + 22 * g, w.data(), 22);
    std::string t = width2(g + 1) + " -";
    t += w[1] == 1 ? std::string(" DESIGN") : std::string(" L:") + level_text(w[1], 2);
    t += " " + std::to_string(w[0]) + " ";
    for (int k = 0; k < 10; ++k) {
      const i32 type = w[static_cast<std::size_t>(2 + 2 * k)], v = w[static_cast<std::size_t>(3 + 2 * k)];
      switch (type) {
        case 2: t += "NULL "; break;
        case 3: t += "W:" + case_name(v) + " "; break;
        case 4: t += "M:" + case_name(v) + " "; break;
        case 5: t += "T:" + case_name(v) + " "; break;
        case 6: t += "D:" + std::to_string(v) + " "; break;
        case 7: t += "R:" + std::to_string(v) + " "; break;
        default: break;
      }
    }
    texts.push_back(t);
  }
}

}  // namespace results
