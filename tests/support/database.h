#pragma once
// Small databases for tests: written with plain SQLite (the schema text is SQLite's own) and
// then opened through the embedded backend as the component would.
#include <functional>
#include <memory>
#include <string>

#include "platform/db/connection.h"

namespace testing_support {

// A fresh file in the test's temporary folder holding what `sqliteScript` creates.
std::string makeDatabase(const std::string& name, const std::string& sqliteScript);

// Marks a file or folder the test made for removal when the test process ends; returns `path`.
std::string removeAtExit(const std::string& path);

// A copy of an existing database in the test's temporary folder, changed by `sqliteScript`
// (plain SQLite: the variants of the demo database a test needs).
std::string copyDatabase(const std::string& from, const std::string& name, const std::string& sqliteScript);

// Runs the statement through the connection and renders its result set as the velquist
// command prints it (header line, rows; tab-separated, NULL as "NULL"); "(closed)" when the
// statement has no result set.
std::string query(db::Connection& conn, const std::string& tsql);

// The number of the database error `work` ends with; 0 when it ends without one.
int errorNumber(const std::function<void()>& work);

// The shared demo database at default scale, generated once per test run.
const std::string& demoDatabase();

}  // namespace testing_support
