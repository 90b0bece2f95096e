// The analysis common library in one include.
#pragma once
#include "talv/design_codes.hpp"
#include "talv/prog_info.hpp"
#include "talv/talv_types.hpp"
#include "talv/text_types.hpp"
#include "talv/tllib.hpp"
#include "talv/utils.hpp"
#include "talv/virtual_arrays.hpp"
