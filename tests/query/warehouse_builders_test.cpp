// Report queries of the warehouse and distribution documents: whole statements per report type,
// built from the query dialog as the host opens it on the demo database, compared whole with the
// statements written out in tests/golden/builders/warehouse/, and run there.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "component/cquery.h"
#include "component/query_state.h"
#include "query/builder_engine.h"
#include "query/selection_tables.h"
#include "query/size_columns.h"
#include "search/frm_search.h"
#include "support/database.h"
#include "support/query_dialog.h"
#include "support/golden.h"

namespace {

using testing_support::choose;
using testing_support::query;
using testing_support::replaced;
using testing_support::tick;
using vq::QueryState;
using vq::state;

constexpr const char* kSelect = "Select Count(*) As N,AAAATEST";



// Every control a warehouse builder reads, set; each builder takes what it knows.
void fillEveryControl(vq::frmSearch& f) {
  f.listSelCust.addItem("SH0001    上海南京路店");
  f.ListSelWareHouse.addItem("HD01    华东配送中心");
  f.ListTout.addItem("ZC01    总仓");
  f.ListTin.addItem("HD01    华东配送中心");
  f.ListSelProduct.addItem("25S-TX-0001    T恤");
  tick(f.chk_DeliverDate, f.DTDeliver, {2024, 1, 1}, {2024, 1, 31});
  tick(f.chk_OrderDate, f.DTOrderDate, {2024, 2, 1}, {2024, 2, 29});
  tick(f.chk_PostDate, f.DTPostDate, {2024, 3, 1}, {2024, 3, 31});
  f.cmbAuditer.setText(" O'Hara ");
  f.cboSaleMan.setText("B02");
  f.txtOther1.text = "T1";
  f.txtOther2.text = "T2";
  choose(f.OptAuditflag, 2);
  choose(f.OptInvType, 1);
  if (f.cboOrderType.listCount() > 2) f.cboOrderType.setListIndex(2);
}

class WarehouseBuilders : public testing_support::QueryDialogTest {
 protected:
  // The query dialog of the report type, as the host opens it.
  vq::frmSearch& open(int type, int edition = 1, const char* user = "admin") { return openDialog(type, edition, user); }

  std::string build(int type, bool sizes = false, int variant = 0) {
    return vq::RunBuilder(*vq::findBuilder(type), *form_, sizes, kSelect, variant);
  }

  // The statement is the one written out in tests/golden/builders/warehouse/<name>.sql, and the
  // database runs it.
  static void expectStatement(const std::string& sql, const std::string& name) {
    EXPECT_EQ(sql, testing_support::golden("builders/warehouse/" + name + ".sql")) << name;
    try {
      std::string rows = query(state().conn(), sql);
      EXPECT_TRUE(rows.starts_with("N\n") || rows.starts_with("N\t")) << name << ": " << rows.substr(0, 80);
    } catch (const std::exception& e) {
      ADD_FAILURE() << name << ": " << e.what() << "\n" << sql;
    }
  }

};

std::string name(const char* kind, int type) { return std::string(kind) + "-" + std::to_string(type); }

// The document variant the report run passes with the type.
int variantOf(int type) { return type == 43 ? 1 : type == 44 ? 2 : 0; }

// Nothing chosen: the select text and the From text, which may end in a fixed condition; with
// sizes the size columns of the type's detail table follow the chosen fields (types 130 and
// 280 have none).
TEST_F(WarehouseBuilders, NothingChosenWithAndWithoutSizes) {
  for (int type : {5, 8, 9, 10, 11, 12, 13, 20, 22, 37, 38, 43, 44, 52, 53, 54, 55, 60, 90, 120, 130, 280}) {
    open(type);
    expectStatement(build(type, false, variantOf(type)), name("plain", type));
    expectStatement(build(type, true, variantOf(type)), name("sizes", type));
  }
}

// Every control set: the conditions of each type in its order, texts trimmed with their
// apostrophes doubled, "未审核" without the trailing blank where the type stores it so.
TEST_F(WarehouseBuilders, EveryCriterion) {
  for (int type : {5, 8, 9, 10, 12, 13, 20, 22, 37, 38, 44, 52, 53, 54, 55, 60, 90, 120, 130, 280}) {
    fillEveryControl(open(type));
    expectStatement(build(type, false, variantOf(type)), name("every-condition", type));
  }
}

// A restricted user without picks: each list narrows by the user's rights rows; the
// second-level agents of types 43 and 44 have no rights of their own, but the agent selling
// follows the shop rights; the boxes (60) are held to the warehouse, shop and supplier rights
// (a box without such a key passes); both shops of a box exchange (280) to the shop rights.
TEST_F(WarehouseBuilders, RightsWithoutPicks) {
  for (int type : {5, 8, 9, 12, 13, 20, 22, 43, 60, 90, 130, 280}) {
    open(type, 1, "clerk");
    expectStatement(build(type, false, variantOf(type)), name("clerk", type));
  }
}

// A restricted user with picks: a list with picks narrows by them, an empty list of the same
// dialog still by the rights (the two warehouse lists of a transfer each on their own).
TEST_F(WarehouseBuilders, PicksInsteadOfRights) {
  struct Case {
    int type;
    bool customers, warehouses, sending, receiving, goods;
  };
  const Case cases[] = {
      {5, true, true, false, false, true},   {8, false, false, true, false, false},
      {12, false, false, false, true, true}, {13, false, false, true, false, false},
      {90, false, false, false, true, false}, {22, true, false, false, false, false},
      {280, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    vq::frmSearch& f = open(c.type, 1, "clerk");
    if (c.customers) f.listSelCust.addItem("SH0001    上海南京路店");
    if (c.warehouses) f.ListSelWareHouse.addItem("HD01    华东配送中心");
    if (c.sending) f.ListTout.addItem("ZC01    总仓");
    if (c.receiving) f.ListTin.addItem("HD01    华东配送中心");
    if (c.goods) f.ListSelProduct.addItem("25S-TX-0001    T恤");
    expectStatement(build(c.type), name("clerk-picks", c.type));
  }
}

// The picks go into the list's own selection table: the sending warehouses of a transfer
// notice into one table, the receiving ones into the other; the box adjustment names its
// key column.
TEST_F(WarehouseBuilders, PicksFillTheirOwnTables) {
  vq::frmSearch& f = open(8);
  f.ListTout.addItem("ZC01    总仓");
  f.ListTout.addItem("HD01    华东配送中心");
  build(8);
  EXPECT_EQ(query(state().conn(), "SELECT Warehouse_No FROM " + state().SelWareTable + " ORDER BY Warehouse_No"),
            "Warehouse_No\nHD01\nZC01\n");
  EXPECT_EQ(query(state().conn(), "SELECT Warehouse_No FROM " + state().SelWareTable2), "Warehouse_No\n");

  open(280).listSelCust.addItem("JMHZ0001  杭州加盟店");
  build(280);
  EXPECT_EQ(query(state().conn(), "SELECT Customer_ID FROM " + state().SelCustTable), "Customer_ID\nJMHZ0001\n");
}

// The edition decides the transfer's From text (type 12) and whether the document-number
// boxes take part (types 10/11, 12, 13, 90).
TEST_F(WarehouseBuilders, Editions) {
  const std::pair<int, int> cases[] = {{10, 0}, {11, 1}, {12, 0}, {12, 1}, {12, 2}, {13, 0}, {13, 1}, {90, 0}, {90, 1}};
  for (const auto& [type, edition] : cases) {
    vq::frmSearch& f = open(type, edition);
    f.txtOther1.text = " T1 ";
    f.txtOther2.text = "T2";
    expectStatement(build(type), "edition" + std::to_string(edition) + "-" + std::to_string(type));
  }
}

// Packing lists: the kind is the leading digit of the chosen entry, compared unquoted; the
// first entry (不限定) and no entry leave every kind in.
TEST_F(WarehouseBuilders, CartonKinds) {
  vq::frmSearch& f = open(5);
  ASSERT_EQ(f.cboOrderType.listIndex(), 0);
  for (int entry : {-1, 0, 1, 2, 3}) {
    f.cboOrderType.setListIndex(entry);
    expectStatement(build(5), "carton-kind-entry" + std::to_string(entry));
  }
}

// Box data: the state is the position of the chosen entry; the last entry (全部) and no entry
// leave every state in.
TEST_F(WarehouseBuilders, BoxStates) {
  const std::pair<int, int> cases[] = {{52, -1}, {52, 0}, {52, 3}, {52, 4}, {53, 2}, {53, 3}};
  for (const auto& [type, entry] : cases) {
    vq::frmSearch& f = open(type);
    f.cboOrderType.setListIndex(entry);
    expectStatement(build(type), "box-state-" + std::to_string(type) + "-entry" + std::to_string(entry));
  }
}

// Deliveries: the document-kind option chooses the delivery kinds in the From text, and the
// conditions follow it unchanged.
TEST_F(WarehouseBuilders, DeliveryKinds) {
  for (int type : {10, 11}) {
    vq::frmSearch& f = open(type);
    f.ListSelWareHouse.addItem("HD01    华东配送中心");
    for (int option : {0, 1, 2}) {
      choose(f.OptInvType, option);
      expectStatement(build(type), "delivery-kinds-" + std::to_string(type) + "-option" + std::to_string(option));
    }
  }
}

}  // namespace
