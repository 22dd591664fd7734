/*
 * Resolves the path of a query definition file: the exact name first, then, outside Windows, a
 * search of its folder that ignores letter case. A single match is taken; several are handed back
 * for MissingQueryFileLine to list.
 */
#include "query/query_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/text.h"
#include "platform/platform.h"

namespace seltobat {

QueryFileFound FindQueryFile(const std::string& path) {
  if (FileExists(path)) return {path, {}};
#ifdef _WIN32
  return {};  // Windows' own names match whatever their letter case
#endif
  const size_t slash = path.find_last_of("/\\");
  // The folder keeps its slash, so "/a/B.INI" splits into "/a/" and "B.INI"; a bare name leaves it
  // empty, and "." is listed instead.
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::vector<std::string> alike;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
  // A folder that cannot be listed holds no other file to take.
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::string candidate = entries->path().filename().string();
    if (EqualsIgnoringCase(candidate, name) && FileExists(folder + candidate)) {
      alike.push_back(folder + candidate);
    }
  }
  // Directory entries come in no fixed order; sorting keeps the trace line stable.
  std::sort(alike.begin(), alike.end());
  if (alike.size() == 1) return {alike.front(), {}};
  return {{}, alike};
}

std::string MissingQueryFileLine(const std::string& path, const QueryFileFound& found) {
  std::string line = "  Abfragedefinition fehlt: '" + path + "'";
  if (!found.alike.empty()) {
    line += "; mehrere Dateien gleichen ihr bis auf Gross- und Kleinschreibung:";
    for (const std::string& file : found.alike) line += " '" + file + "'";
  }
  return line + "\n";
}

}  // namespace seltobat
