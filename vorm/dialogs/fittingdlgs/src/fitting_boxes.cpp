#include "fittingdlgs/fitting_boxes.hpp"

namespace fittingdlgs {

void SelectExact(QComboBox* box, const std::string& text) {
  box->setCurrentIndex(box->findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

}  // namespace fittingdlgs
