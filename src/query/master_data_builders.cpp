// Report queries of the master data: suppliers, warehouses, shops and customers, sales staff,
// VIP members, goods, second-level agents, bar codes, VIP points, companies, market places and
// the market reports. None has size columns. Suppliers, warehouses, shops and sales staff
// start from an always-true condition and take the filters of their frame on the conditions
// page as typed, whole values compared.
#include <string>
#include <vector>

#include "catalogue/output_catalogue.h"
#include "component/data_rights.h"
#include "component/database_routines.h"
#include "query/builder_engine.h"

namespace vq {
namespace {

std::string userNo() { return quoted(trimmed(state().UserNo)); }

// Warehouses: where company rights are set up for the user they decide (all warehouses with a
// "全部" company row, else those of his companies) and the warehouse rights do not apply.
Criterion warehouseRights() {
  return custom([](BuildContext& c) {
    if (IsHaveCompanyRightSetting()) {
      if (!IsAllRightByCustomer())
        c.criteria += " AND [Warehouse].[Company_ID] IN (SELECT Company_ID FROM RightCompany WHERE UserNo='" +
                      userNo() + "') ";
      return;
    }
    rights(&QueryState::RightWareOn,
           " AND [Warehouse].[Warehouse_No] IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='", "' ) ")(c);
  });
}

// The birthday filters of sales staff and VIP members compare the text of BirthDate in style
// 120 (yyyy-mm-dd): characters 1 to 4 are the year, 6 and 7 the month, the last five the day.
std::vector<Criterion> birthday(CheckBox frmSearch::*year, CheckBox frmSearch::*month, CheckBox frmSearch::*day,
                                int first) {
  return {dateRange(year, &frmSearch::dtpBirthYear, first, DatePart::Year,
                    " AND SUBSTRING(CONVERT(VarChar(10), BirthDate, 120), 1, 4)>='",
                    " AND SUBSTRING(CONVERT(VarChar(10), BirthDate, 120), 1, 4)<='", "' "),
          dateRange(month, &frmSearch::dtpBirthMonth, first, DatePart::Month,
                    " AND SUBSTRING(CONVERT(varchar(10), BirthDate, 120), 6, 2)>='",
                    " AND SUBSTRING(CONVERT(varchar(10), BirthDate, 120), 6, 2)<='", "' "),
          dateRange(day, &frmSearch::dtpBirthDate, first, DatePart::MonthDay,
                    " AND RIGHT(CONVERT(CHAR(10), BirthDate, 120), 5) >= '",
                    " AND RIGHT(CONVERT(CHAR(10),BirthDate, 120), 5) <= '", "'")};
}

std::vector<Criterion> joined(std::initializer_list<std::vector<Criterion>> parts) {
  std::vector<Criterion> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The goods report lists each goods item by colour, length and, when the field table offers
// bar codes (it always does) or a size is chosen, by size and bar code.
std::string goodsFrom(const BuildContext& c) {
  std::string from =
      " FROM [Goods] INNER JOIN "
      "[GoodsColor] ON [Goods].[Goods_No]=[GoodsColor].[Goods_No] INNER JOIN "
      "[GoodsLong] ON [Goods].[Goods_No]=[GoodsLong].[Goods_No] INNER JOIN "
      "[DictColor] ON [GoodsColor].[ColorID]=[DictColor].[ColorID] LEFT JOIN "
      "[Supply] ON [Goods].[Supply_No]=[Supply].[Supply_No] LEFT JOIN "
      "[Customer] ON [Customer].[Customer_ID]=[Goods].[Reserve3] "
      " LEFT JOIN GoodsMadeDescription ON Goods.Goods_No = GoodsMadeDescription.Goods_No AND GoodsColor.ColorID = "
      "GoodsMadeDescription.ColorID";
  if (HasMainCaption("条形码") || c.withSizes)
    from +=
        " INNER JOIN [DictSize] ON [Goods].[Size_Class]=[DictSize].[Size_Class] "
        " LEFT JOIN [DictSizeType] ON [Goods].[SizeTypeID]=[DictSizeType].[SizeTypeID] "
        " AND [DictSize].[FieldName]=[DictSizeType].[FieldName]"
        " LEFT JOIN [BarCode] ON [Goods].[Goods_No]=[BarCode].[Goods_No] "
        " AND [BarCode].[ColorID]=[GoodsColor].[ColorID]"
        " AND [BarCode].[Long]=[GoodsLong].[Long]"
        " AND [BarCode].[Size]=[DictSize].[Size]";
  return from;
}

std::vector<BuilderDescription> make() {
  std::vector<BuilderDescription> b;

  // Type 30, 供应商.
  b.push_back({
      .types = {30},
      .from = {" From [Supply] where 1 = 1 "},
      .criteria = {frameEqual(textOf(&frmSearch::TxtSupply_No), " AND Supply_No = '"),
                   frameEqual(textOf(&frmSearch::TxtSupply_Na), " AND Supply_Na = '"),
                   frameEqual(textOf(&frmSearch::TxtKeyMan), " AND KeyMan = '"),
                   frameEqual(textOf(&frmSearch::TxtAddress), " AND Address = '"),
                   frameEqual(textOf(&frmSearch::TxtTele1), " AND Tele1 = '"),
                   frameEqual(textOf(&frmSearch::TxtZipcode), " AND Zipcode = '"),
                   rights(&QueryState::RightSupplyOn,
                          " and [Supply].[Supply_No] IN (SELECT Supply_No FROM RightSupply WHERE UserNo='", "' ) ")},
      .assembly = Assembly::Appended,
  });

  // Type 31, 仓库: rights only.
  b.push_back({
      .types = {31},
      .from = {" From [Warehouse] where 1 = 1 "},
      .criteria = {warehouseRights()},
      .assembly = Assembly::Appended,
  });

  // Type 32, 客户或店铺: the shop rights only; company rights narrow its pick list, not the query.
  b.push_back({
      .types = {32},
      .from = {" From [Customer] where 1 = 1 "},
      .criteria = {frameEqual(textOf(&frmSearch::TxtCustomer_ID), " AND Customer_ID = '"),
                   frameEqual(textOf(&frmSearch::TxtAbbrev), " AND Abbrev = '"),
                   frameEqual(textOf(&frmSearch::TxtCustomer_Na), " AND Customer_Na = '"),
                   frameEqual(textOf(&frmSearch::CmbRegion), " AND Region = '"),
                   frameEqual(textOf(&frmSearch::CmbGroup), " AND [Group] = '"),
                   frameEqual(textOf(&frmSearch::CmbMathod), " AND Mathod = '"),
                   number(textOf(&frmSearch::TxtLevel), "TxtLevel", " AND Level = "),
                   pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
                        " and [Customer].Customer_ID IN (SELECT Customer_ID FROM ", " )", &QueryState::RightCustOn,
                        " and [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "' ) ",
                        " (Customer_ID)")},
      .assembly = Assembly::Appended,
  });

  // Type 33, 营业员: the sales person's shop decides the rights.
  b.push_back({
      .types = {33},
      .from = {" From BuisnessMan LEFT JOIN Customer ON BuisnessMan.CustomerID = Customer.Customer_ID",
               " WHERE 1 = 1 "},
      .criteria = joined(
          {{rights(&QueryState::RightCustOn, " and CustomerID IN (SELECT Customer_ID FROM RightCust WHERE UserNo='",
                   "' ) "),
            dateRange(&frmSearch::ChkWorkDate, &frmSearch::dtpWorkDate, DatePart::Day, " AND WorkDate>='",
                      " AND WorkDate<='", "'")},
           birthday(&frmSearch::ChkBirthYear2, &frmSearch::ChkBirthMonth2, &frmSearch::ChkBirthDate2, 2),
           {frameEqual(textOf(&frmSearch::TxtCustomer_IDByBusi), " AND Customer_ID = '"),
            frameEqual(textOf(&frmSearch::TxtBuisnessManID), " AND BuisnessManID = '"),
            frameEqual(textOf(&frmSearch::TxtBuisnessManName), " AND Name = '"),
            frameEqual(textOf(&frmSearch::CmbSex), " AND Sex = '"),
            frameEqual(textOf(&frmSearch::TxtIDCard), " AND IDCard = '")}}),
      .assembly = Assembly::Appended,
  });

  // Type 34, VIP: members without an issuing shop pass the shop rights.
  b.push_back({
      .types = {34},
      .from = {" From CustomerVIP LEFT JOIN ", "[Customer] ON [CustomerVIP].[Customer_ID]=[Customer].[Customer_ID]"},
      .criteria = joined(
          {{pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
                 " and [CustomerVIP].Customer_ID IN (SELECT Customer_ID FROM ", " ) ", &QueryState::RightCustOn,
                 " and (ISNULL([CustomerVIP].[Customer_ID],'')='' OR [CustomerVIP].[Customer_ID] IN (SELECT "
                 "Customer_ID FROM RightCust WHERE UserNo='",
                 "' )) "),
            dateRange(&frmSearch::ChkBegainDate, &frmSearch::dtpBegainDate, DatePart::Day, " AND BegainDate>='",
                      " AND BegainDate<='", "'"),
            dateRange(&frmSearch::ChkExpiredate, &frmSearch::dtpExpiredate, DatePart::Day, " AND Expiredate>='",
                      " AND Expiredate<='", "'")},
           birthday(&frmSearch::ChkBirthYear, &frmSearch::ChkBirthMonth, &frmSearch::ChkBirthDate, 0),
           {frameEqual(textOf(&frmSearch::TxtName), " AND Name='"),
            frameEqual(textOf(&frmSearch::TxtLeiBie), " AND LeiBie='"),
            frameEqual(textOf(&frmSearch::TxtVIP, 0), " AND VIP>='"),
            frameEqual(textOf(&frmSearch::TxtVIP, 1), " AND VIP<='"),
            number(textOf(&frmSearch::txtDiscount, 0), "txtDiscount(0)", " AND CustomerVIP.Discount>="),
            number(textOf(&frmSearch::txtDiscount, 1), "txtDiscount(1)", " AND CustomerVIP.Discount<="),
            frameEqual(textOf(&frmSearch::TxtFrockSize, 0), " AND FrockSize>='"),
            frameEqual(textOf(&frmSearch::TxtFrockSize, 1), " AND FrockSize<='"),
            frameEqual(textOf(&frmSearch::TxtDownSize, 0), " AND DownSize>='"),
            frameEqual(textOf(&frmSearch::TxtDownSize, 1), " AND DownSize<='"),
            frameEqual(textOf(&frmSearch::TxtWaistLine, 0), " AND WaistLine>='"),
            frameEqual(textOf(&frmSearch::TxtWaistLine, 1), " AND WaistLine<='"),
            frameEqual(textOf(&frmSearch::TxtTel), " AND Tel='"),
            frameEqual(textOf(&frmSearch::TxtMobileTel), " AND MobileTel='"),
            frameEqual(textOf(&frmSearch::TxtInformation), " AND Information='")}}),
  });

  // Type 35, 货品.
  b.push_back({
      .types = {35},
      .fromText = goodsFrom,
      .criteria = {G()},
  });

  // Type 41, 二级代理: an agent is shown with the shop it belongs to, so the shop rights apply.
  b.push_back({
      .types = {41},
      .from = {" FROM  [SecCustomer],[Customer] ", " WHERE [SecCustomer].[Customer_ID]=[Customer].[Customer_ID]  "},
      .criteria = {rights(&QueryState::RightCustOn,
                          " and [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='",
                          "' ) ")},
      .assembly = Assembly::Appended,
  });

  // Type 49, 条形码: the goods condition opens the WHERE clause itself.
  b.push_back({
      .types = {49},
      .from = {" From [BarCode] INNER JOIN ", "[Goods] ON [BarCode].[Goods_No]=[Goods].[Goods_No] LEFT JOIN ",
               "[DictColor] ON [BarCode].[ColorID]=[DictColor].[ColorID] "},
      .criteria = {pick(&frmSearch::ListSelProduct, 15, &QueryState::SelGoodsTable,
                        " WHERE [Goods].[Goods_No] IN (SELECT Goods_No FROM ", " ) ", &QueryState::RightBrandOn,
                        " WHERE [Goods].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='", "') ")},
      .assembly = Assembly::Appended,
  });

  // Type 270, VIP积分单: points rules per shop and brand.
  b.push_back({
      .types = {270},
      .from = {" FROM VIPIntegral INNER JOIN VIPIntegralCust ON VIPIntegral.IntegralNo = VIPIntegralCust.IntegralNo",
               std::string(18, ' '), "INNER JOIN Customer ON VIPIntegralCust.Customer_ID = Customer.Customer_ID"},
      .criteria = {pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
                        " and [Customer].Customer_ID IN (SELECT Customer_ID FROM ", " )", &QueryState::RightCustOn,
                        " and [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "' ) ",
                        " (Customer_ID)"),
                   rights(&QueryState::RightBrandOn,
                          " and [VIPIntegralCust].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='", "') "),
                   deliverRange("[VIPIntegral].[Integral_Date]"), orderRange("[VIPIntegralCust].[TakeEffectDt]"),
                   postRange("[VIPIntegralCust].[LapseDate]")},
  });

  // Type 450, 公司资料.
  b.push_back({
      .types = {450},
      .from = {" From [Company]  "},
      .criteria = {rights(&QueryState::RightCompanyOn,
                          " WHERE  [Company].[Company_ID] IN (SELECT Company_ID FROM RightCompany WHERE UserNo='",
                          "') ")},
      .assembly = Assembly::Appended,
  });

  // Type 460, 商场资料.
  b.push_back({.types = {460}, .from = {" From [Shops]  "}});

  // Type 500: shops' notes on competitors; the shop page narrows it as the other shop reports.
  b.push_back({
      .types = {500},
      .from = {" From [Emulant] INNER JOIN Customer ON Emulant.Customer_ID = Customer.Customer_ID"},
      .criteria = {K(), orderRange("[Emulant].[BillDate]")},
  });

  // Types 510 and 520: market-place notes and rankings.
  b.push_back({.types = {510}, .from = {" From [MarketPlaceExplain] "}});
  b.push_back({.types = {520}, .from = {" From [MarketPlaceOrder] "}});

  return b;
}

}  // namespace

const std::vector<BuilderDescription>& masterDataBuilders() {
  static const std::vector<BuilderDescription> builders = make();
  return builders;
}

}  // namespace vq
