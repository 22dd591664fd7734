// seltobat-check CREDFILE [SECTION ...] [/D]: every section of the query
// definition file (or the named ones) prepared and described by the database,
// never executed.
#pragma once

namespace seltobat {

// No section has an error (notes alone leave it); the tool's own statuses
// stand for what they mean there: 99 and 5 for the credentials, 3 for a
// missing query definition file, 10 for a failed connection.
constexpr int kStatusCheckErrors = 2;

// The sequence, from the command line to the last line with the counts.
int CheckSequence(int argc, const char* const* argv);

// The entry point's one handler, as the tool's.
int RunCheck(int argc, const char* const* argv);

}  // namespace seltobat
