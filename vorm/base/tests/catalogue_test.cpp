#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "uiwidgets/dialog_testing.hpp"
#include "vormbase/message_catalogue.hpp"

using vormshell::MessageCatalogue;

TEST(MessageCatalogue, TextsByCode) {
  EXPECT_EQ(MessageCatalogue(1), "Please enter the magnitude of the cold pull.");
  EXPECT_EQ(MessageCatalogue(64), "Please enter a label name of 8 characters or less.");
  EXPECT_EQ(MessageCatalogue(260),
            "The negative delection field is for limit stop supports only.\n"
            "For a linear support with negative deflection, enter a signed value\n"
            "in the first deflection field.");
  // Texts are kept as written, spelling and missing full stops included.
  EXPECT_EQ(MessageCatalogue(30), "Pleases choose the loadset type (W, M, T, D or Z).");
  EXPECT_EQ(MessageCatalogue(16), "Sustained/occasional combinations need the SIF multiplier");
  EXPECT_EQ(MessageCatalogue(186), "Error - tee found at at non-junction. Please contact TALV support.");
  // Except where a slip changes what the sentence says to the engineer.
  EXPECT_EQ(MessageCatalogue(21), "The NIDW case should be selected if a sustained case is specified.");
  EXPECT_EQ(MessageCatalogue(187), "Connectivity failure in TDatagenProjection");
  EXPECT_EQ(MessageCatalogue(246),
            "Please enter the maximum number of undo commands to be remembered,\nin the range 5 to 100.");
}

TEST(MessageCatalogue, LineBreaksOfTheLongerTexts) {
  const std::string t = MessageCatalogue(227);
  EXPECT_EQ(t.rfind("The following constraint types are available:\n T (translational)\nR (rotational)\n", 0), 0u);
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 6);
  const std::string s = MessageCatalogue(260);
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 2);
}

TEST(MessageCatalogue, CodesOutsideTheTable) {
  struct Case {
    int code;
    const char* text;
  };
  for (const Case& c : {Case{0, "Error - message 0 not recognised"}, Case{-5, "Error - message -5 not recognised"},
                        Case{261, "Error - message 261 not recognised"},
                        Case{999, "Error - message 999 not recognised"},
                        Case{1234567, "Error - message 1.23457e+06 not recognised"}}) {
    EXPECT_EQ(MessageCatalogue(c.code), c.text) << c.code;
  }
}

TEST(MessageCatalogue, EveryCodeFrom1To260HasItsOwnText) {
  std::set<std::string> texts;
  for (int code = 1; code <= 260; ++code) {
    const std::string t = MessageCatalogue(code);
    EXPECT_FALSE(t.empty()) << code;
    EXPECT_NE(t.rfind("Error - message ", 0), 0u) << code;
    texts.insert(t);
    EXPECT_EQ(MessageCatalogue(code), t) << "the same text at every call";
  }
  EXPECT_EQ(texts.size(), 260u);
}

TEST(MessageCatalogue, ShownUnderTheInstructionWithTheOwnersTitle) {
  uilib::dlgtest::DialogTestEnv env;
  QWidget owner;
  owner.setWindowTitle("Undo Options");
  vormshell::ShowCatalogueMessage(&owner, 64, "VORM");
  vormshell::ShowCatalogueMessage(&owner, 1, "");
  ASSERT_EQ(env.ui.shown().size(), 2u);
  const plat::ShownBox& q = env.ui.shown()[0];
  EXPECT_EQ(q.kind, plat::ShownBox::Kind::Question);
  EXPECT_EQ(q.text, MessageCatalogue(64));
  EXPECT_EQ(q.instruction, "VORM");
  EXPECT_EQ(q.caption, "Undo Options");
  ASSERT_EQ(q.buttons.size(), 1u);
  EXPECT_EQ(q.buttons[0].caption, "OK");
  EXPECT_FALSE(q.show_cancel);
  const plat::ShownBox& m = env.ui.shown()[1];
  EXPECT_EQ(m.kind, plat::ShownBox::Kind::Message);
  EXPECT_EQ(m.caption, "Undo Options");
  EXPECT_EQ(m.style, plat::MB_OK);
}
