// Layout of a code-check results section in the results file (.SV1), shared by the code checks
// that write it and the readers that find it through word 1 of the design code's pair.
//
//   iadr3(0)  branch address list, one word per branch
//   iadr3(1)  system block: 6 x n SYSMAX_T (7 words, category fastest), then with ranging
//             3 SYSMAX_RANGE_T (11 words)
//   per branch, at the address the list holds: 6 x n BRANCHMAX_T (6 words), then with ranging
//             3 BRANCHMAX_RANGE_T (10 words); then one piece record of lngst words per piece
//
// Piece record, offsets iadr3(3..8): 0 (ipp, ippty), 2 (moments: per combination 24 words end 1,
// 24 words end 2), 2 + 48n (stresses: per combination 56 words end 1, 56 words end 2),
// 2 + 160n (twice ipop, BETAO, BETAS), 8 + 160n (with ranging: 30 range words per end).
#pragma once
#include <array>
#include <cstdint>

namespace codecheck {

struct SectionLayout {
  std::int32_t n = 0;          // combinations
  bool range = false;
  std::array<std::int32_t, 9> leng3{}, iadr3{};
  std::int32_t lng32r = 0, lng33r = 0, lngst = 0;

  // Total words of the section for a job whose pieces number `pieces` in all.
  long long total_words(std::int32_t branches, long long pieces) const {
    return static_cast<long long>(branches) + leng3[1] + static_cast<long long>(branches) * leng3[2] +
           pieces * lngst;
  }
  // Offsets in a piece record.
  std::int32_t moment_slot(std::int32_t k, std::int32_t end, std::int32_t j) const {  // j = 1..6
    return iadr3[4] + 48 * (k - 1) + 24 * (end - 1) + 4 * (j - 1);
  }
  std::int32_t stress_slot(std::int32_t k, std::int32_t end, std::int32_t j) const {  // j = 1..7
    return iadr3[5] + 112 * (k - 1) + 56 * (end - 1) + 8 * (j - 1);
  }
  std::int32_t sif_slot(std::int32_t end) const { return iadr3[7] + 3 * (end - 1); }
  std::int32_t range_slot(std::int32_t end) const { return iadr3[8] + 30 * (end - 1); }
  // Offsets in the system and branch blocks of maximum category j (1..6), combination k.
  std::int32_t sysmax_slot(std::int32_t j, std::int32_t k) const { return 7 * ((k - 1) * 6 + (j - 1)); }
  std::int32_t branchmax_slot(std::int32_t j, std::int32_t k) const { return 6 * ((k - 1) * 6 + (j - 1)); }
};

// The layout for n combinations, with or without the range parts; iadr3(0), iadr3(1) relative
// to a section starting at `start`.
SectionLayout section_layout(std::int32_t n, bool range, std::int32_t branches, std::int32_t start);

}  // namespace codecheck
