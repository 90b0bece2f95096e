#include "word_export.hpp"

#include "main_frame.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/results/results.hpp"
#include "uigraphics/bitmap_dialogs.hpp"

namespace oxel {

namespace {

WordProcessorFactory& Factory() {
  static WordProcessorFactory factory;
  return factory;
}

}  // namespace

WordProcessorFactory SetWordProcessorFactory(WordProcessorFactory factory) {
  WordProcessorFactory previous = std::move(Factory());
  Factory() = std::move(factory);
  return previous;
}

bool HasWordProcessor() { return static_cast<bool>(Factory()); }

std::unique_ptr<WordProcessor> MakeWordProcessor() { return Factory() ? Factory()() : nullptr; }

std::string WordDocumentName(const std::string& modelName, int steppingMode) {
  return modelName + (steppingMode == 5 ? "_Anchors" : "_Constraints") + ".docx";
}

bool CMainFrame::SaveAllToWord() {
  auto& gfx = oxfw::GetGfxInterface();
  std::unique_ptr<WordProcessor> word = MakeWordProcessor();
  if (!word || !word->Connect()) {
    ShowCatalogueMessage(7, "");
    return false;
  }
  uilib::BitmapSettings options;
  options.Load("OXEL");
  options.SetFileName(WordDocumentName(gfx.GetModelName(), gfx.GetSteppingMode()));
  uilib::CBitmapDlg dlg(&options, true);
  if (runDialog(dlg) != uilib::kIdOk) return false;
  if (!word->Open(options.FileName())) {
    ShowCatalogueMessage(8, "");
    return false;
  }
  options.Save("OXEL");
  options.copy_to_clipboard = 0;
  const int mode = gfx.GetSteppingMode();
  const int kind = mode == 5 ? 1 : mode == 6 ? 2 : 0;
  for (const oxres::ResultLabel& l : oxres::GetResultModel().labels) {
    if (kind != 0 && l.support != kind) continue;
    gfx.MoveToPoint(l.point);
    word->AddPicture(BitmapOf(options));
  }
  word->Finish();
  ShowCatalogueMessage(9, "");
  return true;
}

}  // namespace oxel
