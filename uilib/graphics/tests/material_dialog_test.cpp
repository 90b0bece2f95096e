#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

#include "dialog_env.hpp"
#include "grid/sgrid.hpp"
#include "uigraphics/material_dialog.hpp"
#include "uiwidgets/controls.hpp"

namespace uilib {
namespace {

using gtest_env::DialogSurroundings;
using namespace dlgtest;

template <std::size_t N>
void Fill(std::array<float, N>& temps, std::array<float, N>& values, int n, float t0, float v0) {
  temps.fill(static_cast<float>(libfiles::UnsetValue));
  values.fill(static_cast<float>(libfiles::UnsetValue));
  for (int i = 0; i < n; ++i) {
    temps[static_cast<std::size_t>(i)] = t0 + 50.0f * i;
    values[static_cast<std::size_t>(i)] = v0 - i;
  }
}

libfiles::CMaterial Material(bool isotropic) {
  libfiles::CMaterial m;
  m.code = "A106B";
  m.description = "Carbon steel pipe";
  m.isotropic = isotropic ? 1 : 0;
  m.density = 7833;
  m.base_temperature = 20;
  m.circ_poisson = 0.3f;
  Fill(m.modulus_temps, m.modulus, 10, 20, 200);
  Fill(m.circ_modulus_temps, m.circ_modulus, 3, 20, 100);
  Fill(m.shear_modulus_temps, m.shear_modulus, 3, 20, 80);
  Fill(m.expansion_temps, m.expansion, 5, 50, 12);
  m.asme3_type = 1;
  return m;
}

TEST(MaterialDialog, EntriesByMaterialKind) {
  DialogSurroundings s;
  for (bool iso : {true, false}) {
    libfiles::CMaterial m = Material(iso);
    CMaterialDlg dlg(nullptr, &m);
    ShowDialog(dlg);
    EXPECT_EQ(dlg.Combo(1208)->count(), iso ? 2 : 4);
    EXPECT_EQ(dlg.IsShown(1338), !iso);
    EXPECT_EQ(dlg.Grid().GetRowCount(), 30);
    EXPECT_EQ(dlg.Grid().GetCellText(0, 1), "70");
    EXPECT_EQ(dlg.Grid().GetCellText(1, 9), "191");
    EXPECT_EQ(dlg.Grid().GetCellText(0, 10), "");
    EXPECT_EQ(dlg.Combo(3038)->currentText().toStdString(), "1: Carbon Steel");
  }
}

TEST(MaterialDialog, ReadOnlyRecordClosesOnly) {
  DialogSurroundings s;
  libfiles::CMaterial m = Material(true);
  m.editable = 0;
  CMaterialDlg dlg(nullptr, &m);
  ShowDialog(dlg);
  EXPECT_FALSE(dlg.IsShown(kIdOk));
  EXPECT_EQ(dlg.Button(kIdCancel)->text().toStdString(), "Close");
  EXPECT_TRUE(dlg.Grid().IsReadOnly());
  EXPECT_TRUE(dlg.Combo(1208)->isEnabled());
  EXPECT_TRUE(dlg.Button(3009)->isEnabled());
}

TEST(MaterialDialog, FieldChecks) {
  DialogSurroundings s;
  struct Case {
    bool iso;
    int id;
    const char* text;
    const char* message;
  } cases[] = {{true, 1310, "   ", "Material description required."},
               {true, 1032, "", "Material code required."},
               {true, 1332, "0", "Density required."},
               {true, 1334, "-5", "Base temperature required."},
               {false, 1338, "", "Circumferential Poisson's ratio required."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    s.env.ui.Clear();
    libfiles::CMaterial m = Material(c.iso);
    CMaterialDlg dlg(nullptr, &m);
    ShowDialog(dlg);
    dlg.SetText(c.id, c.text);
    dlg.SendCommand(kIdOk);
    ASSERT_EQ(s.env.ui.shown().size(), 1u);
    EXPECT_EQ(s.env.ui.shown()[0].text, c.message);
    EXPECT_EQ(s.env.ui.shown()[0].caption, "Material Data");
    EXPECT_EQ(dlg.ResultCode(), 0);
  }
}

TEST(MaterialDialog, OkStoresTablesThatEndAtTheirLastPoint) {
  DialogSurroundings s;
  libfiles::CMaterial m = Material(true);
  m.editable = 1;
  CMaterialDlg dlg(nullptr, &m);
  ShowDialog(dlg);
  for (int r = 7; r < 10; ++r) {
    dlg.Grid().SetCellText(0, r, "", false);
    dlg.Grid().SetCellText(1, r, "", false);
  }
  dlg.SetText(1310, "  Stainless 316  ");
  dlg.SetText(1032, "ABCDEFGHIJKL");  // twelve characters fill the field
  dlg.SetChecked(1331, true);
  dlg.SendCommand(kIdOk);
  ASSERT_EQ(dlg.ResultCode(), kIdOk);
  EXPECT_EQ(libfiles::TableLength(m.modulus), 7u);
  EXPECT_EQ(m.modulus_temps[6], 320.0f);
  EXPECT_TRUE(libfiles::IsUnset(m.modulus_temps[7]));
  EXPECT_EQ(m.description.str(), "Stainless 316");
  EXPECT_EQ(m.code.view(), "ABCDEFGHIJKL");
  EXPECT_EQ(m.units, 0);
  EXPECT_EQ(m.asme3_type, 1);
}

TEST(MaterialDialog, SwitchingTablesKeepsTheEdits) {
  DialogSurroundings s;
  libfiles::CMaterial m = Material(true);
  CMaterialDlg dlg(nullptr, &m);
  ShowDialog(dlg);
  dlg.Grid().SetCellText(1, 0, "210", false);
  dlg.Combo(1208)->setCurrentIndex(1);
  dlg.Combo(1208)->activated(1);
  EXPECT_EQ(dlg.Grid().GetRowCount(), 100);
  EXPECT_EQ(dlg.Grid().GetCellText(0, 0), "50");
  dlg.Grid().SetCellText(0, 5, "300", false);
  dlg.Grid().SetCellText(1, 5, "13.5", false);
  dlg.Combo(1208)->setCurrentIndex(0);
  dlg.Combo(1208)->activated(0);
  EXPECT_EQ(dlg.Grid().GetCellText(1, 0), "210");
  EXPECT_EQ(m.expansion_temps[5], 300.0f);
  EXPECT_EQ(m.expansion[5], 13.5f);
}

TEST(MaterialDialog, UnitTextsAndGraphTitles) {
  DialogSurroundings s;
  libfiles::CMaterial m = Material(false);
  CMaterialDlg dlg(nullptr, &m);
  GraphData shown;
  std::string vertical, horizontal, title;
  dlg.SetGraphShower([&](const GraphData& d, GraphSettings& g) {
    shown = d;
    vertical = WideToUtf8(g.vertical_title);
    horizontal = WideToUtf8(g.horizontal_title);
    title = WideToUtf8(g.title);
  });
  ShowDialog(dlg);
  dlg.Combo(1208)->setCurrentIndex(1);
  dlg.Combo(1208)->activated(1);
  dlg.SendCommand(3009);
  EXPECT_EQ(vertical, "Circumferential Young's Modulus(kN/mm2)");
  EXPECT_EQ(horizontal, "Temperature (\u00b0C)");
  EXPECT_EQ(title, "Carbon steel pipe");
  ASSERT_EQ(shown.points.size(), 3u);
  EXPECT_EQ(shown.points[2].x, 120.0);

  Click(dlg, 1331);
  EXPECT_EQ(dlg.LabelOf(1332)->text().toStdString(), "Density (lb/ft3):");
  EXPECT_EQ(dlg.Grid().GetColumnHeading(0), "Temperature\n(\u00b0F)");
  dlg.SendCommand(3009);
  EXPECT_EQ(horizontal, "Temperature (\u00b0F)");
}

}  // namespace
}  // namespace uilib
