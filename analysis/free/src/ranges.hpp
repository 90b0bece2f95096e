// The validator's checks of the values a quantity can take (valueranges): sizes of the pipe
// pieces, allowables of the load cases and the factors of the code compliance cards.
#pragma once
#include "inpcards/cards.hpp"
#include "inpcards/job.hpp"

namespace freeval {

// An error of each card whose value lies beyond its quantity's range, naming the card, the
// field and the range; a value remembered on later cards is named on the card that wrote it.
void check_value_ranges(const inpcards::Job& job, inpcards::Findings& findings);

}  // namespace freeval
