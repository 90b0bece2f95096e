// The editor's settings: a section below the editor's key of the suite's settings store.
#pragma once
#include <string>

#include "plat/settings.hpp"

namespace vormdoc {

inline constexpr const char* kEditorSettingsKey = "VORM";

// Opened for a section name: the editor's key followed by the section ("VORM\Input Units").
class CVormReg : public plat::CReg {
 public:
  explicit CVormReg(const std::string& section) : plat::CReg(std::string(kEditorSettingsKey) + "\\" + section) {}
};

}  // namespace vormdoc
