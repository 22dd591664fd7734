#include "sql/statement_to_send.h"

#include "sql/character_set_rule.h"
#include "sql/driver_pass.h"
#include "sql/key_name.h"
#include "sql/line_comments.h"
#include "sql/readers.h"
#include "sql/refusal_reasons.h"

namespace seltobat {
namespace {

// The settings that the readings under the engine's settings differ in
// (backslash escapes, "..." as a string or a name, [...] names, U&'...'
// under standard_conforming_strings) are consulted by every reader only at
// one of these bytes: a text without them reads alike under every setting.
constexpr std::string_view kSettingBytes = "\\\"[&";

bool ReadAlikeUnderEverySetting(std::string_view statement, std::string_view key) {
  return statement.find_first_of(kSettingBytes) == std::string_view::npos &&
         key.find_first_of(kSettingBytes) == std::string_view::npos;
}

}  // namespace

KeyedStatement StatementToSend(std::string_view statement, const std::vector<size_t>& lineEnds,
                               std::string_view key, const Dialect& dialect) {
  if (std::string refusal = CharacterSetRefusal(statement, lineEnds, key, dialect);
      !refusal.empty()) {
    return {std::string(statement), {}, std::move(refusal)};
  }
  std::vector<size_t> places;
  if (dialect.engine != Engine::kUnknown) {
    places = CommentLineEnds(EngineReader(dialect), statement, lineEnds);
  } else if (const size_t line = DisagreeingLine(CautiousReaders(), statement, lineEnds, places);
             line != std::string_view::npos) {
    const std::string lineKey = KeyName("SQL", 3, static_cast<int>(line + 1));
    return {std::string(statement), {}, reasons::UnknownReadingLine(dialect.unknownWhy, lineKey)};
  }
  KeyedStatement sent = InsertKeyValue(WithLineFeeds(statement, places), key, dialect);
  if (dialect.engine == Engine::kUnknown || !sent.refusal.empty()) return sent;
  // The statement's own text must reach the engine as the engine reads it.
  std::string refusal =
      DriverStatementRefusal(EngineReader(dialect), DriverReaders(dialect), sent.sql);
  if (!refusal.empty()) return {WithLineFeeds(statement, places), {}, std::move(refusal)};
  return sent;
}

bool SettingsMatter(std::string_view statement, const std::vector<size_t>& lineEnds,
                    std::string_view key, const Dialect& dialect) {
  if (dialect.settingsRead || dialect.engine == Engine::kUnknown) return false;
  if (HasPlaceholder(statement) && !key.empty() && !IsPlainNumber(key)) return true;
  // Bytes above 127 are read by the session's character set.
  if (HasHighByte(statement)) return true;
  // Not a pass per setting for a text that none of them reads otherwise.
  if (ReadAlikeUnderEverySetting(statement, key)) return false;
  const std::vector<Dialect> variants = SettingVariants(dialect);
  const KeyedStatement first = StatementToSend(statement, lineEnds, key, variants.front());
  for (size_t i = 1; i < variants.size(); ++i) {
    const KeyedStatement other = StatementToSend(statement, lineEnds, key, variants[i]);
    if (other.sql != first.sql || other.params != first.params || other.refusal != first.refusal) {
      return true;
    }
  }
  return false;
}

}  // namespace seltobat
