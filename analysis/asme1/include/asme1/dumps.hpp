// The page header of the ASME III listings and the dumps of the loads the stress equations used:
// the static end forces and moments of every pipe piece, and the shock loads of the dynamics
// results with the moments of the branch connections.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "statics/sv1layout.hpp"

namespace BPV_MODULE {

// A new listing page with the common header; PAR.line = 4.
void PGHEAD();

void TITLD();
// The force and moment dump over every branch and piece.
void DUMPF(const std::vector<sv1::Label>& NAME);
// The lines of the current piece; `last` when it is the last piece of the dump.
void OUTD(const std::vector<sv1::Label>& NAME, const std::vector<float>& F12, std::int32_t IN, bool last);

void TITLDF();
void TITLDM();
// The shock-load dump from the .DV1.
void DUMPDF(const std::vector<std::int32_t>& KASDYN);
void OUTDM(const std::vector<std::int32_t>& KASDYN, std::int32_t IN, bool last_branch);

// The branch line of the dumps and the Eq. 9 listing: "BRANCH:" with the number and both labels.
void BRANCH_LINE(std::int32_t IN);
// Force and length labels of the job's unit system.
const char* FORCE_LABEL();
const char* LONG_LENGTH_LABEL();
const char* PIECE_TYPE_NAME(std::int32_t ippty);

}  // namespace BPV_MODULE
