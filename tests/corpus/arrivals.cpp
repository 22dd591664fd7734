#include "arrivals.h"

#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "process.h"
#include "run_fixture.h"

namespace seltobat::test {
namespace {

std::string Admin(const std::vector<std::string>& argv) {
  const ProcessResult result = RunProcess(argv, "");
  if (result.status != 0) throw std::runtime_error("administration failed: " + result.err);
  return result.out;
}

std::string NewPassword() {
  return "Pw" + std::to_string(getpid()) + std::to_string(std::random_device{}());
}

// The one value a section with one field wrote: "set F=value\r\n".
std::string OneValue(StepsRunner& runner, const std::string& sql) {
  const Outcome outcome = runner.Run(Section("I", {sql}, {"F"}), "I", "");
  const size_t at = outcome.bat.find("set F=");
  if (outcome.status != 0 || at == std::string::npos)
    throw std::runtime_error("no answer to " + sql + ": " + outcome.out);
  const size_t end = outcome.bat.find('\r', at);
  return outcome.bat.substr(at + 6, end - at - 6);
}

// UTF-8 into the session's character set, byte for byte; a character that
// has no form there stays as its UTF-8 bytes (and then differs).
std::string FromUtf8(const std::string& text, const char* charset) {
  iconv_t cd = iconv_open(charset, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv");
  std::string out;
  std::string in = text;
  char* from = in.data();
  size_t left = in.size();
  char buffer[256];
  while (left > 0) {
    char* to = buffer;
    size_t room = sizeof buffer;
    const size_t done = iconv(cd, &from, &left, &to, &room);
    out.append(buffer, static_cast<size_t>(to - buffer));
    if (done == static_cast<size_t>(-1) && errno != E2BIG) {
      out += *from++;  // kept as it is
      --left;
    }
  }
  iconv_close(cd);
  return out;
}

// A role of the judges' own whose sessions log every statement; it acts as
// the data source's login does (standard_conforming_strings included).
class PostgresArrivals : public Arrivals {
 public:
  explicit PostgresArrivals(const std::string& backend)
      : backend_(TestEnv::Get().Named(backend)),
        role_("seltobat_judge_" + std::to_string(getpid()) + "_" + backend),
        password_(NewPassword()) {
    std::string sql = "DROP ROLE IF EXISTS " + role_ + "; CREATE ROLE " + role_ +
                      " LOGIN PASSWORD '" + password_ + "'; GRANT seltobat TO " + role_ +
                      "; ALTER ROLE " + role_ + " SET log_statement = 'all'";
    if (backend == "pg_nonstd")
      sql += "; ALTER ROLE " + role_ + " SET standard_conforming_strings = off";
    Psql(sql);
    for (const char* set : {"latin1", "sjis", "big5", "gbk"}) {
      if (backend == std::string("pg_") + set) charset_ = set;
    }
  }
  ~PostgresArrivals() override {
    try {
      Psql("DROP ROLE IF EXISTS " + role_);
    } catch (...) {  // a session may still hold it; the environment goes anyway
    }
  }

  Backend Login() const override {
    Backend login = backend_;
    login.user = role_;
    login.password = password_;
    return login;
  }

  void Attach(StepsRunner& runner) override {
    pid_ = OneValue(runner, "SELECT pg_backend_pid()");
    std::ifstream log(LogPath(), std::ios::binary | std::ios::ate);
    offset_ = static_cast<size_t>(log.tellg());
  }

  std::vector<std::string> Take() override {
    std::ifstream log(LogPath(), std::ios::binary);
    log.seekg(static_cast<std::streamoff>(offset_));
    std::stringstream rest;
    rest << log.rdbuf();
    std::string text = rest.str();
    // Only whole lines: the server may be writing the last one.
    const size_t end = text.rfind('\n');
    text = end == std::string::npos ? "" : text.substr(0, end + 1);
    offset_ += text.size();
    static const std::regex head(
        R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d+ \S+ \[(\d+)\] ([\s\S]*)$)");
    static const std::regex ran(R"(^LOG:  (statement|execute [^:]*): ([\s\S]*)$)");
    std::vector<std::string> statements;
    bool inEntry = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::smatch parts, what;
      if (!std::regex_match(line, parts, head)) {
        // The server's log puts a tab after each line break of a message.
        if (inEntry) statements.back() += "\n" + (line.starts_with('\t') ? line.substr(1) : line);
        continue;
      }
      const std::string body = parts[2];
      inEntry = parts[1] == pid_ && std::regex_match(body, what, ran);
      if (inEntry) statements.push_back(what[2]);
    }
    if (!charset_.empty()) {
      const char* iconvName = charset_ == "latin1" ? "ISO-8859-1"
                              : charset_ == "sjis" ? "CP932"
                              : charset_ == "big5" ? "BIG5"
                                                   : "GBK";
      for (std::string& statement : statements) statement = FromUtf8(statement, iconvName);
    }
    return statements;
  }

 private:
  static std::string LogPath() { return TestEnv::Get().dir() + "/pg/server.log"; }
  static void Psql(const std::string& sql) {
    const TestEnv& env = TestEnv::Get();
    Admin({env.Value("PG_BIN") + "/psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h",
           env.dir() + "/pg", "-p", env.Value("PG_PORT"), "-U", "postgres", "-d", "postgres", "-c",
           sql});
  }

  Backend backend_;
  std::string role_, password_, charset_, pid_;
  size_t offset_ = 0;
};

int HexDigit(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// A user of the judges' own; the general log is the whole server's, in the
// table mysql.general_log. The name begins as the statement-count test's
// users do, whose tests keep the log on while one of them is left.
class MariadbArrivals : public Arrivals {
 public:
  explicit MariadbArrivals(const std::string& backend)
      : backend_(TestEnv::Get().Named(backend)),
        user_("seltobat_log_j" + std::to_string(getpid()) + "_" +
              std::to_string(std::hash<std::string>{}(backend) % 100000)),
        password_(NewPassword()) {
    // MariaDB's latin1 is Windows' 1252; sjis read as Windows' 932 here.
    const std::vector<std::pair<std::string, std::string>> sets = {
        {"maria_latin1", "CP1252"}, {"maria_cp1250", "CP1250"}, {"maria_sjis", "CP932"},
        {"maria_cp932", "CP932"},   {"maria_gbk", "GBK"},       {"maria_big5", "BIG5"}};
    for (const auto& [name, iconvName] : sets) {
      if (backend == name) charset_ = iconvName;
    }
    Mariadb("CREATE OR REPLACE USER '" + user_ + "'@'127.0.0.1' IDENTIFIED BY '" + password_ +
            "'; GRANT SELECT, EXECUTE ON seltobat.* TO '" + user_ +
            "'@'127.0.0.1'; SET GLOBAL log_output = 'TABLE'; SET GLOBAL general_log = ON");
  }
  ~MariadbArrivals() override {
    try {
      Mariadb("DROP USER IF EXISTS '" + user_ +
              "'@'127.0.0.1'; SET GLOBAL general_log = (SELECT IF(COUNT(*) > 0, 'ON', 'OFF') "
              "FROM mysql.user WHERE user LIKE 'seltobat\\_log\\_%')");
    } catch (...) {
    }
  }

  Backend Login() const override {
    Backend login = backend_;
    login.user = user_;
    login.password = password_;
    return login;
  }

  void Attach(StepsRunner& runner) override {
    thread_ = OneValue(runner, "SELECT CONNECTION_ID()");
    taken_ = 0;
  }

  // A statement is a Query or a Prepare (its Execute repeats it).
  std::vector<std::string> Take() override {
    const std::string rows =
        Mariadb("SELECT HEX(argument) FROM mysql.general_log WHERE thread_id = " + thread_ +
                " AND command_type IN ('Query', 'Prepare')");
    std::vector<std::string> statements;
    std::istringstream lines(rows);
    size_t row = 0;
    for (std::string line; std::getline(lines, line); ++row) {
      if (row < taken_) continue;
      std::string bytes;
      for (size_t i = 0; i + 1 < line.size(); i += 2)
        bytes += static_cast<char>(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
      statements.push_back(FromLog(bytes));
    }
    taken_ = row;
    return statements;
  }

 private:
  static std::string Mariadb(const std::string& sql) {
    return Admin({"mariadb", "--no-defaults", "-B", "-N", "-S",
                  TestEnv::Get().dir() + "/maria/run/mariadbd.sock", "-u", "root", "-e", sql});
  }

  // The general log holds the statement in UTF-8, a byte that the session's
  // character set does not read as a character written as \xHH: back into
  // the session's bytes (a statement that holds such a text itself differs).
  std::string FromLog(const std::string& text) const {
    std::string out, run;
    const auto flush = [&] {
      out += charset_.empty() ? run : FromUtf8(run, charset_.c_str());
      run.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
      if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size() &&
          std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
          std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
        flush();
        out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
        i += 3;
      } else {
        run += text[i];
      }
    }
    flush();
    return out;
  }

  Backend backend_;
  std::string charset_;  // iconv's name; empty for utf8mb4
  std::string user_, password_, thread_;
  size_t taken_ = 0;
};

// A data source of the judges' own in an odbc.ini of their own: the test
// environment's and one more whose driver writes a trace. The driver manager
// reads ODBCINI at each connect; the process runs one data source.
class SqliteArrivals : public Arrivals {
 public:
  SqliteArrivals() {
    char pattern[] = "/tmp/seltobat-judge-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp");
    dir_ = pattern;
    const TestEnv& env = TestEnv::Get();
    std::ifstream in(env.Value("ODBCINI"), std::ios::binary);
    std::stringstream ini;
    ini << in.rdbuf() << "\n[seltobat_judged]\nDriver=SQLite3\nDatabase=" << env.dir()
        << "/test.db\nStepAPI=1\nTracefile=" << dir_ << "/trace.txt\n";
    std::ofstream(dir_ + "/odbc.ini", std::ios::binary) << ini.str();
    setenv("ODBCINI", (dir_ + "/odbc.ini").c_str(), 1);
  }
  ~SqliteArrivals() override {
    if (std::getenv("SELTOBAT_JUDGES_KEEP")) return;  // the trace, to look at
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  Backend Login() const override {
    return {"sqlite", "seltobat_judged", "demo", "unused", "SQLITE"};
  }
  void Attach(StepsRunner&) override {}

  // Each text that SQLite was given to prepare: "-- sqlite3_prepare_v2: "
  // and the text, up to the next line of the trace's own ("-- column ...",
  // "-- took ...": a line of the statement that began so would end it early).
  std::vector<std::string> Take() override {
    std::ifstream trace(dir_ + "/trace.txt", std::ios::binary);
    trace.seekg(static_cast<std::streamoff>(offset_));
    std::stringstream rest;
    rest << trace.rdbuf();
    std::string text = rest.str();
    const size_t end = text.rfind('\n');
    text = end == std::string::npos ? "" : text.substr(0, end + 1);
    offset_ += text.size();
    static const std::string prepare = "-- sqlite3_prepare_v2: ";
    static const std::regex own(
        R"(^-- (column|table|database|sqlite3_|took|prepare|error|SQLITE ERROR)[\s\S]*)");
    std::vector<std::string> statements;
    bool open = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with(prepare)) {
        statements.push_back(line.substr(prepare.size()));
        open = true;
      } else if (open && !std::regex_match(line, own)) {
        statements.back() += "\n" + line;
      } else {
        open = false;
      }
    }
    return statements;
  }

 private:
  std::string dir_;
  size_t offset_ = 0;
};

bool StartsWithNoCase(const std::string& text, const std::string& start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(start[i])) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Arrivals> ArrivalsFor(const std::string& backend) {
  const std::string engine = EngineOf(backend);
  if (engine == "pg") return std::make_unique<PostgresArrivals>(backend);
  if (engine == "maria") return std::make_unique<MariadbArrivals>(backend);
  return std::make_unique<SqliteArrivals>();
}

std::vector<std::string> Unwrapped(const std::vector<std::string>& received) {
  static const std::vector<std::string> own = {
      "begin", "commit", "rollback", "start transaction", "savepoint ", "release ", "close \"",
      "fetch ", "deallocate ",
      // the tool's question about the session's settings
      "VALUES (current_setting('standard_conforming_strings')",
      "SELECT @@SESSION.sql_mode, @@SESSION.character_set_client"};
  static const std::regex cursor(R"(^declare "SQL_CUR[0-9a-fx]+" cursor( with hold)? for )",
                                 std::regex::icase);
  static const std::regex fetchAfter(R"(;fetch \d+ in "SQL_CUR[0-9a-fx]+"$)", std::regex::icase);
  static const std::regex begin(R"(^BEGIN;)", std::regex::icase);
  std::vector<std::string> left;
  for (std::string text : received) {
    std::smatch match;
    if (std::regex_search(text, match, begin)) text = match.suffix();
    bool isOwn = false;
    for (const std::string& start : own) {
      if (StartsWithNoCase(text, start) &&
          (start.back() == ' ' || start.back() == '"' || start.size() > 20 ||
           text.size() == start.size() || text[start.size()] == ';'))
        isOwn = true;
    }
    if (isOwn) continue;
    if (std::regex_search(text, match, cursor)) text = match.suffix();
    if (std::regex_search(text, match, fetchAfter)) text = match.prefix();
    left.push_back(text);
  }
  return left;
}

}  // namespace seltobat::test
