#include <gtest/gtest.h>

#include "uilib/messages.hpp"

using namespace uilib;

TEST(LibraryMessages, TextsStandAsListed) {
  EXPECT_EQ(GetLibraryMessage(12), "The password is incorrect.");
  EXPECT_EQ(GetLibraryMessage(1), "Please enter values for the range.");
  EXPECT_EQ(GetLibraryMessage(6), "Please enter the base temperature");
  EXPECT_EQ(GetLibraryMessage(7), "Please enter the circumferential Poisson's ratio");
  EXPECT_EQ(GetLibraryMessage(16), "Printing complete.");
}

TEST(LibraryMessages, UnknownNumbersAreNamed) {
  for (int n : {0, -3, 19})
    EXPECT_EQ(GetLibraryMessage(n), "Error - message " + std::to_string(n) + " not recognised");
  EXPECT_EQ(GetLibraryMessage(19), "Error - message 19 not recognised") << "asking once does not add a text";
}
