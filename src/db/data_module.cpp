#include "db/data_module.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "common/unicode.h"
#include "db/connect_hint.h"
#include "db/connection_string.h"
#include "db/driver_info.h"
#include "db/read_column.h"
#include "db/timeouts.h"

namespace seltobat {
namespace {

// SQLConnect takes each text's length as a 16-bit number: a longer text is
// refused, not cut or wrapped into another length.
SQLSMALLINT ConnectLength(const std::string& text, const char* what) {
  constexpr size_t kMax = 32767;
  if (text.size() > kMax) {
    throw DatabaseError(std::string(what) + " ist " + std::to_string(text.size()) +
                            " Zeichen lang, moeglich sind hoechstens " + std::to_string(kMax),
                        "HY090");
  }
  return static_cast<SQLSMALLINT>(text.size());
}

}  // namespace

// --- Database -------------------------------------------------------------

// The entries the product's configuration starts a connection with, in its
// order. Settings() reads five of them; the ones marked unused are settings of
// another database engine, kept so that the list stays as configured.
Database::Database()
    : Params{"DATABASE NAME=",  // unused
             "USER NAME=",
             "ODBC DSN=KARMODINE",
             "OPEN MODE=READ/WRITE",
             "SCHEMA CACHE SIZE=8",  // unused
             "SQLQRYMODE=",          // unused
             "LANGDRIVER=",          // unused
             "SQLPASSTHRU MODE=SHARED AUTOCOMMIT",
             "SCHEMA CACHE TIME=-1",       // unused
             "MAX ROWS=-1",                // unused
             "BATCH COUNT=200",            // unused
             "ENABLE SCHEMA CACHE=FALSE",  // unused
             "SCHEMA CACHE DIR=",          // unused
             "ENABLE BCD=FALSE",           // unused
             "ROWSET SIZE=20",             // unused
             "BLOBS TO CACHE=64",          // unused
             "PASSWORD="} {}

// The run is ending anyway when the module goes with the connection open:
// nothing is left to report a failed disconnect to.
Database::~Database() { static_cast<void>(Disconnect()); }

void Database::SetAliasName(std::string name) {
  if (Connected()) {
    throw DatabaseError("Der Aliasname kann bei offener Verbindung nicht geaendert werden",
                        "HY011");
  }
  aliasName_ = std::move(name);
}

std::string Database::ParamValue(std::string_view name) const {
  for (const std::string& entry : Params) {
    if (std::string_view(entry).starts_with(name) && entry.size() > name.size() &&
        entry[name.size()] == '=') {
      return entry.substr(name.size() + 1);
    }
  }
  return {};
}

ConnectSettings Database::Settings() const {
  return {ParamValue("ODBC DSN"), ParamValue("USER NAME"), ParamValue("PASSWORD"),
          ParamValue("SQLPASSTHRU MODE").find("AUTOCOMMIT") != std::string::npos,
          ParamValue("OPEN MODE") == "READ ONLY"};
}

std::string Database::Secret() const { return ParamValue("PASSWORD"); }

SQLHDBC Database::handle() const { return dbc_ ? dbc_->get() : SQL_NULL_HDBC; }

void Database::Open() {
  if (Connected()) return;
  const ConnectSettings settings = Settings();
  const std::string& dsn = settings.dsn;
  const std::string& user = settings.user;
  const std::string& password = settings.password;
  try {
    odbc::Handle env = odbc::Environment();
    odbc::Handle dbc(SQL_HANDLE_DBC, env.get());

    // The engine settings that ODBC knows: autocommit and the open mode.
    odbc::Check(
        SQLSetConnectAttr(dbc.get(), SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(
                              settings.autocommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                          0),
        dbc, "SQLSetConnectAttr", password);

    // A driver that ignores the attribute is bounded otherwise: by an option
    // of its own, or by the process's deadline.
    SQLSetConnectAttr(dbc.get(), SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(LoginTimeout)), 0);
    const int lockSeconds =
        StatementTimeout > 0 ? std::min(LoginTimeout, StatementTimeout) : LoginTimeout;
    std::string options = odbc::ConnectionString(DriverOfDataSource(env.get(), dsn),
                                                 {dsn, user, password, LoginTimeout, lockSeconds});
    // The same limits whichever way the login goes.
    const SQLSMALLINT dsnLength = ConnectLength(dsn, "Der Name der Datenquelle");
    const SQLSMALLINT userLength = ConnectLength(user, "Der Benutzername");
    const SQLSMALLINT passwordLength = ConnectLength(password, "Das Passwort");
    if (options.size() > 32767) options.clear();  // longer than the call can pass
    if (options.empty()) {
      // Name, user and password go as separate arguments: none of them can add
      // attributes the way a connection string could.
      odbc::Check(
          SQLConnect(dbc.get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(dsn.data())),
                     dsnLength, reinterpret_cast<SQLCHAR*>(const_cast<char*>(user.data())),
                     userLength, reinterpret_cast<SQLCHAR*>(const_cast<char*>(password.data())),
                     passwordLength),
          dbc, "SQLConnect", password);
    } else {
      // Every value in the string is braced, or a name without ODBC's special
      // characters, so none can add an attribute.
      odbc::Check(SQLDriverConnect(dbc.get(), nullptr, reinterpret_cast<SQLCHAR*>(options.data()),
                                   static_cast<SQLSMALLINT>(options.size()), nullptr, 0, nullptr,
                                   SQL_DRIVER_NOPROMPT),
                  dbc, "SQLDriverConnect", password);
    }
    statementBound_ = StatementTimeout > 0 ? odbc::BoundStatements(dbc.get(), StatementTimeout)
                                           : odbc::StatementBound::kNone;

    if (settings.readOnly) {
      odbc::Check(SQLSetConnectAttr(dbc.get(), SQL_ATTR_ACCESS_MODE,
                                    reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0),
                  dbc, "SQLSetConnectAttr", password);
    }
    env_ = std::move(env);
    dbc_ = std::move(dbc);
  } catch (const DatabaseError& error) {
    // The hint follows the driver's message, or the note that withheld it.
    const std::string hint = odbc::ConnectHintLine(error.sqlstate());
    throw ConnectError(hint.empty() ? error.what() : error.what() + ("\n" + hint),
                       error.sqlstate());
  }
}

std::optional<DatabaseError> Database::Disconnect() {
  for (Query* query : queries_) query->Unprepare();
  std::optional<DatabaseError> failure;
  if (dbc_) {
    const SQLRETURN rc = SQLDisconnect(dbc_->get());
    if (!SQL_SUCCEEDED(rc)) {
      const DatabaseError error =
          odbc::Failure(rc, SQL_HANDLE_DBC, dbc_->get(), "SQLDisconnect", Secret());
      const std::string text = error.what();
      failure.emplace(text, error.sqlstate(), kStatusUnexpected,
                      DatabaseReport("Disconnect", text + "\n"));
    }
  }
  dbc_.reset();
  env_.reset();
  return failure;
}

// A driver that cannot end the session (an open transaction, for one) may
// not have done what the statement asked of it.
void Database::Close() {
  if (std::optional<DatabaseError> failure = Disconnect()) throw *failure;
}

// --- Query ----------------------------------------------------------------

Query::Query(Database& database) : database_(database) { database_.queries_.push_back(this); }

Query::~Query() {
  auto& list = database_.queries_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Closing the cursor is cleanup on the way out or before the next run: a
// driver that fails to close it loses nothing, and freeing the handle ends it.
void Query::Close() {
  if (stmt_ && active_) SQLFreeStmt(stmt_->get(), SQL_CLOSE);
  active_ = false;
  onRecord_ = false;
  columns_ = 0;
  record_.clear();
}

void Query::Unprepare() {
  Close();
  stmt_.reset();
  prepared_ = false;
  markers_.reset();
}

void Query::SqlClear() {
  Unprepare();
  lines_.clear();
}

void Query::SqlAdd(std::string line) {
  Unprepare();
  lines_.push_back(std::move(line));
}

std::string Query::SqlText() const {
  std::string text;
  for (const std::string& line : lines_) text.append(line).append("\r\n");
  return text;
}

std::string Query::StatementText() const {
  std::string text;
  for (const std::string& line : lines_) {
    if (!text.empty()) text.append("\r\n");
    text.append(line);
  }
  return text;
}

void Query::Prepare() {
  if (!database_.Connected()) {
    throw DatabaseError("Die Datenbankverbindung ist nicht geoeffnet", "08003");
  }
  Unprepare();
  // The statement goes to the driver exactly as written: no row limit, which
  // some drivers honour by appending a LIMIT clause of their own.
  odbc::Handle stmt(SQL_HANDLE_STMT, database_.handle());
  std::string text = StatementText();
  stepStart_.reset();                        // preparing begins the statement's time
  const TimedCall timed(*this, stmt.get());  // SQLite waits here for a lock
  // Some drivers ask the server only when the markers are counted.
  const WatchedCall watched(database_.Watch, stmt.get());
  try {
    odbc::Check(SQLPrepare(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                           static_cast<SQLINTEGER>(text.size())),
                stmt, "SQLPrepare", database_.Secret());
  } catch (const DatabaseError& error) {
    Rethrow(error);
  }
  // How many markers the driver parsed; unknown when it cannot say.
  SQLSMALLINT markers = 0;
  const SQLRETURN rc = SQLNumParams(stmt.get(), &markers);
  markers_ = SQL_SUCCEEDED(rc) ? std::optional<int>(markers) : std::nullopt;
  stmt_ = std::move(stmt);
  prepared_ = true;
  CheckMarkers();
}

// A value is bound only where the database reads a parameter marker. Where it
// reads the marker's place as text or a comment instead, binding would run a
// statement that the value does not take part in.
void Query::CheckMarkers() const {
  if (Params.empty() || !markers_ || *markers_ == static_cast<int>(Params.size())) return;
  throw DatabaseError(
      "Die Datenbank liest die Stelle des Schluesselwerts nicht als Parameter: sie erkennt " +
          std::to_string(*markers_) + " Parameter, gebunden " +
          (Params.size() == 1 ? std::string("ist 1 Wert")
                              : std::to_string(Params.size()) + " Werte"),
      "07002");
}

void Query::Open() {
  if (!prepared_) Prepare();
  Close();
  CheckMarkers();
  const odbc::Handle& stmt = *stmt_;
  odbc::Check(SQLFreeStmt(stmt.get(), SQL_RESET_PARAMS), stmt, "SQLFreeStmt", database_.Secret());
  paramLengths_.assign(Params.size(), 0);
  for (size_t i = 0; i < Params.size(); ++i) {
    std::string& value = Params[i];
    paramLengths_[i] = static_cast<SQLLEN>(value.size());
    odbc::Check(
        SQLBindParameter(stmt.get(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                         SQL_VARCHAR, std::max<SQLULEN>(value.size(), 1), 0, value.data(),
                         static_cast<SQLLEN>(value.size()), &paramLengths_[i]),
        stmt, "SQLBindParameter", database_.Secret());
  }
  SQLSMALLINT columns = 0;
  const TimedCall timed(*this, stmt.get());
  try {
    SQLRETURN rc = SQLExecute(stmt.get());
    const std::string secret = database_.Secret();
    if (rc != SQL_NO_DATA) odbc::Check(rc, stmt, "SQLExecute", secret);
    // Results before the first with columns (row counts of SET, of procedures
    // without SET NOCOUNT ON, of the statements before a SELECT) are passed
    // over, as ODBC clients do.
    resultsPassedOver_ = 0;
    for (;;) {
      odbc::Check(SQLNumResultCols(stmt.get(), &columns), stmt, "SQLNumResultCols", secret);
      if (columns > 0) break;
      rc = SQLMoreResults(stmt.get());
      if (rc == SQL_NO_DATA) break;
      odbc::Check(rc, stmt, "SQLMoreResults", secret);
      ++resultsPassedOver_;
    }
  } catch (const DatabaseError& error) {
    Rethrow(error);
  }
  if (columns <= 0) {
    SQLFreeStmt(stmt.get(), SQL_CLOSE);
    throw DatabaseError("Die Anweisung liefert keine Ergebnismenge", "24000");
  }
  columns_ = columns;
  active_ = true;
}

bool Query::FindFirst() {
  if (!active_) throw DatabaseError("Die Abfrage ist nicht geoeffnet", "24000");
  record_.clear();
  onRecord_ = false;
  SQLRETURN rc = SQL_SUCCESS;
  {
    const TimedCall timed(*this, stmt_->get());
    rc = SQLFetch(stmt_->get());
  }
  if (rc == SQL_NO_DATA) return false;
  try {
    odbc::Check(rc, *stmt_, "SQLFetch", database_.Secret());
  } catch (const DatabaseError& error) {
    Rethrow(error);
  }
  onRecord_ = true;
  return true;
}

// Each call of the statement gets what remains of its time, counted from the
// start of preparing (the database's own clock runs between the calls too);
// none is made when nothing remains.
Query::TimedCall::TimedCall(Query& query, SQLHSTMT stmt) : query_(query) {
  const auto now = std::chrono::steady_clock::now();
  if (!query_.stepStart_) query_.stepStart_ = now;
  const int allowed = query_.database_.StatementTimeout;
  if (allowed <= 0) return;
  const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::seconds(allowed) - (now - *query_.stepStart_));
  if (remaining.count() <= 0) {
    throw DatabaseError(odbc::RanTooLongLine(allowed), "HYT00");
  }
  odbc::BoundNextCall(query_.database_.handle(), stmt, query_.database_.statementBound_, remaining,
                      allowed);
}

namespace {

// The database measures its bound from its own start of the statement and by
// its own clock: a failure this close to the bound is the bound.
constexpr std::chrono::milliseconds kClockTolerance{100};

}  // namespace

// A failure that came when the statement had run its allowed time is most
// likely the bound itself (each driver and database words it differently);
// either way the statement did run longer than allowed.
void Query::Rethrow(const DatabaseError& error) const {
  const int allowed = database_.StatementTimeout;
  if (allowed <= 0 || !stepStart_ ||
      std::chrono::steady_clock::now() - *stepStart_ + kClockTolerance <
          std::chrono::seconds(allowed)) {
    throw error;
  }
  throw DatabaseError(std::string(error.what()) + "\n" + odbc::RanTooLongLine(allowed),
                      error.sqlstate(), error.status());
}

Query::Field Query::Fields(int i) {
  if (i < 0 || i >= columns_) {
    throw ListIndexError("Spalte " + std::to_string(i + 1) + " fehlt: das Ergebnis hat " +
                         std::to_string(columns_) + " Spalte(n)");
  }
  return Field(*this, i);
}

const std::string& Query::Field::AsString() const {
  query_.ReadColumnsUpTo(index_);
  return query_.record_[static_cast<size_t>(index_)];
}

namespace {

// Whether the driver describes the column as text; false where it cannot say.
bool IsCharacterColumn(SQLHSTMT stmt, SQLUSMALLINT column) {
  SQLLEN type = 0;
  if (!SQL_SUCCEEDED(
          SQLColAttribute(stmt, column, SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &type))) {
    return false;
  }
  switch (type) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
      return true;
    default:
      return false;
  }
}

// The column as the driver's bytes, for a driver that cannot give Unicode:
// kept where they are ASCII, 07006 for a byte above 127.
std::string AsciiBytes(SQLHSTMT stmt, SQLUSMALLINT column, size_t keep, const std::string& secret) {
  const auto next = [stmt, column](char* buffer, SQLLEN room) {
    DriverAnswer answer;
    answer.rc = SQLGetData(stmt, column, SQL_C_CHAR, buffer, room, &answer.indicator);
    return answer;
  };
  std::string bytes = ReadColumn(next, keep, stmt, secret);
  if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; })) {
    throw DatabaseError(
        "der Wert enthaelt andere Zeichen als ASCII; fuer CODEPAGE muss der Treiber sie als "
        "Unicode geben (UNICODE=0 schreibt stattdessen seine Bytes)",
        "07006");
  }
  return bytes;
}

}  // namespace

// Drivers hand out the columns of a record in ascending order and each only
// once, so the record is read lazily from left to right and kept. A column is
// read until it ends or ColumnLimit + 1 bytes are there; the rest is left with
// the driver.
void Query::ReadColumnsUpTo(int i) {
  if (!onRecord_) throw DatabaseError("Kein aktueller Datensatz", "24000");
  if (record_.size() > static_cast<size_t>(i)) return;
  const SQLHSTMT stmt = stmt_->get();
  const size_t keep = ColumnLimit == std::string::npos ? ColumnLimit : ColumnLimit + 1;
  const std::string secret = database_.Secret();
  // Unicode text as the driver converts it, or as the bytes the database holds.
  const SQLSMALLINT textType =
      UnicodeText ? UnicodeTextType(DriverOf(InfoText(database_.handle(), SQL_DRIVER_NAME)))
                  : SQL_C_CHAR;
  while (record_.size() <= static_cast<size_t>(i)) {
    const auto column = static_cast<SQLUSMALLINT>(record_.size() + 1);
    const bool unicode = UnicodeText && IsCharacterColumn(stmt, column);
    const bool wide = unicode && textType == SQL_C_WCHAR;
    const SQLSMALLINT type = wide ? SQL_C_WCHAR : SQL_C_CHAR;
    const auto next = [stmt, column, type](char* buffer, SQLLEN room) {
      DriverAnswer answer;
      answer.rc = SQLGetData(stmt, column, type, buffer, room, &answer.indicator);
      return answer;
    };
    if (unicode && !wide) {
      // Never fewer characters than otherwise; one cut at the end is dropped,
      // so that only the bytes the database holds can fail the UTF-8 check.
      const size_t utf8Keep = Utf8Keep(keep);
      std::string bytes = ReadColumn(next, utf8Keep, stmt, secret);
      if (bytes.size() >= utf8Keep) bytes.resize(bytes.size() - UnfinishedTail(bytes));
      record_.push_back(std::move(bytes));
      continue;
    }
    if (!wide) {
      record_.push_back(ReadColumn(next, keep, stmt, secret));
      continue;
    }
    // Kept to as many UTF-16 units as bytes otherwise: never fewer characters.
    const size_t unit = sizeof(SQLWCHAR);
    std::string units;
    try {
      units = ReadColumn(next, keep == std::string::npos ? keep : keep * unit, stmt, secret, unit);
    } catch (const DatabaseError& error) {
      if (!AsciiWithoutUnicode || error.sqlstate() != "07006") throw;
      record_.push_back(AsciiBytes(stmt, column, keep, secret));
      continue;
    }
    std::vector<std::uint16_t> text(units.size() / unit);
    std::memcpy(text.data(), units.data(), text.size() * unit);
    record_.push_back(Utf16ToUtf8(text.data(), text.size()));
  }
}

}  // namespace seltobat
