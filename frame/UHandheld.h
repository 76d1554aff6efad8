#pragma once

class QWidget;

// The handheld form of the program: on a phone, or in a browser that reports a touch screen or
// a narrow portrait viewport. There the touch style applies, every window fills the screen and
// comes to the front when opened, the main window staying underneath, and a window closes by
// the back control of its title strip or by the browser's back gesture.
namespace Handheld {

// Decided once, at the first call, from what the device reports.
bool Active();
// Every window fills the screen: on a handheld, and wherever the platform shows each window
// full-screen, as Qt does in any browser. A window then closes by the back control of its title
// strip or by the browser's back gesture.
bool WindowsFillScreen();
// Decides instead of the device: the desktop build can take on the handheld form, and the
// tests drive it there.
void SetActive(bool active);

// A window other than the main one came to the front: the browser's history gets an entry for
// it, so that the back gesture closes it.
void WindowOpened(QWidget* window);
// A window was hidden, by whatever means: its history entry, if any, is taken back.
void WindowClosed(QWidget* window);

} // namespace Handheld
