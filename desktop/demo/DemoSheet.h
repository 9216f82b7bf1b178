#pragma once

#include <string>

namespace demo {

/// Draws the demo's pictures into one sheet, "demo_sheet.png" with "demo_sheet.plist", in `folder`:
/// six frames of a two-nosed ball opening its mouth ("ball_0.png" ... "ball_5.png", trimmed), an arrow
/// stored turned ("arrow.png"), and a button in two states ("button_normal.png", "button_pressed.png").
/// False with a message on stderr when a file cannot be written.
bool writeDemoSheet(const std::string& folder);

} // namespace demo
