// The editor's help: the help file "vorm" and the topics of the help identifiers that its
// dialogs carry. Pages are opened by the library's help service from the data folder's help
// folder ("vorm/html/<topic>.htm").
#pragma once
#include <utility>
#include <vector>

namespace vormshell {

// Help identifiers that name a task rather than one dialog class.
inline constexpr int kHelpContents = 1;
inline constexpr int kHelpAnalysisRun = 90;
inline constexpr int kHelpHangerSelectionRun = 91;

// The rows in the order they are entered (ascending identifier, 56 after 98).
const std::vector<std::pair<int, const char*>>& HelpTopicEntries();
// Sets the help file to "vorm" and enters every row; the main frame calls it once before any
// dialog opens.
void BuildHelpTopicTable();

}  // namespace vormshell
