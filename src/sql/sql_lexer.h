// SQL text one token at a time, as one reader of the text reads it: an engine
// under its settings, or a driver's own pass over the text before the engine
// gets it. A reader is a row of plain fields; the lexer has no messages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace seltobat {

struct SqlReader {
  std::string_view name;  // for reports: "SQLite", "psqlODBC", ...
  // Literals and quoted names.
  bool backslashEscapes = false;         // \ escapes in every '...' (and "..." strings)
  bool escapePrefixE = false;            // E'...' escapes (PostgreSQL; e too unless upper only)
  bool escapeAfterUpperE = false;        // psqlODBC: escapes in any '...' right after an E
  bool doubledQuoteDropsPrefix = false;  // psqlODBC: after '' the prefix's escapes are gone
  bool digitEscapes = false;         // \ooo, \xhh, \uXXXX, \UXXXXXXXX take as many digits as follow
  std::string_view bitPrefixes;      // letters of prefixes for bits or hex: X'...' reads no escapes
  bool bitsKeepEscapes = false;      // MySQL: those read \ as its other literals do
  bool unicodePrefix = false;        // U&'...' never escapes
  bool unicodeRefused = false;       // ... and the engine refuses it (where it ends: a guess)
  bool doubleQuoteString = false;    // "..." is a literal (MySQL without ANSI_QUOTES)
  bool backticks = false;            // `...` names
  bool brackets = false;             // [...] names
  bool bracketsDoubled = false;      // ]] stands for ] inside [...]
  bool dollarQuotes = false;         // $tag$...$tag$
  bool dollarAfterDigits = false;    // a number right before $ does not take it in
  bool dollarTagsAlnum = false;      // psqlODBC: tags of letters, digits, bytes above 127
  bool wordStartsAlnum = false;      // psqlODBC: _ and $ start no word (_$$ opens a quote)
  bool qQuotes = false;              // Oracle's q'[...]'
  bool literalContinuation = false;  // '...' white space with a line break '...'
  bool unterminatedQuoteIsCode = false;  // a quote that never closes is one byte of code
  // Comments.
  bool lineComments = true;     // -- to the end of the line
  bool dashNeedsBlank = false;  // -- only before a blank, a control character or the end
  // Bytes above 127 (bit b - 0x80) that the session's character set reads as
  // white space, and those that end a "--" mark (white space or control).
  // Such a blank is no part of a word.
  std::array<std::uint64_t, 2> highBlanks{};
  std::array<std::uint64_t, 2> highDashEnds{};
  bool hashComments = false;        // # to the end of the line
  bool crEndsLineComment = false;   // a line comment ends at \r too
  bool blockComments = true;        // /* ... */
  bool nestedComments = false;      // /* /* */ */
  bool openingStarCloses = false;   // psqlODBC's rewriting pass: /*/ is a whole comment
  bool executableComments = false;  // /*! ... */ and /*M! ... */ hold code
  // How the tool writes a text literal in code: this prefix before '...', and
  // whether that literal reads \ as an escape.
  std::string_view codeLiteralPrefix;
  bool codeLiteralEscapes = false;
  // What a driver acts on where it reads code: escapes, markers, separators.
  std::string_view actsOn;
  bool dropsCrBeforeLf = false;  // psqlODBC with LFConversion (Windows' default): CR LF becomes LF
  bool blanksCommentsOfSeveral = false;  // sends several statements with comments blanked
};

enum class TokenKind {
  kCode,          // one byte of code (words are read byte by byte)
  kLiteral,       // with its prefix, its quotes, and continued parts
  kName,          // quoted name
  kLineComment,   // up to, not including, the line end
  kBlockComment,  // with its marks
  kExecutable,    // the mark that opens or closes an executable comment
};

// What the prefix glued to a literal's quote makes of it, in the reader's reading.
enum class LiteralPrefix { kNone, kEscapes, kBits, kUnicode, kQuote };

struct SqlToken {
  TokenKind kind = TokenKind::kCode;
  size_t begin = 0;      // a literal at its quote, after any prefix
  size_t end = 0;        // one past the last byte
  bool open = false;     // runs to the end of the text unclosed
  bool escapes = false;  // a literal that reads \ as an escape
  char quote = 0;        // a literal's or name's opening quote ('$' for a dollar quote)
  LiteralPrefix prefix = LiteralPrefix::kNone;
  bool glued = false;  // a letter, digit, _ or & stands right before a '...' literal's quote
  // The text stops inside an escape or a dollar quote's tag, which the bytes
  // after it would continue (only where LexState::textContinues).
  bool cut = false;
};

// What the lexer carries from one token to the next.
struct LexState {
  bool executable = false;  // inside /*! ... */
  // The text given stops where more follows that may not be read: its end
  // closes no mark and counts as no blank.
  bool textContinues = false;
  // Where the caller ends lines that end in a comment (sorted); a comment in
  // the white space that continues a literal across a line break ends there
  // too. The first such place met is noted, and the literal read as ending
  // before it.
  const std::vector<size_t>* lineEnds = nullptr;
  size_t lineEndInComment = std::string_view::npos;
};

// The token that starts at pos (pos < text.size()).
SqlToken NextToken(const SqlReader& reader, std::string_view text, size_t pos, LexState& state);

// Whether bit (c - 0x80) is set in a table of the bytes above 127.
inline bool InHighBytes(const std::array<std::uint64_t, 2>& bits, unsigned char c) {
  return c >= 0x80 && ((bits[(c - 0x80) / 64] >> ((c - 0x80) % 64)) & 1) != 0;
}

// Whether a byte belongs to a word (identifier, keyword, literal prefix).
bool IsWordByte(const SqlReader& reader, unsigned char c);

}  // namespace seltobat
