#include "util/real6.h"

namespace vamro {

double Real6ToDouble(const Real6&) { return 0; }
bool DoubleToReal6(double, Real6& out) { out = {}; return true; }
Real6 ToReal6(double, std::source_location) { return {}; }
int CompareReal6(const Real6&, const Real6&) { return 0; }

}  // namespace vamro
