// Reads one column of the current record from the driver, piece by piece.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "db/driver_info.h"
#include "db/odbc_statement.h"

namespace seltobat {

using odbc::DriverAnswer;

// Asks the driver for the next piece of the column into buffer, room bytes
// with the terminating zero.
using NextPiece = std::function<DriverAnswer(char* buffer, SQLLEN room)>;

// The column's value, read until it ends or keep bytes are there (keep ==
// npos reads it whole); NULL reads as the empty text. A failed answer throws
// the driver's diagnostics of stmt (SQL_NULL_HSTMT: none) as odbc::Failure
// words them, the secret withheld; a length that is none throws a
// DatabaseError of its own. unit is the size of a character of the C type
// asked for (1 for SQL_C_CHAR, 2 for SQL_C_WCHAR): the driver ends each piece
// with a zero of that size, and keep must be a multiple of it.
std::string ReadColumn(const NextPiece& next, size_t keep, SQLHSTMT stmt,
                       std::string_view secret = {}, size_t unit = 1);

// The C type in which a text column asked for as Unicode is read from the
// driver: SQL_C_WCHAR, or SQL_C_CHAR where the driver's own conversion to
// UTF-16 would drop or change bytes that are not UTF-8 (sqliteodbc: C0 AF
// left out, F4 90 80 80 made U+10000) and its SQL_C_CHAR gives the bytes the
// database holds, which are then UTF-8 or not, for the caller to check.
SQLSMALLINT UnicodeTextType(Driver driver);

// How many bytes of UTF-8 to read where keep characters would do: four for
// each, so that a value read only so far, its unfinished last character
// dropped (UnfinishedTail), still holds keep characters.
size_t Utf8Keep(size_t keep);

}  // namespace seltobat
