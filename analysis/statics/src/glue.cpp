#include "glue.hpp"

#include "talv/design_codes.hpp"
#include "talv/prog_info.hpp"
#include "talv/tllib.hpp"
#include "talv/virtual_arrays.hpp"

namespace statics::glue {

void iniva(i32 nbuf) { VIRTUAL_ARRAYS::INIVA(nbuf); }
void getva(i32 adr, i32* w, i32 n, int fil) { VIRTUAL_ARRAYS::GETVA(adr, w, n, fil); }
void putva(i32 adr, const i32* w, i32 n, int fil) { VIRTUAL_ARRAYS::PUTVA(adr, w, n, fil); }
void endva() { VIRTUAL_ARRAYS::ENDVA(); }

void set_design_code(i32 n) { DESIGN_CODES::SET_DESIGN_CODE(n); }
i32 codetyp() { return DESIGN_CODES::CODETYP(); }
i32 codeyr() { return DESIGN_CODES::CODEYR(); }
i32 baseyr() { return DESIGN_CODES::BASEYR(); }
bool isasme() { return DESIGN_CODES::ISASME(); }

void init_modno(i32 modnum, const std::string& code) { PROG_INFO::INIT_MODNO(modnum, code); }
void tlinfl(const std::string& caller) { TLLIB::TLINFL(caller); }
std::string job_name() { return std::string(TLLIB::JOBNAM.view().substr(0, static_cast<std::size_t>(TLLIB::NL))); }
void tl5end(int code) { TLLIB::TL5END(code); }

int tlopen(int nch, const std::string& ext, int mode, i32 lrec) {
  int ierr = 0;
  TLLIB::TLOPEN(nch, ext, mode, lrec, ierr);
  return ierr;
}
void tlclos(int nch, int mode) { TLLIB::TLCLOS(nch, mode); }
void newva(int n, int nch) { VIRTUAL_ARRAYS::NEWVA(n, nch); }
void saveva(int n) { VIRTUAL_ARRAYS::SAVEVA(n); }
void delva(int n) { VIRTUAL_ARRAYS::DELVA(n); }

void tlpage(int chan, const rt::FixedText<16>& ncalc, i32& page, i32& line) {
  TLLIB::TLPAGE(chan, ncalc.view(), page, line);
}
void tlbnnr(int chan, const std::array<rt::FixedText<80>, 5>& title, i32& line) {
  TLLIB::TLBNNR(chan, std::span<const rt::FixedText<80>>(title.data(), title.size()), line);
}

}  // namespace statics::glue
