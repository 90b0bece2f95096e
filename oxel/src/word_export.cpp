/*
 * Exports pictures of the view to a word-processor document: for each label that the stepping mode
 * admits, it makes the label's point current, draws the view and hands the pictures to a
 * WordProcessor. That object comes from a replaceable factory, whose default wraps the reports'
 * document writer and its progress window. The calls run Connect, Open, then ShowProgress and
 * AddPicture for each label, and a connected processor is ended by Finish or Abandon.
 */
#include "word_export.hpp"

#include <exception>

#include "main_frame.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/reports/word_document.hpp"
#include "oxel/reports/word_wrapper.hpp"
#include "results/results.hpp"
#include "uigraphics/bitmap_dialogs.hpp"

namespace oxel {

namespace {

// The reports' document writer, asking before it appends to or replaces a document, with the
// progress window over the main window while the pictures go in.
class DocumentWriter : public WordProcessor {
 public:
  bool Connect() override { return word_.Connect(); }
  bool Open(const std::string& path) override { return word_.Open(path, true); }
  bool AddPicture(const QImage& picture) override { return word_.AppendPicture(picture); }
  bool Finish() override {
    // Closed before Quit, so the window is gone whether or not the document can be written.
    progress_.reset();
    return word_.Quit();
  }
  void Abandon() override {
    progress_.reset();
    word_.Abandon();
  }
  void ShowProgress(const std::string& text) override {
    // Made at the first text and reused for the later ones; Finish and Abandon both destroy it.
    if (!progress_) {
      progress_ = std::make_unique<oxrep::CWordDlg>(uilib::MainWindow());
      progress_->Open();
      progress_->show();
    }
    progress_->SetProgressText(text);
  }

 private:
  oxrep::CWordWrapper word_;
  std::unique_ptr<oxrep::CWordDlg> progress_;
};

WordProcessorFactory& Factory() {
  static WordProcessorFactory factory = [] { return std::make_unique<DocumentWriter>(); };
  return factory;
}

}  // namespace

WordProcessorFactory SetWordProcessorFactory(WordProcessorFactory factory) {
  // A moved-from std::function has an unspecified state, so the new factory is assigned straight
  // after. Callers pass the returned one back in to restore it.
  WordProcessorFactory previous = std::move(Factory());
  Factory() = std::move(factory);
  return previous;
}

bool HasWordProcessor() { return static_cast<bool>(Factory()); }

// An empty factory gives null instead of throwing std::bad_function_call; SaveAllToWord treats
// null like a failed Connect.
std::unique_ptr<WordProcessor> MakeWordProcessor() { return Factory() ? Factory()() : nullptr; }

std::string WordDocumentName(const std::string& modelName, int steppingMode) {
  return modelName + (steppingMode == 5 ? "_Anchors" : "_Constraints") + ".docx";
}

bool CMainFrame::SaveAllToWord() {
  auto& gfx = oxfw::GetGfxInterface();
  // Declared outside the try so that the handler can still abandon it; it is null there if the
  // factory itself threw.
  std::unique_ptr<WordProcessor> word;
  // No failure leaves the command: a document that cannot be made ends with message 8 and the
  // old file (if any) untouched.
  try {
    word = MakeWordProcessor();
    if (!word || !word->Connect()) {
      ShowCatalogueMessage(7, "");
      return false;
    }
    uilib::BitmapSettings options;
    options.Load("OXEL");
    options.SetFileName(WordDocumentName(gfx.GetModelName(), gfx.GetSteppingMode()));
    uilib::CBitmapDlg dlg(&options, true);
    if (runDialog(dlg) != uilib::kIdOk) {
      word->Abandon();
      return false;
    }
    if (!word->Open(options.FileName())) {
      word->Abandon();
      ShowCatalogueMessage(8, "");
      return false;
    }
    word->ShowProgress("Initialising");
    // Saved before the clipboard flag is cleared, so the user's stored choice survives while this
    // run's pictures do not ask for the clipboard.
    options.Save("OXEL");
    options.copy_to_clipboard = 0;
    const int mode = gfx.GetSteppingMode();
    // Mode 5 keeps labels with support 1 and mode 6 those with support 2; in any other mode kind
    // is 0 and every label passes.
    const int kind = mode == 5 ? 1 : mode == 6 ? 2 : 0;
    bool complete = true;
    for (const results::ResultLabel& l : oxfw::Data::Job.GetResultModel().labels) {
      if (kind != 0 && l.support != kind) continue;
      word->ShowProgress("Label " + l.text);
      gfx.MoveToPoint(l.point);
      for (const QImage& picture :
           PagePicturesOf(options, oxrep::PicturePageWidthPixels(), oxrep::PicturePageHeightPixels()))
        if (!word->AddPicture(picture)) {
          // The break leaves only this label's pictures; the flag then ends the label loop and
          // sends the document to Abandon, even if earlier pictures went in.
          complete = false;
          break;
        }
      if (!complete) break;
    }
    if (!complete) {
      word->Abandon();
    } else if (word->Finish()) {
      ShowCatalogueMessage(9, "");
      return true;
    }
  } catch (const std::exception&) {
    if (word) word->Abandon();
  }
  ShowCatalogueMessage(8, "");
  return false;
}

}  // namespace oxel
