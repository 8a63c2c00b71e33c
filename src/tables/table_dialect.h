// The dialect of an ASCII table file: how values are separated, the decimal mark, and the
// encoding of the names. Each rule that depends on the dialect is one method here.
//
// The interactive program reads and writes the plain form: values separated by blanks, a
// decimal point, names in code page 865. The command line can read and write the forms that
// spreadsheets export. The definition file stays code page 865 in every dialect.
#ifndef VAMRO_TABLES_TABLE_DIALECT_H_
#define VAMRO_TABLES_TABLE_DIALECT_H_

namespace vamro {

struct TableDialect {
  char delimiter = ' ';        // ' ' (runs of blanks), '\t', ',' or ';'
  bool decimal_comma = false;  // "3,14" is 3.14 (no effect with ',' as delimiter)
  bool utf8 = false;           // the names line of the ASCII file is UTF-8

  // The blank-separated form, whose rows are the leading numbers of a line (NextNumber).
  bool Plain() const { return delimiter == ' '; }
  // A comma in a number is its decimal mark. A comma delimiter leaves no room for one.
  bool ReadsDecimalComma() const { return decimal_comma && delimiter != ','; }
  // Values are written as FormatReal writes them, with nothing changed.
  bool WritesFormatAsIs() const { return Plain() && !ReadsDecimalComma(); }

  bool operator==(const TableDialect&) const = default;
};

}  // namespace vamro

#endif  // VAMRO_TABLES_TABLE_DIALECT_H_
