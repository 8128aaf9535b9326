// Report queries of the finance documents: whole statements per report type, built from the
// query dialog as the host opens it on the demo database, and run there. The expected
// statements are written out in full.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "component/cquery.h"
#include "component/database_routines.h"
#include "component/query_state.h"
#include "query/builder_engine.h"
#include "query/selection_tables.h"
#include "search/frm_search.h"
#include "support/database.h"
#include "support/query_dialog.h"

namespace {

using testing_support::choose;
using testing_support::query;
using testing_support::replaced;
using testing_support::tick;
using vq::QueryState;
using vq::state;

// The select part handed to every builder. The expected statements below show ",AAAATEST" gone and
// the builder's From and Where text appended, so each built statement counts the rows it would
// report.
constexpr const char* kSelect = "Select Count(*) As N,AAAATEST";


// {cust} and {supply} stand for the selection tables the dialog created when it loaded.
std::string withTables(std::string s) {
  // The selection table names are created anew each time the dialog loads, so the expectations
  // carry placeholders and get the real names here just before comparing.
  s = replaced(s, "{cust}", state().SelCustTable);
  return replaced(s, "{supply}", state().SelSupplyTable);
}



// Every control a finance builder reads, set; each builder takes what it knows. The item is
// chosen from the entries the dialog offers for the type.
void fillEveryControl(vq::frmSearch& f, const std::string& shopOrAgent, const std::string& item) {
  // The pick goes into the shop (or agent) list and a fixed supplier into the supplier list. The
  // expected statements turn these into IN subqueries over {cust} and {supply}.
  f.listSelCust.addItem(shopOrAgent);
  f.ListSelSupply.addItem("GYS001    雅韵面料");
  // DTDeliver gives each type's first date column (Received_date, Charge_Date, BalanceDate …),
  // DTOrderDate its second (Posteddate, TakeEffectDt) and DTPostDate the third where there is one
  // (LapseDate of type 100).
  tick(f.chk_DeliverDate, f.DTDeliver, {2024, 1, 1}, {2024, 1, 31});
  tick(f.chk_OrderDate, f.DTOrderDate, {2024, 2, 1}, {2024, 2, 29});
  tick(f.chk_PostDate, f.DTPostDate, {2024, 3, 1}, {2024, 3, 31});
  // The blanks and the apostrophe test the text handling: " O'Hara " reaches the statement as
  // 'O''Hara', trimmed and with the apostrophe doubled.
  f.cmbAuditer.setText(" O'Hara ");
  f.cboSaleMan.setText("B02");
  // An empty item leaves the combo as the dialog opened it, which the statements write as like
  // '%'.
  if (!item.empty()) f.cboOrderType.setText(item);
  // " T1 " becomes the exact shop key = 'T1', and "T'2" becomes LIKE '%T''2%' on the abbreviation;
  // the expected statements show only type 27 reading these two boxes.
  f.txtOther1.text = " T1 ";
  f.txtOther2.text = "T'2";
  // The third audit option gives [Posted]=0 in every expected statement that has an audit
  // condition.
  choose(f.OptAuditflag, 2);
  choose(f.OptInvType, 1);
}

// Adds report-type builders on top of the shared query-dialog fixture. open() loads the dialog for
// a type and user, and build() runs that type's builder on the loaded form.
class FinanceBuilders : public testing_support::QueryDialogTest {
 protected:
  vq::frmSearch& open(int type, const char* user) { return openDialog(type, 1, user); }

  // A type without a builder records a labelled failure and returns an empty statement. The
  // comparison that follows then fails with the label instead of the test stopping.
  std::string build(int type, bool sizes = false) {
    const vq::BuilderDescription* d = vq::findBuilder(type);
    if (!d) {
      ADD_FAILURE() << "type " << type << " has no builder";
      return {};
    }
    // sizes is the size check box flag. kSelect is the select part the builder extends.
    return vq::RunBuilder(*d, *form_, sizes, kSelect);
  }

  // The statement is the expected one, and the database runs it.
  static void expectStatement(const std::string& sql, const std::string& expected, const std::string& label) {
    EXPECT_EQ(sql, withTables(expected)) << label;
    try {
      // query returns captions on the first line, so a valid count statement always starts with
      // "N\n", even when it counts zero rows.
      std::string rows = query(state().conn(), sql);
      EXPECT_TRUE(rows.starts_with("N\n")) << label << ": " << rows.substr(0, 80);
    } catch (const std::exception& e) {
      ADD_FAILURE() << label << ": " << e.what() << "\n" << sql;
    }
  }

};

// One report type and the whole statement its builder must produce.
struct Case {
  int type;
  std::string statement;
};

// Nothing chosen: the From text and the conditions that always apply (an item that is not
// typed still reads like '%'). The size check box changes nothing: these reports have no size
// columns.
TEST_F(FinanceBuilders, NothingChosen) {
  // Spacing differs between types (three blanks before WHERE in 27 and 70, two elsewhere). Types
  // 72, 73, 100 and the supplier and company types have no item condition and so no WHERE at all.
  const Case cases[] = {
      {27, "Select Count(*) As N From [Payment] LEFT JOIN [Customer] ON [Payment].[Customer_ID]=[Customer].[Customer_ID]"
           "   WHERE  [PayMent].[Payment] like '%' "},
      {28, "Select Count(*) As N From [charges] LEFT JOIN [Customer] ON [charges].[Customer_ID]=[Customer].[Customer_ID]"
           "  WHERE  [charges].[Item] like '%' "},
      {29, "Select Count(*) As N From [chargesEx] LEFT JOIN [Customer] ON "
           "[chargesEx].[Customer_ID]=[Customer].[Customer_ID]  WHERE  [chargesEx].[Item] like '%' "},
      {45, "Select Count(*) As N From [SecPayment] LEFT JOIN [SecCustomer] ON "
           "[SecPayment].[SecCustomer_ID]=[SecCustomer].[SecCustomer_ID]  WHERE  [SecPayMent].[Payment] like '%' "},
      {46, "Select Count(*) As N From [Seccharges] LEFT JOIN [SecCustomer] ON "
           "[Seccharges].[SecCustomer_ID]=[SecCustomer].[SecCustomer_ID]  WHERE  [Seccharges].[Item] like '%' "},
      {47, "Select Count(*) As N From [Payments],[Supply]  Where [Payments].[Supply_No]=[Supply].[Supply_No]  and "
           "[PayMents].[Payment] like '%' "},
      {70, "Select Count(*) As N From [AgentPayment] LEFT JOIN [Customer] ON "
           "[AgentPayment].[Customer_ID]=[Customer].[Customer_ID]   WHERE  [AgentPayment].[Payment] like '%' "},
      {71, "Select Count(*) As N From [AgentCharges] LEFT JOIN [Customer] ON "
           "[AgentCharges].[Customer_ID]=[Customer].[Customer_ID]  WHERE  [AgentCharges].[Item] like '%' "},
      {72, "Select Count(*) As N From [Subscription] LEFT JOIN [Customer] ON "
           "[Subscription].[Customer_ID]=[Customer].[Customer_ID]  "},
      {73, "Select Count(*) As N From [SubscriptionCf] LEFT JOIN [Customer] ON "
           "[SubscriptionCf].[Customer_ID]=[Customer].[Customer_ID]  "},
      {100, "Select Count(*) As N From [CreditShort] LEFT JOIN [Customer] ON "
            "[CreditShort].[Customer_ID]=[Customer].[Customer_ID] "},
      {180, "Select Count(*) As N From [PayCharge] LEFT JOIN [Supply] ON [PayCharge].[Supply_No]=[Supply].[Supply_No] "},
      {190, "Select Count(*) As N From [PrepayCharge] LEFT JOIN [Supply] ON "
            "[PrepayCharge].[Supply_No]=[Supply].[Supply_No] "},
      {200, "Select Count(*) As N From [PrepayChargeCF] LEFT JOIN [Supply] ON "
            "[PrepayChargeCF].[Supply_No]=[Supply].[Supply_No] "},
      {480, "Select Count(*) As N From [CompanyBalance] INNER JOIN Company CompanyA ON CompanyBalance.FmCompany_ID = "
            "CompanyA.Company_ID INNER JOIN Company CompanyB ON CompanyBalance.ToCompany_ID = CompanyB.Company_ID"},
      {490, "Select Count(*) As N From [CompanyCharge] INNER JOIN Company CompanyA ON CompanyCharge.FmCompany_ID = "
            "CompanyA.Company_ID INNER JOIN Company CompanyB ON CompanyCharge.ToCompany_ID = CompanyB.Company_ID"},
  };
  // A fresh dialog per type; the statement must be identical with the size flag off and on.
  for (const Case& c : cases) {
    // open reloads the dialog for this type, so no control setting or selection table carries over
    // from the previous case.
    open(c.type, "admin");
    const std::string label = "type " + std::to_string(c.type);
    expectStatement(build(c.type), c.statement, label);
    expectStatement(build(c.type, true), c.statement, label + " with sizes");
  }
}

// A restricted user who picks nothing sees his permitted shops, suppliers and companies only.
// Second-level agents follow the shops they belong to; a company document needs both companies.
TEST_F(FinanceBuilders, RestrictedUserWithoutPicks) {
  // The rights subquery is attached to different columns: 27 and 70 filter [Customer], 28 and 71
  // the document's own Customer_ID, 45 and 46 the agent's shop through [SecCustomer]. Both company
  // types carry two RightCompany conditions, one per company.
  const Case cases[] = {
      {27, "Select Count(*) As N From [Payment] LEFT JOIN [Customer] ON [Payment].[Customer_ID]=[Customer].[Customer_ID]"
           "   WHERE  [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' )  and "
           "[PayMent].[Payment] like '%' "},
      {28, "Select Count(*) As N From [charges] LEFT JOIN [Customer] ON [charges].[Customer_ID]=[Customer].[Customer_ID]"
           "  WHERE  [Charges].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' )  and "
           "[charges].[Item] like '%' "},
      {29, "Select Count(*) As N From [chargesEx] LEFT JOIN [Customer] ON "
           "[chargesEx].[Customer_ID]=[Customer].[Customer_ID]  WHERE  [ChargesEx].[Customer_ID] IN (SELECT Customer_ID "
           "FROM RightCust WHERE UserNo='clerk' )  and [chargesEx].[Item] like '%' "},
      {45, "Select Count(*) As N From [SecPayment] LEFT JOIN [SecCustomer] ON "
           "[SecPayment].[SecCustomer_ID]=[SecCustomer].[SecCustomer_ID]  WHERE  [SecCustomer].[Customer_ID] IN (SELECT "
           "Customer_ID FROM RightCust WHERE UserNo='clerk' )  and [SecPayMent].[Payment] like '%' "},
      {46, "Select Count(*) As N From [Seccharges] LEFT JOIN [SecCustomer] ON "
           "[Seccharges].[SecCustomer_ID]=[SecCustomer].[SecCustomer_ID]  WHERE  [SecCustomer].[Customer_ID] IN (SELECT "
           "Customer_ID FROM RightCust WHERE UserNo='clerk' )  and [Seccharges].[Item] like '%' "},
      {47, "Select Count(*) As N From [Payments],[Supply]  Where [Payments].[Supply_No]=[Supply].[Supply_No]  and "
           "[Supply].Supply_No IN (SELECT Supply_No FROM RightSupply WHERE UserNo='clerk')  and [PayMents].[Payment] "
           "like '%' "},
      {70, "Select Count(*) As N From [AgentPayment] LEFT JOIN [Customer] ON "
           "[AgentPayment].[Customer_ID]=[Customer].[Customer_ID]   WHERE  [Customer].[Customer_ID] IN (SELECT "
           "Customer_ID FROM RightCust WHERE UserNo='clerk' )  and [AgentPayment].[Payment] like '%' "},
      {71, "Select Count(*) As N From [AgentCharges] LEFT JOIN [Customer] ON "
           "[AgentCharges].[Customer_ID]=[Customer].[Customer_ID]  WHERE  [AgentCharges].[Customer_ID] IN (SELECT "
           "Customer_ID FROM RightCust WHERE UserNo='clerk' )  and [AgentCharges].[Item] like '%' "},
      {72, "Select Count(*) As N From [Subscription] LEFT JOIN [Customer] ON "
           "[Subscription].[Customer_ID]=[Customer].[Customer_ID]   WHERE  [Customer].[Customer_ID] IN (SELECT "
           "Customer_ID FROM RightCust WHERE UserNo='clerk' ) "},
      {73, "Select Count(*) As N From [SubscriptionCf] LEFT JOIN [Customer] ON "
           "[SubscriptionCf].[Customer_ID]=[Customer].[Customer_ID]   WHERE  [Customer].[Customer_ID] IN (SELECT "
           "Customer_ID FROM RightCust WHERE UserNo='clerk' ) "},
      {100, "Select Count(*) As N From [CreditShort] LEFT JOIN [Customer] ON "
            "[CreditShort].[Customer_ID]=[Customer].[Customer_ID]  WHERE  [CreditShort].[Customer_ID] IN (SELECT "
            "Customer_ID FROM RightCust WHERE UserNo='clerk' ) "},
      {180, "Select Count(*) As N From [PayCharge] LEFT JOIN [Supply] ON [PayCharge].[Supply_No]=[Supply].[Supply_No]  "
            "WHERE  [Supply].Supply_No IN (SELECT Supply_No FROM RightSupply WHERE UserNo='clerk') "},
      {190, "Select Count(*) As N From [PrepayCharge] LEFT JOIN [Supply] ON "
            "[PrepayCharge].[Supply_No]=[Supply].[Supply_No]  WHERE  [Supply].Supply_No IN (SELECT Supply_No FROM "
            "RightSupply WHERE UserNo='clerk') "},
      {200, "Select Count(*) As N From [PrepayChargeCF] LEFT JOIN [Supply] ON "
            "[PrepayChargeCF].[Supply_No]=[Supply].[Supply_No]  WHERE  [Supply].Supply_No IN (SELECT Supply_No FROM "
            "RightSupply WHERE UserNo='clerk') "},
      {480, "Select Count(*) As N From [CompanyBalance] INNER JOIN Company CompanyA ON CompanyBalance.FmCompany_ID = "
            "CompanyA.Company_ID INNER JOIN Company CompanyB ON CompanyBalance.ToCompany_ID = CompanyB.Company_ID WHERE "
            " [CompanyA].[Company_ID] IN (SELECT Company_ID FROM RightCompany WHERE UserNo='clerk' )  and "
            "[CompanyB].[Company_ID] IN (SELECT Company_ID FROM RightCompany WHERE UserNo='clerk' ) "},
      {490, "Select Count(*) As N From [CompanyCharge] INNER JOIN Company CompanyA ON CompanyCharge.FmCompany_ID = "
            "CompanyA.Company_ID INNER JOIN Company CompanyB ON CompanyCharge.ToCompany_ID = CompanyB.Company_ID WHERE "
            " [CompanyA].[Company_ID] IN (SELECT Company_ID FROM RightCompany WHERE UserNo='clerk' )  and "
            "[CompanyB].[Company_ID] IN (SELECT Company_ID FROM RightCompany WHERE UserNo='clerk' ) "},
  };
  // Only the unticked size flag is built here; the flag was shown to change nothing in the
  // previous test.
  for (const Case& c : cases) {
    open(c.type, "clerk");
    expectStatement(build(c.type), c.statement, "type " + std::to_string(c.type));
  }
}

// Every control set, by an unrestricted user and by a restricted one: the conditions in each
// type's order, texts trimmed with their apostrophes doubled, picks through the selection
// tables. Picks replace the shop and supplier rights; the agents' shop rights and the company
// rights stay.
TEST_F(FinanceBuilders, EveryCriterion) {
  // One type run with every control set. The user decides whether rights conditions can appear
  // beside the picks.
  struct Every {
    int type;
    const char* user;
    const char* pick;  // the line picked into the shop (agent) list
    const char* item;  // the payment or charge item chosen, "" where the type offers none
    std::string statement;
  };
  // The cases alternate admin and clerk. For clerk, 45 still carries the RightCust condition on
  // the agent's shop after the pick and 480 still carries both RightCompany conditions. 28, 47, 72
  // and 180 carry none because the picks replace them.
  const Every cases[] = {
      {27, "admin", "SH0001    上海南京路店", "现金",
       "Select Count(*) As N From [Payment] LEFT JOIN [Customer] ON [Payment].[Customer_ID]=[Customer].[Customer_ID]"
       "   WHERE  [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} )  and [Payment].[Received_date]>="
       "'2024-01-01'  and [Payment].[Received_date]<='2024-01-31'  And [Payment].[PostUser]='O''Hara'  And "
       "[Payment].[operator]='B02'  and [PayMent].[Payment] like '现金%'  and [Payment].[Posted]=0  and "
       "[Payment].[Customer_ID] = 'T1' and [Customer].[Abbrev] LIKE '%T''2%'"},
      {28, "clerk", "SH0001    上海南京路店", "",
       "Select Count(*) As N From [charges] LEFT JOIN [Customer] ON [charges].[Customer_ID]=[Customer].[Customer_ID]"
       "  WHERE  [Charges].Customer_ID IN (SELECT Customer_ID FROM {cust} )  and [charges].[Charge_Date]>="
       "'2024-01-01'  and [charges].[Charge_Date]<='2024-01-31'  And [charges].[PostUser]='O''Hara'  and "
       "[charges].[Item] like '%'  and [charges].[Posted]=0 "},
      {29, "admin", "SH0001    上海南京路店", "",
       "Select Count(*) As N From [chargesEx] LEFT JOIN [Customer] ON [chargesEx].[Customer_ID]=[Customer]."
       "[Customer_ID]  WHERE  [ChargesEx].Customer_ID IN (SELECT Customer_ID FROM {cust} )  and "
       "[chargesEx].[PostedDate]>='2024-01-01'  and [chargesEx].[PostedDate]<='2024-01-31'  And "
       "[chargesEx].[PostUser]='O''Hara'  and [chargesEx].[Item] like '%'  and [chargesEx].[Posted]=0 "},
      {45, "clerk", "EJ00001     杭州一级代理", "",
       "Select Count(*) As N From [SecPayment] LEFT JOIN [SecCustomer] ON "
       "[SecPayment].[SecCustomer_ID]=[SecCustomer].[SecCustomer_ID]  WHERE  [SecCustomer].SecCustomer_ID IN (SELECT "
       "Customer_ID As SecCustomer_ID FROM {cust} )  and [SecCustomer].[Customer_ID] IN (SELECT Customer_ID FROM "
       "RightCust WHERE UserNo='clerk' )  and [SecPayment].[Received_date]>='2024-01-01'  and "
       "[SecPayment].[Received_date]<='2024-01-31'  And [SecPayment].[PostUser]='O''Hara'  And "
       "[SecPayment].[operator]='B02'  and [SecPayMent].[Payment] like '%'  and [SecPayment].[Posted]=0 "},
      {46, "admin", "EJ00001     杭州一级代理", "",
       "Select Count(*) As N From [Seccharges] LEFT JOIN [SecCustomer] ON "
       "[Seccharges].[SecCustomer_ID]=[SecCustomer].[SecCustomer_ID]  WHERE  [SecCharges].SecCustomer_ID IN (SELECT "
       "Customer_ID As SecCustomer_ID FROM {cust} )  and [Seccharges].[PostedDate]>='2024-01-01'  and "
       "[Seccharges].[PostedDate]<='2024-01-31'  And [Seccharges].[PostUser]='O''Hara'  and [Seccharges].[Item] "
       "like '%'  and [Seccharges].[Posted]=0 "},
      {47, "clerk", "", "",
       "Select Count(*) As N From [Payments],[Supply]  Where [Payments].[Supply_No]=[Supply].[Supply_No]  and "
       "[Supply].Supply_No IN (SELECT Supply_No FROM {supply} )  and [Payments].[Pay_date]>='2024-01-01'  and "
       "[Payments].[Pay_date]<='2024-01-31'  And [Payments].[PostUser]='O''Hara'  And [Payments].[operator]='B02' "
       " and [PayMents].[Payment] like '%'  and [Payments].[Posted]=0 "},
      {70, "admin", "SH0001    上海南京路店", "",
       "Select Count(*) As N From [AgentPayment] LEFT JOIN [Customer] ON "
       "[AgentPayment].[Customer_ID]=[Customer].[Customer_ID]   WHERE  [Customer].Customer_ID IN (SELECT Customer_ID "
       "FROM {cust} )  and [AgentPayment].[Received_date]>='2024-01-01'  and [AgentPayment].[Received_date]<="
       "'2024-01-31'  And [AgentPayment].[PostUser]='O''Hara'  And [AgentPayment].[operator]='B02'  and "
       "[AgentPayment].[Payment] like '%'  and [AgentPayment].[Posted]=0 "},
      {71, "admin", "SH0001    上海南京路店", "",
       "Select Count(*) As N From [AgentCharges] LEFT JOIN [Customer] ON "
       "[AgentCharges].[Customer_ID]=[Customer].[Customer_ID]  WHERE  [AgentCharges].Customer_ID IN (SELECT "
       "Customer_ID FROM {cust} )  and [AgentCharges].[PostedDate]>='2024-01-01'  and [AgentCharges].[PostedDate]<="
       "'2024-01-31'  And [AgentCharges].[PostUser]='O''Hara'  and [AgentCharges].[Item] like '%'  and "
       "[AgentCharges].[Posted]=0 "},
      {72, "clerk", "SH0001    上海南京路店", "",
       "Select Count(*) As N From [Subscription] LEFT JOIN [Customer] ON "
       "[Subscription].[Customer_ID]=[Customer].[Customer_ID]   WHERE  [Customer].Customer_ID IN (SELECT "
       "Customer_ID FROM {cust} )  and [Subscription].[Subscription_date]>='2024-01-01'  and "
       "[Subscription].[Subscription_date]<='2024-01-31'  and [Subscription].[Posteddate]>='2024-02-01'  and "
       "[Subscription].[Posteddate]<='2024-02-29'  And [Subscription].[PostUser]='O''Hara'  And "
       "[Subscription].[operator]='B02'  and [Subscription].[Posted]=0 "},
      {73, "admin", "SH0001    上海南京路店", "",
       "Select Count(*) As N From [SubscriptionCf] LEFT JOIN [Customer] ON "
       "[SubscriptionCf].[Customer_ID]=[Customer].[Customer_ID]   WHERE  [Customer].Customer_ID IN (SELECT "
       "Customer_ID FROM {cust} )  and [SubscriptionCf].[SubscriptionCf_date]>='2024-01-01'  and "
       "[SubscriptionCf].[SubscriptionCf_date]<='2024-01-31'  and [SubscriptionCf].[Posteddate]>='2024-02-01'  and "
       "[SubscriptionCf].[Posteddate]<='2024-02-29'  And [SubscriptionCf].[PostUser]='O''Hara'  And "
       "[SubscriptionCf].[operator]='B02'  and [SubscriptionCf].[Posted]=0 "},
      {100, "admin", "SH0001    上海南京路店", "",
       "Select Count(*) As N From [CreditShort] LEFT JOIN [Customer] ON "
       "[CreditShort].[Customer_ID]=[Customer].[Customer_ID]  WHERE  [CreditShort].Customer_ID IN (SELECT "
       "Customer_ID FROM {cust} )  and [CreditShort].[AppDate]>='2024-01-01'  and [CreditShort].[AppDate]<="
       "'2024-01-31'  and [CreditShort].[TakeEffectDt]>='2024-02-01'  and [CreditShort].[TakeEffectDt]<="
       "'2024-02-29'  and [CreditShort].[LapseDate]>='2024-03-01'  and [CreditShort].[LapseDate]<='2024-03-31' "
       " And [CreditShort].[PostUser]='O''Hara'  and [CreditShort].[Posted]=0 "},
      {180, "clerk", "", "",
       "Select Count(*) As N From [PayCharge] LEFT JOIN [Supply] ON [PayCharge].[Supply_No]=[Supply].[Supply_No]  "
       "WHERE  [Supply].Supply_No IN (SELECT Supply_No FROM {supply} )  and [PayCharge].[PayCharge_Date]>="
       "'2024-01-01'  and [PayCharge].[PayCharge_Date]<='2024-01-31'  And [PayCharge].[PostUser]='O''Hara'  and "
       "[PayCharge].[Posted]=0 "},
      {190, "admin", "", "",
       "Select Count(*) As N From [PrepayCharge] LEFT JOIN [Supply] ON [PrepayCharge].[Supply_No]=[Supply].[Supply_No]"
       "  WHERE  [Supply].Supply_No IN (SELECT Supply_No FROM {supply} )  and [PrepayCharge].[PrepayCharge_Date]>="
       "'2024-01-01'  and [PrepayCharge].[PrepayCharge_Date]<='2024-01-31'  And [PrepayCharge].[PostUser]="
       "'O''Hara'  and [PrepayCharge].[Posted]=0 "},
      {200, "admin", "", "",
       "Select Count(*) As N From [PrepayChargeCF] LEFT JOIN [Supply] ON "
       "[PrepayChargeCF].[Supply_No]=[Supply].[Supply_No]  WHERE  [Supply].Supply_No IN (SELECT Supply_No FROM "
       "{supply} )  and [PrepayChargeCF].[PrepayChargeCF_Date]>='2024-01-01'  and "
       "[PrepayChargeCF].[PrepayChargeCF_Date]<='2024-01-31'  And [PrepayChargeCF].[PostUser]='O''Hara'  and "
       "[PrepayChargeCF].[Posted]=0 "},
      {480, "clerk", "", "",
       "Select Count(*) As N From [CompanyBalance] INNER JOIN Company CompanyA ON CompanyBalance.FmCompany_ID = "
       "CompanyA.Company_ID INNER JOIN Company CompanyB ON CompanyBalance.ToCompany_ID = CompanyB.Company_ID WHERE "
       " [CompanyBalance].[BalanceDate]>='2024-01-01'  and [CompanyBalance].[BalanceDate]<='2024-01-31'  and "
       "[CompanyBalance].[PostedDate]>='2024-02-01'  and [CompanyBalance].[PostedDate]<='2024-02-29'  and "
       "[CompanyBalance].[Posted]=0  and [CompanyA].[Company_ID] IN (SELECT Company_ID FROM RightCompany WHERE "
       "UserNo='clerk' )  and [CompanyB].[Company_ID] IN (SELECT Company_ID FROM RightCompany WHERE UserNo='clerk' ) "},
      {490, "admin", "", "",
       "Select Count(*) As N From [CompanyCharge] INNER JOIN Company CompanyA ON CompanyCharge.FmCompany_ID = "
       "CompanyA.Company_ID INNER JOIN Company CompanyB ON CompanyCharge.ToCompany_ID = CompanyB.Company_ID WHERE "
       " [CompanyCharge].[ChargeDate]>='2024-01-01'  and [CompanyCharge].[ChargeDate]<='2024-01-31'  and "
       "[CompanyCharge].[PostedDate]>='2024-02-01'  and [CompanyCharge].[PostedDate]<='2024-02-29'  and "
       "[CompanyCharge].[Posted]=0 "},
  };
  // Each case opens a fresh dialog for its user, so picks and rights from one type never reach the
  // next.
  for (const Every& c : cases) {
    vq::frmSearch& f = open(c.type, c.user);
    fillEveryControl(f, c.pick, c.item);
    const std::string label = "type " + std::to_string(c.type) + " for " + c.user;
    expectStatement(build(c.type), c.statement, label);
    // For a non-empty pick, the shop selection table must hold exactly the pick's key: the first
    // ten characters, trimmed. "SH0001    上海南京路店" gives SH0001, and "EJ00001     杭州一级代理" gives
    // EJ00001.
    if (*c.pick) {
      // The supplier pick is not checked here; {supply} only has to make the statement run.
      std::string keys = query(state().conn(), "SELECT Customer_ID FROM " + state().SelCustTable);
      EXPECT_EQ(keys, std::string("Customer_ID\n") + vq::trimmed(std::string(c.pick).substr(0, 10)) + "\n") << label;
    }
  }
}

// The payment item of type 480 is compared whole: a chosen item adds the condition, which
// narrows to that payment kind.
TEST_F(FinanceBuilders, CompanySettlementItemIsComparedWhole) {
  // The second entry of the payment-kind combo is used, so the dialog must offer at least two for
  // type 480.
  vq::frmSearch& f = open(480, "admin");
  ASSERT_GT(f.cboOrderType.listCount(), 1) << "the dialog offers payment kinds for company settlements";
  f.cboOrderType.setListIndex(1);
  // The item is read back from the combo, so the expectation follows whatever kinds the demo
  // database offers. No date is ticked, so the equality on [Payment] is the only condition.
  const std::string item = f.cboOrderType.text();
  expectStatement(build(480),
                  "Select Count(*) As N From [CompanyBalance] INNER JOIN Company CompanyA ON "
                  "CompanyBalance.FmCompany_ID = CompanyA.Company_ID INNER JOIN Company CompanyB ON "
                  "CompanyBalance.ToCompany_ID = CompanyB.Company_ID WHERE  [CompanyBalance].[Payment] = '" +
                      item + "' ",
                  "type 480");
}

}  // namespace
