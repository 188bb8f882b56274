/*
 * Holds an options page's controls and routes user actions and changes made from code to the
 * handlers bound to them. Controls are made once by add, owned by the page and found by name and
 * index; on binds handlers, and run calls them in binding order. The user_ methods update state as
 * the view reports it, run handlers, then call changed for the listener; set_value and set_text
 * fire handlers only on a real change. InitDialog runs fill steps and enabling rules inside a
 * FillScope, during which message shows nothing. Up to two page events can be declared, each
 * connected to at most one handler.
 */
#include "options/option_page.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/options_handoff.h"
#include "foundation/language.h"
#include "foundation/log.h"
#include "foundation/messages.h"
#include "profile/settings_table.h"

namespace galvora {

namespace {

// One counter shared by all pages: while any page is inside a FillScope, filling() is true on
// every page.
int& filling_depth() {
    static int depth = 0;
    return depth;
}

// Only these kinds keep a caption; caption() and set_caption ignore it for the rest.
bool has_caption(PageControlKind kind) {
    switch (kind) {
        case PageControlKind::Label:
        case PageControlKind::CheckBox:
        case PageControlKind::OptionButton:
        case PageControlKind::Button:
        case PageControlKind::Frame:
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---------------------------------------------------------------- PageControl

PageControl::PageControl(OptionPage& page, std::string name, int index, PageControlKind kind, std::string tag,
                         const WindowControl* container)
    : page_(page),
      name_(std::move(name)),
      index_(index),
      kind_(kind),
      tag_(std::move(tag)),
      container_(container) {}

// A negative index means unindexed and gives the bare name; index 3 of "Opt" gives "Opt(3)".
std::string PageControl::id() const { return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")"; }

ControlKind PageControl::kind() const {
    if (kind_ == PageControlKind::Frame) return ControlKind::Frame;
    if (kind_ == PageControlKind::PictureBox) return ControlKind::PictureBox;
    return ControlKind::Other;
}

std::optional<std::string> PageControl::caption() const {
    if (!has_caption(kind_)) return std::nullopt;
    return state_.caption;
}

void PageControl::set_caption(const std::string& text) {
    if (has_caption(kind_)) state_.caption = text;
}

// Routed through the page so Change handlers run as for any text set from code.
void PageControl::set_text(const std::string& text) { page_.set_text(*this, text); }

// ---------------------------------------------------------------- ValueTarget

ValueTarget ValueTarget::entry(Setting index) {
    check_profile_index(index, "ValueTarget");
    ValueTarget target;
    target.setting_ = index;
    return target;
}

ValueTarget ValueTarget::property(std::function<std::string()> read, std::function<void(const std::string&)> write) {
    ValueTarget target;
    target.read_ = std::move(read);
    target.write_ = std::move(write);
    return target;
}

std::string ValueTarget::read() const {
    // A profile entry wins over the read function; with neither, the value is the empty string.
    if (setting_) return profilwert(*setting_);
    return read_ ? read_() : std::string();
}

void ValueTarget::write(const std::string& value) const {
    if (setting_) {
        // Writes mirror read: the profile entry first, else the write function, else nothing.
        profilwert_setzen(*setting_, value);
    } else if (write_) {
        write_(value);
    }
}

// ---------------------------------------------------------------- OptionPage

OptionPage::OptionPage(std::string name, double width, double height)
    : name_(std::move(name)), width_(width), height_(height) {}

OptionPage::~OptionPage() = default;

void OptionPage::InitDialog() {
    log_line(name_ + " InitDialog START");
    {
        // The scope covers filling and the rules, so handlers fired by values set there see
        // filling() true; it closes before changed is called.
        FillScope scope;
        fill();
        apply_rules();
    }
    log_line(name_ + " InitDialog END");
    changed();
}

void OptionPage::InitLanguage() {
    log_line(name_ + " InitLaguage START");
    // Registered with sprache_deutsch() before aktuelle_sprache() initialises it; either may be
    // null and is then skipped.
    if (ZNLanguage* german = sprache_deutsch()) german->AddForm(*this);
    if (ZNLanguage* current = aktuelle_sprache()) current->InitForm(*this);
    for (const auto& [button, title_key] : colour_buttons_) button->state().accessible_name = text_of(title_key);
    language_texts();
    log_line(name_ + " InitLaguage END");
    changed();
}

void OptionPage::Move(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // The new place is stored before resized runs, so it lays out against the new size.
    resized();
    changed();
}

int OptionPage::event_number(PageEvent event) const {
    // Events count from 1 in declaration order; 0 means undeclared, which raise uses to ignore the
    // event.
    for (size_t i = 0; i < events_.size(); ++i)
        if (events_[i] == event) return static_cast<int>(i) + 1;
    return 0;
}

void OptionPage::connect(PageEvent event, std::function<void()> handler) {
    // Connecting the same event again replaces its handler.
    for (auto& [declared, existing] : connections_) {
        if (declared == event) {
            existing = std::move(handler);
            return;
        }
    }
    connections_.emplace_back(event, std::move(handler));
}

PageControl* OptionPage::find(std::string_view name, int index) const {
    // Name and index must both match, so an unindexed control is found only with the negative
    // index it was added with.
    for (const auto& control : controls_)
        if (control->name() == name && control->index() == index) return control.get();
    return nullptr;
}

PageControl& OptionPage::control(std::string_view name, int index) const {
    PageControl* control = find(name, index);
    if (control == nullptr)
        throw std::out_of_range(name_ + " has no control " + std::string(name) +
                                (index >= 0 ? "(" + std::to_string(index) + ")" : ""));
    return *control;
}

std::vector<WindowControl*> OptionPage::controls() {
    std::vector<WindowControl*> list;
    list.reserve(controls_.size());
    for (const auto& control : controls_) list.push_back(control.get());
    return list;
}

void OptionPage::changed() const {
    if (listener_) listener_();
}

bool OptionPage::filling() { return filling_depth() > 0; }

// Scopes nest: filling ends only when the outermost one closes.
OptionPage::FillScope::FillScope() { ++filling_depth(); }
OptionPage::FillScope::~FillScope() { --filling_depth(); }

// ---- what the user did

void OptionPage::user_click(PageControl& control) {
    switch (control.control_kind()) {
        case PageControlKind::CheckBox:
            // Any value but 1 becomes 1, so 2 becomes 1 and 1 becomes 0.
            control.state().value = control.state().value == 1 ? 0 : 1;
            break;
        case PageControlKind::OptionButton:
            // Clears the other option buttons of the group; Click runs even if this one was chosen
            // already, unlike set_value.
            for (const auto& other : controls_)
                if (other->group() == control.group() && other.get() != &control &&
                    other->control_kind() == PageControlKind::OptionButton)
                    other->state().value = 0;
            control.state().value = 1;
            break;
        default:
            break;
    }
    run(control, ControlEvent::Click);
    changed();
}

void OptionPage::user_double_click(PageControl& control) {
    run(control, ControlEvent::DblClick);
    changed();
}

void OptionPage::user_text(PageControl& control, const std::string& text) {
    // Through set_text, so Change runs only when the text differs.
    set_text(control, text);
    changed();
}

void OptionPage::user_value(PageControl& control, int32_t value) {
    set_value(control, value);
    changed();
}

void OptionPage::user_choose(PageControl& control, int32_t position) {
    // Click runs even when the position is unchanged, unlike set_value.
    control.state().value = position;
    run(control, ControlEvent::Click);
    changed();
}

void OptionPage::user_focus_in(PageControl& control) {
    run(control, ControlEvent::GotFocus);
    changed();
}

void OptionPage::user_focus_out(PageControl& control) {
    run(control, ControlEvent::LostFocus);
    changed();
}

bool OptionPage::user_key(PageControl& control, ControlEvent event, int key, int shift) {
    ControlEventArgs args{event, control, key, shift};
    run(args);
    changed();
    // Handlers may set consumed, which tells the caller whether the key was taken.
    return args.consumed;
}

void OptionPage::user_mouse_up(PageControl& control, int button, int shift) {
    ControlEventArgs args{ControlEvent::MouseUp, control, 0, shift, button};
    run(args);
    changed();
}

void OptionPage::user_caret(PageControl& control, int32_t selection_start, int32_t selection_length) {
    // Negative positions become 0; no handler runs and the listener is not told.
    control.state().selection_start = std::max<int32_t>(selection_start, 0);
    control.state().selection_length = std::max<int32_t>(selection_length, 0);
}

std::vector<std::pair<PageControl*, ViewRequest>> OptionPage::take_view_requests() {
    // Hands the queued requests over and leaves the queue empty, so each is taken once.
    return std::exchange(requests_, {});
}

void OptionPage::request(PageControl& control, ViewRequest request) { requests_.emplace_back(&control, request); }

// ---- building

PageControl& OptionPage::add(PageControlKind kind, std::string name, std::string tag, std::string caption,
                             TwipRect place, const WindowControl* container, int index) {
    // Name and index together must be new; the same name with other indexes forms a control array.
    if (find(name, index) != nullptr) throw std::logic_error(name_ + ": control " + name + " added twice");
    auto control = std::make_unique<PageControl>(*this, std::move(name), index, kind, std::move(tag),
                                                 container != nullptr ? container : &root_);
    control->state().caption = std::move(caption);
    control->state().place = place;
    // Combo and list boxes start at -1, below any list position.
    if (kind == PageControlKind::ComboBox || kind == PageControlKind::ListBox) control->state().value = -1;
    controls_.push_back(std::move(control));
    return *controls_.back();
}

void OptionPage::declare_events(std::initializer_list<PageEvent> events) {
    // More than two is refused, so a declared event numbers 1 or 2.
    if (events.size() > 2) throw std::logic_error(name_ + " declares more than two events");
    events_.assign(events.begin(), events.end());
}

void OptionPage::on(PageControl& control, ControlEvent event, ControlHandler handler) {
    // Several handlers for one control and event are kept and run in binding order.
    handlers_.push_back({&control, event, std::move(handler)});
}

bool OptionPage::answers(const PageControl& control, ControlEvent event) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const Handler& h) { return h.control == &control && h.event == event; });
}

void OptionPage::raise(PageEvent event) {
    if (event_number(event) == 0) return;
    for (auto& [declared, handler] : connections_) {
        if (declared == event && handler) {
            // The reaction may reload other pages, or this one, before the
            // handler that raised the event goes on.
            auto copy = handler;
            // Called through a copy, so a reaction that connects this event again does not destroy
            // the handler while it runs.
            copy();
            return;
        }
    }
}

void OptionPage::run(PageControl& control, ControlEvent event) {
    ControlEventArgs args{event, control};
    run(args);
}

void OptionPage::run(ControlEventArgs& args) {
    // Handlers may add further handlers of their own (never done, but cheap to
    // allow): walk by index over a list that can grow.
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].control != &args.control || handlers_[i].event != args.event) continue;
        // Copied because a handler that binds another can make the list reallocate under it.
        auto handler = handlers_[i].handler;
        handler(args);
    }
}

// ---- state from code

void OptionPage::set_value(PageControl& control, int32_t value) {
    ControlState& state = control.state();
    switch (control.control_kind()) {
        case PageControlKind::OptionButton: {
            // Clearing an option button runs no handler and leaves the group alone.
            if (value == 0) {
                state.value = 0;
                return;
            }
            // Any non-zero value selects; Click runs only if the button was not chosen before.
            const bool was_chosen = state.value == 1;
            for (const auto& other : controls_)
                if (other->group() == control.group() && other.get() != &control &&
                    other->control_kind() == PageControlKind::OptionButton)
                    other->state().value = 0;
            state.value = 1;
            if (!was_chosen) run(control, ControlEvent::Click);
            return;
        }
        case PageControlKind::Slider:
        case PageControlKind::ScrollBar:
            // Sliders and scroll bars report a new value as Change, other kinds as Click; an
            // unchanged value runs neither.
            if (state.value == value) return;
            state.value = value;
            run(control, ControlEvent::Change);
            return;
        default:
            if (state.value == value) return;
            state.value = value;
            run(control, ControlEvent::Click);
            return;
    }
}

void OptionPage::set_text(PageControl& control, const std::string& text) {
    // The same text runs nothing; a caller that needs the handler again first sets a different
    // text.
    if (control.state().text == text) return;
    control.state().text = text;
    run(control, ControlEvent::Change);
}

// ---- InitDialog parts

void OptionPage::fill() {
    for (const auto& step : fills_) step();
}

void OptionPage::apply_rules() {
    if (master_ == nullptr) {
        narrower_rules();
        return;
    }
    // With the master on, all is enabled and the narrower rules may disable parts; off, all is
    // disabled but the master.
    if (switch_is_on(master_target_.read())) {
        steuerelemente_aktivieren(*this, root_, true);
        narrower_rules();
    } else {
        steuerelemente_aktivieren(*this, root_, false);
        master_->set_enabled(true);
        // The master box may sit in a frame, which then has to stay usable too.
        for (const WindowControl* c = master_->container(); c != nullptr && c != &root_;) {
            PageControl* frame = nullptr;
            for (const auto& owned : controls_)
                if (owned.get() == c) frame = owned.get();
            if (frame == nullptr) break;
            frame->set_enabled(true);
            c = frame->container();
        }
    }
}

// ---- services

int OptionPage::message(std::string_view key, int style, const Meldungsargumente& arguments) const {
    // While any page fills, no box appears and the answer is ID_OK.
    if (filling()) return ID_OK;
    return meldung(program_title(), style, key, arguments);
}

// Texts come from the section named after the page.
std::string OptionPage::text_of(std::string_view key) const { return inq(name_, key); }

void OptionPage::request_tree_rebuild() { TreeRebuildRequested = true; }

}  // namespace galvora
