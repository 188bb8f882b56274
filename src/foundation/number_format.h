#pragma once
// Numbers written as text, the one way the program writes a double wherever
// it shows or stores one: "." as decimal point whatever the locale, and never
// more than the 15 significant digits a double holds reliably, so that 37.885
// prints as 37.885 and not as the binary value's 37.884999999999998.
#include <string>
#include <string_view>

namespace galvora {

// The general form: an integral value without decimals ("2", "-7"), otherwise
// up to 15 significant digits, in exponent form for very large and very small
// values ("0.5", "1.25E-07"). NaN and the infinities as "NaN", "Infinity" and
// "-Infinity".
std::string number_to_text(double value);

// The number written with a number pattern of "0" and "#" digits, an optional
// "." and literal characters ("\m" or plain): "0.0", "0.00\m\m", "0.0#",
// "0.0##############". The value is first rounded to 15 significant digits,
// then half away from zero at the last place the pattern keeps.
std::string zahl_mit_muster(double v, std::string_view muster);

}  // namespace galvora
