// The matching rules of the branch selection by data.
#pragma once

namespace vormgroups {

// A listed value a and a model value b are close when their difference, relative to b (or to a
// when b is about zero; absolute when both are), lies strictly below 1e-5.
bool ValuesClose(double a, double b);

}  // namespace vormgroups
