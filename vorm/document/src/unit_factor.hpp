// The unit factors moved to the public header, for the views.
#pragma once
#include "vormdoc/unit_factor.hpp"
