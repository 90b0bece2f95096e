// The identity record of a console analysis program, shown in every listing page header.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "rt/fixed_text.hpp"

namespace PROG_INFO {

struct MOD_INFO_TYPE {
  std::int32_t modnum = 0;            // module number of the program (statics 5)
  std::int32_t iscm = 0;              // design-code number the program works for
  rt::FixedText<4> prodcd;            // product code
  rt::FixedText<12> ident = "TALV/    /  ";  // printed after "ID Number"
  rt::FixedText<16> code;             // module name, printed after "TALV"
  rt::FixedText<12> addenda;          // addenda text of the design code
};

inline MOD_INFO_TYPE MOD_INFO;

// prodcd = "TALV", modnum = MODNUM, code = CODE (blanks when left out), iscm = ISCM when given.
void INIT_MODNO(int MODNUM, std::optional<std::string_view> CODE = std::nullopt,
                std::optional<int> ISCM = std::nullopt);
void INIT_ADDENDA(std::string_view ADD);
void INIT_MODULE(std::string_view CODE);
// The first LENGTH characters of CODE.
void INIT_MODULE(std::string_view CODE, int LENGTH);
void INIT_ISCM(int ISCM);
void INIT_IDENT(std::string_view IDENT);

template <std::size_t N>
void GET_MODNAME(rt::FixedText<N>& CODE) { CODE = MOD_INFO.code.view(); }
template <std::size_t N, std::size_t M>
void GET_MODNAME(rt::FixedText<N>& CODE, rt::FixedText<M>& ADDENDA) {
  CODE = MOD_INFO.code.view();
  ADDENDA = MOD_INFO.addenda.view();
}
template <std::size_t N, std::size_t M, std::size_t K>
void GET_MODNAME(rt::FixedText<N>& CODE, rt::FixedText<M>& ADDENDA, rt::FixedText<K>& IDENT) {
  GET_MODNAME(CODE, ADDENDA);
  IDENT = MOD_INFO.ident.view();
}
int GET_MODNO();
template <std::size_t N>
void GET_PRODCD(rt::FixedText<N>& PRODCD) { PRODCD = MOD_INFO.prodcd.view(); }
bool RIGHTCODE(int ISCM);

}  // namespace PROG_INFO
