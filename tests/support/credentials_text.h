// The credentials file text for a login, in the product's record format.
#pragma once

#include <string>

namespace seltobat::test {

inline std::string CredentialsText(const std::string& user, const std::string& password,
                                   const std::string& database, const std::string& dbSys) {
  return "1;KARMODINE;Anmeldung\n1;LOGIN;" + user + "\n2;KARMODINE;Anmeldung\n2;PASS;" + password +
         "\n3;KARMODINE;Anmeldung\n3;DATABASE;" + database +
         "\n4;KARMODINE;Anmeldung\n4;DB_SYSTEM;" + dbSys + "\n";
}

}  // namespace seltobat::test
