// 8-character labels of branch ends and load cases, with their comparison and assignment.
#pragma once
#include <string>
#include <string_view>

#include "rt/fixed_text.hpp"

namespace TEXT_TYPES {

// One 8-character text, blank-padded; stored in files as 8 bytes (two words).
struct GENERIC_LABEL_T {
  rt::FixedText<8> ch;

  GENERIC_LABEL_T& operator=(std::string_view s) { ch = s; return *this; }
  bool operator==(const GENERIC_LABEL_T& o) const { return ch.view() == o.ch.view(); }
  bool operator==(std::string_view s) const { return rt::text_equal(ch.view(), s); }
};
static_assert(sizeof(GENERIC_LABEL_T) == 8);

using END_LABEL_T = GENERIC_LABEL_T;  // the label of a branch end
using CASE_NAME_T = GENERIC_LABEL_T;  // the name of a load case

// Equal when all 8 characters are equal.
inline bool CMP_G_G(const GENERIC_LABEL_T& L1, const GENERIC_LABEL_T& L2) { return L1 == L2; }
// Equal as texts, the shorter padded with blanks.
inline bool CMP_S_G(std::string_view S, const GENERIC_LABEL_T& L) { return L == S; }
inline bool CMP_G_S(const GENERIC_LABEL_T& L, std::string_view S) { return L == S; }
inline bool NOT_CMP_G_G(const GENERIC_LABEL_T& L1, const GENERIC_LABEL_T& L2) { return !CMP_G_G(L1, L2); }
inline bool NOT_CMP_G_S(const GENERIC_LABEL_T& L, std::string_view S) { return !CMP_G_S(L, S); }
inline bool NOT_CMP_S_G(std::string_view S, const GENERIC_LABEL_T& L) { return !CMP_S_G(S, L); }

// The label takes S, truncated to 8 characters or blank-padded.
inline void ASSIGN_G_S(GENERIC_LABEL_T& L, std::string_view S) { L.ch = S; }
// The label takes the first LENGTH characters of S.
inline void ASSIGN_G_S(GENERIC_LABEL_T& L, std::string_view S, int LENGTH) {
  L.ch = S.substr(0, LENGTH < 0 ? 0 : static_cast<std::size_t>(LENGTH));
}
// S takes the label's 8 characters, truncated or blank-padded to its own length.
template <std::size_t N>
void ASSIGN_S_G(rt::FixedText<N>& S, const GENERIC_LABEL_T& L) { S = L.ch.view(); }
inline void ASSIGN_S_G(std::string& S, const GENERIC_LABEL_T& L) { S = L.ch.str(); }

inline void BLANK_END_LABEL(GENERIC_LABEL_T& L) { L.ch = ""; }

}  // namespace TEXT_TYPES
