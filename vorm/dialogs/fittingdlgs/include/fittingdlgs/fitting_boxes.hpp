// The fitting choice lists of the in-line fitting dialogs: fitting names of one kind, the nominal
// sizes a fitting (and a second one) offers, and the ratings at a nominal size. Each fills itself
// from the fitting library, then the job's own fitting table; a fill selects nothing.
#pragma once
#include <QComboBox>
#include <string>

namespace fittingdlgs {

class TFittingNameBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // The kind letter of the names listed ("F", "V", "R"); empty: every fitting.
  std::string kind;
  void Fill();
};

class TFittingNominalBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::string name, second;  // an empty second name: no second fitting
  // Nothing without a name; with a second name only the sizes both offer; in nominal size order.
  void Fill();
};

class TFittingRatingBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::string name, nominal, second;
  // Nothing without a name and a size; with a second name only the ratings both offer there.
  void Fill();
};

// Selects the item of exactly that text; clears the selection when there is none.
void SelectExact(QComboBox* box, const std::string& text);

}  // namespace fittingdlgs
