#pragma once

// Creates every window of the program once, in start-up order, the main window first. Only the
// main window is shown later; the others stay hidden until the menu shows them.
void CreateForms();

// Names the program to the desktop: the application name becomes the class of its X11 windows,
// the desktop file name the app id of its Wayland windows. Both must match the desktop entry
// (StartupWMClass and the entry's file name), or the task bar shows no icon for the window.
void SetProgramIdentity();

// Applies the application-wide style sheet (the Android variant on Android).
void ApplyStyle();
