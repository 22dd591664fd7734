/* Asks a MariaDB server, over ODBC, how its lexer reads the bytes 0x80 to 0xFF
   in each character set it takes as character_set_client, and prints the
   table of src/sql/mysql_charsets.cpp. Built and run by
   scripts/measure-mysql-charsets.sh, which passes the connection string.
     measure_mysql_charsets "DSN=...;UID=...;PWD=..."  */
#include <sql.h>
#include <sqlext.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static SQLHDBC dbc;

/* Runs sql; 1 when it gave a result of exactly `columns` columns whose last
   one reads `last`, 0 otherwise (an error included). */
static int Gives(const char* sql, size_t length, SQLSMALLINT columns, const char* last) {
  SQLHSTMT stmt;
  SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
  int ok = 0;
  SQLRETURN rc = SQLExecDirect(stmt, (SQLCHAR*)sql, (SQLINTEGER)length);
  SQLSMALLINT count = 0;
  if (SQL_SUCCEEDED(rc) && SQL_SUCCEEDED(SQLNumResultCols(stmt, &count)) && count == columns &&
      SQL_SUCCEEDED(SQLFetch(stmt))) {
    char value[64] = "";
    SQLLEN got = 0;
    rc = SQLGetData(stmt, (SQLUSMALLINT)columns, SQL_C_CHAR, value, sizeof value, &got);
    ok = SQL_SUCCEEDED(rc) && strcmp(value, last) == 0;
  }
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  return ok;
}

/* The first column of the rows of sql, each into names[i]. */
static int Column(const char* sql, char names[][32], int most) {
  SQLHSTMT stmt;
  SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
  int n = 0;
  if (SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS))) {
    while (n < most && SQL_SUCCEEDED(SQLFetch(stmt))) {
      SQLLEN got = 0;
      SQLGetData(stmt, 1, SQL_C_CHAR, names[n], 32, &got);
      ++n;
    }
  }
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  return n;
}

/* "--" before b opens a comment: the rest of the line is not read. */
static int DashEnds(int b) {
  const char sql[] = {'S', 'E', 'L', 'E', 'C', 'T', ' ', '1', ' ', '-', '-', (char)b, 'x'};
  return Gives(sql, sizeof sql, 1, "1");
}

/* b stands between two tokens as white space. */
static int Blank(int b) {
  const char sql[] = {'S', 'E', 'L', 'E', 'C', 'T', ' ', '1', ',', (char)b, '2'};
  return Gives(sql, sizeof sql, 2, "2");
}

static int Has(const uint64_t bits[2], int b) {
  return b <= 0xFF && (bits[(b - 0x80) / 64] >> ((b - 0x80) % 64)) & 1;
}

/* The bytes of bits, as " 80-A0 FF", into out (at least 3 * 128 + 1 bytes). */
static void Bytes(const uint64_t bits[2], char* out) {
  *out = 0;
  for (int b = 0x80; b <= 0xFF; ++b) {
    if (!Has(bits, b)) continue;
    int last = b;
    while (Has(bits, last + 1)) ++last;
    out += last > b ? sprintf(out, " %02X-%02X", b, last) : sprintf(out, " %02X", b);
    b = last;
  }
}

static void Mask(const uint64_t bits[2], char* out) {
  sprintf(out, "{%#llx, %#llx}", (unsigned long long)bits[0], (unsigned long long)bits[1]);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s CONNECTION-STRING\n", argv[0]);
    return 2;
  }
  SQLHENV env;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, NULL, (SQLCHAR*)argv[1], SQL_NTS, NULL, 0, NULL,
                                      SQL_DRIVER_NOPROMPT))) {
    fprintf(stderr, "no connection\n");
    return 1;
  }
  static char version[1][32];
  Column("SELECT VERSION()", version, 1);
  printf("// Measured on MariaDB %s by scripts/measure-mysql-charsets.sh.\n", version[0]);
  static char names[256][32];
  int count = Column("SELECT character_set_name FROM information_schema.character_sets ORDER BY 1",
                     names, 256);
  for (int i = 0; i < count; ++i) {
    /* The driver refuses SET NAMES; these three are what it sets. */
    char sql[256];
    snprintf(sql, sizeof sql,
             "SET character_set_client = %.31s, character_set_connection = %.31s, "
             "character_set_results = %.31s",
             names[i], names[i], names[i]);
    Gives(sql, strlen(sql), 0, ""); /* no result: the session says below whether it took it */
    static char client[1][32];
    client[0][0] = 0;
    Column("SELECT @@character_set_client", client, 1);
    if (strcmp(client[0], names[i]) != 0) {
      fprintf(stderr, "refused as client set: %s\n", names[i]);
      continue;
    }
    uint64_t dash[2] = {0, 0}, blank[2] = {0, 0};
    /* The probes themselves, with a blank and a letter. */
    if (!DashEnds(' ') || !Blank(' ') || DashEnds('x') || Blank('x')) {
      fprintf(stderr, "the probes do not tell blanks from letters in %s\n", names[i]);
      return 1;
    }
    for (int b = 0x80; b <= 0xFF; ++b) {
      const uint64_t bit = (uint64_t)1 << ((b - 0x80) % 64);
      if (DashEnds(b)) dash[(b - 0x80) / 64] |= bit;
      if (Blank(b)) blank[(b - 0x80) / 64] |= bit;
    }
    /* A lead byte and a byte below 0x80 that the set counts as one character. */
    snprintf(sql, sizeof sql,
             "SELECT COUNT(*) > 0 FROM seq_128_to_255 l, seq_0_to_127 t WHERE "
             "CHAR_LENGTH(CONVERT(UNHEX(CONCAT(HEX(l.seq), HEX(t.seq))) USING %.31s)) = 1",
             names[i]);
    const int asciiTrails = Gives(sql, strlen(sql), 1, "1");
    char dashText[64], blankText[64];
    Mask(dash, dashText);
    Mask(blank, blankText);
    char dashBytes[400], blankBytes[400];
    Bytes(dash, dashBytes);
    Bytes(blank, blankBytes);
    if (*dashBytes || *blankBytes) {
      printf("    // %s: dash ends%s; blanks%s\n", names[i], *dashBytes ? dashBytes : " none",
             *blankBytes ? blankBytes : " none");
    }
    printf("    {\"%s\", %s, %s, %s},\n", names[i], dashText, blankText,
           asciiTrails ? "true" : "false");
  }
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return 0;
}
