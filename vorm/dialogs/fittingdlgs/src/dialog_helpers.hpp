// Small helpers that the fitting dialogs share: a drop list's selected text, selecting an entry by
// its trimmed text, whether a library value is given, and a catalogue message over a dialog.
#pragma once

#include <QComboBox>
#include <string>

#include "libfiles/common.hpp"
#include "uilib/text.hpp"
#include "vormbase/message_catalogue.hpp"

namespace fittingdlgs {

// The selected entry's text; empty when nothing is selected.
inline std::string SelectedText(const QComboBox* box) {
  return box->currentIndex() < 0 ? std::string() : box->currentText().toStdString();
}

// Selects the entry that reads `text` without its surrounding blanks (none when there is none).
inline void SelectTrimmed(QComboBox* combo, const std::string& text) {
  combo->setCurrentIndex(combo->findText(QString::fromStdString(uilib::Trimmed(text)), Qt::MatchExactly));
}

inline bool Given(double v) { return !libfiles::IsUnset(v); }

inline void Message(QWidget* owner, int code, const std::string& detail = {}) {
  vormshell::ShowCatalogueMessage(owner, code, detail);
}

}  // namespace fittingdlgs
