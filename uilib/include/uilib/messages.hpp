// Numbered message texts of the library's dialogs.
#pragma once
#include <string>

namespace uilib {

// The text of message n, or "Error - message <n> not recognised".
std::string GetLibraryMessage(int n);

}  // namespace uilib
