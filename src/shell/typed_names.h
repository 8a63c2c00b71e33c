// The names of --names and --columns as the user typed them. The parameters reach the options
// as code page 865, a letter it lacks as "?" (and every letter typed under an ISO-8859-1
// locale too, as the parameters are read as UTF-8); a name must never become "?" unseen. So
// these two values are read again from the parameters in the locale's encoding, as UTF-8,
// which the real-table reader takes and checks, refusing a letter code page 865 lacks with
// the name.
#ifndef VAMRO_SHELL_TYPED_NAMES_H_
#define VAMRO_SHELL_TYPED_NAMES_H_

#include <string>
#include <vector>

#include "shell/command_options.h"
#include "util/output_encoding.h"

namespace vamro {

// The parameters as UTF-8: the exact bytes of each of `exact` (ExactProgramArguments: on
// Windows the wide command line, as UTF-8) in `locale`'s encoding, or each of `args` (code
// page 865) when `exact` does not hold them all.
std::vector<std::string> TypedParameters(const std::vector<std::string>& args,
                                         const std::vector<std::string>& exact,
                                         OutputEncoding locale);

// For --to-table and --info, puts the names of --names and the entries of --columns, read
// from `typed` (the same parameters as TypedParameters gives them), into options.reading as
// UTF-8. The plain form's rule (--to-table --delimiter blank) takes --names as code page 865:
// its names then replace options.names. Returns "", or the refusal (behind "--names: ") of names that code
// page 865 cannot hold, for that rule, which has no check of its own.
std::string TakeTypedNames(CommandLineOptions& options, const std::vector<std::string>& typed);

}  // namespace vamro

#endif  // VAMRO_SHELL_TYPED_NAMES_H_
