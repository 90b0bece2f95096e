// Reader of the analysis input file: every section and card that the editor's input writer
// writes, with its blank fields and the values and units remembered from earlier cards.
//
// The reader checks what the cards themselves say: known keys, section order, field counts,
// numbers that read, units that are known, required fields, and the groups that must be
// complete (special part rows, spectrum points). Whether the model they describe holds
// together (labels, connectivity, load cases named) is for the caller to check on the Job.
#pragma once
#include <istream>
#include <string_view>
#include <vector>

#include "inpcards/cards.hpp"
#include "inpcards/job.hpp"

namespace inpcards {

// One line of the file as read (a card once its key and fields have been taken in).
struct CardLine {
  int line = 0;
  std::string raw;
};

struct ReadResult {
  Job job;
  std::vector<CardLine> cards;   // every line of the file, in order
  Findings findings;
};

ReadResult read_input(std::istream& in);
ReadResult read_input_text(std::string_view text);

}  // namespace inpcards
