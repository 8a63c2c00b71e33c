/*
 * Turns error numbers into Danish text by searching two constant tables, one keyed by errno and
 * one by DOS error number. A number missing from its table still gives a text, made from the
 * number itself, so a caller has something to show for any code. The line about a file draws on
 * both kinds of number: the DOS one picks the verb, and the reason comes from the errno table
 * unless the system gave no error.
 */
#include "platform/error_text.h"

#include <cerrno>

#include "platform/runtime.h"

namespace vamro {
namespace {

// Code page 865: \x91 is "æ", \x9B is "ø", \x86 is "å".
struct Text {
  int code;
  const char* text;
};

// The texts that both tables give.
constexpr char kAccessDenied[] = "adgang n\x91gtet";
constexpr char kWriteProtected[] = "disken er skrivebeskyttet";
// The literal is split because a hex escape takes in every hex digit after it: unsplit, the "b"
// and "e" of "ben" would be read as part of \x86.
constexpr char kNotOpen[] =
    "filen er ikke \x86"
    "ben";

constexpr Text kSystemTexts[] = {
    {ENOENT, "filen eller mappen findes ikke"},
    {ENOTDIR, "en del af stien er ikke en mappe"},
    {EACCES, kAccessDenied},
    {EPERM, "handlingen er ikke tilladt"},
    {EISDIR, "navnet er en mappe"},
    {EROFS, kWriteProtected},
    {ENOSPC, "disken er fuld"},
#ifdef EDQUOT  // not in the Windows C run-time
    {EDQUOT, "diskkvoten er brugt op"},
#endif
    {EFBIG, "filen er blevet for stor"},
    {EIO, "fejl ved l\x91sning eller skrivning p\x86 disken"},
    {ENAMETOOLONG, "navnet er for langt"},
    {ELOOP, "for mange symbolske links (en l\x9Bkke)"},
    {EMFILE,
     "programmet har for mange \x86"
     "bne filer"},
    {ENFILE,
     "systemet har for mange \x86"
     "bne filer"},
    {ENXIO, "enheden findes ikke eller er ikke klar"},
    {ENODEV, "enheden findes ikke"},
    {EPIPE, "modtageren har lukket forbindelsen"},
    {EBUSY, "filen eller enheden er optaget"},
    {ETXTBSY, "filen bruges af et k\x9Brende program"},
    {EEXIST, "filen findes allerede"},
    {EXDEV, "filen kan ikke flyttes til et andet filsystem"},
    {EBADF, kNotOpen},
    {EINVAL, "ugyldig handling"},
};

constexpr Text kDosTexts[] = {
    {kErrFileNotFound, "filen findes ikke"},
    {kErrPathNotFound, "stien findes ikke"},
    {kErrTooManyFiles,
     "for mange \x86"
     "bne filer"},
    {kErrAccessDenied, kAccessDenied},
    {kErrInvalidDrive, "drevet findes ikke"},
    {kErrNoMoreFiles, "ingen filer passer"},
    {kErrFileExists, "filen findes i forvejen"},
    {kErrReadPastEnd, "filen slutter f\x9Br tiden"},
    {kErrDiskWrite, "fejl ved skrivning til disken"},
    {kErrFileNotOpen, kNotOpen},
    {kErrWriteProtected, kWriteProtected},
    {kErrDriveNotReady, "drevet er ikke klar"},
    {kErrWriteFault, "skrivefejl p\x86 enheden"},
    {kErrReadFault, "l\x91sefejl p\x86 enheden"},
    {kErrGeneralFailure, "generel fejl"},
    {kErrDivisionByZero, "division med nul"},
    {kErrHeapOverflow, "hukommelsen er brugt op"},
    {kErrFloatOverflow, "tallet er for stort"},
    {kErrInvalidFloatOp, "ugyldig regneoperation"},
};

template <std::size_t N>
const char* Find(const Text (&table)[N], int code) {
  // The first match wins, so a code entered twice in a table would only ever show its earlier
  // text.
  for (const Text& t : table)
    if (t.code == code) return t.text;
  return nullptr;
}

}  // namespace

std::string SystemErrorText(int system_error) {
  if (const char* text = Find(kSystemTexts, system_error)) return text;
  return "systemfejl nr. " + std::to_string(system_error);
}

std::string DosErrorText(int dos_error) {
  if (const char* text = Find(kDosTexts, dos_error)) return text;
  return "fejl nr. " + std::to_string(dos_error);
}

std::string FileErrorText(std::string_view file, int dos_error, int system_error) {
  const char* verb;
  switch (dos_error) {
    case kErrReadPastEnd:
    case kErrReadFault: verb = "kunne ikke l\x91ses"; break;
    case kErrDiskWrite:
    case kErrWriteProtected:
    case kErrWriteFault: verb = "kunne ikke skrives"; break;
    case kErrFileNotOpen: verb = "kunne ikke bruges"; break;
    // Other numbers are told as a failed opening: kErrAccessDenied with EISDIR ends in "kunne ikke
    // åbnes: navnet er en mappe."
    default:
      verb =
          "kunne ikke \x86"
          "bnes";
      break;
  }
  // The system's reason is preferred as the more exact one: kErrDiskWrite with ENOSPC gives
  // "disken er fuld", while with 0 it gives the DOS text "fejl ved skrivning til disken".
  const std::string reason =
      system_error != 0 ? SystemErrorText(system_error) : DosErrorText(dos_error);
  std::string line = "Filen '";
  // The name is copied byte for byte, so it must already be code page 865 for the line to be.
  line += file;
  line += "' ";
  line += verb;
  line += ": ";
  line += reason;
  line += '.';
  return line;
}

}  // namespace vamro
