// Standard error. Text is code page 865: on a terminal it is shown as
// UTF-8 (control bytes as their glyphs, so text from a file cannot drive the terminal);
// redirected, the bytes go out untouched, as on standard output, unless WriteTextIn
// (terminal.h) has chosen an encoding for all text. Each call is written at once; a failed
// write is ignored, since there is nowhere left to report it.
#ifndef VAMRO_PLATFORM_ERROR_OUTPUT_H_
#define VAMRO_PLATFORM_ERROR_OUTPUT_H_

#include <string>
#include <string_view>

namespace vamro {

// Writes the text and a line end ("\n") to standard error.
void ErrorLine(std::string_view cp865);

// Test seam: while set, standard error goes to this string instead, as if redirected.
void CaptureStderrForTesting(std::string* sink);

}  // namespace vamro

#endif  // VAMRO_PLATFORM_ERROR_OUTPUT_H_
