/*
 * Runs SetDbUsr on a credentials file written for each test and checks what it leaves in the run
 * state and in the KARMODINE connection. The fixture writes the file, and Run captures standard
 * output, so a test can compare the return code, the settings and the trace. Tests that need other
 * input change the file, the entries or the state before calling Run. The last test checks
 * IsPlainFileName on its own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "credentials_text.h"
#include "db/set_db_usr.h"

namespace seltobat {
namespace {

class SetDbUsrTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process ID keeps test processes running at the same time from sharing a file.
    state_.prmIni = (std::filesystem::temp_directory_path() /
                     ("seltobat-cred-" + std::to_string(::getpid()) + ".txt"))
                        .string();
    // The unnamed stream closes at the end of the statement, so the content is on disk before Run
    // reads it.
    std::ofstream(state_.prmIni) << test::CredentialsText("karl", "p;w", "KMDB_DSN", "ORA");
  }
  void TearDown() override { std::remove(state_.prmIni.c_str()); }

  int Run() {
    testing::internal::CaptureStdout();
    int result = SetDbUsr(state_, dm1_);
    output_ = testing::internal::GetCapturedStdout();
    return result;
  }

  RunState state_;
  Tdm1 dm1_;
  std::string output_;
};

TEST_F(SetDbUsrTest, WritesTheLoginInPlace) {
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(output_, "");
  EXPECT_EQ(state_.DbSys, "ORA");
  EXPECT_EQ(dm1_.KARMODINE.AliasName(), "KMDB_DSN");
  const ConnectSettings settings = dm1_.KARMODINE.Settings();
  EXPECT_EQ(settings.user, "karl");
  EXPECT_EQ(settings.dsn, "KMDB_DSN");
  EXPECT_EQ(settings.password, "p;w");
}

TEST_F(SetDbUsrTest, ReplacesEveryMatchingEntryAndAddsNone) {
  // An entry matches only with the exact case and the equals sign: "user name=small" and the bare
  // "PASSWORD" stay, while both "USER NAME=" entries change.
  dm1_.KARMODINE.Params = {"USER NAME=old", "user name=small", "PASSWORD", "X=1",
                           "USER NAME=again"};
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(dm1_.KARMODINE.Params, (std::vector<std::string>{"USER NAME=karl", "user name=small",
                                                             "PASSWORD", "X=1", "USER NAME=karl"}));
}

TEST_F(SetDbUsrTest, TraceMasksThePassword) {
  state_.DebugMode = 1;
  ASSERT_EQ(Run(), 0);
  // The mask has eight asterisks for a password of three characters, so it does not give away the
  // length.
  EXPECT_EQ(output_,
            "Str SetDbUsr\n"
            "  DbUsr  = 'karl'\n"
            "  DbPwd  = '********'\n"
            "  DbName = 'KMDB_DSN'\n"
            "  DbSys  = 'ORA'\n"
            "End SetDbUsr\n");
}

TEST_F(SetDbUsrTest, FailuresLeaveTheSettingsAlone) {
  // Overwrites the fixture's file with one whose last value is empty. That gives 5, and the
  // entries still equal those of a fresh Tdm1.
  std::ofstream(state_.prmIni) << test::CredentialsText("karl", "pw", "KMDB_DSN", "");
  EXPECT_EQ(Run(), 5);
  EXPECT_EQ(dm1_.KARMODINE.Params, Tdm1().KARMODINE.Params);
  EXPECT_EQ(dm1_.KARMODINE.AliasName(), "");
  state_.prmIni = "/nonexistent/credentials.txt";
  EXPECT_EQ(Run(), 99);
}

TEST(IsPlainFileName, RefusesWhatLeadsElsewhere) {
  for (const char* good : {"ORA", "SQL SERVER", "pg-15", "a.b"}) EXPECT_TRUE(IsPlainFileName(good));
  // The last name is built with its length, since a plain literal would end at the zero byte and
  // test only "a".
  for (const std::string& bad : {std::string("."), std::string(".."), std::string("a/b"),
                                 std::string("a\\b"), std::string("C:"), std::string("a\0b", 3)}) {
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  }
}

}  // namespace
}  // namespace seltobat
