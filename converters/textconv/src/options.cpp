#include "textconv/options.hpp"

#include <cstdlib>

#include "plat/settings.hpp"
#include "uilib/text.hpp"

namespace textconv {

namespace {
const char* const kKey = "Textconv\\Options";
}

void TextconvOptions::Load() {
  plat::CReg reg(kKey);
  MatchPipes = reg.GetInt("MatchPipes", 1) == 1;
  MatchMaterials = reg.GetInt("MatchMaterials", 1) == 1;
  MatchTemperatures = reg.GetInt("MatchTemperatures", 1) == 1;
  Ambient = std::strtod(reg.GetString("Ambient", "20").c_str(), nullptr);
}

void TextconvOptions::Save() const {
  plat::CReg reg(kKey);
  reg.SetInt("MatchPipes", MatchPipes ? 1 : 0);
  reg.SetInt("MatchMaterials", MatchMaterials ? 1 : 0);
  reg.SetInt("MatchTemperatures", MatchTemperatures ? 1 : 0);
  reg.SetString("Ambient", uilib::NumberToString(Ambient));
}

}  // namespace textconv
