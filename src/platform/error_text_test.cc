/*
 * Checks exact wording for chosen codes, the numbered fallback and the assembled file line, with
 * the expected texts in code page 865 bytes. Two loops look only for "nr.", which the fallbacks
 * contain and no table text does: they survive a change of wording but fail when an entry is
 * missing.
 */
#include "platform/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/runtime.h"

namespace vamro {
namespace {

TEST(ErrorText, SystemReasons) {
  const struct {
    int system_error;
    const char* text;
  } kCases[] = {
      {ENOSPC, "disken er fuld"},
      {ENOENT, "filen eller mappen findes ikke"},
      {EACCES, "adgang n\x91gtet"},  // "nægtet"
      {ELOOP, "for mange symbolske links (en l\x9Bkke)"},
      {ENAMETOOLONG, "navnet er for langt"},
      {EMFILE,
       "programmet har for mange \x86"
       "bne filer"},
      {12345, "systemfejl nr. 12345"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.system_error);
    // The left side is a std::string, so this compares the characters, not two pointers.
    EXPECT_EQ(SystemErrorText(c.system_error), c.text);
  }
  // Every errno value the file layer maps has a text of its own.
  for (int e :
       {ENOENT, ENOTDIR, EACCES, EPERM, EISDIR, EROFS, ENOSPC, EFBIG,   EIO,    ENAMETOOLONG,
        ELOOP,  EMFILE,  ENFILE, ENXIO, ENODEV, EPIPE, EBUSY,  ETXTBSY, EEXIST, EXDEV})
    EXPECT_EQ(SystemErrorText(e).find("nr."), std::string::npos) << e;
}

TEST(ErrorText, EveryDosNumberHasAText) {
  for (int code :
       {kErrFileNotFound, kErrPathNotFound, kErrTooManyFiles, kErrAccessDenied, kErrInvalidDrive,
        kErrNoMoreFiles, kErrReadPastEnd, kErrDiskWrite, kErrFileNotOpen, kErrWriteProtected,
        kErrDriveNotReady, kErrWriteFault, kErrReadFault, kErrGeneralFailure, kErrDivisionByZero,
        kErrHeapOverflow, kErrFloatOverflow, kErrInvalidFloatOp})
    EXPECT_EQ(DosErrorText(code).find("nr."), std::string::npos) << code;
  // The bare 2 also pins the value of kErrFileNotFound, the one DOS entry with this text.
  EXPECT_EQ(DosErrorText(2), "filen findes ikke");
  EXPECT_EQ(DosErrorText(77), "fejl nr. 77");
}

// The cases cover three verbs and both sources of the reason; the one with system error 0 takes
// its reason from the DOS table.
TEST(ErrorText, TheFileLine) {
  const struct {
    int dos_error;
    int system_error;
    const char* line;
  } kCases[] = {
      {kErrDiskWrite, ENOSPC, "Filen 'A.TAB' kunne ikke skrives: disken er fuld."},
      {kErrReadFault, EIO,
       "Filen 'A.TAB' kunne ikke l\x91ses: fejl ved l\x91sning eller skrivning p\x86 disken."},
      {kErrReadPastEnd, 0, "Filen 'A.TAB' kunne ikke l\x91ses: filen slutter f\x9Br tiden."},
      {kErrAccessDenied, EISDIR,
       "Filen 'A.TAB' kunne ikke \x86"
       "bnes: navnet er en mappe."},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(FileErrorText("A.TAB", c.dos_error, c.system_error), c.line);
}

}  // namespace
}  // namespace vamro
