// The data module: the one database connection and the one query on it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/odbc.h"
#include "db/odbc_connection.h"
#include "db/odbc_statement.h"
#include "db/statement_watch.h"

namespace seltobat {

class Query;

// What a connection is opened with, read from the parameter list by name.
struct ConnectSettings {
  std::string dsn;         // "ODBC DSN="
  std::string user;        // "USER NAME="
  std::string password;    // "PASSWORD="
  bool autocommit = true;  // "SQLPASSTHRU MODE=" names AUTOCOMMIT
  bool readOnly = false;   // "OPEN MODE=READ ONLY"
};

// The connection, named KARMODINE after the product whose database it reaches.
// Params is the product's list of NAME=value settings, kept as the product
// configures it; Settings() reads from it what ODBC can honour.
class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  std::string DatabaseName{"KMDB"};
  bool LoginPrompt = false;
  std::string SessionName{"Default"};
  std::vector<std::string> Params;
  // Seconds that opening may take, and each statement on the connection may
  // take to prepare, run and fetch, all together (0: no bound). Set before
  // Open: some drivers take them only there.
  int LoginTimeout = 15;
  int StatementTimeout = 0;
  // A watch that may cancel what waits past its bound (not owned; none: no watch).
  StatementWatch* Watch = nullptr;

  const std::string& AliasName() const { return aliasName_; }
  void SetAliasName(std::string name);

  bool Connected() const { return connection_.has_value(); }
  // Connects with SQLConnect, or with SQLDriverConnect where only an option of
  // the driver bounds the login (see db/timeouts.h); a failure throws ConnectError.
  void Open();
  // Closes every query on the connection first; a failed disconnect throws
  // DatabaseError (the handles are let go all the same).
  void Close();

  // The value of the first entry that begins with name followed by "=".
  std::string ParamValue(std::string_view name) const;
  ConnectSettings Settings() const;
  // The password, which no message may show (odbc::Failure withholds it).
  std::string Secret() const;
  SQLHDBC handle() const;
  // The open connection, for statements of its own; DatabaseError when closed.
  const odbc::Connection& Odbc() const;
  odbc::Connection& Odbc();

 private:
  friend class Query;
  // Closes the queries and the connection; the error when the driver could
  // not disconnect.
  std::optional<DatabaseError> Disconnect();

  std::string aliasName_;
  std::optional<odbc::Connection> connection_;
  std::vector<Query*> queries_;  // not owned; each query registers itself
};

// The connection could not be opened.
class ConnectError : public DatabaseError {
 public:
  ConnectError(const std::string& message, std::string sqlstate)
      : DatabaseError(message, std::move(sqlstate), kStatusConnectFailed,
                      DatabaseReport("Connect", message + "\n")) {}
};

// A column asked for by a position that the current result does not have.
// Not a database error: the database said nothing wrong.
class ListIndexError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// One statement and its result. Fields are read from the current record only.
class Query {
 public:
  explicit Query(Database& database);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  std::string DatabaseName{"KMDB"};
  // Text values bound, in order, to the statement's ? markers at Open. Set
  // them before Prepare: when the driver parses another number of markers,
  // Prepare (or else Open) throws DatabaseError.
  std::vector<std::string> Params;

  void Close();
  void SqlClear();
  void SqlAdd(std::string line);
  // Every line followed by CR LF.
  std::string SqlText() const;

  bool Prepared() const { return prepared_; }
  bool Active() const { return active_; }
  void Prepare();
  // Executes and stands on the first result with columns; a statement that
  // gives none throws DatabaseError. A failure of Prepare, Open or FindFirst
  // once the statement has used up the connection's StatementTimeout says so
  // in a line of its own.
  void Open();
  // How many markers the driver counted at Prepare; nothing when it cannot say.
  std::optional<int> Markers() const { return markers_; }
  // The columns of the prepared statement's result as the driver describes
  // them before running it (DescribesWithoutRunning, db/driver_info.h, says
  // which drivers do so without running it); DatabaseError when not prepared.
  std::vector<odbc::ColumnDescription> DescribeResult();
  // How many results without columns Open passed over.
  int ResultsPassedOver() const { return resultsPassedOver_; }
  // Fetches the first record; false when there is none.
  bool FindFirst();

  // One column of the current record.
  class Field {
   public:
    // The value as text; NULL reads as the empty text.
    const std::string& AsString() const;

   private:
    friend class Query;
    Field(Query& query, int index) : query_(query), index_(index) {}
    Query& query_;
    int index_;
  };

  // A column is read up to this many bytes and one more, which shows that the
  // value was longer: a caller that cannot use longer values need not hold a
  // huge column in memory. The default reads every column whole.
  size_t ColumnLimit = std::string::npos;
  // Text columns read as Unicode (SQL_C_WCHAR) and kept as UTF-8, a surrogate
  // without its partner included (see Utf16ToUtf8); other columns as the
  // driver writes them. A driver that cannot give Unicode fails the read
  // with SQLSTATE 07006. Where the driver's conversion would hide bytes that
  // are not UTF-8 (see UnicodeTextType), text is the bytes the database holds
  // instead, which the caller must check.
  bool UnicodeText = false;
  // With UnicodeText, a column that the driver cannot give as Unicode (07006)
  // is read as its bytes instead, and kept where they are ASCII (every code
  // page reads those alike); one above 127 fails the read with 07006 still.
  bool AsciiWithoutUnicode = false;

  int FieldCount() const { return columns_; }
  const Database& Connection() const { return database_; }
  // Column i in the order of the select list; ListIndexError past the last one.
  Field Fields(int i);

 private:
  friend class Database;
  void Unprepare();
  std::string StatementText() const;
  void ReadColumnsUpTo(int i);
  void CheckMarkers() const;

  Database& database_;
  std::vector<std::string> lines_;
  std::optional<odbc::Statement> stmt_;
  bool prepared_ = false;
  std::optional<int> markers_;  // as the driver counted them at Prepare
  bool active_ = false;
  bool onRecord_ = false;
  int columns_ = 0;
  int resultsPassedOver_ = 0;
  std::vector<std::string> record_;  // columns read so far from the current record
  std::vector<SQLLEN> paramLengths_;
};

// The data module (Tdm1, its one instance dm1 in the run sequence): the
// connection KARMODINE and the query Qry1 on it, named as the product's
// configuration names them. Created first in a run, alive until the run ends.
struct Tdm1 {
  Database KARMODINE;
  Query Qry1{KARMODINE};
};

}  // namespace seltobat
