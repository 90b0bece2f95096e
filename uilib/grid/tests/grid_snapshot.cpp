// Draws a small loadcase grid and saves it as a PNG (argument 1, default /tmp/grid.png), so that
// its look can be checked by eye under a display server; with argument 2, also the open
// drop-down list of a choice cell.
#include <QApplication>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include "grid/sgrid.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/grid.png");
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* grid = new uilib::SGrid(&window);
  layout->addWidget(grid);
  using uilib::ColumnDescription;
  auto col = [](const char16_t* h, int width, int kind, int drop, int left) {
    ColumnDescription d;
    d.heading = h;
    d.width = width;
    d.kind = kind;
    d.drop_down = drop;
    d.left_aligned = left;
    return d;
  };
  grid->Setup(4, 6, 90, 30, {"Weight", "Pressure", "Thermal 1", "Thermal 2", "Wind", "Seismic"},
              {col(u"Loadcase", 90, 0, 0, 1), col(u"Factor", 60, 1, 0, 0), col(u"Temperature\n(C)", 80, 1, 0, 0),
               col(u"Kind", 90, 3, 1, 1), col(u"Note", 120, 0, 0, 1)});
  const char* values[6][4] = {{"1", "", "Sustained", "dead weight"}, {"1.5", "", "Sustained", ""},
                              {"1", "250", "Expansion", "hot"},     {"1", "-20", "Expansion", "cold"},
                              {"0.8", "", "Occasional", ""},       {"1", "", "Occasional", "locked row"}};
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 4; ++c) grid->SetCellText(c, r, values[r][c], false);
  grid->SetCellColours(1, 2, uilib::Rgb(200, 0, 0), uilib::Rgb(255, 240, 200));
  grid->SetRowLocked(5, 1);
  grid->FitToRows(5);
  window.show();
  grid->SelectCell(0, 1, true);
  app.processEvents();
  bool ok = window.grab().save(out);
  if (argc > 2) {
    QObject::connect(grid, &uilib::SGrid::dropListRequested, grid,
                     [](int, int, int, std::vector<uilib::DropItem>* items) {
                       items->push_back({"Sustained", uilib::Rgb(0, 0, 0), 1});
                       items->push_back({"Expansion", uilib::Rgb(0, 0, 0), 1});
                       items->push_back({"Occasional", uilib::Rgb(200, 0, 0), 2});
                     });
    grid->SelectCell(2, 2, true);
    grid->OpenDropList();
    app.processEvents();
    ok = ok && grid->DropList()->grab().save(QString::fromLocal8Bit(argv[2]));
  }
  return ok ? 0 : 1;
}
