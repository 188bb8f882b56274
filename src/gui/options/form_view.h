#pragma once
// The view of one option page (or of the options dialog's own controls): it
// builds one widget per control of the page model, shows the controls' state
// with the widgets' signals blocked, and forwards what the user does to the
// page's user_* calls. It holds no rule; every decision is the model's.
//
// Kinds and widgets: Label QLabel, CheckBox QCheckBox, OptionButton
// QRadioButton (exclusivity is the model's), TextBox QLineEdit,
// MultiLineTextBox QPlainTextEdit (lines are the model's lines; they
// wrap at the box's width only where the control asks for it), Button
// QPushButton (never a default button), Frame QGroupBox, PictureBox
// PictureWidget, ComboBox ChoiceBox, ListBox QListWidget, Slider
// QSlider, ScrollBar QScrollBar, Custom a plain widget unless the owner's
// factory makes one. Places are the controls' twips, widened where a caption
// needs more room in the desktop's font (what stands to the right moves
// along; see extra_width); the view keeps the room of the page's widest
// state, so the page keeps its width whatever it shows; a picture box that
// asks for it shows its controls in a scroll area (ScrollBox). A Custom
// control whose widget is itself a FormView (an editor embedded in a page)
// is shown with its owner and forwards through it.
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <map>
#include <set>

class QAbstractButton;

namespace galvora {

class OptionPage;
class PageControl;
// options/option_page.h (kept out of here: moc reads this header).
enum class ViewRequest;
class WindowControl;

// A list to choose from: the choice is taken only when it is made in the
// open list (Enter or a click), never by the keys or the wheel passing over
// the entries of the closed box, for a choice may load a whole profile or
// switch the language. The keys that would step through the closed box open
// its list instead (a letter goes to the open list's search); getting the
// focus leaves it closed, so Tab passes on. Closed, its list has no
// current entry, which would tell a screen reader it has the focus.
class ChoiceBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// A label that reports a click. One that answers clicks (a part of a page
// mock-up) takes the mouse for itself: what lies beneath it never hears of
// a click on it.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void set_takes_clicks(bool takes) { takes_clicks_ = takes; }
    bool takes_clicks() const { return takes_clicks_; }
    // A part the keys reach and press (a part of a page layout, which edits
    // its template): a screen reader hears it as a button, not as a text.
    void set_part(bool part) { part_ = part; }
    bool is_part() const { return part_; }
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool takes_clicks_ = false;
    bool part_ = false;
};

// A widget a page's widget factory makes for a control the standard widgets
// cannot show (a preview, a list with label editing, a nested page). The
// form view positions, enables and shows it like any other; the widget shows
// the rest of the control's state itself (with its signals blocked) and takes
// the model's requests the form view does not handle (a drop-down, a label
// edit, a pop-up menu). It forwards what the user did through
// FormView::forward of the view it sits in.
class CustomControl {
public:
    virtual ~CustomControl() = default;
    virtual void show_control(PageControl& control) = 0;
    virtual void view_request(PageControl& control, ViewRequest request) {
        (void)control;
        (void)request;
    }
    // How many pixels wider than its place the widget needs to be to show
    // all it holds (a nested page whose captions grew).
    virtual int extra_width() const { return 0; }
    // A pop-up menu learns the button that opens it (ControlState::opens_menu).
    virtual void opened_by(QAbstractButton& button) { (void)button; }
};

// The widget of a picture box whose controls scroll within it: they sit on
// a holder as large as they reach, in a scroll area that fills the box.
class ScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollBox(QWidget* parent);
    // What the box's controls are placed on.
    QWidget* holder() const { return holder_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit_holder();

    QWidget* holder_;
};

class FormView : public QWidget {
    Q_OBJECT
public:
    // Makes the widget of a control itself, or returns nullptr for the default one.
    using WidgetFactory = std::function<QWidget*(PageControl& control, QWidget* parent)>;
    // Runs what the user did against the model and shows the result; the
    // dialog's view passes one that shows every page afterwards.
    using Forwarder = std::function<void(const std::function<void()>& action)>;

    FormView(OptionPage& page, QWidget* parent, WidgetFactory factory = {});

    void set_forwarder(Forwarder forwarder) { forwarder_ = std::move(forwarder); }
    // Runs after every showing of the state (a view of its own that shows
    // what the generic widgets cannot, such as a text's colours).
    void set_after_show(std::function<void()> after) { after_show_ = std::move(after); }
    // Shows the model's state, then does what the model asked of the widgets
    // (focus, undo).
    void refresh();
    QWidget* widget_of(const PageControl& control) const;
    // What the controls inside a control are placed on: its widget, or the
    // holder of a box whose controls scroll.
    QWidget* holder_of(const PageControl& control) const;
    PageControl* control_of(const QObject* widget) const;
    OptionPage& page() const { return page_; }
    // The focusable widgets in the page's order, those of nested editors at
    // their places.
    std::vector<QWidget*> focus_chain() const;
    // What takes an access key, in the page's order, nested editors
    // included: the buttons, check boxes and option buttons shown, and the
    // labels that name a field (the field takes the focus by the label's key).
    std::vector<std::pair<PageControl*, FormView*>> access_key_controls() const;
    // The captions with their access keys marked ("&" before the key's
    // letter), by control; controls not given show their captions as they
    // are. True when that changed what the view shows.
    bool set_access_keys(std::map<const PageControl*, QString> marked);
    // Runs what the user did against the model and shows the result (through
    // the forwarder when one is set).
    void forward(const std::function<void()>& action);
    // The form view a widget sits in (the nearest one above it), or nullptr.
    static FormView* of(QWidget* widget);
    // Finishes the edit of the widget that has the keys as their leaving it
    // would (its page hears that it lost the focus), while they stay on it:
    // letting go of them, Qt would tell a screen reader of it as having the
    // focus. When they do leave it later, the page hears of it only if it
    // was edited again meanwhile (a key pressed in it). A widget that is no
    // control of a page (an item's editor) lets go of them.
    static void finish_edit(QWidget* focused);

    // While one lives, the count it was made with is one higher.
    class Counted {
    public:
        explicit Counted(int& count) : count_(count) { ++count_; }
        ~Counted() { --count_; }
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;

    private:
        int& count_;
    };
    // While one lives, a page's ask to give the keys to one of its controls
    // is not carried out: they stay where they are (in the page tree, whose
    // arrow keys show one page after the other, a page layout among them
    // that would take them into its template).
    struct KeysStay : Counted {
        KeysStay() : Counted(held_) {}
    };
    // While one lives, the keys leaving a control go unheard by its page:
    // those a closed dialog kept on a control, which leave it as the dialog
    // opens anew (its edit was finished as it closed, and what the control
    // stood for may have gone since, with the profile it belonged to).
    struct LeavingUnheard : Counted {
        LeavingUnheard() : Counted(unheard_) {}
    };

    // Twips per pixel of the screen the view is on (15 at 96 dots per inch).
    static int twips_per_pixel();
    // How many pixels wider than the page's own width the view needs to be:
    // the controls are placed at the page's positions, widened to their
    // captions in the desktop's font with what stands to their right moved
    // along; in the page's widest state, with the controls it hides now and
    // the captions it shows in other states.
    int extra_width() const { return extra_width_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const WidgetFactory& factory);
    void show_state();
    QWidget* make(PageControl& control, QWidget* parent);
    void apply(PageControl& control, QWidget* widget);
    void report_caret(PageControl& control, QWidget* widget);
    void watch(QWidget* widget, PageControl& control);
    void place_controls(int tpp);
    // Finds the field each label names: the next control of the page, in
    // the same container, a box to type or choose in that stands right of
    // the label or below it.
    void link_labels();
    // Gives each such label its field as its buddy, while the field's name
    // is the label's (show_labels in the .cpp says when it is not).
    void show_labels();
    // Gives each pop-up menu the button that opens it, and each spinner the
    // number box that takes its keys (the box before it in its container,
    // when the spinner is no Tab stop of its own): a screen reader hears
    // that box, or else the spinner, as the number's spin box.
    void link_menus_and_spinners();
    // A caption as a button or a label with a buddy shows it: its access key
    // marked, a "&" of its own doubled.
    QString shown_caption(const PageControl& control) const;
    // A part the user picks (see ControlState::description) and its group:
    // the container above the outermost part it lies in.
    bool is_part(const PageControl& control) const;
    const WindowControl* part_group(const PageControl& control) const;
    // The visible parts of the control's group, in the order they are drawn
    // in from the top: by the top of the block each part stands in (the part
    // itself, or what holds it in the part above, such as a navigation
    // strip or a table), and within a block in the page's order.
    std::vector<QWidget*> parts_beside(const PageControl& control) const;
    // One Tab stop per group of parts: the part that has the focus, else
    // the one marked current, else the first.
    void set_part_tab_stops();
    // Enter, Space and the arrow keys on a part; true when the key was one of them.
    bool part_key(PageControl& control, QWidget* widget, const QKeyEvent& key);

    OptionPage& page_;
    Forwarder forwarder_;
    std::function<void()> after_show_;
    std::map<const WindowControl*, QWidget*> widgets_;
    std::map<const QObject*, PageControl*> controls_;
    std::vector<std::pair<PageControl*, QWidget*>> order_;
    // The labels and picture boxes that answer a click, in the page's order.
    std::vector<std::pair<PageControl*, QWidget*>> clickable_;
    std::set<const PageControl*> answering_;
    std::map<const PageControl*, QString> access_keys_;
    struct Labelled {
        QLabel* label;
        const PageControl* field;
        QWidget* field_widget;
    };
    std::vector<Labelled> labelled_;
    int extra_width_ = 0;
    bool refreshing_ = false;
    static inline int held_ = 0;     // KeysStay in force
    static inline int unheard_ = 0;  // LeavingUnheard in force
    // The control whose edit was finished while the keys stayed on it.
    PageControl* finished_ = nullptr;
    bool refresh_again_ = false;
};

}  // namespace galvora
