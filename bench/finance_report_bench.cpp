// The slowest report of the finance and master-data families on the scale-20 database: payments
// received (type 27), every field chosen, as an unrestricted user runs it — timed from "确定"
// to the last row fetched, against a hand-written native query for the same rows.
#include "bench/finance_report_bench.h"

#include <string>
#include <vector>

#include "bench/report_confirm.h"

namespace bench {
namespace {

const std::vector<const char*> kCaptions = {"单号",     "手工单号", "付款日期", "制单",     "审核",         "区域",
                           "组别",     "经营方式", "付款单位编号", "付款单位名称", "币种", "付款方式",
                           "付款金额", "资金类型", "开户银行", "帐号",     "开户名",       "说明"};
constexpr int kAmountColumn = 12;  // 付款金额

// The same rows in SQLite's own dialect: payments with their shop, one row per distinct set of
// shown values, the amount summed.
constexpr const char* kNativeSql =
    "SELECT IFNULL(p.PayMent_No,''), IFNULL(p.Manual_ID,''), substr(p.Received_Date,1,10), IFNULL(p.Operator,''), "
    "IFNULL(p.PostUser,''), IFNULL(c.Region,''), IFNULL(c.[Group],''), IFNULL(c.Mathod,''), c.Customer_ID, "
    "c.Customer_Na, IFNULL(p.Currency,''), IFNULL(p.Payment,''), SUM(IFNULL(p.Amount,0)), IFNULL(p.FundType,''), "
    "IFNULL(p.Bank,''), IFNULL(p.Accounts,''), IFNULL(p.AccountsName,''), IFNULL(p.Remarks,'') "
    "FROM PayMent p LEFT JOIN Customer c ON p.Customer_ID=c.Customer_ID WHERE p.Payment LIKE '%' "
    "GROUP BY p.PayMent_No, p.Manual_ID, p.Received_Date, p.Operator, p.PostUser, c.Region, c.[Group], c.Mathod, "
    "c.Customer_ID, c.Customer_Na, p.Currency, p.Payment, p.FundType, p.Bank, p.Accounts, p.AccountsName, "
    "IFNULL(p.Remarks,'') "
    "ORDER BY p.PayMent_No, p.Manual_ID, p.Received_Date, p.Operator, p.PostUser, c.Region, c.[Group], c.Mathod, "
    "c.Customer_ID, c.Customer_Na, p.Currency, p.Payment, p.FundType, p.Bank, p.Accounts, p.AccountsName, "
    "IFNULL(p.Remarks,'')";

}  // namespace

void benchFinanceReport(const std::string& path, int repeat) {
  compare("payments report (type 27)", repeat, 1.2, [&] { return confirmReport(path, 27, kCaptions, -1, "付款金额"); },
          [&] { return readNative(path, kNativeSql, kAmountColumn); });
}

}  // namespace bench
