// Every reason the text library gives why a statement or a key value does not
// go (German, for the report), in one table: refusal_reasons.cpp holds all
// the texts, so that they are read, worded and kept alike in one place. The
// files that refuse only choose a reason and give it its parts.
#pragma once

#include <string>
#include <string_view>

namespace seltobat::reasons {

// Where the placeholder stands (key_place.cpp, placeholder.cpp).

// It cuts off a \ escape in a literal: no key value goes in.
extern const char kEscapeCut[];
// A $ of the statement would make a $-literal with it: no key value goes in.
extern const char kTokenCut[];
// It stands in a U&'...' literal: no key value goes in.
extern const char kUnicodeLiteral[];
// A U&'...' literal before it that PostgreSQL refuses: no text key value.
extern const char kUnicodeOff[];
// It stands in a bit or hex literal: no text key value.
extern const char kBitLiteral[];
// It stands in a quoted name: no text key value.
extern const char kQuotedName[];
// It stands in a comment: no text key value.
extern const char kComment[];
// A version comment (/*!nnnnn ... */) before it: no text key value.
extern const char kVersionComment[];
// The key value would end the $-literal it stands in.
extern const char kDollarEnd[];
// A statement before it that may change settings: no text key value.
extern const char kEarlierStatement[];

// A "$parm" that does not take the key value, as the statement writes it
// ("$PARM02"): a note for the check.
std::string StrayPlaceholder(std::string_view written);

// Why the engine's reading is not known (dialect.cpp): its DBMS name is not
// known; a setting of it could not be read; standard_conforming_strings has
// a value the tool does not know.
std::string UnknownEngine(std::string_view dbmsName);
std::string SettingUnread(std::string_view setting, std::string_view dbmsName);
std::string UnknownStandardStrings(std::string_view value);

// Why a sql_mode keeps a text key value out.
enum class SqlModeWhy {
  kVersionUnread,  // what it does depends on a version that cannot be read
  kNotImitated,    // the tool does not write as it reads
  kUnknown,        // the tool does not know it
};
std::string SqlMode(std::string_view mode, SqlModeWhy why);

// With the engine's reading not known (`unknownWhy`, empty where no reason
// was noted): a text key value in a statement that databases read
// differently; a line (its key, "SQL003") whose comment databases end
// differently.
std::string UnknownReadingText(std::string_view unknownWhy);
std::string UnknownReadingLine(std::string_view unknownWhy, std::string_view lineKey);

// Bytes above 127 (character_set_rule.cpp): Windows' ANSI code page, or the
// session's character set (empty: not known), can end a character in an
// ASCII byte; the session's set is one whose bytes the tool does not know,
// with "--" before such a byte on the line `lineKey`, or a text key value.
std::string CodePage(unsigned codePage);
std::string TrailingCharset(std::string_view charset);
std::string UnknownCharsetDash(std::string_view charset, std::string_view lineKey);
std::string UnknownCharsetText(std::string_view charset);

// A driver's own pass over the text (driver_pass.cpp), by the driver's name:
// it acts on a character of the key value; the key value moves where a
// literal, name or comment ends for it; it drops the key value's comment; it
// acts on a character of the statement that the engine reads in a literal,
// name or comment; it drops text the engine reads as the statement. `shown`
// is the statement around that place.
std::string DriverActsOnKey(std::string_view driver, char c);
std::string DriverMovesEnds(std::string_view driver);
std::string DriverDropsKey(std::string_view driver);
std::string DriverActsOnStatement(std::string_view driver, char c, std::string_view shown);
std::string DriverDropsText(std::string_view driver, std::string_view shown);

}  // namespace seltobat::reasons
