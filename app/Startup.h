#pragma once

#include <functional>

// Creates every window of the program once, in start-up order, the main window first. Only the
// main window is shown later; the others stay hidden until the menu shows them.
void CreateForms();

// Names the program to the desktop: the application name becomes the class of its X11 windows,
// the desktop file name the app id of its Wayland windows. Both must match the desktop entry
// (StartupWMClass and the entry's file name), or the task bar shows no icon for the window.
// The version is the one --version gives.
void SetProgramIdentity();

// The program's start: creates the main window and shows it. The moment its first frame has
// been drawn, while the program still handles that frame's event, runs afterFirstFrame and
// creates the other windows, in start-up order. The first frame does not wait for what nobody
// sees yet, and no input is handled before every window exists, so the menu finds them all.
void OpenMainForm(const std::function<void()>& afterFirstFrame = {});

// Loads Qt's own Bulgarian texts (qtbase_bg.qm: the fields' context menu, standard dialog
// texts), from Qt's translations folder or from "translations" beside the program, where a
// build that brings its own Qt ships them. The interface is Bulgarian whatever the system's
// language. Returns whether they were found.
bool LoadQtTranslation();

// Applies the program's look: the desktop's style with the program's own message icon
// (TProgramStyle), under the application-wide style sheet (the Android variant on Android).
void ApplyStyle();
