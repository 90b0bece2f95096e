// The surroundings of a fitting dialog test: the model dialogs' fixture (a current document
// built in code, scripted boxes, settings in memory) and acting on a nested modal dialog.
#pragma once
#include <QApplication>
#include <QTimer>
#include <functional>

#include "dlg_fixture.hpp"

namespace fittingdlgs_test {

using namespace modeldlgs_test;
using namespace vormdoc;

// Acts on the first modal table dialog of the template that opens (after its loop started).
inline void WhenModal(int template_id, std::function<void(uilib::CTableDialog&)> act) {
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act, template_id] {
    auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible() || d->TemplateId() != template_id) return;
    timer->stop();
    timer->deleteLater();
    act(*d);
  });
  timer->start();
}

inline void SetUnitText(TDoc& doc, int quantity, const std::string& unit) {
  TCurrentState s;
  doc.GetCurrentState(s);
  s.units[static_cast<std::size_t>(quantity)] = unit;
  doc.SetCurrentState(s);
}

}  // namespace fittingdlgs_test
