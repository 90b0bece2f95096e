#include <algorithm>

#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/result_form.hpp"
#include "oxel/reports/check_reports.hpp"
#include "results/results.hpp"
#include "uilib/text.hpp"

namespace oxrep {

using oxfw::Data;

namespace {

// The values of the Appendix H result record the report prints.
constexpr int kSide1Total = 3, kSide2Total = 8, kGoverningTotal = 10, kGoverningRatio = 11;

}  // namespace

void AppHReport::Build() {
  oxfw::GfxInterface& gfx = oxfw::GetGfxInterface();
  Start("Appendix H Report", gfx.GetResultsFileCaption());
  AddText("");

  BeginBorderedTable();
  AddCell("Label", 0.9, 0, 1);
  AddCell("Loadcase", 0.9, 0, 1);
  AddCell("Stress" + Data::GetUnitLabel(4), 1.0, 0, 0);
  AddCell("Ratio", 1.0, 0, 0);
  AddCell("Result", 1.0, 0, 0);
  NextRow();
  SetPlainTableFont();

  const std::vector<std::string> cases = Data::GetAppHCaseNames();
  // A getter that meets an index out of range shows one message, not one per row.
  oxfw::OneMessageScope oneMessage;
  for (int label = 0; label < gfx.GetLabelCount(); ++label) {
    results::ResultLabel l;
    if (!gfx.GetLabel(label, l)) continue;
    const int entry = Data::FindAppHEntry(label);
    if (entry < 0) continue;
    const std::string text = uilib::Trimmed(l.text);
    bool first = true;
    for (std::size_t c = 0; c < cases.size(); ++c) {
      // Each case starts from undefined values, so that a case that cannot be read never shows
      // the figures of the case before it.
      double r[12];
      std::fill(r, r + 12, results::kUndefined);
      const bool read = Data::GetAppendixHResult(entry, static_cast<int>(c), r);
      SetRowBorders(false);
      AddCell(first ? text : std::string(), 0.9, 0, 1);
      first = false;
      AddCell(cases[c], 0.9, 0, 1);
      const double ratio = r[kGoverningRatio];
      if (!read || results::IsUndefined(ratio)) {
        // No figures and no verdict.
      } else if (ratio >= 0) {
        AddNumberCell(r[kGoverningTotal], 1, 1.0, 0, 0);
        AddNumberCell(ratio, 2, 1.0, 0, 0);
        AddCell(ratio < 1.0 ? "PASS" : "**FAIL**", 1.0, 0, 0);
      } else {
        AddNumberCell(r[kSide1Total], 1, 1.0, 0, 0);
        AddCell(" ", 1.0, 0, 0);
        AddCell("TO CHECK", 1.0, 0, 1);
        NextRow();
        SetRowBorders(false);
        AddCell("", 0.9, 0, 1);
        AddCell("", 0.9, 0, 1);
        AddNumberCell(r[kSide2Total], 1, 1.0, 0, 0);
        AddCell(" ", 1.0, 0, 0);
        AddCell("TO CHECK", 1.0, 0, 1);
      }
      NextRow();
    }
    SetRowBorders(false);
    AddCell(" ", 0.5, 0, 1);
    NextRow();
  }
  AddTable();
  Display();
}

}  // namespace oxrep
