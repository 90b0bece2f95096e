// The x-y graph of the shared library: one series drawn point to point with a cross at every
// point, two axes with ticks, value labels and grey grid lines, a title and the axis titles.
// The drawing goes through QPainter, so the screen, the printer and images share one path.
#pragma once
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "uilib/text.hpp"

class QPainter;
class QPrinter;

namespace uilib {

struct GraphPoint {
  double x = 0.0;
  double y = 0.0;
};

// The points of a graph (owned by the caller; the graph only reads them).
struct GraphData {
  std::vector<GraphPoint> points;
  bool log_x = false;  // x plotted as its base-10 logarithm
  bool log_y = false;
  bool whole_x = false;  // x values are whole numbers (node numbers): its ticks step by whole numbers
};

// Titles, ranges, ticks and print options. On a logarithmic axis minimum and maximum are
// exponents. Four options are the user's preferences kept in "Graph.ini": the constructor loads
// them; they are written only by Save (the options dialog saves them on OK).
struct GraphSettings {
  GraphSettings();  // the defaults, then Load()

  WideText title;            // also the graph dialog's caption and the print job's name
  WideText vertical_title;   // along the left edge, reading upward
  WideText horizontal_title; // under the plot area, ending at its right edge
  bool monochrome = false;   // printed series and crosses in black
  bool grid_lines = true;    // grid lines on paper (the screen always has them)
  double x_max = 100.0;
  double x_min = 0.0;
  double y_max = 100.0;
  double y_min = 0.0;
  std::int32_t x_ticks = 0;  // tick positions, both ends included (steps + 1)
  std::int32_t y_ticks = 0;
  std::int32_t line_width = 1;  // printed series line and crosses, device pixels
  std::int32_t cross_size = 1;  // printed crosses, in half label-font heights; 0: no crosses

  // Reads the four options from section "Graph" of "Graph.ini" in the user data folder; absent
  // keys (or no file) give line width 1, cross size 1, colour, grid lines printed.
  void Load();
  // Writes the four options; false when the file could not be written (the text in *error).
  bool Save(std::string* error = nullptr) const;
};

inline constexpr const char* kGraphIniFile = "Graph.ini";
inline constexpr const char* kGraphIniSection = "Graph";

// Rounded ranges and tick counts for both axes from the data (on a whole-number axis the steps are
// whole numbers, the halving of a step stopping where it would leave them); false when there are no points
// or a value of 0 or less lies on a logarithmic axis (a range already written stays written),
// or a value is not finite.
bool AutoScaleGraph(const GraphData& data, GraphSettings& settings);

// Draws the whole graph into the rectangle of the painter's device. The rectangle's left and top
// only shorten the usable width and height (positions are relative to the painter's origin).
// The printing flag applies the print options (line width, monochrome, grid lines, cross size).
void DrawGraph(QPainter& p, const QRect& rect, const GraphData& data, const GraphSettings& settings,
               bool printing);

// The graph on one printer page less one inch on each side. False when the painter could not
// start on the printer; the reason is reported through the UI services.
bool PrintGraphPage(QPrinter& printer, const GraphData& data, const GraphSettings& settings);

// The graph window: white, framed in black, drawn from the data and settings it points at.
class SGraph : public QWidget {
 public:
  explicit SGraph(QWidget* parent = nullptr);

  bool AutoScale();
  void Draw(QPainter& p, const QRect& rect);
  // The print dialog, then the graph on one page; false only when the dialog is cancelled.
  bool Print();
  bool IsPrinting() const { return printing_; }
  QSize sizeHint() const override { return QSize(600, 420); }

  // The series and settings to draw; the owner keeps both alive while the window exists.
  void SetData(const GraphData* d, GraphSettings* s) {
    data_ = d;
    settings_ = s;
  }
  const GraphData* Data() const { return data_; }
  GraphSettings* Settings() const { return settings_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  bool printing_ = false;
  const GraphData* data_ = nullptr;  // not owned
  GraphSettings* settings_ = nullptr;  // not owned
};

}  // namespace uilib
