// The plain form of the shortest text of a six-byte real (util/real_shortest.h), which the
// integer one must agree with byte for byte: candidates built as strings from the decimal
// digits of the rounding interval's ends and read back with TextToReal. Built for the tests,
// the fuzz targets and the benchmarks; the program does not contain it.
#ifndef VAMRO_REFERENCE_REAL_SHORTEST_REFERENCE_H_
#define VAMRO_REFERENCE_REAL_SHORTEST_REFERENCE_H_

#include <string>

#include "util/real6.h"

namespace vamro {

std::string ShortestRealTextReference(const Real6& x);

}  // namespace vamro

#endif  // VAMRO_REFERENCE_REAL_SHORTEST_REFERENCE_H_
