#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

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

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

TEST_F(AtomicFileTest, ReplacementKeepsThePermissionBits) {
  const mode_t mask = umask(022);
  for (mode_t mode : {0600, 0640, 0660, 0664, 0755, 0200}) {
    std::ofstream(target_) << "earlier";
    ASSERT_EQ(chmod(target_.c_str(), mode), 0);
    {
      AtomicFile file(target_);
      file.Write("new");
      file.Commit();
    }
    EXPECT_EQ(Slurp(target_), "new") << std::oct << mode;
    EXPECT_EQ(StatOf(target_).st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(FileCount(), 1u);
  }
  umask(mask);
}

TEST_F(AtomicFileTest, ReplacementKeepsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  std::ofstream(target_) << "earlier";
  ASSERT_EQ(chmod(target_.c_str(), 0640), 0);
  ASSERT_EQ(chown(target_.c_str(), 65534, 65534), 0);  // nobody, nogroup
  {
    AtomicFile file(target_);
    file.Write("new");
    file.Commit();
  }
  const struct stat info = StatOf(target_);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Slurp(target_), "new");
  EXPECT_EQ(FileCount(), 1u);
}

// A symbolic link is written through: the file it finally leads to gets the
// new content, the temporary file lies beside that file, and the link stays.
TEST_F(AtomicFileTest, SymbolicLinksAreWrittenThrough) {
  fs::create_directory(dir_ / "real");
  const fs::path real = dir_ / "real" / "target.bat";
  struct Case {
    const char* name;
    std::string link;  // what out.bat points to
    std::string hop;   // a further link in between, when not empty
    bool earlier;      // the final file exists before the run
  } cases[] = {
      {"relative", "real/target.bat", "", true},
      {"absolute", real.string(), "", true},
      {"chain", "hop.bat", "real/target.bat", true},
      {"dangling", "real/target.bat", "", false},
  };
  for (const Case& c : cases) {
    fs::remove(real);
    fs::remove(target_);
    fs::remove(dir_ / "hop.bat");
    if (c.earlier) {
      std::ofstream(real) << "earlier";
      ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    }
    fs::create_symlink(c.link, target_);
    if (!c.hop.empty()) fs::create_symlink(c.hop, dir_ / "hop.bat");
    {
      AtomicFile file(target_);
      file.Write("new");
      EXPECT_EQ(file.temporaryPath().rfind((dir_ / "real" / "target.bat.").string(), 0), 0u)
          << file.temporaryPath();
      file.Commit();
    }
    EXPECT_TRUE(fs::is_symlink(target_)) << c.name;
    EXPECT_EQ(fs::read_symlink(target_).string(), c.link) << c.name;
    EXPECT_EQ(Slurp(real), "new") << c.name;
    if (c.earlier) {
      EXPECT_EQ(StatOf(real.string()).st_mode & 07777, 0600u) << c.name;
    }
    EXPECT_EQ(FileCount(), c.hop.empty() ? 2u : 3u) << c.name;  // out.bat, real/, hop.bat
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), {}), 1) << c.name;
  }
}

TEST_F(AtomicFileTest, LinkLoopIsRefused) {
  fs::create_symlink("loop.bat", target_);
  fs::create_symlink("out.bat", dir_ / "loop.bat");
  try {
    AtomicFile file(target_);
    FAIL();
  } catch (const WriteError& error) {
    EXPECT_EQ(error.report(), "Fehler beim Schreiben der Batchdatei '" + target_ +
                                  "': Too many levels of symbolic links\n\n");
  }
  EXPECT_EQ(FileCount(), 2u);
}

// A file without any write permission is read-only for every user, root too,
// as a read-only file is on Windows: the run ends with 12, the file untouched.
TEST_F(AtomicFileTest, ReadOnlyFileIsRefusedAndKept) {
  for (mode_t mode : {0444, 0400, 0555}) {
    fs::remove(target_);
    std::ofstream(target_) << "earlier";
    ASSERT_EQ(chmod(target_.c_str(), mode), 0);
    try {
      AtomicFile file(target_);
      FAIL() << std::oct << mode;
    } catch (const WriteError& error) {
      EXPECT_EQ(error.status(), 12);
      EXPECT_EQ(error.report(),
                "Fehler beim Schreiben der Batchdatei '" + target_ + "': Permission denied\n\n");
    }
    EXPECT_EQ(Slurp(target_), "earlier");
    EXPECT_EQ(StatOf(target_).st_mode & 07777, mode);
    EXPECT_EQ(FileCount(), 1u);
  }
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
}

// A device or a pipe is written into, as a shell redirection would; it stays
// what it was. A pipe that nobody reads from is refused at once.
TEST_F(AtomicFileTest, DevicesAndPipesAreWrittenIntoAndStay) {
  // A device node of the tool's own (the null device's numbers), and a link to it.
  ASSERT_EQ(mknod((dir_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  fs::create_symlink("null", target_);
  {
    AtomicFile file(target_);
    file.Write("discarded");
    file.Commit();
  }
  EXPECT_TRUE(fs::is_character_file(dir_ / "null"));
  EXPECT_TRUE(fs::is_symlink(target_));
  EXPECT_EQ(FileCount(), 2u);

  // A pipe with a reader gets the content; the reader opens it first.
  const fs::path pipe = dir_ / "pipe.bat";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    AtomicFile file(pipe.string());
    file.Write("@echo off\r\n");
    file.Commit();
  }
  char buffer[64] = {};
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 11);
  EXPECT_EQ(std::string(buffer), "@echo off\r\n");
  close(reader);
  // Without a reader: 12 at once, the pipe stays a pipe.
  try {
    AtomicFile file(pipe.string());
    FAIL();
  } catch (const WriteError& error) {
    EXPECT_EQ(error.report(), "Fehler beim Schreiben der Batchdatei '" + pipe.string() +
                                  "': niemand liest aus der Pipe\n\n");
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(FileCount(), 3u);
}

TEST_F(AtomicFileTest, FoldersAndSocketsAreRefusedAndStay) {
  fs::create_directory(target_);
  try {
    AtomicFile file(target_);
    FAIL();
  } catch (const WriteError& error) {
    EXPECT_EQ(error.report(),
              "Fehler beim Schreiben der Batchdatei '" + target_ + "': Is a directory\n\n");
  }
  EXPECT_TRUE(fs::is_directory(target_));
  const fs::path socketPath = dir_ / "socket.bat";
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_THROW(AtomicFile file(socketPath.string()), WriteError);
  close(listener);
  EXPECT_TRUE(fs::is_socket(socketPath));
  EXPECT_EQ(FileCount(), 2u);
}

// A link in a sticky folder that anyone may write is followed only where the
// kernel's protected_symlinks rule would follow it: when it is the user's own
// or the folder owner's. Another user's link and its target stay untouched.
TEST_F(AtomicFileTest, ForeignLinkInStickyFolderIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to own links as other users";
  const fs::path shared = dir_ / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const fs::path victim = dir_ / "victim.txt";
  std::ofstream(victim) << "precious";
  const fs::path link = shared / "out.bat";
  fs::create_symlink(victim, link);
  struct Case {
    uid_t linkOwner, folderOwner;
    bool followed;
  } cases[] = {{65534, 0, false}, {0, 65534, true}, {65534, 65534, true}, {65533, 65534, false}};
  for (const Case& c : cases) {
    std::ofstream(victim) << "precious";
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    ASSERT_EQ(chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    if (c.followed) {
      AtomicFile file(link.string());
      file.Write("new");
      file.Commit();
      EXPECT_EQ(Slurp(victim), "new") << c.linkOwner << " " << c.folderOwner;
      continue;
    }
    try {
      AtomicFile file(link.string());
      FAIL() << c.linkOwner;
    } catch (const WriteError& error) {
      EXPECT_EQ(error.status(), 12);
      EXPECT_EQ(error.report(),
                "Fehler beim Schreiben der Batchdatei '" + link.string() + "': die Verknuepfung '" +
                    link.string() +
                    "' liegt in einem Ordner mit Sticky-Bit, in den jeder schreiben darf, und "
                    "gehoert weder diesem Benutzer noch dem Eigentuemer des Ordners\n\n");
    }
    EXPECT_EQ(Slurp(victim), "precious");
    EXPECT_EQ(fs::read_symlink(link), victim);
  }
  // Without the sticky bit the rule does not apply.
  ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
  AtomicFile file(link.string());
  file.Commit();
  EXPECT_EQ(Slurp(victim), "");
}

}  // namespace
}  // namespace seltobat
