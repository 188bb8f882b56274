/*
 * Converts between the program's values and Qt's: colours, twips to pixels, character counts to
 * UTF-16 offsets, picture buffers to images, and key events to numeric key codes and shift bits.
 * The functions are independent and keep no state.
 */
#include "gui/options/qt_bridge.h"

#include <QKeyEvent>

#include <cmath>

#include "gui/colours.h"
#include "image/picture_buffer.h"
#include "options/value_encodings.h"

namespace galvora {

bool qt_colour(uint32_t colour, const QPalette& palette, QColor& out) {
    // For the no-colour value the function returns false and leaves out untouched, so callers keep
    // whatever colour they had.
    if (colour == ControlState::kNoColour) return false;
    out = gui::qt_farbe(colour, palette);
    return true;
}

int to_px(double twips, int twips_per_pixel) {
    // A non-positive twips_per_pixel falls back to 15. Halves round away from zero: 22.5 twips at
    // 15 gives 1.5, which becomes 2.
    return static_cast<int>(std::lround(twips / (twips_per_pixel > 0 ? twips_per_pixel : 15)));
}

QRect to_px(const TwipRect& place, int twips_per_pixel) {
    // The edges are rounded, not the sizes: controls that touch in twips touch
    // in pixels too, at any resolution, and never come to overlap.
    const int left = to_px(place.left, twips_per_pixel);
    const int top = to_px(place.top, twips_per_pixel);
    // With left 7 and width 16 at 15, the edges are lround(0.47) = 0 and lround(1.53) = 2, so the
    // width is 2, although 16/15 alone would round to 1.
    return QRect(left, top, to_px(place.left + place.width, twips_per_pixel) - left,
                 to_px(place.top + place.height, twips_per_pixel) - top);
}

int utf16_offset(const QString& text, int32_t characters) {
    int units = 0;
    // A high surrogate followed by another unit counts as two units. A count past the text's end
    // stops at its length, so the offset never exceeds text.size().
    for (int32_t i = 0; i < characters && units < text.size(); ++i)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return units;
}

int32_t character_offset(const QString& text, int utf16) {
    int32_t characters = 0;
    // An offset inside a surrogate pair counts the whole pair: offset 1 in a text that starts with
    // a pair gives 1.
    for (int units = 0; units < utf16 && units < text.size(); ++characters)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return characters;
}

QImage to_image(const PictureBuffer& picture) {
    if (picture.empty()) return {};
    // The first QImage only wraps the buffer's rows, 3 bytes per pixel and row_bytes apart,
    // without owning them.
    QImage image(picture.data(), picture.width(), picture.height(), static_cast<qsizetype>(picture.row_bytes()),
                 QImage::Format_RGB888);
    return image.copy();  // owns its pixels
}

int key_code(const QKeyEvent& event) {
    // Tab and Backtab share one code, as do Return and Enter.
    switch (event.key()) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Escape: return 27;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Delete: return 46;
        default: break;
    }
    // The characters whose codes the keys above have ("!" to "(") have no
    // key code of their own.
    if (event.key() >= Qt::Key_Exclam && event.key() <= Qt::Key_ParenLeft) return 0;
    // F1 to F24 map to a run that starts at 112, so F5 gives 116.
    if (event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F24) return 112 + (event.key() - Qt::Key_F1);
    // Other printable ASCII keys pass through as Qt's key value, and Qt reports letters in upper
    // case. Every remaining key gives 0.
    if (event.key() >= 0x20 && event.key() < 0x80) return event.key();
    return 0;
}

int shift_bits(Qt::KeyboardModifiers modifiers) {
    // Shift, Control and Alt become bits 1, 2 and 4, so Ctrl+Shift gives 3. Any other modifier is
    // dropped.
    int bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= 1;
    if (modifiers & Qt::ControlModifier) bits |= 2;
    if (modifiers & Qt::AltModifier) bits |= 4;
    return bits;
}

}  // namespace galvora
