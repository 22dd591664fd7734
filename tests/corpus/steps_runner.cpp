/*
 * Runs a query definition from its text to the batch file in a temporary directory, on a
 * connection opened once by the constructor. Each Run rewrites the input files, goes through the
 * steps with standard output redirected to a file, then collects status, console text and batch
 * file. Runs share the directory, dm1_ and process-wide standard output, so they must not overlap.
 */
#include "steps_runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/run_sequence.h"
#include "credentials_text.h"
#include "db/set_db_usr.h"
#include "output/write_cmd_file.h"
#include "query/get_ini_values.h"

namespace seltobat::test {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// A file that cannot be opened reads as empty, not as an error.
std::string ReadBytes(const std::string& path) {
  std::string bytes;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
  }
  return bytes;
}

// Standard output goes to a file while it lives; Text() is what was printed.
class CapturedOutput {
 public:
  explicit CapturedOutput(std::string path) : path_(std::move(path)) {
    // Text still buffered from before must go out first, or it would land in the capture file.
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (saved_ < 0 || file < 0) throw std::runtime_error("cannot capture the console");
    dup2(file, STDOUT_FILENO);
    close(file);
  }
  ~CapturedOutput() { Restore(); }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  std::string Text() {
    Restore();
    return ReadBytes(path_);
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    // Flushed while the descriptor still points to the file; later, the buffered tail would reach
    // the real console and be missing from Text().
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    // Makes a second call do nothing, as when the destructor follows Text().
    saved_ = -1;
  }

  std::string path_;
  int saved_ = -1;
};

}  // namespace

StepsRunner::StepsRunner(const Backend& backend) {
  std::string pattern = (fs::temp_directory_path() / "seltobat-corpus-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  WriteBytes(dir_ + "/cred.txt",
             CredentialsText(backend.user, backend.password, backend.dsn, backend.dbSys));
  login_.prmIni = dir_ + "/cred.txt";
  PrepareDataModule(dm1_);
  const int status = Reported([&] {
    const int result = SetDbUsr(login_, dm1_);
    if (result == 0) dm1_.KARMODINE.Open();
    return result;
  });
  if (status != 0) throw std::runtime_error("no connection to " + backend.name);
}

StepsRunner::~StepsRunner() {
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

Outcome StepsRunner::Run(const std::string& queryDefinition, const std::string& section,
                         const std::string& key) {
  const std::string queryFile = dir_ + "/query.ini";
  WriteBytes(queryFile, queryDefinition);
  // A copy, so that what one run sets does not carry over into login_ and the next run.
  RunState state = login_;
  state.prmSec = section;
  state.prmCmd = dir_ + "/out.bat";
  state.P01Parm = key;
  state.PauseMs = 0;  // the pause after a refused key is the bulk of a corpus otherwise
  WriteBytes(state.prmCmd, kEarlierBatchFile);
  Outcome outcome;
  CapturedOutput console(dir_ + "/console.txt");
  outcome.status = Reported([&] {
    int result = GetIniValuesFrom(state, state.prmSec, queryFile);
    if (result == 0) result = QuerySteps(state, dm1_);
    if (result == 0) WriteCmdFile(state);
    return result;
  });
  // SqlText ends every line with CR LF; the text sent joins them with it.
  sent_ = dm1_.Qry1.SqlText();
  // Only the last line end goes: "a\r\nb\r\n" becomes "a\r\nb".
  if (sent_.ends_with("\r\n")) sent_.resize(sent_.size() - 2);
  outcome.out = console.Text();
  outcome.bat = ReadBytes(state.prmCmd);
  return outcome;
}

}  // namespace seltobat::test
