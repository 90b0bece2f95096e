// The materials report body, against texts written out by hand from its line formats.
#include <gtest/gtest.h>

#include <sstream>

#include "materials_report.hpp"

namespace libedit::test {
namespace {

using libfiles::CMaterial;

CMaterial Unset() {
  CMaterial m;
  m.modulus.fill(static_cast<float>(libfiles::UnsetValue));
  m.expansion.fill(static_cast<float>(libfiles::UnsetValue));
  return m;
}

CMaterial CarbonSteel() {
  CMaterial m = Unset();
  m.code = "CS1";
  m.description = "Carbon steel";
  m.units = 1;
  m.density = 7833.0;
  m.base_temperature = 20.0;
  m.asme3_type = 1;
  m.modulus_temps[0] = 20.0f;
  m.modulus[0] = 203.0f;
  m.modulus_temps[1] = 100.0f;
  m.modulus[1] = 198.5f;
  m.expansion_temps[0] = 100.0f;
  m.expansion[0] = 11.5f;
  return m;
}

CMaterial Laminate(const char* code) {
  CMaterial m = CarbonSteel();
  m.code = code;
  m.description = "GRP";
  m.isotropic = 0;
  return m;
}

std::string MaterialsReportBody(const std::vector<CMaterial>& list, int* told = nullptr) {
  std::ostringstream out;
  WriteMaterialsReportBody(out, list, [told] {
    if (told) ++*told;
  });
  return out.str();
}

TEST(MaterialsReport, AMetricMaterialListsItsDataAndBothTables) {
  // Widths: "%10.3lf" of 7833 is "  7833.000", "%6.2lf" of 20 is " 20.00", "%3i" of 1 is "  1";
  // a row is "%8.2f" + 18 spaces + "%10.3f".
  const std::string expected =
      "\r\n"
      "Material Code: CS1   Description : Carbon steel\r\n"
      "\r\n"
      "Density(kg/m3)     Base Temp(\xB0" "C)    ASME III Type\r\n"
      "  7833.000         20.00               1\r\n"
      "\r\n"
      "Temperature(\xB0" "C)      Modulus of Elasticity(kN/mm2)\r\n"
      "   20.00                     203.000\r\n"
      "  100.00                     198.500\r\n"
      "\r\n"
      "Temperature(\xB0" "C)      Mean Coeff of Linear Thermal Expansion from Base Temp(\xB5m/m/\xB0" "C)\r\n"
      "  100.00                      11.500\r\n";
  EXPECT_EQ(MaterialsReportBody({CarbonSteel()}), expected);
}

TEST(MaterialsReport, ImperialHeadingsNameTheImperialUnits) {
  CMaterial m = CarbonSteel();
  m.units = 0;
  const std::string body = MaterialsReportBody({m});
  EXPECT_NE(body.find("Density(lb/ft3)    Base Temp(\xB0" "F)    ASME III Type\r\n"), std::string::npos);
  EXPECT_NE(body.find("Temperature(\xB0" "F)      Modulus of Elasticity(millions of psi)\r\n"), std::string::npos);
  EXPECT_NE(body.find("from Base Temp(\xB5inch/inch/\xB0" "F)\r\n"), std::string::npos);
}

TEST(MaterialsReport, LaminatesAreNamedOnlyAndToldOnce) {
  int told = 0;
  EXPECT_EQ(MaterialsReportBody({Laminate("L1"), Laminate("L2")}, &told),
            "\r\nMaterial Code: L1   Description : GRP\r\n\r\n"
            "\r\nMaterial Code: L2   Description : GRP\r\n\r\n");
  EXPECT_EQ(told, 1);
  EXPECT_EQ(MaterialsReportBody({}), "");
}

TEST(MaterialsReport, TablesEndAtTheFirstUnsetValueAndAtTheirSize) {
  CMaterial full = CarbonSteel();
  for (int j = 0; j < 30; ++j) {
    full.modulus_temps[j] = static_cast<float>(j);
    full.modulus[j] = 200.0f;
  }
  full.expansion[0] = static_cast<float>(libfiles::UnsetValue);  // temperatures set, no coefficient
  const std::string body = MaterialsReportBody({full});
  std::size_t rows = 0;
  for (std::size_t p = 0; (p = body.find("200.000\r\n", p)) != std::string::npos; ++p) ++rows;
  EXPECT_EQ(rows, 30u);
  EXPECT_TRUE(body.ends_with("Base Temp(\xB5m/m/\xB0" "C)\r\n"));

  CMaterial none = CarbonSteel();
  none.modulus[0] = static_cast<float>(libfiles::UnsetValue);
  const std::string b2 = MaterialsReportBody({none});
  const std::string header = "Modulus of Elasticity(kN/mm2)\r\n";
  ASSERT_NE(b2.find(header), std::string::npos);
  EXPECT_EQ(b2.substr(b2.find(header) + header.size(), 2), "\r\n");
}

}  // namespace
}  // namespace libedit::test
