// What a test reads to see that nothing in a database changed.
#pragma once

#include <string>

namespace seltobat::test {

// One line that changes when any table is created, dropped or changed.
inline std::string StateQuery(const std::string& engine) {
  // Without coalesce, one NULL column would make the whole joined text NULL and sum would skip the
  // row. With it, name "O'Brien", ort "Koeln" and a NULL plz add 7 + 5 + 0 = 12.
  const std::string customerText = "coalesce(name, '') || coalesce(ort, '') || coalesce(plz, '')";
  if (engine == "sqlite") {
    // The inner SELECT sorts the names before group_concat joins them, so the list does not depend
    // on the order of creation.
    return "SELECT (SELECT group_concat(name) FROM (SELECT name FROM sqlite_master "
           "WHERE type = 'table' ORDER BY name)) || '/' || (SELECT count(*) || ':' || sum(kdnr) "
           "|| ':' || sum(length(" +
           customerText +
           " || coalesce(note, ''))) FROM customer) || '/' || "
           "(SELECT count(*) || ':' || sum(length(id || secret)) FROM login)";
  }
  if (engine == "pg") {
    // PostgreSQL's own schemas are left out, so that only the tables of the database's users
    // count.
    return "SELECT (SELECT string_agg(tablename, ',' ORDER BY tablename) FROM pg_tables "
           "WHERE schemaname NOT IN ('pg_catalog', 'information_schema')) || '/' || "
           "(SELECT count(*) || ':' || sum(kdnr) || ':' || sum(length(" +
           customerText +
           " || coalesce(note, ''))) FROM customer) || '/' || "
           "(SELECT count(*) || ':' || sum(length(id || secret)) FROM login)";
  }
  // Any other engine name gets MariaDB's form. It joins with concat and concat_ws because || means
  // OR there by default.
  return "SELECT concat_ws('/', (SELECT group_concat(table_name ORDER BY table_name) "
         "FROM information_schema.tables WHERE table_schema = database()), "
         "(SELECT concat_ws(':', count(*), sum(kdnr), sum(length(concat(coalesce(name, ''), "
         "coalesce(ort, ''), coalesce(plz, ''), coalesce(note, ''))))) FROM customer), "
         "(SELECT concat_ws(':', count(*), sum(length(concat(id, secret)))) FROM login))";
}

}  // namespace seltobat::test
