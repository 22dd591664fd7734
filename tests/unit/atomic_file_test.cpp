#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "output/atomic_file.h"

namespace fs = std::filesystem;

namespace seltobat {
namespace {

std::string Slurp(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class AtomicFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "seltobat-atomic-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    target_ = (dir_ / "out.bat").string();
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  size_t FileCount() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  fs::path dir_;
  std::string target_;
};

TEST_F(AtomicFileTest, CommitReplacesTheTargetWhole) {
  std::ofstream(target_) << "an earlier, much longer content\r\n";
  {
    AtomicFile file(target_);
    file.Write("new");
    EXPECT_EQ(Slurp(target_), "an earlier, much longer content\r\n");  // untouched until commit
    file.Commit();
  }
  EXPECT_EQ(Slurp(target_), "new");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(AtomicFileTest, WithoutCommitNothingChangesAndNothingIsLeft) {
  std::ofstream(target_) << "old";
  {
    AtomicFile file(target_);
    file.Write("new");
    EXPECT_EQ(FileCount(), 2u);
  }
  EXPECT_EQ(Slurp(target_), "old");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(AtomicFileTest, NewFileGetsTheUsualMode) {
  mode_t mask = umask(022);
  {
    AtomicFile file(target_);
    file.Commit();
  }
  umask(mask);
  struct stat info {};
  ASSERT_EQ(stat(target_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(AtomicFileTest, FailuresNameTheFileAndLeaveNoTemporary) {
  // Missing folder.
  try {
    AtomicFile file((dir_ / "missing" / "out.bat").string());
    FAIL();
  } catch (const WriteError& error) {
    EXPECT_EQ(error.status(), 12);
    EXPECT_NE(error.report().find("missing/out.bat"), std::string::npos) << error.report();
  }
  // The target is a folder: the replace fails, the temporary file goes.
  fs::create_directory(target_);
  {
    AtomicFile file(target_);
    file.Write("x");
    EXPECT_THROW(file.Commit(), WriteError);
  }
  EXPECT_EQ(FileCount(), 1u);
  EXPECT_TRUE(fs::is_directory(target_));
}

TEST_F(AtomicFileTest, ReadOnlyFolder) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(AtomicFile file(target_), WriteError);
}

}  // namespace
}  // namespace seltobat
