// Opening the connection: the login from the credentials file reaches the
// data source; a connection that cannot be opened ends the run with 10.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "run_fixture.h"

namespace seltobat::test {
namespace {

class Connection : public RunTest {};

// The line that the report gets when the driver manager finds no data source:
// where to look, and on Windows the ODBC administrator of the executable's
// bitness, read from its PE header (machine type after "PE\0\0").
std::string NotFoundHint(const Sandbox& box) {
  if (!box.exeName().ends_with(".exe")) {
    return "Hinweis: welche odbc.ini gelesen werden, zeigt 'odbcinst -j'; die Datenquellen "
           "'odbcinst -q -s', die Treiber 'odbcinst -q -d'\n";
  }
  const std::string exe = box.Read(box.exeName());
  const size_t pe =
      static_cast<unsigned char>(exe.at(0x3c)) | static_cast<unsigned char>(exe.at(0x3d)) << 8;
  const bool x64 = exe.substr(pe, 6) == std::string("PE\0\0\x64\x86", 6);
  return x64 ? "Hinweis: Datenquelle und Treiber im ODBC-Administrator fuer 64 Bit pruefen: "
               "%WINDIR%\\System32\\odbcad32.exe\n"
             : "Hinweis: Datenquelle und Treiber im ODBC-Administrator fuer 32 Bit pruefen: "
               "%WINDIR%\\SysWOW64\\odbcad32.exe\n";
}

// The driver manager's message when it finds neither the data source nor a
// default driver.
const std::string kNotFound =
    "[IM002] [unixODBC][Driver Manager]Data source name not found and no default driver "
    "specified\n";

TEST_P(Connection, GoodLoginRunsTheQuery) {
  Define(CustomerSection());
  ProcessResult result = Run("KUNDE", "123");
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(box_.Exists("out.bat"));
}

// The driver manager's own refusals; where it found no data source, the
// report says where to look.
TEST_P(Connection, UnknownDataSourceGives10) {
  Define(CustomerSection());
  // A data source of the test's own whose driver odbcinst.ini does not list:
  // the name that MariaDB's installer gives the driver on Windows.
  box_.Write("odbc.ini",
             "[seltobat_unregistered]\nDriver=MariaDB ODBC 3.1 Driver\nServer=127.0.0.1\n");
  const std::vector<std::string> ownSources = {"ODBCINI=" + box_.Path("odbc.ini")};
  const struct Case {
    std::string dsn;
    std::vector<std::string> env;
    std::string message;
  } cases[] = {
      {"no_such_source", {}, kNotFound + NotFoundHint(box_)},
      // A connection string's attribute in the name is part of the name.
      {backend_.dsn + ";Driver=SQLite3", {}, kNotFound + NotFoundHint(box_)},
      // The same message for a data source that exists, but with a driver
      // name that no driver has: the hint's odbcinst -q -d tells them apart.
      {"seltobat_unregistered", ownSources, kNotFound + NotFoundHint(box_)},
      // Longer than a data source name may be (32): another refusal, no hint.
      {std::string(33, 'k'),
       {},
       "[HY090] [unixODBC][Driver Manager]Invalid string or buffer length\n"},
  };
  for (const Case& c : cases) {
    box_.Write("cred.txt",
               CredentialsText(backend_.user, backend_.password, c.dsn, backend_.dbSys));
    box_.Write("out.bat", "earlier");
    const ProcessResult result = box_.Run({"KUNDE", "out.bat", "cred.txt", "123"}, c.env);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 10) << c.dsn;
    EXPECT_EQ(result.out, "Exception bei Datenbank Connect\n" + c.message + "\n");
    EXPECT_EQ(box_.Read("out.bat"), "earlier");
  }
}

TEST_P(Connection, TraceStopsBeforeReadFirst) {
  Define(CustomerSection());
  box_.Write("cred.txt",
             CredentialsText(backend_.user, backend_.password, "no_such_source", backend_.dbSys));
  ProcessResult result = Run("KUNDE", "123", {"/D"});
  EXPECT_EQ(result.status, 10);
  EXPECT_TRUE(result.out.ends_with("End GetIniValues\nException bei Datenbank Connect\n" +
                                   kNotFound + NotFoundHint(box_) + "\n"))
      << result.out;
  EXPECT_EQ(result.out.find("ReadFirst"), std::string::npos);
}

// A login longer than SQLConnect takes is refused, not cut: 65539 bytes would
// reach the driver as 3.
TEST_P(Connection, LoginTooLongForSQLConnectGives10) {
  Define(CustomerSection());
  box_.Write("cred.txt",
             CredentialsText(backend_.user, std::string(65539, 'p'), backend_.dsn, backend_.dbSys));
  box_.Write("out.bat", "earlier");
  ProcessResult result = Run("KUNDE", "123");
  EXPECT_EQ(result.status, 10);
  EXPECT_EQ(result.out,
            "Exception bei Datenbank Connect\n"
            "Das Passwort ist 65539 Zeichen lang, moeglich sind hoechstens 32767\n\n");
  EXPECT_EQ(box_.Read("out.bat"), "earlier");
}

SELTOBAT_ON_ALL_BACKENDS(Connection);

// The server logins: a wrong password is refused with the server's reason,
// and the password shows nowhere.
struct ServerLogin {
  std::string backend;
  std::string refusal;  // what the server says about a wrong password
  std::string admin;    // the server's superuser
};

class Login : public testing::TestWithParam<ServerLogin> {};

TEST_P(Login, WrongPasswordGives10WithoutShowingIt) {
  const Backend db = TestEnv::Get().Named(GetParam().backend);
  Sandbox box;
  box.WriteQueryFile(db.dbSys, CustomerSection());
  const std::string wrong = db.password + "x";
  box.Write("cred.txt", CredentialsText(db.user, wrong, db.dsn, db.dbSys));
  for (const char* trace : {"", "/D"}) {
    ProcessResult result = box.Run({"KUNDE", "out.bat", "cred.txt", "123", trace});
    EXPECT_EQ(result.status, 10);
    const size_t block = result.out.find("Exception bei Datenbank Connect\n");
    ASSERT_NE(block, std::string::npos) << result.out;
    EXPECT_NE(result.out.find(GetParam().refusal, block), std::string::npos) << result.out;
    EXPECT_TRUE(result.out.ends_with("\n\n"));
    EXPECT_EQ(result.out.find(db.password), std::string::npos);
    EXPECT_EQ(box.Exists("out.bat"), false);
  }
}

// A driver message that holds the password is withheld whole: masking it in
// place would still show where it stands. The SQLSTATE is kept; the trace
// shows the password as eight asterisks, as always.
TEST(PostgresLogin, DriverMessageWithThePasswordIsWithheld) {
  const Backend pg = TestEnv::Get().Postgres();
  Sandbox box;
  box.WriteQueryFile(pg.dbSys, CustomerSection());
  struct Case {
    std::string user, password, dsn, sqlstate, hint;
  } cases[] = {
      // The server names the user in its refusal: login and password alike.
      {pg.user, pg.user, pg.dsn, "08001", ""},
      // A password that is a word of the message.
      {pg.user, "authentication", pg.dsn, "08001", ""},
      // The driver manager's message for an unknown data source: the hint
      // follows the note.
      {pg.user, "Data source", "no_such_source", "IM002", NotFoundHint(box)},
  };
  for (const Case& c : cases) {
    box.Write("cred.txt", CredentialsText(c.user, c.password, c.dsn, pg.dbSys));
    const std::string report = "Exception bei Datenbank Connect\n[" + c.sqlstate +
                               "] Meldung des Treibers zurueckgehalten: sie enthaelt das "
                               "Passwort\n" +
                               c.hint + "\n";
    ProcessResult result = box.Run({"KUNDE", "out.bat", "cred.txt", "123"});
    EXPECT_EQ(result.status, 10) << c.password;
    EXPECT_EQ(result.out, report) << c.password;

    result = box.Run({"KUNDE", "out.bat", "cred.txt", "123", "/D"});
    EXPECT_EQ(result.status, 10) << c.password;
    EXPECT_NE(result.out.find("  DbPwd  = '********'\n"), std::string::npos) << result.out;
    EXPECT_TRUE(result.out.ends_with("End GetIniValues\n" + report)) << result.out;
    EXPECT_FALSE(box.Exists("out.bat"));
  }
}

TEST_P(Login, UserNameIsPassedAsItStands) {
  const Backend db = TestEnv::Get().Named(GetParam().backend);
  Sandbox box;
  box.WriteQueryFile(db.dbSys, CustomerSection());
  // A user name that would add attributes to a connection string is just a wrong name.
  box.Write("cred.txt",
            CredentialsText(db.user + ";UID=" + GetParam().admin, db.password, db.dsn, db.dbSys));
  ProcessResult result = box.Run({"KUNDE", "out.bat", "cred.txt", "123"});
  EXPECT_EQ(result.status, 10) << result.out;
}

// MariaDB's driver is given its login timeout in a connection string: user
// and password go there between braces, "}" doubled, and must arrive whole.
// The driver drops white space at either end of a value: such a login goes
// as SQLConnect's arguments instead. The login is this process's own: the
// native and the Windows executable run this test at the same time.
TEST(MariadbLogin, PasswordWithConnectionStringCharactersArrivesWhole) {
  const Backend maria = TestEnv::Get().Mariadb();
  const std::string user = "seltobat_braces_" + std::to_string(getpid());
  Sandbox box;
  box.WriteQueryFile(maria.dbSys, Section("KUNDE", {"SELECT CURRENT_USER() AS u"}, {"U"}));
  for (const std::string password : {"a}b;UID=root;PWD={x}}=y}", "{a}", " a}b;c=d ", "\ta}"}) {
    const ProcessResult admin =
        RunProcess({"mariadb", "--no-defaults", "-S",
                    TestEnv::Get().dir() + "/maria/run/mariadbd.sock", "-u", "root", "-e",
                    "CREATE OR REPLACE USER '" + user + "'@'127.0.0.1' IDENTIFIED BY '" + password +
                        "'; GRANT SELECT ON seltobat.* TO '" + user + "'@'127.0.0.1'"},
                   "");
    ASSERT_EQ(admin.status, 0) << admin.err;
    box.Write("cred.txt", CredentialsText(user, password, maria.dsn, maria.dbSys));
    const ProcessResult result = box.Run({"KUNDE", "out.bat", "cred.txt", "1"});
    EXPECT_EQ(result.status, 0) << password << "\n" << result.out;
    EXPECT_EQ(box.Read("out.bat"), "@echo off\r\nset U=" + user + "@127.0.0.1\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Servers, Login,
    testing::Values(ServerLogin{"pg", "password authentication failed for user \"seltobat\"",
                                "postgres"},
                    ServerLogin{"maria", "Access denied for user 'seltobat'@'127.0.0.1'", "root"}),
    [](const auto& info) { return info.param.backend; });

}  // namespace
}  // namespace seltobat::test
