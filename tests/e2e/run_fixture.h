// Whole runs of the tool in a sandbox against one backend.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_texts.h"
#include "sandbox.h"
#include "testenv.h"

namespace seltobat::test {

// A query definition section: statement lines and field names, each field
// with type "C" and length "10".
inline std::string Section(const std::string& name, const std::vector<std::string>& sql,
                           const std::vector<std::string>& fields) {
  std::string text = "[" + name + "]\r\n";
  for (size_t i = 0; i < sql.size(); ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "SQL%03zu=", i + 1);
    text += key + sql[i] + "\r\n";
  }
  for (size_t i = 0; i < fields.size(); ++i) {
    char index[24];
    std::snprintf(index, sizeof index, "%02zu", i + 1);
    text += std::string("FELD") + index + "=" + fields[i] + "\r\n";
    text += std::string("FTYP") + index + "=C\r\n";
    text += std::string("FLEN") + index + "=10\r\n";
  }
  return text;
}

// The customer query most cases use: four columns by customer number.
inline std::string CustomerSection() {
  return Section("KUNDE", {"SELECT name, ort, plz, note", "FROM customer", "WHERE kdnr = $parm01"},
                 {"name", "ort", "plz", "note"});
}

class RunTest : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    backend_ = TestEnv::Get().Named(GetParam());
    box_.WriteCredentials(backend_);
  }

  void Define(const std::string& ini) const { box_.WriteQueryFile(backend_.dbSys, ini); }

  // seltobat SECTION out.bat cred.txt KEY [more...]
  ProcessResult Run(const std::string& section, const std::string& key,
                    std::vector<std::string> more = {}) const {
    std::vector<std::string> args = {section, "out.bat", "cred.txt", key};
    args.insert(args.end(), more.begin(), more.end());
    ProcessResult result = box_.Run(args);
    EXPECT_EQ(result.err, "");
    for (const std::string& password : ServerPasswords()) {
      EXPECT_EQ(result.out.find(password), std::string::npos);
    }
    return result;
  }

  // The text for this backend's SQL dialect.
  std::string Dialect(const std::string& sqlite, const std::string& pg,
                      const std::string& maria) const {
    if (backend_.name == "pg") return pg;
    if (backend_.name == "maria") return maria;
    return sqlite;
  }

  // The trace of SetDbUsr for this backend, from entry to end.
  std::string SetDbUsrTrace() const {
    return "Str SetDbUsr\n  DbUsr  = '" + backend_.user + "'\n  DbPwd  = '********'\n  DbName = '" +
           backend_.dsn + "'\n  DbSys  = '" + backend_.dbSys + "'\nEnd SetDbUsr\n";
  }

  Backend backend_;
  Sandbox box_;
};

#define SELTOBAT_ON_ALL_BACKENDS(suite)                                        \
  INSTANTIATE_TEST_SUITE_P(Backends, suite, testing::ValuesIn(BackendNames()), \
                           [](const auto& info) { return info.param; })

}  // namespace seltobat::test
