// The input validator's checks and its translation of the analysis input into the binary
// model file.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "inpcards/reader.hpp"
#include "statics/binmodel.hpp"

namespace freeval {

struct Summary {
  int design_code = 1;         // row of the design-code table
  int branches = 0, labels = 0, loadcases = 0, constraints = 0, limit_stops = 0;
  int anchors = 0, loops = 0, tees = 0, specials = 0, combinations = 0;
  std::vector<std::string> loadcase_names;   // as stored in the model file
  std::vector<int> walk;                     // branch index list (signed positions)
};

struct Outcome {
  inpcards::Findings findings;               // the reader's, then the checks'
  std::optional<binmodel::Model> model;      // only when there is no error
  bool asme3 = false;                        // the job's design code is ASME III
  Summary summary;
};

// Checks the input read and, when it holds no error, builds the model file's contents.
Outcome validate(const inpcards::ReadResult& input);
// The same for a caller that no longer needs the pieces read: each branch's pieces are given back
// as soon as its records are built, so that they and the model do not take room at once. The
// input keeps everything else.
Outcome validate_and_release(inpcards::ReadResult& input);

// A load case name as the model file holds it: its first 8 characters; and the warning that
// names a name cut so (empty for a name held whole).
std::string model_loadcase_name(const std::string& name);
std::string loadcase_name_cut(const std::string& name);

// Design-code table row for the options card's code name and edition; 1 for no code; 0 when the
// edition is not in the table.
int design_code_row(const std::string& code, const std::string& edition);

}  // namespace freeval
