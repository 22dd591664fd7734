// The piece loop against tables of driver answers: lengths, pieces, NULL and
// the answers that no driver here gives on demand (errors, lengths that are none).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "db/read_column.h"

namespace seltobat {
namespace {

// One answer of the driver: its return code, the bytes it writes (as many as
// fit, then a terminating zero) and its length indicator.
struct Answer {
  SQLRETURN rc;
  std::string bytes;
  SQLLEN indicator;
};

// Plays the answers in order and notes the room of every call.
class Driver {
 public:
  explicit Driver(std::vector<Answer> answers) : answers_(std::move(answers)) {}

  // The returned function holds a pointer to this Driver, so the Driver must outlive the read. All
  // calls share one position in the answers, which is how a later piece gets the next answer.
  NextPiece Next() {
    return [this](char* buffer, SQLLEN room) {
      // Noted before the check below, so a call beyond the table also shows up in the rooms and
      // fails their comparison.
      rooms_.push_back(room);
      if (calls_ >= answers_.size()) {
        ADD_FAILURE() << "called more often than answers are given";
        // An error answer makes ReadColumn throw, so a loop that asks too often ends here instead
        // of running on.
        return DriverAnswer{SQL_ERROR, 0};
      }
      const Answer& answer = answers_[calls_++];
      // The room counts the terminating zero: a room of 256 takes at most 255 bytes. It must be at
      // least 1, or the subtraction would wrap.
      const size_t written = std::min(answer.bytes.size(), static_cast<size_t>(room) - 1);
      // Copied by length and not as a C string, because a value may hold zero bytes, as "a\0b"
      // does.
      std::memcpy(buffer, answer.bytes.data(), written);
      buffer[written] = '\0';
      return DriverAnswer{answer.rc, answer.indicator};
    };
  }
  size_t calls() const { return calls_; }
  const std::vector<SQLLEN>& rooms() const { return rooms_; }

 private:
  std::vector<Answer> answers_;
  size_t calls_ = 0;
  std::vector<SQLLEN> rooms_;
};

// Full pieces for the first two rooms when the length is unknown: 256 and 512, each less the
// terminating zero.
const std::string a255(255, 'a');
const std::string b511(511, 'b');
constexpr SQLRETURN kInfo = SQL_SUCCESS_WITH_INFO;

// The indicator gives the bytes left before the call, not those written. With 300 reported and 255
// delivered, 45 remain, so the next room is 46. With SQL_NO_TOTAL the room doubles instead: 256,
// 512, 1024. A limit caps both: keep 10 asks for 11 at once, and keep 300 asks for 256 and then
// 46, after which the read stops although the driver has more.
TEST(ReadColumn, ValuesFromTheDriversAnswers) {
  struct Case {
    const char* name;
    size_t keep;
    std::vector<Answer> answers;
    std::string value;
    std::vector<SQLLEN> rooms;
  } cases[] = {
      {"whole in one piece", std::string::npos, {{SQL_SUCCESS, "abc", 3}}, "abc", {256}},
      {"empty", std::string::npos, {{SQL_SUCCESS, "", 0}}, "", {256}},
      {"NULL", std::string::npos, {{SQL_SUCCESS, "", SQL_NULL_DATA}}, "", {256}},
      {"nothing left", std::string::npos, {{SQL_NO_DATA, "", 0}}, "", {256}},
      {"zero bytes are data",
       std::string::npos,
       {{SQL_SUCCESS, std::string("a\0b", 3), 3}},
       std::string("a\0b", 3),
       {256}},
      {"known length: the rest in one more piece",
       std::string::npos,
       {{kInfo, a255, 300}, {SQL_SUCCESS, std::string(45, 'b'), 45}},
       a255 + std::string(45, 'b'),
       {256, 46}},
      {"exactly one piece long",
       std::string::npos,
       {{kInfo, a255, 256}, {SQL_SUCCESS, "a", 1}},
       a255 + "a",
       {256, 2}},
      {"unknown length: pieces grow",
       std::string::npos,
       {{kInfo, a255, SQL_NO_TOTAL}, {kInfo, b511, SQL_NO_TOTAL}, {SQL_SUCCESS, "c", 1}},
       a255 + b511 + "c",
       {256, 512, 1024}},
      {"no data after a full piece",
       std::string::npos,
       {{kInfo, a255, SQL_NO_TOTAL}, {SQL_NO_DATA, "", 0}},
       a255,
       {256, 512}},
      {"limit: one piece up to keep",
       10,
       {{kInfo, std::string(10, 'x'), 5000}},
       std::string(10, 'x'),
       {11}},
      {"limit: pieces stop at keep",
       300,
       {{kInfo, a255, SQL_NO_TOTAL}, {kInfo, std::string(45, 'b'), SQL_NO_TOTAL}},
       a255 + std::string(45, 'b'),
       {256, 46}},
      {"limit: a shorter value is whole", 300, {{SQL_SUCCESS, "abc", 3}}, "abc", {256}},
  };
  for (const Case& c : cases) {
    Driver driver(c.answers);
    EXPECT_EQ(ReadColumn(driver.Next(), c.keep, SQL_NULL_HSTMT), c.value) << c.name;
    // Catches a read that stops too early. A surplus call does not raise this count; the Driver
    // reports it itself.
    EXPECT_EQ(driver.calls(), c.answers.size()) << c.name;
    EXPECT_EQ(driver.rooms(), c.rooms) << c.name;
  }
}

// A failed answer or a length that is none ends the read with an error; the
// query step reports it with the statement.
TEST(ReadColumn, FailuresAndLengthsThatAreNoneAreErrors) {
  // Several failing return codes come with the plausible length 3, so the code must be judged
  // before the length. SQL_NULL_DATA is a valid first answer, giving an empty value, but after a
  // piece it is an error like other negative lengths. Only SQL_NO_TOTAL may be negative there.
  struct Case {
    const char* name;
    std::vector<Answer> answers;
    std::string message;
  } cases[] = {
      {"error", {{SQL_ERROR, "", 0}}, "SQLGetData fehlgeschlagen (ODBC-Rueckgabewert -1)"},
      {"error in a later piece",
       {{kInfo, a255, 300}, {SQL_ERROR, "", 0}},
       "SQLGetData fehlgeschlagen (ODBC-Rueckgabewert -1)"},
      {"invalid handle",
       {{SQL_INVALID_HANDLE, "", 3}},
       "SQLGetData fehlgeschlagen (ODBC-Rueckgabewert -2)"},
      {"still executing",
       {{SQL_STILL_EXECUTING, "", 3}},
       "SQLGetData fehlgeschlagen (ODBC-Rueckgabewert 2)"},
      {"need data", {{SQL_NEED_DATA, "", 3}}, "SQLGetData fehlgeschlagen (ODBC-Rueckgabewert 99)"},
      {"negative length",
       {{SQL_SUCCESS, "", -5}},
       "Der Treiber meldet eine ungueltige Laenge des Werts: -5"},
      {"negative length in a later piece",
       {{kInfo, a255, 300}, {SQL_SUCCESS, "", -3}},
       "Der Treiber meldet eine ungueltige Laenge des Werts: -3"},
      {"NULL after a piece",
       {{kInfo, a255, SQL_NO_TOTAL}, {SQL_SUCCESS, "", SQL_NULL_DATA}},
       "Der Treiber meldet eine ungueltige Laenge des Werts: -1"},
      {"the other special lengths",
       {{SQL_SUCCESS, "", SQL_DATA_AT_EXEC}},
       "Der Treiber meldet eine ungueltige Laenge des Werts: -2"},
  };
  for (const Case& c : cases) {
    Driver driver(c.answers);
    try {
      ReadColumn(driver.Next(), std::string::npos, SQL_NULL_HSTMT);
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test through GoogleTest.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const DatabaseError& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.name;
    }
    // The failing answer is the last in each table, so this shows that the pieces before it were
    // read.
    EXPECT_EQ(driver.calls(), c.answers.size()) << c.name;
  }
}

}  // namespace
}  // namespace seltobat
