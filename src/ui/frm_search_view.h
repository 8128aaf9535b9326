#pragma once
// The Qt view of the query dialog (vq::frmSearch): the nine-page tab control with every control
// of every page, and the four window buttons. The view only mirrors the model and forwards the
// user's events to it: each click, pick, key or focus change calls the model's event method,
// after which the view re-reads the whole model (`sync`). Which pages and controls show, what
// they read and what a click does are the model's decisions.
//
// Use: load the model first (`Form_Load`), build the view on it and run it modally:
//
//   vq::frmSearch model;
//   model.Form_Load();
//   ui::FrmSearchView view(model);
//   view.exec();          // returns after "放弃" or the close box
//   model.Form_Unload();  // the window's unload: the selection tables are dropped
//
// "确定" calls `cmdOk_Click`, which raises the model's `onConfirm`; the dialog stays open.
#include <functional>
#include <memory>
#include <vector>

#include <QDialog>

#include "search/frm_search.h"

class QTabWidget;

namespace ui {

class ListMoveView;
class ViewBindings;

class FrmSearchView : public QDialog {
 public:
  explicit FrmSearchView(vq::frmSearch& model, QWidget* parent = nullptr);
  ~FrmSearchView() override;

  // Copies the model's state into every widget: caption, pages, visible, enabled, captions,
  // texts, entries and selections, dates. Call it after changing the model from outside.
  void sync();
  // Makes a page current as a click on its tab would (the step buttons are not refreshed).
  // False, and nothing changes, when the page is hidden or does not exist.
  bool showPage(int page);

  vq::frmSearch& model() { return model_; }
  // The widget that shows a control of the dialog (for tests and the screenshot command);
  // nullptr for a control without a widget of its own.
  QWidget* widgetFor(const vq::Control& c) const;
  QTabWidget* tabs() const { return tabs_; }
  ListMoveView* companyView() const { return company_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void buildWindow();
  // The tab control and the four buttons for the window's current size.
  void placeWindowControls();
  void buildShopPage(QWidget* page);
  void buildWarehousePage(QWidget* page);
  void buildTransferPage(QWidget* page);
  void buildSupplierPage(QWidget* page);
  void buildCompanyPage(QWidget* page);
  void buildGoodsPage(QWidget* page);
  void buildConditionPage(QWidget* page);
  void buildFieldsPage(QWidget* page);
  void buildOutputPage(QWidget* page);
  void setTabOrder();
  // Enter: the focus goes on to the next control in the model's tab order.
  void focusNextAfter(const vq::Control* from);

  vq::frmSearch& model_;
  std::unique_ptr<ViewBindings> bindings_;
  QTabWidget* tabs_ = nullptr;
  ListMoveView* company_ = nullptr;
  std::function<void()> alignConditionLabels_;
};

}  // namespace ui
