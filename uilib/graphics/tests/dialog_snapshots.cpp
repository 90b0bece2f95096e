// Saves pictures of the graphics dialogs into a folder: dialog_snapshots <folder> (a look at the
// layout, not part of the test run).
#include <QApplication>
#include <QPixmap>
#include <cmath>
#include <cstdio>

#include "uigraphics/bitmap_dialogs.hpp"
#include "uigraphics/colour_map_dialogs.hpp"
#include "uigraphics/graph_dialogs.hpp"
#include "uigraphics/material_dialog.hpp"
#include "uigraphics/print_view_dialog.hpp"
#include "uigraphics/user_view_dialogs.hpp"

namespace {

void Save(uilib::CTableDialog& dlg, const QString& file) {
  dlg.Open();
  dlg.show();
  QApplication::processEvents();
  dlg.grab().save(file);
  dlg.hide();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dialog_snapshots <folder>\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString dir = QString::fromLocal8Bit(argv[1]) + "/";

  uilib::GraphData data;
  for (int i = 0; i <= 10; ++i) data.points.push_back({20.0 + 40 * i, 203.0 - 0.08 * 40 * i});
  uilib::GraphSettings settings;
  settings.title = u"Carbon steel";
  settings.vertical_title = u"Young's Modulus (kN/mm2)";
  settings.horizontal_title = u"Temperature (\u00b0C)";
  uilib::CGraphDlg graph(nullptr, &data, &settings);
  Save(graph, dir + "graph_dialog.png");
  uilib::CGraphOptionsDlg options(nullptr, &settings);
  Save(options, dir + "graph_options.png");

  libfiles::CMaterial m;
  m.code = "A106B";
  m.description = "Carbon steel";
  m.density = 7833;
  m.base_temperature = 20;
  m.modulus_temps.fill(static_cast<float>(libfiles::UnsetValue));
  m.modulus.fill(static_cast<float>(libfiles::UnsetValue));
  m.expansion_temps.fill(static_cast<float>(libfiles::UnsetValue));
  m.expansion.fill(static_cast<float>(libfiles::UnsetValue));
  for (int i = 0; i < 5; ++i) {
    m.modulus_temps[i] = 20 + 100 * i;
    m.modulus[i] = 203 - 8 * i;
  }
  uilib::CMaterialDlg material(nullptr, &m);
  Save(material, dir + "material.png");

  uilib::PrintViewSettings p;
  uilib::CPrintViewDlg print(nullptr, &p, true);
  Save(print, dir + "print_view.png");
  uilib::BitmapSettings b;
  uilib::CBitmapDlg bitmap(&b, false);
  Save(bitmap, dir + "bitmap.png");
  uilib::CColourMapDlg colours(nullptr);
  Save(colours, dir + "colour_maps.png");
  uilib::CUserViewsDlg views(nullptr, "SNAPSHOT");
  Save(views, dir + "user_views.png");
  return 0;
}
