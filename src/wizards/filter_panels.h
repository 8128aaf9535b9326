#pragma once
// The filter panels of the wizard windows. Four pick panels offer the rows of one master table
// in a list mover (shops, warehouses, goods, retail payment modes), optionally narrowed by
// filter boxes, and write the user's choice into a ## table that the wizard's queries join;
// `CtlOutItem` is the output-column chooser: the window registers its columns with their SQL
// expressions and reads back the chosen ones as a SELECT list and a GROUP BY list.
#include <memory>
#include <string>
#include <vector>

#include "component/controls.h"
#include "platform/db/connection.h"
#include "search/ctl_list_move.h"

namespace vq {

// What every pick panel has: its connection, its list mover and the byte width of the key at
// the start of a list line.
class PickPanel : public Control {
 public:
  PickPanel(std::string controlName, int keyWidth);

  // The connection the panel lists from and writes its table on (the window passes Conn).
  std::shared_ptr<db::Connection> Connect;
  ctlListMove ctlListMove1{"ctlListMove1"};
  ctlListMove& ListMove() { return ctlListMove1; }
  const ctlListMove& ListMove() const { return ctlListMove1; }

  virtual void InitControls() = 0;
  // The key of a list line, as the panel reads it back.
  std::string keyOf(const std::string& line) const;
  int keyWidth() const { return keyWidth_; }
  // The panel's own controls besides the mover (frame, labels, filter boxes), in tab order.
  virtual std::vector<Control*> controls() { return {}; }

 protected:
  db::Connection& conn() const;
  // Both lists emptied, the header set again, the offered list filled from the query (each
  // row's columns joined by a tab, the key column padded to `padTo` bytes, 0: as stored), and
  // its first entry made current. A failing query shows the panel's error message and leaves
  // the list as far as it got.
  void fillList(const std::string& query, const std::string& header, int padTo);
  // The chosen lines after the header.
  std::vector<std::string> chosen() const { return ctlListMove1.chosenItems(); }
  // A combo filled with one entry per row of the query (all its columns, tab-joined).
  void fillCombo(ComboBox& box, const std::string& query, bool emptyFirst);
  // The panel's way of telling that a list query failed.
  virtual void reportListError(int line);

 private:
  int keyWidth_;
};

// Shops: region, group and operating mode narrow the list.
class CtlCustomer : public PickPanel {
 public:
  explicit CtlCustomer(std::string controlName);
  Frame FraCustomerFilter{"FraCustomerFilter"};
  Label lblRegion{"lblRegion"}, lblGroup{"lblGroup"}, lblMathod{"lblMathod"};
  ComboBox CmbRegion{"CmbRegion"}, CmbGroup{"CmbGroup"}, CmbMathod{"CmbMathod"};

  void InitControls() override;
  std::vector<Control*> controls() override;
  // A click in a filter box or a change of its text: the offered list is reloaded at once.
  void filterChanged();
  // The list query of the panel: " SELECT Customer_ID,Abbrev FROM Customer WHERE 1=1 " with the
  // rights clause of the user when his shops are restricted, then " ORDER BY Customer_ID".
  std::string listQuery() const;
  // The filter condition put in place of "1=1".
  std::string filterCondition() const;
  void GetCustomer(const std::string& table, bool allowEmpty = false);
};

// Warehouses: a region narrows the list.
class CtlWarehouse : public PickPanel {
 public:
  explicit CtlWarehouse(std::string controlName);
  Frame FraWarehouseFilter{"FraWarehouseFilter"};
  Label lblRegion{"lblRegion"};
  ComboBox CmbRegion{"CmbRegion"};

  void InitControls() override;
  std::vector<Control*> controls() override;
  void filterChanged();
  std::string listQuery() const;
  std::string filterCondition() const;
  void GetWarehouse(const std::string& table, bool allowEmpty = false);
};

// Goods: ten attribute boxes narrow the list, a goods-number box finds a line.
class CtlGoods : public PickPanel {
 public:
  explicit CtlGoods(std::string controlName);
  Frame fraGoodsFilter{"fraGoodsFilter"};
  std::vector<Label> lblGoodsFilter;
  std::vector<ComboBox> CmbGoodsFilter;  // indices 0..9
  Label lblGoods_No{"lblGoods_No"};
  TextBox TxtGoods_No{"TxtGoods_No"};

  void InitControls() override;
  std::vector<Control*> controls() override;
  void filterChanged();
  // The list query for the filter boxes as they stand.
  std::string listQuery() const;
  // Typing in the goods-number box: the first offered line that begins with the text becomes
  // current (without regard to case); none when no line does.
  void TxtGoods_No_Change();
  void GetGoods(const std::string& table, bool allowEmpty = false);

 protected:
  void reportListError(int line) override;
};

// Retail payment modes: no filter.
class CtlPayment : public PickPanel {
 public:
  explicit CtlPayment(std::string controlName);
  void InitControls() override;
  void GetPayment(const std::string& table, bool allowEmpty = false);
};

// The output-column chooser.
class CtlOutItem : public Control {
 public:
  explicit CtlOutItem(std::string controlName);

  struct Item {
    std::string Caption;
    std::string Field;
    bool Group = true;
    int TAG = 0;
  };
  ctlListMove ctlListMove1{"ctlListMove1"};

  void AddItem(const std::string& caption, const std::string& field, bool group = true, int tag = 0);
  // The eleven goods attributes (系列 Range … 吊牌价 UnitPrice), Group true, TAG 1, each column
  // after `alias` and "." when the alias is not empty.
  void GoodsITEM(const std::string& alias);
  // Registered captions into the offered list (TAG 1) or the chosen list (any other TAG).
  void ShowItem();
  // ",Field AS [Caption]" for each chosen column in chosen order, without the first comma.
  std::string GetOutItem(int& count) const;
  // ",Field" for each chosen column registered with Group true, without the first comma.
  std::string GetGroupItem() const;
  const std::vector<Item>& items() const { return items_; }

 private:
  const Item* find(const std::string& caption) const;
  std::vector<Item> items_;
};

}  // namespace vq
