/*
 * Looks a field name up in the reliedOn list of each output form and turns the matching readers
 * into one German note.
 */
#include "check/shell_names.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/field_label.h"
#include "output/output_form.h"

namespace seltobat {

std::string ReservedNameNote(size_t index, const std::string& name) {
  std::vector<std::string_view> readers;
  for (const OutputFormRow& form : OutputForms()) {
    if (std::find(form.reliedOn.begin(), form.reliedOn.end(), name) != form.reliedOn.end()) {
      readers.push_back(form.reader);
    }
  }
  if (readers.empty()) return {};
  std::string where;
  // One reader gives "A sich verlaesst"; two give "A und B sich verlassen", so the verb follows
  // the count.
  for (std::string_view reader : readers) {
    if (!where.empty()) where += " und ";
    where += reader;
  }
  where += readers.size() > 1 ? " sich verlassen" : " sich verlaesst";
  return FieldNumber(index) + ": der Name " + name +
         " ersetzt im Aufrufer eine Variable, auf die " + where + "; einen anderen Namen waehlen";
}

}  // namespace seltobat
