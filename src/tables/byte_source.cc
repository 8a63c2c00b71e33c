/*
 * Both opens use the same pending mode and return the file layer's result.
 */
#include "tables/byte_source.h"

namespace vamro {

int FileByteSource::Open(std::string_view name) { return file_.Open(name, IoMode::kPending); }

int StdinByteSource::Open() { return file_.OpenStandardInput(IoMode::kPending); }

}  // namespace vamro
