// The results program's registry settings: the subkey "OXEL\" and a section under the suite key.
#pragma once
#include <string>

#include "plat/settings.hpp"

namespace oxfw {

class COxelReg : public plat::CReg {
 public:
  explicit COxelReg(const std::string& section) : plat::CReg("OXEL\\" + section) {}
};

}  // namespace oxfw
