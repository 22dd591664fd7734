// Process exit statuses: what a calling batch job can test with ERRORLEVEL.
#pragma once

namespace seltobat {

enum ExitStatus : int {
  kStatusOk = 0,
  kStatusUnexpected = 1,      // any error not listed below
  kStatusNoStatement = 3,     // the section holds no statement
  kStatusBadCredential = 5,   // a credential is empty or unusable
  kStatusConnectFailed = 10,  // the database connection could not be opened
  kStatusBadDefinition = 11,  // record or names do not fit the definition / a batch line
  kStatusWriteFailed = 12,    // the batch file could not be written
  kStatusQueryFailed = 23,    // the statement failed or gave no usable first record
  kStatusUsage = 99,          // too few arguments, or no credentials file
};

}  // namespace seltobat
