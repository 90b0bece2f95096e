#include "uilib/messages.hpp"

#include <map>

namespace uilib {

std::string GetLibraryMessage(int n) {
  static const std::map<int, std::string> catalogue{
      {1, "Please enter values for the range."},
      {2, "Please enter the number of steps (greater than zero)."},
      {3, "Please enter the material description."},
      {4, "Please enter the material code, of 8 characters or less."},
      {5, "Please enter the material density."},
      {6, "Please enter the base temperature"},
      {7, "Please enter the circumferential Poisson's ratio"},
      {8, "Please enter a name for the new colour map."},
      {9, "Please enter the left, right, top and bottom margins."},
      {10, "Unable to find the selected view. Please contact TALV support."},
      {11, "The supplied data is not valid, unable to display graph."},
      {12, "The password is incorrect."},
      {13, "The new password and the confirmation do not match."},
      {14, "The password has been modified."},
      {15, "Warning: there are no colour maps loaded."},
      {16, "Printing complete."},
      {17, "No library password has been set yet. Please enter the password that is to protect the component "
           "libraries."},
      {18, "The password you entered becomes the library password: it will be asked for every change of the "
           "component libraries. Do you want to set it?"},
  };
  auto it = catalogue.find(n);
  if (it == catalogue.end() || it->second.empty())
    return "Error - message " + std::to_string(n) + " not recognised";
  return it->second;
}

}  // namespace uilib
