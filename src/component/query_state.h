#pragma once
// QueryState: the component-wide variables through which the host-facing class, the query
// windows, the query builders and the outputs hand values to each other. One per host thread,
// shared by every object of the component on that thread.
#include <cstdint>
#include <memory>
#include <string>

#include "component/output_fields.h"
#include "platform/db/connection.h"

namespace vq {

struct QueryState {
  // Connection, user and host switches.
  std::shared_ptr<db::Connection> Conn;
  std::shared_ptr<db::Connection> Conn2;  // the same connection as Conn
  std::string ServerDate;                 // yyyy-mm-dd, the server's date at SetConn
  std::string UserNo;                     // as the host passed it, untrimmed
  std::int16_t Edition = 0;
  std::string Para;
  bool IsLeague = false;
  bool JudgeMathod = true;
  bool RightCustOn = false;
  bool RightWareOn = false;
  bool RightSupplyOn = false;
  bool RightBrandOn = false;
  bool RightCompanyOn = false;
  bool AllowToExcel = false;

  // Report type and catalogue.
  std::int16_t ReportType = 0;
  std::string ReportTitle;
  bool HasGoodsFields = false;
  OutPutFieldTable OutPutFields;
  OutPutFieldTable GoodsOutPutFields;

  // Output request, written by the confirm step.
  std::string FieldList;
  OutPutFieldTable OutputColumns;
  std::int16_t ColumnGap = 2;
  std::int32_t MarginLeft = 400;
  std::int32_t MarginRight = 400;
  std::int32_t MarginTop = 400;
  std::int32_t MarginBottom = 400;
  std::string CompanyName;
  bool TitleWithCompany = false;
  bool AutoFit = false;
  bool FootPages = false;

  // Report run.
  std::string SizeGoodsSql;
  std::string SortFieldsA;

  // Selection tables of the query dialog.
  std::string SelCustTable;
  std::string SelCustTable2;
  std::string SelWareTable;
  std::string SelWareTable2;
  std::string SelGoodsTable;
  std::string SelSupplyTable;
  std::string SelCompanyTable;

  // The title on every output: the company name when asked for, the report title, and
  // "(加盟店)" in franchise mode.
  std::string outputTitle() const;

  // The connection, or an error saying there is none.
  db::Connection& conn() const;
  db::Connection& conn2() const;
};

// This thread's QueryState.
QueryState& state();

// Resets this thread's QueryState to its initial values (tests start from a clean state).
void resetState();

}  // namespace vq
