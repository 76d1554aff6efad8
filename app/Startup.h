#pragma once

// Creates every window of the program once, in start-up order, the main window first. Only the
// main window is shown later; the others stay hidden until the menu shows them.
void CreateForms();

// Names the program to the desktop: the application name becomes the class of its X11 windows,
// the desktop file name the app id of its Wayland windows. Both must match the desktop entry
// (StartupWMClass and the entry's file name), or the task bar shows no icon for the window.
void SetProgramIdentity();

// The program's start: creates the main window and shows it, and creates the other windows, in
// start-up order, the moment its first frame has been drawn, while the program still handles
// that frame's event. The first frame does not wait for windows that nobody sees yet, and no
// input is handled before every window exists, so the menu finds them all.
void OpenMainForm();

// Applies the application-wide style sheet (the Android variant on Android).
void ApplyStyle();
