// The report base of the results program: the report builder with the spacer row and the two
// table fonts that the result reports use.
#pragma once
#include "report/report_builder.hpp"

namespace oxfw {

class OxelReport : public rep::ReportBuilder {
 public:
  using rep::ReportBuilder::ReportBuilder;
  // One blank cell of width 0.5 (left, the remembered height) in a row without borders.
  void AddSpacerRow();
  void SetPlainTableFont();  // Arial 9 regular
  void SetBoldTableFont();   // Arial 9 bold
};

}  // namespace oxfw
