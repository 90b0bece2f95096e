// The entry point of the main frame's "Code compliance..." (211): the dialog of the job's design
// code and edition, run modally over the frame; and the table of this library's entries.
#pragma once
#include <vector>

#include "modeldlgs/entry_points.hpp"

class QWidget;

namespace codedlg {

inline constexpr int kCodeComplianceCommand = 211;
// The B31.1 edition slot whose data has a record of its own (1980).
inline constexpr int kB31180Edition = 29;

// The template id of the dialog that the job's code and edition open; 0 when none does.
int CodeComplianceDialogId(int design_code, int edition);
// Runs that dialog; true when OK stored the data.
bool RunCodeCompliance(QWidget* frame);

// The code compliance command and the loadcase menu's dialogs (names, data, weight directions,
// friction, ASME III thermal data) by command id.
const std::vector<modeldlgs::DialogEntry>& CodeDialogEntries();
// The frame's slot of the modeless loadcase data window (command 702).
modeldlgs::CModeless*& LoadcaseDataSlot();
const modeldlgs::DialogEntry* FindCodeDialogEntry(int command);

}  // namespace codedlg
