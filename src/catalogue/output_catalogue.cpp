/*
 * Builds the output-field lists of the query window and turns the captions a user picks into SQL.
 * Set_frmameOutputFields looks up the report type's catalogue rows and builds the main table
 * through buildFieldTable, with a DatabaseAnswers that caches rights and options. When goods
 * fields are offered it then builds the goods attribute table, and it fills the list box from both
 * tables. BuildFieldList resolves chosen captions against a table searched first and then the
 * goods table, and records each hit in OutputColumns. GoodsJoin splits a query into its head,
 * from, where and group-by parts and adds the goods-colour and plan joins. The goods table must be
 * built after the main one, because its supplier and unit rows depend on captions already in
 * OutPutFields.
 */
#include "catalogue/output_catalogue.h"

#include <algorithm>
#include <map>

#include "catalogue/field_catalogue.h"
#include "component/database_routines.h"
#include "component/errors.h"
#include "component/query_state.h"
#include "component/settings.h"
#include "component/utilities.h"
#include "platform/text/ascii.h"

namespace vq {
namespace {

// Gives the name that error sources use. A value outside the six enumerators falls through to the
// empty string.
const char* routineName(CatalogueRoutine r) {
  switch (r) {
    case CatalogueRoutine::LoadDocumentFields: return "LoadDocumentFields";
    case CatalogueRoutine::Get_OutPutFields1: return "Get_OutPutFields1";
    case CatalogueRoutine::Get_OutPutFields2: return "Get_OutPutFields2";
    case CatalogueRoutine::Get_OutPutFields3: return "Get_OutPutFields3";
    case CatalogueRoutine::LoadShopSupplyFields: return "LoadShopSupplyFields";
    case CatalogueRoutine::LoadCompanyPriceFields: return "LoadCompanyPriceFields";
  }
  return "";
}

// Answers from the host database, each question asked once per catalogue routine.
class DatabaseAnswers : public GateAnswers {
 public:
  // Asks the host database only on the first question for an id and stores the answer, so a later
  // question returns the stored value, including a false one.
  bool hasRight(const std::string& id) override {
    auto it = rights_.find(id);
    if (it != rights_.end()) return it->second;
    return rights_[id] = HasModuleRight(id);
  }
  // Caches in the same way as rights: the first read of a name fetches it, and every later read
  // returns the stored text.
  std::string option(const std::string& name) override {
    auto it = options_.find(name);
    if (it != options_.end()) return it->second;
    return options_[name] = GetOption(name);
  }
  // Not cached: each call queries the state's connection again.
  bool hasColumn(const std::string& table, const std::string& column) override {
    return ColumnExists(state().conn(), table, column);
  }
  // Edition and franchise mode are read from the shared state on each call.
  int edition() override { return state().Edition; }
  bool league() override { return state().IsLeague; }

 private:
  // The caches live as long as this object. Each build makes a new DatabaseAnswers, so every run
  // of the window reads rights and options afresh.
  std::map<std::string, bool> rights_;
  std::map<std::string, std::string> options_;
};

// The reports whose goods are not document lines: no planned-cost amount, no goods colours.
// The colour price changes (51) have no size quantities to multiply either.
bool isPriceLikeReport(int type) {
  // In this file the result only decides whether the planned-cost amount row is added to the goods
  // fields.
  switch (type) {
    case 40: case 50: case 51: case 130: case 140: case 150: case 160: case 170: case 175: case 178: case 220:
    case 260:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Types 35 and 49 never offer goods fields. These are also the types for which GoodsJoin takes the
// goods from [GoodsColor] and [BarCode].
bool OffersGoodsFields() {
  const QueryState& s = state();
  return s.HasGoodsFields && s.ReportType != 35 && s.ReportType != 49;
}

// The step variable records where a failure happened for the error box: 1 for the lookup, 2 for
// building the main table, 3 for the goods table and 4 for filling the list. On any exception the
// error box is shown and false is returned.
bool Set_frmameOutputFields(ListBox& fieldList) {
  QueryState& s = state();
  int step = 0;
  try {
    step = 1;
    const TypeFields* fields = findTypeFields(s.ReportType);
    // A type without a catalogue of its own offers nothing (never the fields of the type
    // shown before it).
    if (!fields) s.OutPutFields.clear();
    // The loop visits the routines in the window's order but builds only in the one named by the
    // type's entry. A found type is therefore built exactly once, and a missing type builds
    // nothing.
    constexpr CatalogueRoutine kOrder[] = {CatalogueRoutine::LoadDocumentFields, CatalogueRoutine::Get_OutPutFields1,
                                           CatalogueRoutine::Get_OutPutFields2, CatalogueRoutine::Get_OutPutFields3,
                                           CatalogueRoutine::LoadShopSupplyFields, CatalogueRoutine::LoadCompanyPriceFields};
    for (CatalogueRoutine routine : kOrder) {
      if (!fields || fields->routine != routine) continue;
      step = 2;
      // The inner variable is 1 while the answers and the quantity sum are being made and 2 during
      // the build. It is passed as the position to RaiseWithSource.
      int inner = 1;
      try {
        DatabaseAnswers answers;
        // The header gives an example: with two size columns the sum reads "IsNull(S1 ,0)  +
        // IsNull(S2 ,0) ", and it replaces "%Q" in Own expressions.
        std::string sum = QuantitySum(SizeColumnCount(1));
        inner = 2;
        // Replaces the whole main table, so no field of an earlier type remains.
        s.OutPutFields = buildFieldTable(fields->rows, answers, sum);
      } catch (...) {
        // The three general routines name themselves in the error's source; the others pass
        // errors on as they are.
        if (routine == CatalogueRoutine::Get_OutPutFields1 || routine == CatalogueRoutine::Get_OutPutFields2 ||
            routine == CatalogueRoutine::Get_OutPutFields3)
          RaiseWithSource(routineName(routine), inner);
        // Errors from the other three routines are rethrown unchanged and reach the outer handler,
        // which shows the error box.
        throw;
      }
    }
    step = 3;
    // When goods fields are not offered, GoodsOutPutFields keeps its old contents. FillFieldList
    // and IsCatalogueCaption skip it in that case.
    if (OffersGoodsFields()) s.GoodsOutPutFields = LoadGoodsAttributeFields();
    step = 4;
    FillFieldList(fieldList);
    return true;
  } catch (...) {
    ShowErrorBox(std::current_exception(), "程序错误,请重试!", "Set_frmameOutputFields", step);
    return false;
  }
}

// Builds the goods attribute rows for the current report type and filters them through the same
// gate engine as the main table.
OutPutFieldTable LoadGoodsAttributeFields() {
  DatabaseAnswers answers;
  std::string sum = QuantitySum(SizeColumnCount(1));
  const bool price = isPriceLikeReport(state().ReportType);
  // Captions must not clash with the main table, because FindFieldRow returns the first match and
  // BuildFieldList searches the main table first. For that reason the goods supplier row is
  // renamed "供应商编号(货品)" when the main table already has "供应商编号".
  std::vector<FieldRow> rows = {
      {"类别", Form::Text, "[Goods].[Category]"},
      {"系列", Form::Text, "[Goods].[Range]"},
      {"年份", Form::Text, "[Goods].[Year]"},
      {"季节", Form::Text, "[Goods].[Season]"},
      {"品牌", Form::Text, "[Goods].[Brand]"},
      {"面料", Form::Text, "[Goods].[Material]"},
      {"款型", Form::Text, "[Goods].[Pattern]"},
      {"项目", Form::Text, "[Goods].[Item]"},
      {"授权", Form::Text, "[Goods].[Authorisation]"},
      {"上货日期", Form::Text, "[Goods].[NewOld]"},
      {"性别", Form::Text, "[Goods].[Sex]"},
      {"厂家编号", Form::Text, "[Goods].[ManuFacturer]"},
      // The type's own supplier field keeps its caption; the goods' one says whose it is.
      {HasMainCaption("供应商编号") ? "供应商编号(货品)" : "供应商编号", Form::Text, "[Goods].[Supply_No]"},
  };
  // The goods unit is offered only when the main table has no "单位" of its own.
  if (!HasMainCaption("单位")) rows.push_back({"单位", Form::Text, "[Goods].[Unit]"});
  rows.push_back({"属性", Form::Text, "[Goods].[Property]"});
  rows.push_back({"货品性质", Form::Text, "[Goods].[XingZhi]"});
  // Offered only to users with the BrowseWholeSalePrice right. The same gating applies to the tag
  // prices with BrowseDpPrice and to the plan prices with BrowseCostPrice.
  rows.push_back({"进货价", Form::AsIs, "[Goods].[WholeSalePrice]", nullptr, Descriptive, right("BrowseWholeSalePrice")});
  rows.push_back({"货品备注", Form::Text, "[Goods].[GoodsRemark]"});
  // Made once, with 11 pairs from "吊牌价2"/[Goods].[DpPrice2] to "吊牌价12"/[Goods].[DpPrice12]. Being
  // static and never changed, its strings outlive rows, whose caption and group hold c_str()
  // pointers into them.
  static const std::vector<std::pair<std::string, std::string>> kTag = [] {
    std::vector<std::pair<std::string, std::string>> v;
    for (int i = 2; i <= 12; ++i)
      v.emplace_back("吊牌价" + std::to_string(i), "[Goods].[DpPrice" + std::to_string(i) + "]");
    return v;
  }();
  for (const auto& [caption, column] : kTag)
    rows.push_back({caption.c_str(), Form::AsIs, column.c_str(), nullptr, Descriptive, right("BrowseDpPrice")});
  rows.push_back({"货品期货价", Form::AsIs, "[Goods].[QiPrice]"});
  rows.push_back({"货品补货价", Form::AsIs, "[Goods].[BuPrice]"});
  rows.push_back({"货品铺货价", Form::AsIs, "[Goods].[PuPrice]"});
  rows.push_back({"货品买断价", Form::AsIs, "[Goods].[MaiPrice]"});
  // The cost price is the sum of the machining and material prices, with a null counted as 0.
  rows.push_back({"计划成本-成本价", Form::AsIs, "IsNull([Plan].[MachiningPrice],0)+IsNull([Plan].[MaterialPrice],0)", nullptr,
                  Numeric, right("BrowseCostPrice")});
  rows.push_back({"计划成本-加工价", Form::Zero, "[Plan].[MachiningPrice]", nullptr, Numeric, right("BrowseCostPrice")});
  rows.push_back({"计划成本-物料价", Form::Zero, "[Plan].[MaterialPrice]", nullptr, Numeric, right("BrowseCostPrice")});
  // With two size columns the "%Q" substitution gives "SUM((IsNull(S1 ,0)  + IsNull(S2 ,0)
  // )*(IsNull([Plan].[MachiningPrice],0)+IsNull([Plan].[MaterialPrice],0)))", which is the
  // quantity times the unit cost.
  if (!price)
    rows.push_back({"计划成本-成本额", Form::Own, "",
                    "SUM((%Q)*(IsNull([Plan].[MachiningPrice],0)+IsNull([Plan].[MaterialPrice],0)))", Numeric,
                    right("BrowseCostPrice")});
  return buildFieldTable(rows, answers, sum);
}

// Captions appear main table first, then goods, each in table order. A caption that is blank after
// trimming is left out of the list.
void FillFieldList(ListBox& fieldList) {
  const QueryState& s = state();
  std::vector<std::string> captions;
  auto add = [&](const OutPutFieldTable& t) {
    for (const OutputField& f : t)
      if (!trimmed(f.caption).empty()) captions.push_back(f.caption);
  };
  add(s.OutPutFields);
  if (OffersGoodsFields()) add(s.GoodsOutPutFields);
  fieldList.setItems(std::move(captions));
}

// Returns the index of the first caption equal to text, ignoring case, or -1 when there is none.
int FindFieldRow(const OutPutFieldTable& table, const std::string& text) {
  for (size_t i = 0; i < table.size(); ++i)
    if (text::equalsIgnoringCase(table[i].caption, text)) return static_cast<int>(i);
  return -1;
}

// Unlike FindFieldRow, this compares captions exactly, case included.
bool HasMainCaption(const std::string& caption) {
  for (const OutputField& f : state().OutPutFields)
    if (f.caption == caption) return true;
  return false;
}

bool IsCatalogueCaption(const std::string& caption) {
  if (HasMainCaption(caption)) return true;
  if (!OffersGoodsFields()) return false;
  for (const OutputField& f : state().GoodsOutPutFields)
    if (f.caption == caption) return true;
  return false;
}

// Walks from the end, so removing item i never shifts an item not yet visited.
void RemoveChosenFields(ListBox& available, const ListBox& chosen) {
  for (int i = available.listCount() - 1; i >= 0; --i)
    if (ListIndexOf(chosen, trimmed(available.list(i))) >= 0) available.removeItem(i);
}

// Makes two passes, descriptive '1' first and numeric '2' second, so grouped columns precede
// measures. For example, chosen {"金额","单号"} gives "<单号 expr> As [单号],<金额 expr> As [金额],AAAATEST".
// A caption found in neither table is skipped. The goods table is searched only when
// HasGoodsFields is set.
std::string BuildFieldList(const std::vector<std::string>& chosen, const OutPutFieldTable& searchedFirst) {
  QueryState& s = state();
  s.OutputColumns.clear();
  std::string list;
  for (const char* kind : {"1", "2"}) {
    for (const std::string& caption : chosen) {
      const OutputField* field = nullptr;
      int row = FindFieldRow(searchedFirst, caption);
      if (row >= 0) field = &searchedFirst[row];
      else if (s.HasGoodsFields && (row = FindFieldRow(s.GoodsOutPutFields, caption)) >= 0) field = &s.GoodsOutPutFields[row];
      if (!field || field->kind != kind) continue;
      OutputField column = *field;
      const std::string name = trimmed(field->caption);
      // Colours show the goods' own colour name where it has one, else the general one.
      if (name == "颜色" || name == "颜色说明") {
        list += "CASE WHEN IsNull([DictGoodsColor].[ColorID],'')='' THEN IsNull([DictColor].[Color],'') ELSE "
                "IsNull([DictGoodsColor].[Color],'') END As [" + field->caption + "],";
        column.groupColumns = "[DictColor].[Color],[DictGoodsColor].[ColorID],[DictGoodsColor].[Color] ";
      } else if (name == "颜色编号" || name == "颜色代号") {
        list += "IsNull([DictGoodsColor].[ColorID],[DictColor].[ColorID]) As [" + field->caption + "],";
        column.groupColumns = "[DictColor].[ColorID],[DictGoodsColor].[ColorID] ";
      } else {
        list += field->expression + " As [" + field->caption + "],";
      }
      s.OutputColumns.push_back(std::move(column));
    }
  }
  // Each column ends with a comma, so the fixed literal always follows the last comma. With no
  // matches the result is the literal alone.
  return list + "AAAATEST";
}

// Mode 1 returns only the goods numbers, selected from the query's from and where parts without
// its group by. Any other mode returns the query with the colour and plan joins added to its from
// part.
std::string GoodsJoin(const std::string& query, int mode) {
  const QueryState& s = state();
  const std::string crlf = "\r\n";
  int from = FindWord(query, "from");
  int where = FindWord(query, "where");
  int group = FindWord(query, "group by");
  const int end = static_cast<int>(query.size());
  std::string head, fromPart, wherePart, groupPart;
  // When no "from" is found, the whole query is the head and the other parts stay empty.
  if (from < 0) {
    head = query;
  } else {
    head = query.substr(0, from);
    // The from part ends at "where", else at "group by", else at the end. std::max keeps the
    // length at 0 when one of those is found before "from".
    int fromEnd = where >= 0 ? where : group >= 0 ? group : end;
    fromPart = query.substr(from, std::max(0, fromEnd - from));
    // The where part runs to "group by" only when that comes after "where", and otherwise to the
    // end of the query.
    if (where >= 0) wherePart = query.substr(where, (group >= 0 && group > where ? group : end) - where);
    if (group >= 0) groupPart = query.substr(group);
  }

  struct Tables {
    std::string goods, colour;
  };
  auto pick = [&]() -> Tables {
    switch (s.ReportType) {
      case 49: return {"[BarCode]", "[BarCode]"};
      case 35: return {"[GoodsColor]", "[GoodsColor]"};
      case 36: return {"[HcStock]", "[HcStockDetail]"};
      case 37: return {"[HStock]", "[HStockDetail]"};
      case 51: return {"[ColorPriceChg]", "[ColorPriceChg]"};
      case 52: case 60: return {"[BoxDetail]", "[BoxDetail]"};
      case 53: case 54: case 55: return {"[PBoxDetail]", "[PBoxDetail]"};
      case 50: return {"[PriceChg]", "[PriceChg]"};
      case 40: return {"[Price]", "[Price]"};
      case 130: return {"[Location]", "[Location]"};
      case 140: case 150: case 160: return {"[PriceAdjustDetail]", "[PriceAdjustDetail]"};
      case 170: return {"[PriceBatchAdjustDetail]", "[PriceBatchAdjustDetail]"};
      case 175: return {"[WarePriceBatchAdjustDetail]", "[WarePriceBatchAdjustDetail]"};
      case 178: return {"CompanyPriceAdjustDetail", "CompanyPriceAdjustDetail"};
      case 220: return {"[RGAdjustGoods]", "[RGAdjust]"};
      case 260: return {"[MarketPlaceDiscountDetail]", "[MarketPlaceDiscount]"};
      case 270: return {"[VIPIntegralCust]", "[VIPIntegral]"};
      // Every other type takes its goods and colour tables from the from part, as the names ending
      // "goods]" and "detail]".
      default: return {FindQualifiedName(fromPart, "goods]"), FindQualifiedName(fromPart, "detail]")};
    }
  };
  Tables t = pick();
  if (mode == 1) return "SELECT " + t.goods + ".[Goods_No] " + crlf + fromPart + crlf + wherePart;
  if (s.HasGoodsFields) {
    switch (s.ReportType) {
      // These types get no DictGoodsColor join. Every other type joins it on the colour table's
      // ColorID and the goods table's Goods_No.
      case 40: case 50: case 130: case 140: case 170: case 175: case 178: case 220: case 260:
        break;
      default:
        fromPart += " LEFT JOIN [DictGoodsColor] ON [DictGoodsColor].[ColorID]=" + t.colour + ".[ColorID] And " +
                    "[DictGoodsColor].[Goods_No]=" + t.goods + ".[Goods_No] ";
    }
    // Adds the [Plan] table that the planned-cost goods fields read. It is joined on Goods_No
    // whenever goods fields exist.
    fromPart += " LEFT JOIN [Plan] ON [Plan].[Goods_No]=" + t.goods + ".[Goods_No] ";
  }
  // The parts are rejoined in order, with CRLF between head, from, where and group by.
  return head + crlf + fromPart + crlf + wherePart + crlf + groupPart;
}

}  // namespace vq
