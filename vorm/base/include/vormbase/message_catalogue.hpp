// The editor's numbered validation and warning messages, and their one way onto the screen.
#pragma once
#include <string>

class QWidget;

namespace vormshell {

// The text of message `code` (1 to 260); any other code gives "Error - message <code> not
// recognised", the code written as a default-formatted number.
std::string MessageCatalogue(int code);

// Shows the message in the shared message box over the owner, captioned with the owner's window
// title; a non-empty instruction becomes the main instruction line above the text.
void ShowCatalogueMessage(QWidget* owner, int code, const std::string& instruction);

}  // namespace vormshell
