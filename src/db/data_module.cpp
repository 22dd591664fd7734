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
void CheckConnectLength(const std::string& text, const char* what) {
  constexpr size_t kMax = 32767;
  if (text.size() > kMax) {
    throw DatabaseError(std::string(what) + " ist " + std::to_string(text.size()) +
                            " Zeichen lang, moeglich sind hoechstens " + std::to_string(kMax),
                        "HY090");
  }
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

SQLHDBC Database::handle() const { return connection_ ? connection_->get() : SQL_NULL_HDBC; }

const odbc::Connection& Database::Odbc() const {
  if (!connection_) throw DatabaseError("Die Datenbankverbindung ist nicht geoeffnet", "08003");
  return *connection_;
}

odbc::Connection& Database::Odbc() {
  return const_cast<odbc::Connection&>(std::as_const(*this).Odbc());
}

void Database::Open() {
  if (Connected()) return;
  const ConnectSettings settings = Settings();
  const std::string& dsn = settings.dsn;
  const std::string& user = settings.user;
  const std::string& password = settings.password;
  try {
    odbc::Connection connection(password);

    // The engine settings that ODBC knows: autocommit and the open mode.
    connection.SetAttribute(SQL_ATTR_AUTOCOMMIT,
                            settings.autocommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF);
    // A driver that ignores the attribute is bounded otherwise: by an option
    // of its own, or by the process's deadline.
    connection.TrySetAttribute(SQL_ATTR_LOGIN_TIMEOUT, static_cast<SQLULEN>(LoginTimeout));
    const int lockSeconds =
        StatementTimeout > 0 ? std::min(LoginTimeout, StatementTimeout) : LoginTimeout;
    std::string options = odbc::ConnectionString(DriverOfDataSource(connection.environment(), dsn),
                                                 {dsn, user, password, LoginTimeout, lockSeconds});
    // The same limits whichever way the login goes.
    CheckConnectLength(dsn, "Der Name der Datenquelle");
    CheckConnectLength(user, "Der Benutzername");
    CheckConnectLength(password, "Das Passwort");
    if (options.size() > 32767) options.clear();  // longer than the call can pass
    if (options.empty()) {
      connection.Connect(dsn, user, password);
    } else {
      // Every value in the string is braced, or a name without ODBC's special
      // characters, so none can add an attribute.
      connection.DriverConnect(options);
    }
    connection.SetBound(StatementTimeout > 0 ? odbc::BoundStatements(connection, StatementTimeout)
                                             : odbc::StatementBound::kNone);
    if (settings.readOnly) connection.SetAttribute(SQL_ATTR_ACCESS_MODE, SQL_MODE_READ_ONLY);
    connection_.emplace(std::move(connection));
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
  if (connection_) {
    if (const std::optional<DatabaseError> error = connection_->Disconnect()) {
      const std::string text = error->what();
      failure.emplace(text, error->sqlstate(), kStatusUnexpected,
                      DatabaseReport("Disconnect", text + "\n"));
    }
  }
  connection_.reset();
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
  if (stmt_ && active_) stmt_->CloseCursor();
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
  const odbc::Connection& connection = database_.Odbc();
  Unprepare();
  // The statement goes to the driver exactly as written: no row limit, which
  // some drivers honour by appending a LIMIT clause of their own. Preparing
  // begins the statement's time.
  odbc::Statement& stmt = stmt_.emplace(connection, database_.StatementTimeout, database_.Watch);
  try {
    stmt.Prepare(StatementText());
  } catch (const DatabaseError&) {
    stmt_.reset();
    throw;
  }
  markers_ = stmt.Markers();
  prepared_ = true;
  CheckMarkers();
}

std::vector<odbc::ColumnDescription> Query::DescribeResult() {
  if (!prepared_) throw DatabaseError("Die Anweisung ist nicht vorbereitet", "HY010");
  std::vector<odbc::ColumnDescription> columns;
  const int count = stmt_->ResultColumns();
  for (int i = 1; i <= count; ++i) {
    columns.push_back(stmt_->DescribeColumn(static_cast<SQLUSMALLINT>(i)));
  }
  return columns;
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
  odbc::Statement& stmt = *stmt_;
  stmt.ResetParams();
  paramLengths_.assign(Params.size(), 0);
  for (size_t i = 0; i < Params.size(); ++i) {
    stmt.BindText(static_cast<SQLUSMALLINT>(i + 1), Params[i], paramLengths_[i]);
  }
  stmt.Execute();
  // Results before the first with columns (row counts of SET, of procedures
  // without SET NOCOUNT ON, of the statements before a SELECT) are passed
  // over, as ODBC clients do.
  resultsPassedOver_ = 0;
  int columns = stmt.ResultColumns();
  while (columns <= 0 && stmt.MoreResults()) {
    ++resultsPassedOver_;
    columns = stmt.ResultColumns();
  }
  if (columns <= 0) {
    stmt.CloseCursor();
    throw DatabaseError("Die Anweisung liefert keine Ergebnismenge", "24000");
  }
  columns_ = columns;
  active_ = true;
}

bool Query::FindFirst() {
  if (!active_) throw DatabaseError("Die Abfrage ist nicht geoeffnet", "24000");
  record_.clear();
  onRecord_ = stmt_->Fetch();
  return onRecord_;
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
bool IsCharacterColumn(odbc::Statement& stmt, SQLUSMALLINT column) {
  switch (stmt.ColumnType(column).value_or(SQL_UNKNOWN_TYPE)) {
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
std::string AsciiBytes(odbc::Statement& stmt, SQLUSMALLINT column, size_t keep,
                       const std::string& secret) {
  const auto next = [&stmt, column](char* buffer, SQLLEN room) {
    return stmt.GetData(column, SQL_C_CHAR, buffer, room);
  };
  std::string bytes = ReadColumn(next, keep, stmt.get(), secret);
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
  odbc::Statement& stmt = *stmt_;
  const size_t keep = ColumnLimit == std::string::npos ? ColumnLimit : ColumnLimit + 1;
  const std::string secret = database_.Secret();
  // Unicode text as the driver converts it, or as the bytes the database holds.
  const SQLSMALLINT textType =
      UnicodeText ? UnicodeTextType(DriverOf(odbc::InfoText(database_.handle(), SQL_DRIVER_NAME)))
                  : SQL_C_CHAR;
  while (record_.size() <= static_cast<size_t>(i)) {
    const auto column = static_cast<SQLUSMALLINT>(record_.size() + 1);
    const bool unicode = UnicodeText && IsCharacterColumn(stmt, column);
    const bool wide = unicode && textType == SQL_C_WCHAR;
    const SQLSMALLINT type = wide ? SQL_C_WCHAR : SQL_C_CHAR;
    const auto next = [&stmt, column, type](char* buffer, SQLLEN room) {
      return stmt.GetData(column, type, buffer, room);
    };
    if (unicode && !wide) {
      // Never fewer characters than otherwise; one cut at the end is dropped,
      // so that only the bytes the database holds can fail the UTF-8 check.
      const size_t utf8Keep = Utf8Keep(keep);
      std::string bytes = ReadColumn(next, utf8Keep, stmt.get(), secret);
      if (bytes.size() >= utf8Keep) bytes.resize(bytes.size() - UnfinishedTail(bytes));
      record_.push_back(std::move(bytes));
      continue;
    }
    if (!wide) {
      record_.push_back(ReadColumn(next, keep, stmt.get(), secret));
      continue;
    }
    // Kept to as many UTF-16 units as bytes otherwise: never fewer characters.
    const size_t unit = sizeof(SQLWCHAR);
    std::string units;
    try {
      units = ReadColumn(next, keep == std::string::npos ? keep : keep * unit, stmt.get(), secret,
                         unit);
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
