// What a server records of what it receives, for a login of the test's own:
// PostgreSQL's server log, MariaDB's general log. The test is judged by the
// server's own record, not by what the tool says it sent.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "process.h"
#include "sandbox.h"
#include "testenv.h"

namespace seltobat::test {

// The statements of one session, in the order the database received them.
using Statements = std::vector<std::string>;

inline std::string FreshPassword() {
  std::random_device random;
  std::string password = "Pw";
  for (int i = 0; i < 3; ++i) password += std::to_string(random());
  return password;
}

inline std::string Listing(const Statements& statements) {
  std::string text;
  for (const std::string& statement : statements) text += "\n  " + statement;
  return text.empty() ? " (none)" : text;
}

// Runs an administrator's statements; their output, tab separated.
inline std::string AdminRun(const std::vector<std::string>& argv) {
  const ProcessResult result = RunProcess(argv, "");
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

// Where a database records what it receives, for a login of the test's own.
class StatementLog {
 public:
  virtual ~StatementLog() = default;
  // The login the tool runs with, and what points the tool at its data source.
  virtual Backend Login() const = 0;
  virtual std::vector<std::string> ToolEnv() const { return {}; }
  // The bare client's connection string: the same driver and login.
  virtual std::string BareConnection() const = 0;
  // Before a session.
  virtual void Mark() {}
  // The statements of the session that ran the one holding marker, since Mark().
  virtual Statements SessionWith(const std::string& marker) const = 0;
  // Everything of that session that reached the server: also what it only
  // prepared or refused.
  virtual Statements ReceivedIn(const std::string& marker) const { return SessionWith(marker); }
  // What names a session of this login in the log, and the options that a
  // data source of the test's own needs for that; none where the login's
  // latest session is found without.
  virtual std::string SessionMarker() const { return ""; }
  virtual std::string MarkingOptions() const { return ""; }
};

// A role whose sessions log every statement, and every parse with its
// duration (the server writes its log to server.log in the cluster's folder,
// each line headed "time [pid] "). A failed parse shows as its error with the
// statement on a line of its own.
class PostgresLog : public StatementLog {
 public:
  PostgresLog() : role_("seltobat_log_" + std::to_string(getpid())), password_(FreshPassword()) {
    Admin("DROP ROLE IF EXISTS " + role_ + "; CREATE ROLE " + role_ + " LOGIN PASSWORD '" +
          password_ + "'; GRANT seltobat TO " + role_ + "; ALTER ROLE " + role_ +
          " SET log_statement = 'all'; ALTER ROLE " + role_ +
          " SET log_min_duration_statement = 0");
  }
  ~PostgresLog() override { Admin("DROP ROLE IF EXISTS " + role_); }

  Backend Login() const override {
    return {"pg", TestEnv::Get().Value("PG_DSN"), role_, password_, "PG"};
  }
  std::string BareConnection() const override {
    return "DSN=" + TestEnv::Get().Value("PG_DSN") + ";UID=" + role_ + ";PWD=" + password_;
  }
  void Mark() override { offset_ = ReadFile(LogPath()).size(); }

  Statements SessionWith(const std::string& marker) const override {
    return Session(marker, false);
  }
  Statements ReceivedIn(const std::string& marker) const override { return Session(marker, true); }
  // The log names no login: psqlODBC's ConnSettings sends a statement that does.
  std::string SessionMarker() const override { return "application_name = '" + role_ + "'"; }
  std::string MarkingOptions() const override {
    return "ConnSettings=SET " + SessionMarker() + "\n";
  }

 private:
  struct Entry {
    std::string pid;
    bool ran;  // a statement run; otherwise one parsed or refused
    std::string text;
  };

  // The entries of the session whose statements run hold marker.
  Statements Session(const std::string& marker, bool received) const {
    const std::vector<Entry> entries = Entries();
    std::string pid;
    for (const Entry& entry : entries) {
      if (entry.ran && entry.text.find(marker) != std::string::npos) pid = entry.pid;
    }
    Statements session;
    for (const Entry& entry : entries) {
      if (entry.pid == pid && (entry.ran || received)) session.push_back(entry.text);
    }
    return session;
  }

  // A line without the head continues the entry before it.
  std::vector<Entry> Entries() const {
    static const std::regex head(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d+ \S+ \[(\d+)\] (.*)$)");
    static const std::regex ran(R"(^LOG:  (statement|execute [^:]*): (.*)$)");
    static const std::regex received(R"(^(LOG:  duration: \S+ ms  parse [^:]*|STATEMENT): (.*)$)");
    std::vector<Entry> entries;
    bool inEntry = false;
    std::istringstream lines(ReadFile(LogPath()).substr(offset_));
    for (std::string line; std::getline(lines, line);) {
      std::smatch parts, text;
      if (!std::regex_match(line, parts, head)) {
        if (inEntry) entries.back().text += "\n" + line;
        continue;
      }
      const std::string rest = parts[2];
      const bool isRun = std::regex_match(rest, text, ran);
      inEntry = isRun || std::regex_match(rest, text, received);
      if (inEntry) entries.push_back({parts[1], isRun, text[2]});
    }
    return entries;
  }

  static std::string LogPath() { return TestEnv::Get().dir() + "/pg/server.log"; }
  static void Admin(const std::string& sql) {
    const TestEnv& env = TestEnv::Get();
    AdminRun({env.Value("PG_BIN") + "/psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h",
              env.dir() + "/pg", "-p", env.Value("PG_PORT"), "-U", "postgres", "-d", "postgres",
              "-c", sql});
  }

  std::string role_;
  std::string password_;
  size_t offset_ = 0;
};

// A user of the test's own; the general log goes to the table mysql.general_log.
// The log is the whole server's: it stays on while a user of this kind is left,
// since another test process may be reading its own rows at the same time, and
// the rows are told apart by user and by the session's thread id.
class MariadbLog : public StatementLog {
 public:
  MariadbLog() : user_("seltobat_log_" + std::to_string(getpid())), password_(FreshPassword()) {
    Admin("CREATE OR REPLACE USER '" + user_ + "'@'127.0.0.1' IDENTIFIED BY '" + password_ +
          "'; GRANT SELECT ON seltobat.* TO '" + user_ +
          "'@'127.0.0.1'; SET GLOBAL log_output = 'TABLE'; SET GLOBAL general_log = ON");
  }
  ~MariadbLog() override {
    Admin("DROP USER IF EXISTS '" + user_ +
          "'@'127.0.0.1'; SET GLOBAL general_log = (SELECT IF(COUNT(*) > 0, 'ON', 'OFF') FROM "
          "mysql.user WHERE user LIKE 'seltobat\\_log\\_%')");
  }

  Backend Login() const override {
    return {"maria", TestEnv::Get().Value("MARIA_DSN"), user_, password_, "MARIADB"};
  }
  std::string BareConnection() const override {
    return "DSN=" + TestEnv::Get().Value("MARIA_DSN") + ";UID=" + user_ + ";PWD=" + password_;
  }

  // A statement is a Query or a Prepare; its Execute and Close stmt belong to it.
  Statements SessionWith(const std::string& marker) const override {
    const std::string rows = Admin(
        "SELECT command_type, argument FROM mysql.general_log WHERE thread_id = "
        "(SELECT MAX(thread_id) FROM mysql.general_log WHERE user_host LIKE '" +
        user_ + "[%' AND argument LIKE '%" + marker + "%')");
    Statements session;
    std::istringstream lines(rows);
    for (std::string line; std::getline(lines, line);) {
      const size_t tab = line.find('\t');
      const std::string command = line.substr(0, tab);
      if (tab != std::string::npos && (command == "Query" || command == "Prepare")) {
        session.push_back(line.substr(tab + 1));
      }
    }
    return session;
  }

 private:
  static std::string Admin(const std::string& sql) {
    return AdminRun({"mariadb", "--no-defaults", "-B", "-N", "-S",
                     TestEnv::Get().dir() + "/maria/run/mariadbd.sock", "-u", "root", "-e", sql});
  }

  std::string user_;
  std::string password_;
};

}  // namespace seltobat::test
