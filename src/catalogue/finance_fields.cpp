// Output fields, finance documents: payments received and made, charges, deposits, short-term credit,
// payable and prepaid charges, company settlements and charges.
#include "catalogue/field_catalogue.h"

namespace vq {
namespace {

// Each row: caption, form, group columns, own expression ("%Q": the quantity sum), kind, gate.

// Type 27 (Payment), 回款单.
constexpr FieldRow kType27[] = {
    {"单号", Form::Text, "[PayMent].[PayMent_no]"},
    {"手工单号", Form::Text, "[PayMent].[Manual_ID]"},
    {"付款日期", Form::Own, "[PayMent].[Received_Date]", "Convert(Char(10),IsNull([PayMent].[Received_Date],''),120)"},
    {"制单", Form::Text, "[PayMent].[Operator]"},
    {"审核", Form::Text, "[PayMent].[Postuser]"},
    {"区域", Form::Text, "[Customer].[Region]"},
    {"组别", Form::Text, "[Customer].[Group]"},
    {"经营方式", Form::Text, "[Customer].[Mathod]"},
    {"付款单位编号", Form::AsIs, "[Customer].[Customer_Id]"},
    {"付款单位名称", Form::AsIs, "[Customer].[Customer_na]"},
    {"币种", Form::Text, "[PayMent].[Currency]"},
    {"付款方式", Form::Text, "[PayMent].[PayMent]"},
    {"付款金额", Form::Own, "", "SUM(IsNull([PayMent].[Amount],0))"},
    {"资金类型", Form::Text, "[PayMent].[FundType]"},
    {"开户银行", Form::Text, "[PayMent].[Bank]"},
    {"帐号", Form::Text, "[PayMent].[Accounts]"},
    {"开户名", Form::Text, "[PayMent].[AccountsName]"},
    {"说明", Form::AsIs, "IsNull([PayMent].[Remarks],'')"},
};

// Type 28 (Charges), 费用单.
constexpr FieldRow kType28[] = {
    {"单号", Form::Text, "[Charges].[Charge_no]"},
    {"手工单号", Form::Text, "[Charges].[Manual_ID]"},
    {"店铺编号", Form::AsIs, "[Customer].[Customer_Id]"},
    {"店铺名称", Form::AsIs, "[Customer].[Customer_na]"},
    {"区    域", Form::Text, "[Customer].[Region]"},
    {"组    别", Form::Text, "[Customer].[Group]"},
    {"经营方式", Form::Text, "[Customer].[Mathod]"},
    {"费用项目", Form::Text, "[Charges].[Item]"},
    {"金额", Form::Own, "", "SUM(IsNull([Charges].[Amount],0))"},
    {"日期", Form::Own, "[Charges].[Charge_Date]", "Convert(Char(10),IsNull([Charges].[Charge_Date],''),120)"},
    {"审核日期", Form::Own, "[Charges].[PostedDate]", "Convert(Char(10),[Charges].[PostedDate],120)"},
    {"审核", Form::Text, "[Charges].[Postuser]"},
    {"操作员", Form::Text, "[Charges].[Operator]"},
    {"修改日期", Form::Own, "[Charges].[Modi_Date]", "Convert(Char(10),IsNull([Charges].[Modi_Date],''),120)"},
    {"说明", Form::AsIs, "CAST(Remarks AS varchar(200))"},
};

// Type 29 (ChargesEx), 零售费用单.
constexpr FieldRow kType29[] = {
    {"单号", Form::Text, "[ChargesEx].[Charge_no]"},
    {"手工单号", Form::Text, "[ChargesEx].[Manual_ID]"},
    {"店铺编号", Form::AsIs, "[Customer].[Customer_Id]"},
    {"店铺名称", Form::AsIs, "[Customer].[Customer_na]"},
    {"区    域", Form::Text, "[Customer].[Region]"},
    {"组    别", Form::Text, "[Customer].[Group]"},
    {"经营方式", Form::Text, "[Customer].[Mathod]"},
    {"费用项目", Form::Text, "[ChargesEx].[Item]"},
    {"金额", Form::Own, "", "SUM(IsNull([ChargesEx].[Amount],0))"},
    {"日期", Form::Own, "[ChargesEx].[Charge_Date]", "Convert(Char(10),IsNull([ChargesEx].[Charge_Date],''),120)"},
    {"审核日期", Form::Own, "[ChargesEx].[PostedDate]", "Convert(Char(10),[ChargesEx].[PostedDate],120)"},
    {"审核", Form::Text, "[ChargesEx].[Postuser]"},
    {"操作员", Form::Text, "[ChargesEx].[Operator]"},
    {"修改日期", Form::Own, "[ChargesEx].[Modi_Date]", "Convert(Char(10),IsNull([ChargesEx].[Modi_Date],''),120)"},
    {"说明", Form::AsIs, "CAST(Remarks AS varchar(200))"},
};

// Type 45 (secPayment), 代理回款单.
constexpr FieldRow kType45[] = {
    {"单号", Form::Text, "[SecPayMent].[PayMent_no]"},
    {"代理单位编号", Form::Text, "[SecCustomer].[SecCustomer_Id]"},
    {"代理单位名称", Form::Text, "[SecCustomer].[SecCustomer_na]"},
    {"付款方式", Form::Text, "[SecPayMent].[PayMent]"},
    {"付款金额", Form::AsIs, "IsNull([SecPayMent].[Amount],0)"},
    {"付款日期", Form::Own, "[SecPayMent].[Received_Date]", "IsNull(Convert(Char(10),IsNull([SecPayMent].[Received_Date],''),120),'')"},
    {"制单", Form::Text, "[SecPayMent].[Operator]"},
    {"审核", Form::Text, "[SecPayMent].[Postuser]"},
};

// Type 46 (secCharges), 代理费用单.
constexpr FieldRow kType46[] = {
    {"单号", Form::Text, "[SecCharges].[Charge_no]"},
    {"代理编号", Form::Text, "[SecCustomer].[SecCustomer_Id]"},
    {"代理名称", Form::Text, "[SecCustomer].[SecCustomer_na]"},
    {"费用项目", Form::Text, "[SecCharges].[Item]"},
    {"金额", Form::AsIs, "IsNull([SecCharges].[Amount],0)"},
    {"日期", Form::Own, "[SecCharges].[Charge_Date]", "IsNull(Convert(Char(10),IsNull([SecCharges].[Charge_Date],''),120),'')"},
    {"审核日期", Form::Own, "[SecCharges].[PostedDate]", "IsNull(Convert(Char(10),[SecCharges].[PostedDate],120),'')"},
    {"审核", Form::Text, "[SecCharges].[Postuser]"},
};

// Type 47 (Payments), 付款单.
constexpr FieldRow kType47[] = {
    {"付款单号", Form::Text, "[PayMents].[PayMent_no]"},
    {"手工单号", Form::Text, "[PayMents].[Manual_ID]"},
    {"供应商编号", Form::Text, "[Supply].[Supply_No]"},
    {"供应商", Form::Text, "[Supply].[Supply_na]"},
    {"付款方式", Form::Text, "[PayMents].[PayMent]"},
    {"付款金额", Form::Own, "", "SUM(IsNull([PayMents].[Amount],0))"},
    {"资金类型", Form::Text, "[PayMents].[FundType]"},
    {"付款日期", Form::Own, "[PayMents].[Pay_Date]", "Convert(Char(10),IsNull([PayMents].[Pay_Date],''),120)"},
    {"制单", Form::Text, "[PayMents].[Operator]"},
    {"审核", Form::Text, "[PayMents].[Postuser]"},
    {"开户银行", Form::Text, "[PayMents].[Bank]"},
    {"帐号", Form::Text, "[PayMents].[Accounts]"},
    {"开户名", Form::Text, "[PayMents].[AccountsName]"},
};

// Type 70 (AgentPayment), 代理回款单.
constexpr FieldRow kType70[] = {
    {"单号", Form::Text, "[AgentPayment].[PayMent_no]"},
    {"手工单号", Form::Text, "[AgentPayment].[Manual_ID]"},
    {"付款日期", Form::Own, "[AgentPayment].[Received_Date]", "Convert(Char(10),IsNull([AgentPayment].[Received_Date],''),120)"},
    {"制单", Form::Text, "[AgentPayment].[Operator]"},
    {"审核", Form::Text, "[AgentPayment].[Postuser]"},
    {"区域", Form::Text, "[Customer].[Region]"},
    {"组别", Form::Text, "[Customer].[Group]"},
    {"经营方式", Form::Text, "[Customer].[Mathod]"},
    {"付款单位编号", Form::AsIs, "[Customer].[Customer_Id]"},
    {"付款单位名称", Form::AsIs, "[Customer].[Customer_na]"},
    {"付款方式", Form::Text, "[AgentPayment].[PayMent]"},
    {"付款金额", Form::Own, "", "SUM(IsNull([AgentPayment].[Amount],0))"},
    {"资金类型", Form::Text, "[AgentPayment].[FundType]"},
    {"收款行", Form::Text, "[AgentPayment].[Bank]"},
    {"帐号", Form::Text, "[AgentPayment].[Accounts]"},
    {"说明", Form::AsIs, "IsNull([AgentPayment].[Remarks],'')"},
};

// Type 71 (AgentCharges), 代理费用单.
constexpr FieldRow kType71[] = {
    {"单号", Form::Text, "[AgentCharges].[Charge_no]"},
    {"手工单号", Form::Text, "[AgentCharges].[Manual_ID]"},
    {"店铺编号", Form::AsIs, "[Customer].[Customer_Id]"},
    {"店铺名称", Form::AsIs, "[Customer].[Customer_na]"},
    {"区    域", Form::Text, "[Customer].[Region]"},
    {"组    别", Form::Text, "[Customer].[Group]"},
    {"经营方式", Form::Text, "[Customer].[Mathod]"},
    {"费用项目", Form::Text, "[AgentCharges].[Item]"},
    {"金额", Form::Own, "", "SUM(IsNull([AgentCharges].[Amount],0))"},
    {"日期", Form::Own, "[AgentCharges].[Charge_Date]", "Convert(Char(10),IsNull([AgentCharges].[Charge_Date],''),120)"},
    {"审核日期", Form::Own, "[AgentCharges].[PostedDate]", "Convert(Char(10),[AgentCharges].[PostedDate],120)"},
    {"审核", Form::Text, "[AgentCharges].[Postuser]"},
};

// Type 72 (Subscription), 订金收入单.
constexpr FieldRow kType72[] = {
    {"订金收入单", Form::Text, "[Subscription].[SubscriptionID]"},
    {"手工单号", Form::Text, "[Subscription].[Manual_ID]"},
    {"订金日期", Form::Own, "[Subscription].[Subscription_Date]", "Convert(Char(10),IsNull([Subscription].[Subscription_Date],''),120)"},
    {"录入日期", Form::Own, "[Subscription].[Input_Date]", "Convert(Char(10),IsNull([Subscription].[Input_Date],''),120)"},
    {"制单人", Form::Text, "[Subscription].[Operator]"},
    {"审核人", Form::Text, "[Subscription].[Postuser]"},
    {"店铺编号", Form::AsIs, "[Customer].[Customer_Id]"},
    {"店铺简称", Form::AsIs, "[Customer].[Abbrev]"},
    {"金额", Form::AsIs, "IsNull([Subscription].[Amount],0)"},
    {"开户银行", Form::Text, "[Subscription].[Bank]"},
    {"帐号", Form::Text, "[Subscription].[Accounts]"},
    {"开户名", Form::Text, "[Subscription].[AccountsName]"},
    {"说明", Form::AsIs, "IsNull([Subscription].[Remark],'')"},
};

// Type 73 (SubscriptionCf), 订金结转单.
constexpr FieldRow kType73[] = {
    {"订金结转单", Form::Text, "[SubscriptionCf].[SubscriptionCfID]"},
    {"手工单号", Form::Text, "[SubscriptionCf].[Manual_ID]"},
    {"结转日期", Form::Own, "[SubscriptionCf].[SubscriptionCf_Date]", "Convert(Char(10),IsNull([SubscriptionCf].[SubscriptionCf_Date],''),120)"},
    {"录入日期", Form::Own, "[SubscriptionCf].[Input_Date]", "Convert(Char(10),IsNull([SubscriptionCf].[Input_Date],''),120)"},
    {"制单人", Form::Text, "[SubscriptionCf].[Operator]"},
    {"审核人", Form::Text, "[SubscriptionCf].[Postuser]"},
    {"店铺编号", Form::AsIs, "[Customer].[Customer_Id]"},
    {"店铺简称", Form::AsIs, "[Customer].[Abbrev]"},
    {"金额", Form::AsIs, "IsNull([SubscriptionCf].[Amount],0)"},
    {"说明", Form::AsIs, "IsNull([SubscriptionCf].[Remark],'')"},
    {"回款单", Form::Text, "[SubscriptionCf].[Payment_No]"},
};

// Type 100 (CreditShort), 短期信用申请单.
constexpr FieldRow kType100[] = {
    {"单号", Form::Text, "[CreditShort].[CreditShortNo]"},
    {"手工单号", Form::Text, "[CreditShort].[Manual_ID]"},
    {"店铺编号", Form::AsIs, "[Customer].[Customer_Id]"},
    {"店铺名称", Form::AsIs, "[Customer].[Customer_na]"},
    {"区域", Form::Text, "[Customer].[Region]"},
    {"组", Form::Text, "[Customer].[Group]"},
    {"经营方式", Form::Text, "[Customer].[Mathod]"},
    {"金额", Form::Own, "", "SUM(IsNull([CreditShort].[Amount],0))"},
    {"申请日期", Form::Own, "[CreditShort].[AppDate]", "Convert(Char(10),IsNull([CreditShort].[AppDate],''),120)"},
    {"生效日期", Form::Own, "[CreditShort].[TakeEffectDt]", "Convert(Char(10),IsNull([CreditShort].[TakeEffectDt],''),120)"},
    {"失效日期", Form::Own, "[CreditShort].[LapseDate]", "Convert(Char(10),IsNull([CreditShort].[LapseDate],''),120)"},
    {"审核日期", Form::Own, "[CreditShort].[PostedDate]", "Convert(Char(10),[CreditShort].[PostedDate],120)"},
    {"审核", Form::Text, "[CreditShort].[PostUser]"},
};

// Type 180 (PayCharge), 应付费用单.
constexpr FieldRow kType180[] = {
    {"单号", Form::Text, "[PayCharge].[PayCharge_no]"},
    {"手工单号", Form::Text, "[PayCharge].[Manual_ID]"},
    {"供应商编号", Form::AsIs, "[PayCharge].[Supply_No]"},
    {"供应商简称", Form::AsIs, "[Supply].[Supply_Abv]"},
    {"费用项目", Form::Text, "[PayCharge].[Item]"},
    {"金额", Form::Own, "", "SUM(IsNull([PayCharge].[Amount],0))"},
    {"日期", Form::Own, "[PayCharge].[PayCharge_Date]", "Convert(Char(10),IsNull([PayCharge].[PayCharge_Date],''),120)"},
    {"审核日期", Form::Own, "[PayCharge].[PostedDate]", "Convert(Char(10),[PayCharge].[PostedDate],120)"},
    {"审核", Form::Text, "[PayCharge].[Postuser]"},
    {"操作员", Form::Text, "[PayCharge].[Operator]"},
    {"修改日期", Form::Own, "[PayCharge].[Modi_Date]", "Convert(Char(10),IsNull([PayCharge].[Modi_Date],''),120)"},
    {"收款行", Form::Text, "[PayCharge].[Bank]"},
    {"帐号", Form::Text, "[PayCharge].[Accounts]"},
    {"说明", Form::AsIs, "CAST([PayCharge].Remark AS varchar(200))"},
};

// Type 190 (PrepayCharge), 预付费用单.
constexpr FieldRow kType190[] = {
    {"单号", Form::Text, "[PrepayCharge].[PrepayCharge_no]"},
    {"手工单号", Form::Text, "[PrepayCharge].[Manual_ID]"},
    {"供应商编号", Form::AsIs, "[PrepayCharge].[Supply_No]"},
    {"供应商简称", Form::AsIs, "[Supply].[Supply_Abv]"},
    {"金额", Form::Own, "", "SUM(IsNull([PrepayCharge].[Amount],0))"},
    {"日期", Form::Own, "[PrepayCharge].[PrepayCharge_Date]", "Convert(Char(10),IsNull([PrepayCharge].[PrepayCharge_Date],''),120)"},
    {"审核日期", Form::Own, "[PrepayCharge].[PostedDate]", "Convert(Char(10),[PrepayCharge].[PostedDate],120)"},
    {"审核", Form::Text, "[PrepayCharge].[Postuser]"},
    {"操作员", Form::Text, "[PrepayCharge].[Operator]"},
    {"修改日期", Form::Own, "[PrepayCharge].[Modi_Date]", "Convert(Char(10),IsNull([PrepayCharge].[Modi_Date],''),120)"},
    {"收款行", Form::Text, "[PrepayCharge].[Bank]"},
    {"帐号", Form::Text, "[PrepayCharge].[Accounts]"},
    {"说明", Form::AsIs, "CAST([PrepayCharge].Remark AS varchar(200))"},
};

// Type 200 (PrepayChargeCF), 预付结转单.
constexpr FieldRow kType200[] = {
    {"单号", Form::Text, "[PrepayChargeCF].[PrepayChargeCF_ID]"},
    {"手工单号", Form::Text, "[PrepayChargeCF].[Manual_ID]"},
    {"供应商编号", Form::AsIs, "[PrepayChargeCF].[Supply_No]"},
    {"供应商简称", Form::AsIs, "[Supply].[Supply_Abv]"},
    {"金额", Form::Own, "", "SUM(IsNull([PrepayChargeCF].[Amount],0))"},
    {"日期", Form::Own, "[PrepayChargeCF].[PrepayChargeCF_Date]", "Convert(Char(10),IsNull([PrepayChargeCF].[PrepayChargeCF_Date],''),120)"},
    {"审核日期", Form::Own, "[PrepayChargeCF].[PostedDate]", "Convert(Char(10),[PrepayChargeCF].[PostedDate],120)"},
    {"审核", Form::Text, "[PrepayChargeCF].[Postuser]"},
    {"操作员", Form::Text, "[PrepayChargeCF].[Operator]"},
    {"说明", Form::AsIs, "CAST([PrepayChargeCF].Remark AS varchar(200))"},
};

// Type 480 (CtrlCondition), 公司结算单.
constexpr FieldRow kType480[] = {
    {"公司结算单", Form::Text, "[CompanyBalance].[CompanyBalanceID]"},
    {"结算日期", Form::Text, "[CompanyBalance].[BalanceDate]"},
    {"手工单号", Form::Text, "[CompanyBalance].[Manual_ID]"},
    {"支付公司编号", Form::Text, "[CompanyBalance].[FmCompany_ID]"},
    {"支付公司简称", Form::Text, "[CompanyA].[Company_Abv]"},
    {"接收公司编号", Form::Text, "[CompanyBalance].[ToCompany_ID]"},
    {"接收公司简称", Form::Text, "[CompanyB].[Company_Abv]"},
    {"付款方式", Form::Text, "[CompanyBalance].[Payment]"},
    {"金额", Form::Own, "", "SUM([CompanyBalance].[Amount])"},
};

// Type 490, 公司费用单.
constexpr FieldRow kType490[] = {
    {"公司费用单", Form::Text, "[CompanyCharge].[CompanyChargeID]"},
    {"日期", Form::Text, "[CompanyCharge].[ChargeDate]"},
    {"手工单号", Form::Text, "[CompanyCharge].[Manual_ID]"},
    {"支付公司编号", Form::Text, "[CompanyCharge].[FmCompany_ID]"},
    {"支付公司简称", Form::Text, "[CompanyA].[Company_Abv]"},
    {"接收公司编号", Form::Text, "[CompanyCharge].[ToCompany_ID]"},
    {"接收公司简称", Form::Text, "[CompanyB].[Company_Abv]"},
    {"费用", Form::Text, "[CompanyCharge].[Payment]"},
    {"金额", Form::Own, "", "SUM([CompanyCharge].[Amount])"},
};

// Lists each finance report type once, paired with the routine that builds its fields and its
// rows. Types 27–71 belong to Get_OutPutFields1, 72, 73 and 100 to Get_OutPutFields2, 180–200 to
// Get_OutPutFields3, and 480 and 490 to LoadShopSupplyFields. No entry has a subroutine. In the
// rows, an Own form with an empty group, such as "SUM(IsNull([PayMent].[Amount],0))", is an
// aggregate. An Own date keeps its raw column as the group and shows Convert style 120 cut to
// Char(10), so a date and time becomes only its yyyy-mm-dd part.
constexpr TypeFields kTypes[] = {
    {27, CatalogueRoutine::Get_OutPutFields1, nullptr, kType27},
    {28, CatalogueRoutine::Get_OutPutFields1, nullptr, kType28},
    {29, CatalogueRoutine::Get_OutPutFields1, nullptr, kType29},
    {45, CatalogueRoutine::Get_OutPutFields1, nullptr, kType45},
    {46, CatalogueRoutine::Get_OutPutFields1, nullptr, kType46},
    {47, CatalogueRoutine::Get_OutPutFields1, nullptr, kType47},
    {70, CatalogueRoutine::Get_OutPutFields1, nullptr, kType70},
    {71, CatalogueRoutine::Get_OutPutFields1, nullptr, kType71},
    {72, CatalogueRoutine::Get_OutPutFields2, nullptr, kType72},
    {73, CatalogueRoutine::Get_OutPutFields2, nullptr, kType73},
    {100, CatalogueRoutine::Get_OutPutFields2, nullptr, kType100},
    {180, CatalogueRoutine::Get_OutPutFields3, nullptr, kType180},
    {190, CatalogueRoutine::Get_OutPutFields3, nullptr, kType190},
    {200, CatalogueRoutine::Get_OutPutFields3, nullptr, kType200},
    {480, CatalogueRoutine::LoadShopSupplyFields, nullptr, kType480},
    {490, CatalogueRoutine::LoadShopSupplyFields, nullptr, kType490},
};

}  // namespace

// The span views the namespace-scope constexpr array, so it stays valid for the whole run and
// always covers the same 16 entries.
std::span<const TypeFields> financeFields() { return kTypes; }

}  // namespace vq
