#pragma once

class QWidget;

// What a phone, or a browser on one, tells the program, and the browser's history of the
// windows that fill its page.
namespace Handheld {

// Whether the device is handheld: a browser that reports a touch screen as its main pointer, or
// a viewport as narrow as a phone's held upright. Asked once, as the program starts.
bool DeviceIsHandheld();

// From now on the browser's history follows the windows that fill the page, one entry per window
// open over the main one; the back gesture closes the top one. Called as the first of them shows.
void FollowHistory();

// A window other than the main one, filling the screen, came to the front: the browser's history
// gets an entry for it, so that the back gesture closes it.
void WindowOpened(QWidget* window);
// A window was hidden, by whatever means: its history entry, if any, is taken back.
void WindowClosed(QWidget* window);
// The window last opened over the main one and still open, if any.
QWidget* TopWindow();

} // namespace Handheld
