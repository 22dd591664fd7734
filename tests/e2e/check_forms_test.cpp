// seltobat-check prepares and describes each form of a section's statement
// (the key as a number, a text, a text with a quote) so that each reaches the
// server, which alone knows whether it reads it: judged by the server's own
// log. psqlODBC with the data source's Parse=1 describes a result from its
// own reading of the text without sending it; the check's verdict must not
// depend on that option.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "db/odbc.h"
#include "run_fixture.h"
#include "statement_log.h"

namespace seltobat::test {
namespace {

// An integer and a text column compared with the key.
const std::vector<std::pair<std::string, std::string>> kSections = {
    {"ZAHL", "SELECT name AS a FROM customer WHERE kdnr = $parm01"},
    {"TEXT", "SELECT kdnr AS a FROM customer WHERE name = $parm01"},
};

std::string CheckFile() {
  std::string file;
  for (const auto& [name, sql] : kSections) file += Section(name, {sql}, {"A"});
  return file;
}

// PostgreSQL reads neither 'x' nor 'x''y' as an integer (one line says the
// key can only be a number), nor compares a text with an integer: a note for
// the failing form, and no error.
const std::string kPostgresVerdict =
    "[ZAHL] in Ordnung: 1 Spalte(n) fuer 1 Feld(er); Schluesselwert: Zahl eingesetzt, Text "
    "eingesetzt, Text mit ' eingesetzt\n"
    "[ZAHL] Hinweis: der Schluesselwert kann nur eine Zahl sein: die Datenbank weist Text an "
    "seiner Stelle ab, Laeufe mit anderen Schluesselwerten als Zahlen enden mit 23\n"
    "[TEXT] in Ordnung: 1 Spalte(n) fuer 1 Feld(er); Schluesselwert: Zahl eingesetzt, Text "
    "eingesetzt, Text mit ' eingesetzt\n"
    "[TEXT] Hinweis: ein Schluesselwert (Zahl): die Datenbank weist die Anweisung beim "
    "Beschreiben ab: [42883] ERROR: operator does not exist: character varying = integer; No "
    "query has been executed with that handle; Laeufe mit solchen Schluesselwerten enden mit 23\n"
    "2 Sektion(en) geprueft, 2 ohne Fehler, 0 mit Fehlern; 0 Fehler, 2 Hinweis(e)\n";

// MariaDB converts either way.
const std::string kMariadbVerdict =
    "[ZAHL] in Ordnung: 1 Spalte(n) fuer 1 Feld(er); Schluesselwert: Zahl eingesetzt, Text "
    "eingesetzt, Text mit ' eingesetzt\n"
    "[TEXT] in Ordnung: 1 Spalte(n) fuer 1 Feld(er); Schluesselwert: Zahl eingesetzt, Text "
    "eingesetzt, Text mit ' eingesetzt\n"
    "2 Sektion(en) geprueft, 2 ohne Fehler, 0 mit Fehlern; 0 Fehler, 0 Hinweis(e)\n";

struct Case {
  std::string backend;  // "pg" or "maria"
  int parse;            // psqlODBC's Parse on a data source of the test's own; -1: none
  const std::string& verdict;
  // The key as the server reads it in each form: number, text, text with a quote.
  std::vector<std::string> keys;
};

const Case kCases[] = {
    {"pg", 0, kPostgresVerdict, {"1", "E'x'", "E'x''y'"}},
    {"pg", 1, kPostgresVerdict, {"1", "E'x'", "E'x''y'"}},
    {"maria", -1, kMariadbVerdict, {"1", "'x'", "'x''y'"}},
};

std::string PostgresOptions(int parse) {
  return "Driver=PostgreSQL ANSI\nServername=127.0.0.1\nPort=" + TestEnv::Get().Value("PG_PORT") +
         "\nDatabase=seltobat\nSSLMode=disable\nParse=" + std::to_string(parse) + "\n";
}

// psqlODBC's own word on its Parse option (the connection attribute
// SQL_ATTR_PGOPT_PARSE) for these options: that the option is read as meant.
SQLINTEGER ParseOption(std::string options, const Backend& login) {
  std::replace(options.begin(), options.end(), '\n', ';');
  std::string text = options + "UID=" + login.user + ";PWD=" + login.password;
  odbc::Handle env(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
  SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  odbc::Handle dbc(SQL_HANDLE_DBC, env.get());
  odbc::Check(SQLDriverConnect(dbc.get(), nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                               nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT),
              dbc, "SQLDriverConnect");
  SQLINTEGER parse = -1;
  odbc::Check(SQLGetConnectAttr(dbc.get(), 65538, &parse, SQL_IS_INTEGER, nullptr), dbc,
              "SQLGetConnectAttr");
  SQLDisconnect(dbc.get());
  return parse;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \n") + 1 - first);
}

TEST(CheckForms, EveryFormReachesTheServerAndParseChangesNoVerdict) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.backend + " Parse=" + std::to_string(c.parse));
    // The environment names another build's seltobat-check (the Windows one).
    const char* exe = std::getenv("SELTOBAT_CHECK_EXE");
    Sandbox box(exe && *exe ? exe : SELTOBAT_CHECK_EXE);
    std::unique_ptr<StatementLog> log;
    if (c.backend == "pg") {
      log = std::make_unique<PostgresLog>();
    } else {
      log = std::make_unique<MariadbLog>();
    }
    Backend login = log->Login();
    std::vector<std::string> env;
    if (c.parse >= 0) {
      const std::string options = PostgresOptions(c.parse);
      ASSERT_EQ(ParseOption(options, login), c.parse);
      login.dsn = "seltobat_check_forms";
      box.Write("odbc.ini", ReadFile(TestEnv::Get().Value("ODBCINI")) + "\n[" + login.dsn + "]\n" +
                                options + log->MarkingOptions());
      env.push_back("ODBCINI=" + box.Path("odbc.ini"));
    }
    box.WriteCredentials(login);
    box.Write("seltobat." + login.dbSys + ".INI", CheckFile());

    log->Mark();
    ProcessResult result = box.Run({"cred.txt"}, env);
    const size_t end = result.out.find('\n');
    const std::string first = result.out.substr(0, end);
    EXPECT_TRUE(first.starts_with("Abfragedefinition: ") &&
                first.ends_with("seltobat." + login.dbSys + ".INI"))
        << result.out;
    result.out.erase(0, end == std::string::npos ? end : end + 1);
    EXPECT_EQ(result.out, c.verdict);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");

    Statements received = log->ReceivedIn(log->SessionMarker());
    for (std::string& text : received) text = Trimmed(text);
    Statements missing;
    for (const auto& [name, sql] : kSections) {
      for (const std::string& key : c.keys) {
        std::string form = sql;
        form.replace(form.find("$parm01"), 7, key);
        if (std::find(received.begin(), received.end(), form) == received.end()) {
          missing.push_back("[" + name + "] " + form);
        }
      }
    }
    EXPECT_TRUE(missing.empty()) << "not received:" << Listing(missing)
                                 << "\nreceived:" << Listing(received);
  }
}

}  // namespace
}  // namespace seltobat::test
