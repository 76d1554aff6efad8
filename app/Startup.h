#pragma once

#include <functional>

// Creates every window of the program once, in start-up order, the main window first. Only the
// main window is shown later; the others stay hidden until the menu shows them.
void CreateForms();

// Names the program to the desktop: the application name becomes the class of its X11 windows,
// the desktop file name the app id of its Wayland windows. Both must match the desktop entry
// (StartupWMClass and the entry's file name), or the task bar shows no icon for the window.
void SetProgramIdentity();

// The program's start: creates the main window and shows it. The moment its first frame has
// been drawn, while the program still handles that frame's event, runs afterFirstFrame and
// creates the other windows, in start-up order. The first frame does not wait for what nobody
// sees yet, and no input is handled before every window exists, so the menu finds them all.
void OpenMainForm(const std::function<void()>& afterFirstFrame = {});

// Applies the program's look: the desktop's style with the program's own message icon
// (TProgramStyle), under the application-wide style sheet (the Android variant on Android).
void ApplyStyle();
