// The text report of a materials list: each material's code and description and, for normal
// materials, the density, base temperature, ASME III type and the modulus and expansion tables.
// Lines end CR LF; the degree and micro signs of the fixed texts are the single bytes B0 and B5.
#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "libfiles/material.hpp"

namespace libedit {

inline constexpr const char* kMaterialsReportTitle = "TALV System Materials Library: ";

// The report's name of a list: "Standard Materials" (system) or "User Materials".
std::string MaterialsListName(bool user);

// Writes every material of the list in list order. on_laminate runs once, at the first type 3
// laminate (which is named but not detailed).
void WriteMaterialsReportBody(std::ostream& out, const std::vector<libfiles::CMaterial>& list,
                              const std::function<void()>& on_laminate);

}  // namespace libedit
