// Report queries of the finance documents: payments received, charges and retail charges,
// agent and second-level payments and charges, payments made to suppliers, deposits and their
// carry-over, short-term credit, payable and prepaid charges, company settlements and charges.
// None has size columns. The shop list fills its selection table with the column list
// " (Customer_ID)", the supplier list with " (Supply_No)".
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "query/builder_engine.h"

namespace vq {
namespace {

// The shops of a document whose shop column is [table].Customer_ID: picks, or without picks
// the user's RightCust rows.
Criterion shopsOf(const std::string& table) {
  return pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
              " and [" + table + "].Customer_ID IN (SELECT Customer_ID FROM ", " ) ", &QueryState::RightCustOn,
              " and [" + table + "].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "' ) ",
              " (Customer_ID)");
}

// The suppliers of a document joined to [Supply]: picks, or without picks the user's
// RightSupply rows (the supplier list offers only permitted suppliers).
Criterion suppliers() {
  return pick(&frmSearch::ListSelSupply, 10, &QueryState::SelSupplyTable,
              " and [Supply].Supply_No IN (SELECT Supply_No FROM ", " ) ", &QueryState::RightSupplyOn,
              " and [Supply].Supply_No IN (SELECT Supply_No FROM RightSupply WHERE UserNo='", "') ",
              " (Supply_No)");
}

// Second-level agents picked in the shop list (it lists agents, not shops).
Criterion agents(const std::string& table) {
  return pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
              " and [" + table + "].SecCustomer_ID IN (SELECT Customer_ID As SecCustomer_ID FROM ", " ) ", nullptr,
              "", "", " (Customer_ID)");
}

// A second-level agent belongs to a shop: a restricted user sees the agents of his permitted
// shops only. The agent list is not narrowed by rights, so picks are narrowed too.
Criterion agentShopRights() {
  return rights(&QueryState::RightCustOn,
                " and [SecCustomer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "' ) ");
}

// A company settlement or charge names two companies; a restricted user sees those between
// companies he may see.
Criterion companyRights() {
  return custom([](BuildContext& c) {
    rights(&QueryState::RightCompanyOn,
           " and [CompanyA].[Company_ID] IN (SELECT Company_ID FROM RightCompany WHERE UserNo='", "' ) ")(c);
    rights(&QueryState::RightCompanyOn,
           " and [CompanyB].[Company_ID] IN (SELECT Company_ID FROM RightCompany WHERE UserNo='", "' ) ")(c);
  });
}

// The payment or charge item typed into the order-type combo.
Criterion itemLike(const std::string& column, bool always) {
  return text(textOf_cboOrderType, " and " + column + " like '", "%' ", always);
}

std::vector<BuilderDescription> make() {
  std::vector<BuilderDescription> b;

  // Type 27, 回款单.
  b.push_back({
      .types = {27},
      .from = {" From [Payment] LEFT JOIN ", "[Customer] ON [Payment].[Customer_ID]=[Customer].[Customer_ID]  "},
      .criteria = {shopsOf("Customer"), deliverRange("[Payment].[Received_date]"),
                   text(textOf_cmbAuditer, " And [Payment].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [Payment].[operator]='"), itemLike("[PayMent].[Payment]", true),
                   audit("Payment"), text(textOf_txtOther1, " and [Payment].[Customer_ID] = '", "'"),
                   text(textOf_txtOther2, " and [Customer].[Abbrev] LIKE '%", "%'")},
  });

  // Type 28, 费用单; type 29, 零售费用单, the same on the retail charges.
  for (const auto& [type, table, shopTable, range] :
       {std::tuple{28, "charges", "Charges", "[charges].[Charge_Date]"},
        std::tuple{29, "chargesEx", "ChargesEx", "[chargesEx].[PostedDate]"}}) {
    const std::string t = table;
    b.push_back({
        .types = {type},
        .from = {" From [" + t + "] LEFT JOIN ", "[Customer] ON [" + t + "].[Customer_ID]=[Customer].[Customer_ID] "},
        .criteria = {shopsOf(shopTable), deliverRange(range), text(textOf_cmbAuditer, " And [" + t + "].[PostUser]='"),
                     itemLike("[" + t + "].[Item]", true), audit(t)},
    });
  }

  // Type 45, 代理回款单 (second level).
  b.push_back({
      .types = {45},
      .from = {" From [SecPayment] LEFT JOIN ",
               "[SecCustomer] ON [SecPayment].[SecCustomer_ID]=[SecCustomer].[SecCustomer_ID] "},
      .criteria = {agents("SecCustomer"), agentShopRights(), deliverRange("[SecPayment].[Received_date]"),
                   text(textOf_cmbAuditer, " And [SecPayment].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [SecPayment].[operator]='"),
                   itemLike("[SecPayMent].[Payment]", true), audit("SecPayment")},
  });

  // Type 46, 代理费用单 (second level).
  b.push_back({
      .types = {46},
      .from = {" From [Seccharges] LEFT JOIN ",
               "[SecCustomer] ON [Seccharges].[SecCustomer_ID]=[SecCustomer].[SecCustomer_ID] "},
      .criteria = {agents("SecCharges"), agentShopRights(), deliverRange("[Seccharges].[PostedDate]"),
                   text(textOf_cmbAuditer, " And [Seccharges].[PostUser]='"), itemLike("[Seccharges].[Item]", true),
                   audit("Seccharges")},
  });

  // Type 47, 付款单: payments made to suppliers.
  b.push_back({
      .types = {47},
      .from = {" From [Payments],[Supply] ", " Where [Payments].[Supply_No]=[Supply].[Supply_No] "},
      .criteria = {suppliers(), deliverRange("[Payments].[Pay_date]"),
                   text(textOf_cmbAuditer, " And [Payments].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [Payments].[operator]='"), itemLike("[PayMents].[Payment]", true),
                   audit("Payments")},
      .assembly = Assembly::Appended,
  });

  // Type 70, 代理回款单.
  b.push_back({
      .types = {70},
      .from = {" From [AgentPayment] LEFT JOIN ",
               "[Customer] ON [AgentPayment].[Customer_ID]=[Customer].[Customer_ID]  "},
      .criteria = {shopsOf("Customer"), deliverRange("[AgentPayment].[Received_date]"),
                   text(textOf_cmbAuditer, " And [AgentPayment].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [AgentPayment].[operator]='"),
                   itemLike("[AgentPayment].[Payment]", true), audit("AgentPayment")},
  });

  // Type 71, 代理费用单.
  b.push_back({
      .types = {71},
      .from = {" From [AgentCharges] LEFT JOIN ",
               "[Customer] ON [AgentCharges].[Customer_ID]=[Customer].[Customer_ID] "},
      .criteria = {shopsOf("AgentCharges"), deliverRange("[AgentCharges].[PostedDate]"),
                   text(textOf_cmbAuditer, " And [AgentCharges].[PostUser]='"),
                   itemLike("[AgentCharges].[Item]", true), audit("AgentCharges")},
  });

  // Type 72, 订金收入单; type 73, 订金结转单, the same on the carry-overs.
  for (const auto& [type, table] : {std::pair{72, "Subscription"}, std::pair{73, "SubscriptionCf"}}) {
    const std::string t = table;
    b.push_back({
        .types = {type},
        .from = {" From [" + t + "] LEFT JOIN ", "[Customer] ON [" + t + "].[Customer_ID]=[Customer].[Customer_ID]  "},
        .criteria = {shopsOf("Customer"), deliverRange("[" + t + "].[" + t + "_date]"),
                     orderRange("[" + t + "].[Posteddate]"), text(textOf_cmbAuditer, " And [" + t + "].[PostUser]='"),
                     text(textOf_cboSaleMan, " And [" + t + "].[operator]='"), audit(t)},
    });
  }

  // Type 100, 短期信用申请单.
  b.push_back({
      .types = {100},
      .from = {" From [CreditShort] LEFT JOIN ", "[Customer] ON [CreditShort].[Customer_ID]=[Customer].[Customer_ID] "},
      .criteria = {shopsOf("CreditShort"), deliverRange("[CreditShort].[AppDate]"),
                   orderRange("[CreditShort].[TakeEffectDt]"), postRange("[CreditShort].[LapseDate]"),
                   text(textOf_cmbAuditer, " And [CreditShort].[PostUser]='"), audit("CreditShort")},
  });

  // Types 180 应付费用单, 190 预付费用单 and 200 预付结转单: supplier charges; the last has no item.
  for (const auto& [type, table, item] : {std::tuple{180, "PayCharge", true}, std::tuple{190, "PrepayCharge", true},
                                          std::tuple{200, "PrepayChargeCF", false}}) {
    const std::string h = table;
    std::vector<Criterion> criteria = {suppliers(), deliverRange("[" + h + "].[" + h + "_Date]"),
                                       text(textOf_cmbAuditer, " And [" + h + "].[PostUser]='")};
    if (item) criteria.push_back(itemLike("[" + h + "].[Item]", false));
    criteria.push_back(audit(h));
    b.push_back({
        .types = {type},
        .from = {" From [" + h + "] LEFT JOIN ", "[Supply] ON [" + h + "].[Supply_No]=[Supply].[Supply_No] "},
        .criteria = std::move(criteria),
    });
  }

  // Type 480 公司结算单 and type 490 公司费用单: CompanyA pays, CompanyB receives.
  for (const auto& [type, table, dateColumn] :
       {std::tuple{480, "CompanyBalance", "BalanceDate"}, std::tuple{490, "CompanyCharge", "ChargeDate"}}) {
    const std::string h = table;
    b.push_back({
        .types = {type},
        .from = {" From [" + h + "] INNER JOIN Company CompanyA ON " + h + ".FmCompany_ID = CompanyA.Company_ID",
                 " INNER JOIN Company CompanyB ON " + h + ".ToCompany_ID = CompanyB.Company_ID"},
        .criteria = {deliverRange("[" + h + "].[" + dateColumn + "]"), orderRange("[" + h + "].[PostedDate]"),
                     text(textOf_cboOrderType, " and [" + h + "].[Payment] = '"), audit(h), companyRights()},
    });
  }

  return b;
}

}  // namespace

const std::vector<BuilderDescription>& financeBuilders() {
  static const std::vector<BuilderDescription> builders = make();
  return builders;
}

}  // namespace vq
