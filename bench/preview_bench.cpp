// The preview on a million rows: loading the preview model and drawing the window's first
// frame, against fetching the same rows into a plain vector through the same connection.
#include <QApplication>
#include <QPixmap>
#include <QTableView>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/compare.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "platform/db/connection.h"
#include "ui/preview_window.h"
#include "ui/qt_dialogs.h"

namespace {

// Every order detail row (no GROUP BY): shop, order, goods, quantity, price and the ten sizes.
std::string detailQuery() {
  std::string quantity;
  for (int i = 1; i <= 10; ++i) quantity += (i > 1 ? " + " : "") + std::string("IsNull([OrderDetail].S") + std::to_string(i) + ",0)";
  std::string sql = "Select IsNull([Customer].[Customer_na],'') As [店铺名称],IsNull([Orders].[OrderId],'') As [订货单],"
                    "IsNull([OrderGoods].[Goods_no],'') As [货号],IsNull([Goods].[Goods_Name],'') As [货品名称],(" +
                    quantity + ") As [数量],IsNull([OrderGoods].[Unitprice],0) As [订货价]";
  for (int i = 1; i <= 10; ++i) sql += ",[OrderDetail].S" + std::to_string(i) + " As S" + std::to_string(i);
  return sql +
         " From [Orders] INNER JOIN [OrderGoods] ON [Orders].[OrderID] = [OrderGoods].[OrderID] INNER JOIN [OrderDetail] "
         "ON [OrderGoods].[OrderGoodsID]=[OrderDetail].[OrderGoodsID] LEFT JOIN [Goods] ON "
         "[OrderGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN [Customer] ON [Orders].[Customer_Id]=[Customer].[Customer_Id]";
}

}  // namespace

void benchPreview(const std::string& dbPath) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ui::ensureApplication();
  vq::RecordingDialogs quiet;
  vq::setDialogs(&quiet);
  vq::resetState();
  auto conn = std::shared_ptr<db::Connection>(db::openSqlite(dbPath));
  conn->setCommandTimeout(3600);
  vq::state().Conn = vq::state().Conn2 = conn;
  const std::string query = detailQuery();
  const int chosenFields = 6;

  bench::compare(
      "preview of detail rows", 3, 1.1,
      [&] {
        // The window is made, loaded and drawn once; its first frame is the user's wait.
        ui::PreviewWindow window;
        window.prepare(vq::ReportRequest{query, false, 0, 0, "订货单"}, chosenFields);
        window.screenshot(QSize(1280, 800));
        const vq::PreviewGrid& grid = window.form().GrdPreview;
        bench::Outcome o;
        o.rows = static_cast<long long>(grid.dataRowCount());
        o.quantity = grid.total(grid.fieldIndex("数量")).value_or(-1);
        return o;
      },
      [&] {
        auto rs = conn->open(query);
        const int fields = rs->fieldCount();
        const int quantity = rs->fieldIndex("数量");
        std::vector<db::Value> cells;
        bench::Outcome o;
        for (; !rs->eof(); rs->moveNext()) {
          ++o.rows;
          for (int i = 0; i < fields; ++i) cells.push_back(rs->field(i));
          o.quantity += rs->field(quantity).toReal();
        }
        return o;
      });
  vq::setDialogs(nullptr);
  vq::resetState();
}
