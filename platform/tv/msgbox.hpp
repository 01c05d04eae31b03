// Message boxes: a dialog with a text and buttons, run modally; the
// answer is the command of the button pressed (cmCancel for Esc).
//
//   messageBox("Quit EXPEDIT? (Y/N)", mfConfirmation | mfYesButton | mfNoButton)
#pragma once

#include <string>

#include "tv/util.hpp"

namespace tv {

// The kind of message (its title) ...
inline constexpr uint16_t mfWarning = 0x0000, mfError = 0x0001, mfInformation = 0x0002,
                          mfConfirmation = 0x0003;
// ... and its buttons, in this order from the left; the first is the default.
inline constexpr uint16_t mfYesButton = 0x0100, mfNoButton = 0x0200, mfOKButton = 0x0400,
                          mfCancelButton = 0x0800;
inline constexpr uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton,
                          mfOKCancel = mfOKButton | mfCancelButton;

// A box of 40 x 9 centred on the desktop.
uint16_t messageBox(const std::string& msg, uint16_t options);
// A box with the given bounds on the desktop.
uint16_t messageBoxRect(const TRect& r, const std::string& msg, uint16_t options);
// The message made with a printf format:
//   messageBox(mfError | mfOKButton, "No matching cultivar level = %2d found.", n)
uint16_t messageBox(uint16_t options, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace tv
