#pragma once
// The layout a fresh database must have, written out independently of the schema code, and
// small readers that the schema tests share.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "core/db.h"

namespace pos::test {

// One expected column: "name|TYPE|NN|default" (NN for NOT NULL; "@now" for the local-time
// default; empty default for none).
struct ExpectedTable {
  const char* name;
  std::vector<const char*> columns;
};

// Every table of a fresh database, columns in the order a fresh file holds them.
const std::vector<ExpectedTable>& expected_layout();
// The indexes: (name, "table(col, col)"), or "table(expression)" for an expression index.
const std::vector<std::pair<const char*, const char*>>& expected_indexes();

// The table's columns from PRAGMA table_info in the "name|TYPE|NN|default" form.
QStringList actual_columns(db::Connection& conn, const QString& table);
// The expected columns with "@now" spelled out.
QStringList expected_columns(const ExpectedTable& table);

// Every row of every table plus the schema text, for before/after comparisons.
QStringList dump_database(db::Connection& conn);

// Runs a script of statements on a fresh connection of the test's program folder and commits.
void run_sql(const QString& script);

}  // namespace pos::test
