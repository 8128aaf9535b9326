#pragma once
// Qt widgets bound to the small control types of a window model (component/controls.h).
//
// A view creates each widget through ViewBindings, which remembers the control it mirrors.
// syncAll() copies the model's state into every widget (visible, enabled, caption, text,
// entries, selection, date); a user event on a widget writes what the user did into the
// control (the text typed, the entry picked, the box ticked), calls the model's event method
// handed in by the view and then lets the whole window re-read its model. The bindings hold no
// rule of their own: what a click or a focus exit means is the model's business.
#include <functional>
#include <string>
#include <vector>

#include <QObject>
#include <QRect>
#include <QString>

#include "component/controls.h"
#include "search/ctl_list_move.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace ui {

// The models measure windows in twips; the views draw at 15 twips to a pixel (96 dots per inch).
inline constexpr int kTwipsPerPixel = 15;
constexpr int pixels(int twips) { return twips / kTwipsPerPixel; }
QRect pixelRect(const vq::TwipsRect& r);
inline QString qtext(const std::string& s) { return QString::fromStdString(s); }

// The font of pick lists: their entries are codes padded to a width in bytes of code page 936,
// which line up only in a font whose CJK characters are exactly two Latin characters wide.
void usePickListFont(QWidget* list);

// A text box with up and down arrows beside it, as a number box of the page set-up.
class NumberBox;

// What a combo's focus entry, click in its list and focus exit call (each may be empty).
struct ComboEvents {
  std::function<void()> gotFocus;
  std::function<void()> click;
  std::function<void()> lostFocus;
};

// What a number box's key press, text change and arrow clicks call.
struct NumberEvents {
  std::function<bool(char)> keyAccepted;  // false: the key press is dropped
  std::function<void()> changed;          // after the text changed
  std::function<void(bool up)> step;      // an arrow was clicked
};

class ViewBindings : public QObject {
 public:
  // `afterEvent` re-reads the model into the window after every user event.
  explicit ViewBindings(std::function<void()> afterEvent, QObject* parent = nullptr);

  // Runs the model's handler of a user event, then lets the window re-read its model. Events
  // raised while the window is being synced are the window's own echo and are dropped. An error
  // that escapes the handler (a database failure while refilling a list) is shown in the error
  // box; it never reaches Qt's event loop.
  void event(const std::function<void()>& handler);
  // Copies the model's state into every bound widget.
  void syncAll();
  bool syncing() const { return syncing_ > 0; }

  // --- Widgets, each created under `parent` and bound to its control ---------------------------
  QLabel* label(vq::Control& c, QWidget* parent);
  // The caption of a control that has no label of its own (text boxes of the master-data
  // frames carry their label text as caption): shown and hidden with the control.
  QLabel* captionLabel(vq::Control& c, QWidget* parent);
  // A frame with a caption is a group box; one without is a plain container.
  QWidget* frame(vq::Frame& f, QWidget* parent);
  QPushButton* button(vq::CommandButton& b, QWidget* parent, std::function<void()> onClick);
  QToolButton* arrowButton(vq::CommandButton& b, Qt::ArrowType arrow, QWidget* parent,
                           std::function<void()> onClick);
  QCheckBox* checkBox(vq::CheckBox& box, QWidget* parent, std::function<void()> onClick = {});
  // Option i of an option-button array: choosing it clears the others of the array.
  QRadioButton* option(vq::OptionButton* group, int count, int i, QWidget* parent);
  // A text box; `lostFocus` is called when the focus leaves it after the user was in it.
  QLineEdit* textBox(vq::TextBox& box, QWidget* parent, std::function<void()> keyUp = {},
                     std::function<void()> lostFocus = {});
  // A drop-down combo is editable, a drop-down list is not.
  QComboBox* combo(vq::ComboBox& c, QWidget* parent, ComboEvents events = {});
  QListWidget* list(vq::ListBox& l, QWidget* parent, std::function<void()> onDblClick = {});
  QDateEdit* date(vq::DatePicker& p, QWidget* parent);
  NumberBox* number(vq::TextBox& box, vq::UpDown& updown, QWidget* parent, NumberEvents events);

  // A widget the caller built itself: the bindings show, hide and enable it with the control and
  // call `sync` for the rest.
  void custom(vq::Control& c, QWidget* w, std::function<void()> sync);

  // The control a widget (or one of its inner widgets) shows, or nullptr.
  vq::Control* controlOf(const QObject* o) const;
  // The widget that shows a control, or nullptr.
  QWidget* widgetOf(const vq::Control* c) const;
  // Replaces how a control's widget follows the model's visibility (a frame lying under another).
  void setVisibleRule(const vq::Control& c, std::function<bool()> visible);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct Entry {
    vq::Control* control;
    QWidget* widget;
    std::function<void()> sync;  // the kind-specific part; visible and enabled are common
    bool primary;                // the control's own widget (not a caption beside it)
    std::function<bool()> visible;
  };
  QWidget* bind(vq::Control& c, QWidget* w, std::function<void()> sync, bool primary = true);
  void watchFocus(QWidget* w, std::function<void()> in, std::function<void()> out);

  std::function<void()> afterEvent_;
  std::vector<Entry> entries_;
  struct FocusWatch {
    QObject* object;
    std::function<void()> in;
    std::function<void()> out;
  };
  std::vector<FocusWatch> focusWatches_;
  int syncing_ = 0;
};

}  // namespace ui
