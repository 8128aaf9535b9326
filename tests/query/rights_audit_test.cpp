// Data rights over every report type that builds a query: the restricted demo user `clerk` runs
// each type with every offered field, and no row he is shown may carry a shop, warehouse,
// supplier, brand or company key outside his rights tables. The types are read from the
// report-type table, so a type that gains a builder is audited from then on.
//
// Each field that carries a key (one of its group columns is a key column) is selected as that
// key column itself, so the rows show the raw keys; the rest of the statement (joins,
// conditions, grouping) is the report's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/output_catalogue.h"
#include "component/report_types.h"
#include "component/cquery.h"
#include "component/query_state.h"
#include "query/builder_engine.h"
#include "query/report_run.h"
#include "search/frm_search.h"
#include "support/database.h"

namespace {

using testing_support::query;
using vq::state;

// WarehouseOfCompany: a warehouse held to the user's companies instead of his warehouse rows.
enum class Dimension { None, Shop, Warehouse, Supplier, Brand, Company, WarehouseOfCompany };

const char* nameOf(Dimension d) {
  switch (d) {
    case Dimension::Shop: return "shop";
    case Dimension::Warehouse: return "warehouse";
    case Dimension::Supplier: return "supplier";
    case Dimension::Brand: return "brand";
    case Dimension::Company: return "company";
    case Dimension::WarehouseOfCompany: return "warehouse of a company";
    default: return "-";
  }
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The dimension a group column ("[Delivery].[ToWareHouse_No]", "wa.[WareHouse_No]" …) keys.
// The goods' own supplier is an attribute of the goods and follows no supplier rights;
// second-level agents are not shops of the rights tables.
Dimension dimensionOf(const std::string& groupColumn) {
  std::string g = lower(trimmed(groupColumn));
  // IsNull(column,'') keys what its column keys.
  if (g.rfind("isnull(", 0) == 0 && g.size() > 11 && g.compare(g.size() - 4, 4, ",'')") == 0)
    g = trimmed(g.substr(7, g.size() - 11));
  g.erase(std::remove_if(g.begin(), g.end(), [](char c) { return c == '[' || c == ']'; }), g.end());
  size_t dot = g.rfind('.');
  std::string table = dot == std::string::npos ? "" : g.substr(0, dot);
  std::string column = dot == std::string::npos ? g : g.substr(dot + 1);
  if (column.find(' ') != std::string::npos || column.find('(') != std::string::npos) return Dimension::None;
  if (column == "customer_id" || column == "customer_id1" || column == "customer_id2") return Dimension::Shop;
  if (endsWith(column, "warehouse_no")) return Dimension::Warehouse;
  if (column == "supply_no") return table == "goods" ? Dimension::None : Dimension::Supplier;
  if (column == "brand") return Dimension::Brand;
  if (endsWith(column, "company_id")) return Dimension::Company;
  return Dimension::None;
}

std::string bare(std::string column) {
  column = lower(trimmed(column));
  column.erase(std::remove_if(column.begin(), column.end(), [](char c) { return c == '[' || c == ']'; }), column.end());
  return column;
}

// The dimension a group column keys in a report type. A few columns name a key that is an
// attribute of the row's master record, not a key the row is about: a shop's related warehouse
// on the shop list (32) and a competitor's brand in the shops' notes on competitors (500). The
// warehouse list (31) of a user with company rights set up lists the warehouses of his
// companies, whatever his warehouse rows say.
Dimension auditedAs(int type, const std::string& groupColumn) {
  const std::string column = bare(groupColumn);
  if (type == 32 && column == "customer.warehouse_no") return Dimension::None;
  if (type == 500 && column == "emulant.brand") return Dimension::None;
  Dimension d = dimensionOf(groupColumn);
  if (type == 31 && d == Dimension::Warehouse) return Dimension::WarehouseOfCompany;
  return d;
}

// Keys compare as the server compares them: without regard to letter case or trailing blanks.
std::string keyOf(const std::string& value) {
  std::string k = value;
  while (!k.empty() && k.back() == ' ') k.pop_back();
  for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) parts.push_back(part);
  if (!s.empty() && s.back() == sep) parts.push_back("");
  return parts;
}

// The rows of a rendered result set: header first.
std::vector<std::vector<std::string>> rowsOf(const std::string& rendered) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : split(rendered, '\n'))
    if (!line.empty()) rows.push_back(split(line, '\t'));
  return rows;
}

// The keys the first column of a statement's rows holds.
std::set<std::string> keysOf(db::Connection& conn, const std::string& sql) {
  std::set<std::string> keys;
  auto rows = rowsOf(query(conn, sql));
  for (size_t i = 1; i < rows.size(); ++i) keys.insert(keyOf(rows[i][0]));
  return keys;
}

std::set<std::string> rightsOf(db::Connection& conn, const char* table, const char* column) {
  return keysOf(conn, std::string("SELECT ") + column + " FROM " + table + " WHERE UserNo='clerk'");
}

// In the fields of a catalogue, a field carrying a key shows the key column itself; returns the
// captions so changed with their dimension.
// The group columns of a field, split at the commas outside parentheses.
std::vector<std::string> groupColumnsOf(const std::string& list) {
  std::vector<std::string> columns(1);
  int depth = 0;
  for (char c : list) {
    if (c == ',' && depth == 0) {
      columns.emplace_back();
      continue;
    }
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    columns.back() += c;
  }
  return columns;
}

std::map<std::string, Dimension> showKeys(int type, vq::OutPutFieldTable& fields) {
  std::map<std::string, Dimension> keyed;
  for (vq::OutputField& f : fields) {
    for (const std::string& g : groupColumnsOf(f.groupColumns)) {
      Dimension d = auditedAs(type, g);
      if (d == Dimension::None) continue;
      f.expression = trimmed(g);
      keyed[f.caption] = d;
      break;
    }
  }
  return keyed;
}

struct Finding {
  int type;
  int rows;
  std::map<Dimension, int> keysSeen;  // keys checked per dimension
  std::vector<std::string> outside;   // "type caption (dimension): key"
};

class RightsAudit : public ::testing::Test {
 protected:
  void TearDown() override {
    form_.reset();
    host_.reset();
    vq::resetState();
  }

  // The type run by `user`, its keys checked against the clerk's rights.
  Finding run(int type, int edition, const char* user = "clerk") {
    Finding out{type, 0, {}, {}};
    form_.reset();
    host_.reset();
    vq::resetState();
    host_ = std::make_unique<vq::cQuery>();
    host_->SetConn(std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase())));
    host_->RptType(static_cast<std::int16_t>(type));
    host_->showWindow(static_cast<std::int16_t>(edition), user);
    form_ = std::make_unique<vq::frmSearch>();
    vq::frmSearch& f = *form_;
    f.Form_Load();
    if (std::string(user) == "clerk") {
      EXPECT_TRUE(state().RightCustOn && state().RightWareOn && state().RightSupplyOn && state().RightBrandOn &&
                  state().RightCompanyOn);
    }

    // Every offered field, whatever a saved default put into the chosen list.
    std::vector<std::string> all;
    for (int i = 0; i < f.ListOutPutFields.listCount(); ++i) all.push_back(f.ListOutPutFields.list(i));
    for (int i = 0; i < f.ListSelOutPutFileds.listCount(); ++i) all.push_back(f.ListSelOutPutFileds.list(i));
    if (all.empty()) return out;
    std::map<std::string, Dimension> keyed = showKeys(type, state().OutPutFields);
    for (auto& [caption, d] : showKeys(type, state().GoodsOutPutFields)) keyed.emplace(caption, d);
    f.ListSelOutPutFileds.setItems(all);
    state().FieldList = vq::BuildFieldList(all, state().OutPutFields);
    f.chkSizeFields.value = 0;
    f.ChkPrintMark.value = 0;

    vq::ReportRequest request;
    bool built = false;
    EXPECT_NO_THROW(built = vq::PrepareReport(f, request)) << "type " << type;
    if (!built) return out;
    std::string rendered;
    EXPECT_NO_THROW(rendered = query(state().conn(), request.query)) << request.query;
    auto rows = rowsOf(rendered);
    if (rows.empty()) return out;
    out.rows = static_cast<int>(rows.size()) - 1;

    db::Connection& conn = state().conn();
    const std::map<Dimension, std::set<std::string>> rights = {
        {Dimension::Shop, rightsOf(conn, "RightCust", "Customer_ID")},
        {Dimension::Warehouse, rightsOf(conn, "RightWare", "Warehouse_No")},
        {Dimension::Supplier, rightsOf(conn, "RightSupply", "Supply_No")},
        {Dimension::Brand, rightsOf(conn, "RightBrand", "Brand")},
        {Dimension::Company, rightsOf(conn, "RightCompany", "Company_ID")},
        {Dimension::WarehouseOfCompany,
         keysOf(conn, "SELECT Warehouse_No FROM Warehouse WHERE Company_ID IN "
                      "(SELECT Company_ID FROM RightCompany WHERE UserNo='clerk')")},
    };
    const std::vector<std::string>& header = rows[0];
    for (size_t c = 0; c < header.size(); ++c) {
      auto k = keyed.find(header[c]);
      if (k == keyed.end()) continue;
      std::set<std::string> reported;
      for (size_t r = 1; r < rows.size(); ++r) {
        if (c >= rows[r].size()) continue;
        const std::string& v = rows[r][c];
        if (v == "NULL" || trimmed(v).empty()) continue;  // a row without such a key carries none
        ++out.keysSeen[k->second];
        if (!rights.at(k->second).count(keyOf(v)) && reported.insert(v).second)
          out.outside.push_back(std::to_string(type) + " " + header[c] + " (" + nameOf(k->second) + "): " + v);
      }
    }
    return out;
  }

  std::unique_ptr<vq::cQuery> host_;
  std::unique_ptr<vq::frmSearch> form_;
};

TEST_F(RightsAudit, KeyColumnsAreSortedByDimension) {
  const std::pair<const char*, Dimension> cases[] = {
      {"[Orders].[Customer_ID]", Dimension::Shop},
      {"BoxExchange.Customer_ID2", Dimension::Shop},
      {"[Delivery].[ToWareHouse_No]", Dimension::Warehouse},
      {" wa.[WareHouse_No]", Dimension::Warehouse},
      {"[Boxes].[Supply_no]", Dimension::Supplier},
      {"[Goods].[Supply_No]", Dimension::None},  // the goods' own supplier
      {"[Goods].[Brand]", Dimension::Brand},
      {"[Transfer].[ToCompany_ID]", Dimension::Company},
      {"[SecCustomer].[SecCustomer_ID]", Dimension::None},
      {"[Customer].[Customer_Na]", Dimension::None},
      {"IsNull(Sb.[Customer_Id],'')", Dimension::Shop},
      {"IsNull([Goods].[Supply_No],'')", Dimension::None},
  };
  for (const auto& [column, d] : cases) EXPECT_EQ(nameOf(dimensionOf(column)), std::string(nameOf(d))) << column;
  EXPECT_EQ(auditedAs(32, "[Customer].[WareHouse_No]"), Dimension::None);
  EXPECT_EQ(auditedAs(9, "[Customer].[WareHouse_No]"), Dimension::Warehouse);
  EXPECT_EQ(auditedAs(500, "[Emulant].[Brand]"), Dimension::None);
  EXPECT_EQ(auditedAs(31, "[WareHouse].[WareHouse_No]"), Dimension::WarehouseOfCompany);
}

TEST_F(RightsAudit, TheAuditFindsKeysOutsideTheRights) {
  // An unrestricted user's orders, held to the clerk's rights, carry foreign shops and brands.
  Finding f = run(1, 1, "admin");
  ASSERT_GT(f.rows, 0);
  bool shop = false, brand = false;
  for (const std::string& o : f.outside) {
    shop = shop || o.find("(shop)") != std::string::npos;
    brand = brand || o.find("(brand)") != std::string::npos;
  }
  EXPECT_TRUE(shop && brand) << f.outside.size();
}

TEST_F(RightsAudit, NoReportTypeShowsTheClerkAKeyOutsideHisRights) {
  std::vector<std::string> outside;
  std::map<Dimension, int> checked;
  int types = 0, withRows = 0;
  for (const vq::ReportTypeInfo* t = vq::reportTypesBegin(); t != vq::reportTypesEnd(); ++t) {
    if (vq::findBuilder(t->value) == nullptr) continue;
    ++types;
    // The editions differ in joins and conditions for a few types: the two main ones are audited.
    for (int edition : {1, 0}) {
      SCOPED_TRACE(std::to_string(t->value) + " edition " + std::to_string(edition));
      Finding f = run(t->value, edition);
      if (f.rows > 0 && edition == 1) ++withRows;
      for (auto& [d, n] : f.keysSeen) checked[d] += n;
      for (std::string& o : f.outside) outside.push_back(o + " (edition " + std::to_string(edition) + ")");
    }
  }
  std::string list;
  for (const std::string& o : outside) list += "\n  " + o;
  EXPECT_TRUE(outside.empty()) << outside.size() << " keys outside the clerk's rights:" << list;
  // The audit saw real rows and keys of every dimension.
  EXPECT_GE(types, 30);
  EXPECT_GE(withRows, types / 2);
  for (Dimension d : {Dimension::Shop, Dimension::Warehouse, Dimension::Supplier, Dimension::Brand,
                      Dimension::Company})
    EXPECT_GT(checked[d], 0) << nameOf(d);
}

}  // namespace
