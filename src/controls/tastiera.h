#pragma once
// The keys every window of the program answers alike, whatever has the focus: F1 opens the
// help (from a modal dialog too, which the main window's own shortcuts do not reach), and
// Enter presses the button that has the focus, as Space does; the arrows on a button move
// only among the buttons of its group (the menu, a frame's options, a row of buttons); Alt
// with a letter that no control of the window uses does nothing, in a box or a list alike.

#include <functional>

namespace ambrix {

// Sets what F1 does (the main window's help) and installs the keys once for the whole
// application; an empty function leaves F1 to the windows again.
void ImpostaTastiComuni(std::function<void()> aiuto);

}  // namespace ambrix
