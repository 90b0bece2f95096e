#include "talv/prog_info.hpp"

namespace PROG_INFO {

void INIT_MODNO(int MODNUM, std::optional<std::string_view> CODE, std::optional<int> ISCM) {
  MOD_INFO.prodcd = "TALV";
  MOD_INFO.modnum = MODNUM;
  MOD_INFO.code = CODE ? *CODE : std::string_view();
  if (ISCM) MOD_INFO.iscm = *ISCM;
}

void INIT_ADDENDA(std::string_view ADD) { MOD_INFO.addenda = ADD; }
void INIT_MODULE(std::string_view CODE) { MOD_INFO.code = CODE; }
void INIT_MODULE(std::string_view CODE, int LENGTH) {
  INIT_MODULE(CODE.substr(0, LENGTH < 0 ? 0 : static_cast<std::size_t>(LENGTH)));
}
void INIT_ISCM(int ISCM) { MOD_INFO.iscm = ISCM; }
void INIT_IDENT(std::string_view IDENT) { MOD_INFO.ident = IDENT; }
int GET_MODNO() { return MOD_INFO.modnum; }
bool RIGHTCODE(int ISCM) { return ISCM == MOD_INFO.iscm; }

}  // namespace PROG_INFO
