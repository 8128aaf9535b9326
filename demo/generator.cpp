#include "demo/generator.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "demo/documents.h"
#include "demo/shop_transfers.h"
#include "demo/table_writer.h"
#include "demo/wizard_documents.h"
#include "demo/world.h"
#include "platform/db/sqlite/extensions.h"
#include "platform/fs/atomic_file.h"

namespace demo {

namespace {

// The schema text is in two parts: tables and views, then the secondary indexes, which are
// cheaper to build once over the loaded data than to maintain row by row.
constexpr std::string_view kIndexMarker = "\n-- Indexes\n";

class Connection {
 public:
  explicit Connection(const std::string& path) {
    const int rc = sqlite3_open_v2(path.c_str(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      std::string message = handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(rc);
      sqlite3_close(handle_);
      handle_ = nullptr;
      throw std::runtime_error("demo database: cannot create " + path + ": " + message);
    }
    db::sqlite::registerExtensions(handle_);
  }
  ~Connection() { sqlite3_close(handle_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  sqlite3* get() const { return handle_; }

 private:
  sqlite3* handle_ = nullptr;
};

std::vector<TableCount> countRows(sqlite3* db) {
  std::vector<TableCount> counts;
  sqlite3_stmt* names = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY rowid",
                     -1, &names, nullptr);
  while (sqlite3_step(names) == SQLITE_ROW) {
    counts.push_back({reinterpret_cast<const char*>(sqlite3_column_text(names, 0)), 0});
  }
  sqlite3_finalize(names);
  for (auto& c : counts) {
    sqlite3_stmt* count = nullptr;
    const std::string sql = "SELECT COUNT(*) FROM [" + c.table + "]";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &count, nullptr) == SQLITE_OK && sqlite3_step(count) == SQLITE_ROW) {
      c.rows = sqlite3_column_int64(count, 0);
    }
    sqlite3_finalize(count);
  }
  return counts;
}

std::vector<TableCount> fill(const std::string& path, const Options& options) {
  const auto split = kSchemaSql.find(kIndexMarker);
  if (split == std::string_view::npos) throw std::logic_error("demo database: schema has no index section");

  Connection connection(path);
  sqlite3* db = connection.get();
  // Nothing to protect while loading a new file: no journal, no syncs.
  detail::execute(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA temp_store=MEMORY; "
                      "PRAGMA cache_size=-65536; BEGIN");
  detail::execute(db, kSchemaSql.substr(0, split));
  const detail::World world = detail::writeMasterData(db, options.seed, options.goods ? options.goods : kStandardGoods,
                                                      options.shops ? options.shops : kStandardShops);
  detail::writeDocuments(db, world, options.scale, options.seed);
  detail::moveTransfersBetweenFirstShops(db, world);
  detail::refineWizardDocuments(db);
  // An order line answers one line of a request or of a purchase: a request or purchase line is
  // never referred to by two order lines of the same goods.
  detail::execute(db,
                  "UPDATE OrderGoods SET ApplyID = NULL WHERE ApplyID IS NOT NULL AND rowid NOT IN "
                  "(SELECT MIN(rowid) FROM OrderGoods WHERE ApplyID IS NOT NULL GROUP BY ApplyID, Goods_No); "
                  "UPDATE OrderGoods SET Purchase_ID = NULL WHERE Purchase_ID IS NOT NULL AND rowid NOT IN "
                  "(SELECT MIN(rowid) FROM OrderGoods WHERE Purchase_ID IS NOT NULL GROUP BY Purchase_ID, Goods_No)");
  detail::execute(db, kSchemaSql.substr(split));
  detail::execute(db, "COMMIT; ANALYZE");
  return countRows(db);
}

}  // namespace

std::vector<TableCount> generate(const std::string& path, const Options& options) {
  if (options.scale < 1) throw std::runtime_error("demo database: scale must be at least 1");
  auto checkCount = [](int count, int standard, int most, const char* what) {
    if (count != 0 && (count < standard || count > most)) {
      throw std::runtime_error(std::string("demo database: ") + what + " must be 0 (standard) or from " +
                               std::to_string(standard) + " to " + std::to_string(most));
    }
  };
  checkCount(options.goods, kStandardGoods, kMaxGoods, "goods");
  checkCount(options.shops, kStandardShops, kMaxShops, "shops");
  std::error_code ec;
  if (path.empty()) throw std::runtime_error("demo database: no file name given");
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    throw std::runtime_error("demo database: " + path + " already exists");
  }
  // The database is built beside its name and put in place only when complete, so a failed or
  // interrupted run leaves no half-made database behind.
  vq::fs::AtomicFile file(path, vq::fs::AtomicFile::Overwrite::Refused);
  std::vector<TableCount> counts;
  try {
    counts = fill(file.tempPath(), options);
  } catch (...) {
    std::filesystem::remove(file.tempPath() + "-journal", ec);
    throw;
  }
  try {
    file.commit();
  } catch (const vq::fs::FileError& e) {
    throw std::runtime_error(std::string("demo database: ") + e.what());
  }
  return counts;
}

}  // namespace demo
