#pragma once
// The Qt view of the two wizard windows (vq::frmPackSearch, vq::frmTokenCoil): the tab control
// with the pages of the window, the wizard bar under it, the filter panels, the condition page
// and the result panels, whose grids are table views over the preview's table model. The view
// mirrors the model and forwards the user's events to it; the tab control and the bar follow
// the window's size by the resizer's tag rules. While the statistics run the pointer is an
// hourglass, the result panel's progress bar moves and only the bar's cancel button answers.
//
//   vq::frmPackSearch model;
//   model.Form_Load();
//   ui::WizardView view(model);
//   view.exec();            // opens maximised; returns after the bar's cancel or the close box
//   model.Form_Unload();
#include <functional>
#include <memory>
#include <vector>

#include <QDialog>
#include <QPixmap>

#include "component/report_types.h"
#include "wizards/wizard_window.h"

class QProgressBar;
class QTabWidget;
class QTableView;

namespace ui {

class ListMoveView;
class ViewBindings;
class PreviewTableModel;
class PreviewHeaderView;

class WizardView : public QDialog {
 public:
  explicit WizardView(vq::WizardWindow& model, QWidget* parent = nullptr);
  ~WizardView() override;

  // Copies the model's state into every widget.
  void sync();
  vq::WizardWindow& model() { return model_; }
  QWidget* widgetFor(const vq::Control& c) const;
  QTabWidget* tabs() const { return tabs_; }
  // The window drawn at the given size on page `page` (-1: the current one), without showing it.
  QPixmap screenshot(int page = -1, const QSize& size = QSize(1280, 800));

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  struct ResultView {
    vq::CtlVsResult* panel;
    QTableView* table;
    PreviewTableModel* model;
    PreviewHeaderView* header;
    QProgressBar* progress;
  };
  void buildPickPanel(vq::PickPanel& panel, QWidget* page);
  void buildOutItemPage(vq::CtlOutItem& items, QWidget* page);
  void buildResultPage(vq::CtlVsResult& panel, QWidget* page);
  void buildPackConditions(QWidget* page);
  void buildTokenConditions(QWidget* page);
  void buildBar();
  void place();
  void reloadResults();

  vq::WizardWindow& model_;
  std::unique_ptr<ViewBindings> bindings_;
  QTabWidget* tabs_ = nullptr;
  QWidget* bar_ = nullptr;
  std::vector<ListMoveView*> movers_;
  std::vector<ResultView> results_;
  std::unique_ptr<vq::clsResize> resizer_;
  std::vector<vq::ResizeControl> resizeControls_;
  vq::ResizeWindow window_;
  bool closing_ = false;
};

// The desktop runner of the wizard window of a report type (80, 250): loaded, shown maximised
// and modal until the user closes it; its results export to workbook files for the user.
void runWizardWindow(vq::WindowKind kind);

// The wizard window of a window kind (nothing for the query dialog), its exports wired to
// workbook files for the user.
std::unique_ptr<vq::WizardWindow> newDesktopWizard(vq::WindowKind kind);

}  // namespace ui
