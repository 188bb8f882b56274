// The common rules by which a page's controls show and write their values.
#include <algorithm>

#include "app/common_dialogs.h"
#include "foundation/dialog_helpers.h"
#include "foundation/path_helpers.h"
#include "options/option_page.h"

namespace galvora {

namespace {

void call(const std::function<void()>& after) {
    if (after) after();
}

}  // namespace

// Only stored values 0 to 2 go through set_value; anything else, including text that is not a
// number, is put straight into the state. For example, a stored "5" shows unticked and the entry
// stays "5".
void OptionPage::fill_check_box(PageControl& box, const ValueTarget& target) {
    const std::optional<int16_t> value = entry_as_int16(target.read());
    if (value && *value >= 0 && *value <= 2) {
        set_value(box, *value);
    } else {
        // A value the box cannot show: shown unticked, nothing written.
        box.state().value = 0;
    }
}

// The fill step holds the box by reference, so the control must live as long as the page's fills_.
// A click writes the box's current value as check box text, then runs `after`.
void OptionPage::bind_check_box(PageControl& box, ValueTarget target, After after) {
    fills_.push_back([this, &box, target] { fill_check_box(box, target); });
    on(box, ControlEvent::Click, [target, after](ControlEventArgs& args) {
        target.write(checkbox_text(args.control.state().value));
        call(after);
    });
}

// `when` chooses the write events: Change only, LostFocus only, or both for any other value.
void OptionPage::bind_text(PageControl& box, ValueTarget target, WriteOn when, After after) {
    fills_.push_back([this, &box, target] { set_text(box, target.read()); });
    if (when != WriteOn::LostFocus) {
        on(box, ControlEvent::Change, [target, after](ControlEventArgs& args) {
            target.write(args.control.state().text);
            call(after);
        });
    }
    if (when != WriteOn::Change) {
        on(box, ControlEvent::LostFocus, [target, after](ControlEventArgs& args) {
            target.write(args.control.state().text);
            call(after);
        });
    }
}

// On Change, a name that is not empty and not valid gives the invalid message but is still
// written. An empty text passes here and is handled on LostFocus.
void OptionPage::bind_name_box(PageControl& box, ValueTarget target, NameRule rule, After after) {
    fills_.push_back([this, &box, target] { set_text(box, target.read()); });
    on(box, ControlEvent::Change, [this, target, rule, after](ControlEventArgs& args) {
        const std::string& text = args.control.state().text;
        if (!text.empty() && !dateiname_gueltig(text)) message(rule.invalid_key);
        if (rule.requests_tree_rebuild) request_tree_rebuild();
        target.write(text);
        call(after);
    });
    on(box, ControlEvent::LostFocus, [this, target, rule, after](ControlEventArgs& args) {
        PageControl& control = args.control;
        // A valid name on leaving the box ends here, with nothing reset or written.
        if (dateiname_gueltig(control.state().text)) return;
        // Example with missing_key_only_when_empty set: "a?b" gives invalid_key and "" gives
        // missing_key. With the flag clear, the key is always missing_key.
        const std::string& key =
            rule.missing_key_only_when_empty && !control.state().text.empty() ? rule.invalid_key : rule.missing_key;
        // message_first decides whether the message comes before or after the default name is put
        // in and written.
        if (rule.message_first) message(key);
        set_text(control, rule.default_name);
        if (rule.requests_tree_rebuild) request_tree_rebuild();
        target.write(control.state().text);
        call(after);
        if (!rule.message_first) message(key);
    });
}

// Every Change writes the text as typed. The minimum is enforced only when the box loses focus.
void OptionPage::bind_number_box(PageControl& box, ValueTarget target, MinimumRule rule, After after) {
    box.state().number = true;
    fills_.push_back([this, &box, target] { set_text(box, target.read()); });
    on(box, ControlEvent::Change, [target, after](ControlEventArgs& args) {
        target.write(args.control.state().text);
        call(after);
    });
    on(box, ControlEvent::LostFocus, [target, rule](ControlEventArgs& args) {
        // Putting the fallback into the box runs its Change handler, which
        // writes it and runs `after`; the rule's own write changes nothing then.
        textfeld_minimum_pruefen(args.control, rule.minimum, rule.fallback, target.index(), rule.key,
                                 [&target](int, const std::string& value) { target.write(value); });
    });
}

// The same check runs on Return and on leaving the box. It corrects an out-of-range entry, then
// always writes the box's number in normalised form.
void OptionPage::bind_range_box(PageControl& box, ValueTarget target, RangeRule rule, After after) {
    box.state().number = true;
    fills_.push_back([this, &box, target] { set_text(box, target.read()); });
    auto check = [this, target, rule, after](PageControl& control) {
        const std::optional<int32_t> number = text_zu_long(control.state().text);
        // Text that is not a number becomes minimum - 1, so it always fails the range test. The
        // 64-bit value keeps minimum - 1 from overflowing.
        const int64_t value = number ? static_cast<int64_t>(*number) : static_cast<int64_t>(rule.minimum) - 1;
        if (value < rule.minimum || value > rule.maximum) {
            const std::optional<int32_t> old = text_zu_long(target.read());
            // This restores the previously stored value, or the minimum if that is not a number.
            // For example, with range 1..100, stored "40" and typed "250", the box shows "40", the
            // message names 1 and 100, and "40" is written.
            set_text(control, std::to_string(old.value_or(rule.minimum)));
            message(rule.key, 48, {std::to_string(rule.minimum), std::to_string(rule.maximum)});
        }
        target.write(std::to_string(text_zu_long(control.state().text).value_or(rule.minimum)));
        call(after);
    };
    on(box, ControlEvent::KeyDown, [check](ControlEventArgs& args) {
        if (args.key != kKeyReturn) return;
        check(args.control);
        // Marks the key handled once the check has run.
        args.consumed = true;
    });
    on(box, ControlEvent::LostFocus, [check](ControlEventArgs& args) { check(args.control); });
}

// Each pair maps a member index of the control array to the code its button writes.
void OptionPage::bind_option_group(std::string_view name, ValueTarget target,
                                   std::vector<std::pair<int, int32_t>> codes, After after) {
    std::vector<std::pair<PageControl*, int32_t>> buttons;
    for (const auto& [index, code] : codes) buttons.emplace_back(&control(name, index), code);
    bind_option_group(std::move(buttons), std::move(target), std::move(after));
}

// Puts buttons of several names into one group, so choosing one unchooses the others.
void OptionPage::join_option_group(const std::string& group, std::initializer_list<PageControl*> buttons) {
    for (PageControl* button : buttons) button->set_group(group);
}

// With `by_text`, the stored text is compared with the code's decimal text instead of being parsed
// as a 16-bit number. The first matching button is chosen and the fill ends there.
void OptionPage::bind_option_group(std::vector<std::pair<PageControl*, int32_t>> buttons, ValueTarget target,
                                   After after, bool by_text) {
    fills_.push_back([this, buttons, target, by_text] {
        const std::string stored = target.read();
        const std::optional<int16_t> value = by_text ? std::nullopt : entry_as_int16(stored);
        for (const auto& [button, code] : buttons) {
            if (by_text ? stored == std::to_string(code) : (value && *value == code)) {
                set_value(*button, 1);
                return;
            }
        }
        // No button stands for the value: none is chosen and nothing is written.
        for (const auto& [button, code] : buttons) button->state().value = 0;
    });
    for (const auto& [button, code] : buttons) {
        // Each click handler gets its own copy of its button's code.
        const int32_t written = code;
        on(*button, ControlEvent::Click, [target, written, after](ControlEventArgs&) {
            target.write(std::to_string(written));
            call(after);
        });
    }
}

// Each option button of the array writes its own index as its code, in the order of controls_.
void OptionPage::bind_option_group(std::string_view name, ValueTarget target, After after) {
    std::vector<std::pair<int, int32_t>> codes;
    for (const auto& control : controls_)
        if (control->name() == name && control->control_kind() == PageControlKind::OptionButton)
            codes.emplace_back(control->index(), control->index());
    bind_option_group(name, std::move(target), std::move(codes), std::move(after));
}

void OptionPage::bind_slider(PageControl& slider, ValueTarget target, After after) {
    // Unlike the other fills, a value in range goes through set_value, but one out of range only
    // moves the state.
    fills_.push_back([this, &slider, target] {
        ControlState& state = slider.state();
        const std::optional<int32_t> value = entry_as_int32(target.read());
        if (value && *value >= state.minimum && *value <= state.maximum) {
            set_value(slider, *value);
        } else {
            // Shown at the nearest end; the stored value stays as it is.
            state.value = std::clamp(value.value_or(state.minimum), state.minimum, state.maximum);
        }
    });
    on(slider, ControlEvent::Change, [target, after](ControlEventArgs& args) {
        target.write(std::to_string(args.control.state().value));
        call(after);
    });
}

void OptionPage::bind_colour_button(PageControl& button, PageControl& field, ValueTarget target,
                                    std::string title_key, After after) {
    // Text that is not a colour leaves the field's colour as it was.
    fills_.push_back([&field, target] {
        if (std::optional<uint32_t> colour = colour_from_text(target.read())) field.state().back_colour = *colour;
    });
    // Records the button with its title key in colour_buttons_.
    colour_buttons_.emplace_back(&button, title_key);
    on(button, ControlEvent::Click, [this, &field, target, title_key, after](ControlEventArgs&) {
        const uint32_t shown = field.state().back_colour;
        const int32_t chosen = ShowColorDialog(text_of(title_key), static_cast<int32_t>(shown));
        // -1 means no colour was chosen. Choosing the colour already shown writes nothing and
        // skips `after`.
        if (chosen == -1 || static_cast<uint32_t>(chosen) == shown) return;
        field.state().back_colour = static_cast<uint32_t>(chosen);
        target.write(colour_text(static_cast<uint32_t>(chosen)));
        call(after);
    });
}

void OptionPage::bind_bit_set(std::vector<std::pair<PageControl*, int32_t>> boxes, ValueTarget target, After after) {
    fills_.push_back([boxes, target] {
        // A missing or non-numeric entry counts as 0, so every box shows unticked.
        const int32_t value = entry_as_int32(target.read()).value_or(0);
        for (const auto& [box, bit] : boxes) box->state().value = (value & bit) != 0 ? 1 : 0;
    });
    for (const auto& [box, bit] : boxes) {
        on(*box, ControlEvent::Click, [boxes, target, after](ControlEventArgs&) {
            // The sum is rebuilt from all boxes of the set, not only the clicked one, and only a
            // value of exactly 1 counts. For example, with bits 1, 2 and 4 and the first and third
            // ticked, "5" is written.
            int32_t sum = 0;
            for (const auto& [member, member_bit] : boxes)
                if (member->state().value == 1) sum += member_bit;
            target.write(std::to_string(sum));
            call(after);
        });
    }
}

// Nothing is written here. Only the box's text changes, and the box's own bindings decide what
// follows.
void OptionPage::bind_folder_button(PageControl& button, PageControl& box, FolderRule rule,
                                    std::function<std::string(const std::string& shown)> start_of,
                                    std::function<std::string(const std::string& chosen)> take) {
    on(button, ControlEvent::Click, [this, &box, rule, start_of, take](ControlEventArgs&) {
        // start_of turns the shown text into the folder the browser starts at. Without it, the
        // text is used as is.
        const std::string start = start_of ? start_of(box.state().text) : box.state().text;
        std::string answer = BrowseForFolder(rule.root, start, text_of(rule.prompt_key), text_of(rule.caption_key),
                                             rule.flags);
        // An empty answer or an empty result of `take` leaves the box unchanged.
        if (!answer.empty() && take) answer = take(answer);
        if (!answer.empty()) set_text(box, answer);
    });
}

void OptionPage::fill_step(std::function<void()> step) { fills_.push_back(std::move(step)); }

// One switch per page: a later call replaces master_ and master_target_.
void OptionPage::bind_master_switch(PageControl& box, ValueTarget target, std::vector<PageEvent> raises,
                                    After after) {
    master_ = &box;
    master_target_ = target;
    // With no events given, the switch raises BaumAnpassen.
    if (raises.empty()) raises.push_back(PageEvent::BaumAnpassen);
    fills_.push_back([this, &box, target] { fill_check_box(box, target); });
    on(box, ControlEvent::Click, [this, target, raises, after](ControlEventArgs& args) {
        target.write(checkbox_text(args.control.state().value));
        call(after);
        // The events go out after the write, so their handlers read the new value.
        for (PageEvent event : raises) raise(event);
        // Refills the whole page so that every control shows the switch's new state.
        InitDialog();
    });
}

}  // namespace galvora
