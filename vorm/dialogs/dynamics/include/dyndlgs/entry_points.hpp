// The entry points of the editor's "&Dynamics" menu: one function per command, each running its
// dialog over the frame, and the installation of their table into the model dialogs' table of
// entry points that the main frame's commands call.
#pragma once
#include <vector>

#include "modeldlgs/entry_points.hpp"

class QWidget;

namespace dyndlgs {

// "&Parameters..." (1102), "&Response spectra..." (1103), "&SRS loadcases..." (1104),
// "SRS &combinations" (1105), "Seismic r&afts..." (1106), "&MRS loadcases..." (1107),
// "&Forcing functions..." (1108), "&Load definitions..." (1109), "File &management..." (32926).
bool RunDynamicsParameters(QWidget* frame);
bool RunResponseSpectra(QWidget* frame);
bool RunSrsLoadcases(QWidget* frame);
bool RunSrsCombinations(QWidget* frame);
// The list; "&New..." and "&Edit..." leave the modeless raft editor open over the frame.
bool RunSeismicRafts(QWidget* frame);
bool RunMrsLoadcases(QWidget* frame);
bool RunForcingFunctions(QWidget* frame);
bool RunLoadDefinitions(QWidget* frame);
bool RunTimeHistoryFiles(QWidget* frame);

const std::vector<modeldlgs::DialogEntry>& DynamicsDialogEntries();
// Adds the entries to the model dialogs' table (once is enough; again changes nothing).
void InstallDynamicsDialogs();

}  // namespace dyndlgs
