#include <array>

#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/reports/check_reports.hpp"
#include "uilib/text.hpp"

namespace oxrep {

using oxfw::Data;

namespace {

// As a standard stream writes a double: general notation, six significant digits.
std::string General(double v) { return uilib::DoubleToString(v); }

std::string AnalysisTypeText(int type) {
  switch (type) {
    case 1: return "Single Response Spectra";
    case 2: return "Multiple Response Spectra";
    case 3: return "Time History";
    default: return "Error";
  }
}

}  // namespace

void DynamicReport::Build() {
  const oxfw::Dynamics& d = Data::DynamicResults;
  Start("Dynamic Analysis Summary", oxfw::GetGfxInterface().GetResultsFileCaption());
  AddText("");

  BeginTable();
  const auto row = [this](const std::string& caption, const std::string& value, double width) {
    AddSpacerRow();
    SetRowBorders(false);
    AddCell(caption, 1.5, 0, 1);
    AddCell(value, width, 0, 1);
    NextRow();
  };
  row("Analysis type:", AnalysisTypeText(d.type), 2.0);
  row("Mass of system:", General(d.totalMass) + " " + d.massUnit, 1.0);
  row("Degrees of freedom:", General(d.degreesOfFreedom), 1.0);
  row("Number of masters:", General(d.masterCount), 1.0);
  row("Number of slaves:", General(d.slaveCount), 1.0);
  AddTable();

  // Participating masses in fixed notation with two decimals (97.50), never a rounded exponent.
  const auto masses = [this](const std::array<double, 3>& m) {
    BeginTable();
    SetRowBorders(false);
    AddCell("X", 0.7, 0, 0);
    AddCell("Y", 1.0, 0, 0);
    AddCell("Z", 1.0, 0, 0);
    NextRow();
    SetRowBorders(false);
    for (double v : m) AddNumberCell(v, 2, 1.0, 0, 0);
    NextRow();
    AddTable();
  };
  SetFont("Arial", 10, 0, 1, 1);
  AddText(" ");
  AddText("Total participating masses based on summation of participation factors squared");
  masses(d.participatingMassFactors);
  AddText(" ");
  AddText("Total participating masses based on summation with full mass matrix");
  masses(d.participatingMassMatrix);
  Display();
}

}  // namespace oxrep
