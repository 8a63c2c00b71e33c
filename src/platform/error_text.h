// Danish texts for failures: the system's reason for an errno value, the meaning of a DOS
// error number, and the one line that names a file whose operation stopped the program.
// Every text is code page 865.
#ifndef VAMRO_PLATFORM_ERROR_TEXT_H_
#define VAMRO_PLATFORM_ERROR_TEXT_H_

#include <string>
#include <string_view>

namespace vamro {

// The reason for a system error code (errno), such as "disken er fuld". A code without a
// text of its own gives a general text holding the number.
std::string SystemErrorText(int system_error);

// The meaning of a DOS error number of the run-time error report, such as "filen findes
// ikke" for 2. A number without a text of its own gives a general text holding it.
std::string DosErrorText(int dos_error);

// "Filen 'NAME' kunne ikke skrives: disken er fuld." for a failed operation on `file` that
// gave the DOS error number `dos_error` and the system's `system_error` (0 when the system
// gave none; the DOS number's meaning is then the reason). The verb follows the number: a
// read error, a write error, or else the opening.
std::string FileErrorText(std::string_view file, int dos_error, int system_error);

}  // namespace vamro

#endif  // VAMRO_PLATFORM_ERROR_TEXT_H_
