// The services of the analysis common library and the runtime that statics uses, in the form
// the statics code calls them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rt/fixed_text.hpp"

namespace statics::glue {

using i32 = std::int32_t;

// Paged files (virtual arrays).
void iniva(i32 nbuf);
void getva(i32 adr, i32* w, i32 n, int fil);
void putva(i32 adr, const i32* w, i32 n, int fil);
inline void putva(i32 adr, const std::vector<i32>& w, int fil) { putva(adr, w.data(), static_cast<i32>(w.size()), fil); }
inline void putva1(i32 adr, i32 v, int fil) { putva(adr, &v, 1, fil); }
inline i32 getva1(i32 adr, int fil) { i32 v = 0; getva(adr, &v, 1, fil); return v; }
void endva();

// Design-code table.
void set_design_code(i32 n);
i32 codetyp();
i32 codeyr();
i32 baseyr();
bool isasme();

}  // namespace statics::glue

namespace statics::glue {

// Program identity, job name, run end.
void init_modno(i32 modnum, const std::string& code);
void tlinfl(const std::string& caller);
std::string job_name();          // JOBNAM(1:NL)
[[noreturn]] void tl5end(int code);

// File channels: TLOPEN / TLCLOS of the common library.
int tlopen(int nch, const std::string& ext, int mode, i32 lrec);
void tlclos(int nch, int mode);
void newva(int n, int nch);
void saveva(int n);
void delva(int n);

// Listing pages.
void tlpage(int chan, const rt::FixedText<16>& ncalc, i32& page, i32& line);
void tlbnnr(int chan, const std::array<rt::FixedText<80>, 5>& title, i32& line);

}  // namespace statics::glue
