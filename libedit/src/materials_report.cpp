#include "materials_report.hpp"

#include <ostream>

#include "libedit_dlg.hpp"

namespace libedit {

namespace {

constexpr const char* kEol = "\r\n";

template <std::size_t N>
void WriteTable(std::ostream& out, const std::array<float, N>& temps, const std::array<float, N>& values) {
  const std::size_t n = libfiles::TableLength(values);
  for (std::size_t j = 0; j < n; ++j)
    out << FormatLine("%8.2f                  %10.3f", static_cast<double>(temps[j]),
                      static_cast<double>(values[j]))
        << kEol;
}

}  // namespace

std::string MaterialsListName(bool user) { return user ? "User Materials" : "Standard Materials"; }

void WriteMaterialsReportBody(std::ostream& out, const std::vector<libfiles::CMaterial>& list,
                              const std::function<void()>& on_laminate) {
  bool told = false;
  for (const libfiles::CMaterial& m : list) {
    out << kEol << "Material Code: " << m.code.str() << "   Description : " << m.description.str() << kEol << kEol;
    if (m.isotropic == 0) {
      if (!told && on_laminate) on_laminate();
      told = true;
      continue;
    }
    const bool metric = m.units != 0;
    const char letter = metric ? 'C' : 'F';
    out << FormatLine("Density%8s    Base Temp(%s)    ASME III Type", metric ? "(kg/m3) " : "(lb/ft3)",
                      metric ? "\xB0" "C" : "\xB0" "F")
        << kEol;
    out << FormatLine("%10.3lf        %6.2lf             %3i", m.density, m.base_temperature, m.asme3_type) << kEol
        << kEol;
    out << FormatLine("Temperature(\xB0%c)      Modulus of Elasticity%s", letter,
                      metric ? "(kN/mm2)" : "(millions of psi)")
        << kEol;
    WriteTable(out, m.modulus_temps, m.modulus);
    out << kEol;
    out << FormatLine("Temperature(\xB0%c)      Mean Coeff of Linear Thermal Expansion from Base Temp(%s)", letter,
                      metric ? "\xB5m/m/\xB0" "C" : "\xB5inch/inch/\xB0" "F")
        << kEol;
    WriteTable(out, m.expansion_temps, m.expansion);
  }
}

}  // namespace libedit
