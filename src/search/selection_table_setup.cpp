#include "search/selection_table_setup.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <random>

#include "component/database_routines.h"
#include "component/query_state.h"
#include "search/frm_search.h"

namespace vq {

namespace {

thread_local SelectionNameSource nameSource;

// Each name re-seeds the generator from the high-resolution clock, mixed with the generator's
// previous state, so names drawn within one clock tick still differ.
double systemDraw() {
  thread_local std::mt19937_64 engine;
  auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::uint64_t previous = engine();
  std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32),
                     static_cast<std::uint32_t>(previous), static_cast<std::uint32_t>(previous >> 32)};
  engine.seed(seed);
  return static_cast<double>(engine() >> 11) * 0x1.0p-53;  // 53 random bits: 0 <= r < 1
}

std::string systemTimeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[8];
  std::strftime(text, sizeof text, "%H%M%S", &local);
  return text;
}

struct KindRow {
  int kind;
  const char* keyColumn;
  const char* masterTable;
};

constexpr KindRow kKinds[] = {
    {kSelectCustomer, "Customer_ID", "Customer"}, {kSelectWarehouse, "Warehouse_No", "Warehouse"},
    {kSelectSupplier, "Supply_No", "Supply"},     {kSelectGoods, "Goods_No", "Goods"},
    {kSelectCompany, "Company_ID", "Company"},
};

void makeAndCreate(std::string& member, int kind) {
  member = NewSelectionTableName(true);
  CreateSelectionTable(kind, member);
}

}  // namespace

void SetSelectionNameSource(SelectionNameSource source) { nameSource = std::move(source); }

std::string SelectionTableName(bool global, std::string_view hhmmss, double draw) {
  std::string_view minuteSecond = hhmmss.size() > 4 ? hhmmss.substr(hhmmss.size() - 4) : hhmmss;
  // nearbyint rounds in the default mode: to nearest, a half to the even neighbour.
  long number = std::lround(std::nearbyint(draw * 1000.0));
  return std::string(global ? "##" : "") + "Z" + std::string(minuteSecond) + std::to_string(number);
}

std::string NewSelectionTableName(bool global) {
  double draw = nameSource.draw ? nameSource.draw() : systemDraw();
  std::string time = nameSource.timeOfDay ? nameSource.timeOfDay() : systemTimeOfDay();
  return SelectionTableName(global, time, draw);
}

void CreateSelectionTable(int kind, const std::string& name) {
  db::Connection* conn = nullptr;
  try {
    conn = &state().conn();
  } catch (...) {
    return;  // no connection: nothing can be created, and creation failures are not reported
  }
  // A failing existence test still leads to the drop; the drop's own failure is passed over.
  bool exists = true;
  try {
    exists = TableExists(name);
  } catch (...) {
  }
  if (exists) {
    try {
      conn->execute("DROP TABLE " + name);
    } catch (...) {
    }
  }
  for (const KindRow& row : kKinds) {
    if (row.kind != kind) continue;
    try {
      conn->execute(std::string("SELECT TOP 0 ") + row.keyColumn + " INTO [" + name + "] FROM " + row.masterTable);
    } catch (...) {
      // A name already taken (the generator can repeat itself) keeps the existing table.
    }
  }
}

void PrepareSelectionTables(const frmSearch& dialog) {
  QueryState& s = state();
  if (dialog.pageVisible(kPageCustomer)) makeAndCreate(s.SelCustTable, kSelectCustomer);
  if (dialog.pageVisible(kPageCustomer) && dialog.customerPageMode == "TWO")
    makeAndCreate(s.SelCustTable2, kSelectCustomer);
  if (dialog.pageVisible(kPageWarehouse)) {
    makeAndCreate(s.SelWareTable, kSelectWarehouse);
  } else if (dialog.pageVisible(kPageWarehouseTransfer)) {
    makeAndCreate(s.SelWareTable, kSelectWarehouse);
    makeAndCreate(s.SelWareTable2, kSelectWarehouse);
  }
  if (dialog.pageVisible(kPageSupplier)) makeAndCreate(s.SelSupplyTable, kSelectSupplier);
  if (dialog.pageVisible(kPageGoods)) makeAndCreate(s.SelGoodsTable, kSelectGoods);
  if (dialog.pageVisible(kPageCompany)) makeAndCreate(s.SelCompanyTable, kSelectCompany);
}

}  // namespace vq
