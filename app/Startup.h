#pragma once

#include "frame/UFormFactor.h"

#include <QString>

// Creates every window of the program at once, in start-up order, the main window first, for
// the tools and tests that work with all of them. The program itself builds a window other than
// the main one when the menu first opens it (Built).
void CreateForms();

// The form the program takes: decided once, from what the device reports, when it is first
// asked for, or as DecideForm chose before; it never changes afterwards. Every window and the
// style are built in it.
TFormFactor ProgramForm();

// Decides the form instead of the device: the desktop build can take on the handheld form, and
// the tests build the windows in the form they want. Only before the form is first asked for;
// later it changes nothing, since a form never changes under windows that exist. Returns
// whether the program's form is the one asked for.
bool DecideForm(TFormFactor form);

// The program-wide instance of a window other than the main one: built the first time it is
// asked for, in the program's form, and kept, with the values in its fields, from then on.
template <class TFrm> TFrm* Built(TFrm*& instance) {
    if (!instance)
        instance = new TFrm(ProgramForm());
    return instance;
}

// Names the program to the desktop: the application name becomes the class of its X11 windows,
// the desktop file name the app id of its Wayland windows. Both must match the desktop entry
// (StartupWMClass and the entry's file name), or the task bar shows no icon for the window.
// The version is the one --version gives.
void SetProgramIdentity();

// The program's start: gives the program its icon, creates the main window and shows it.
void OpenMainForm();

// Loads Qt's own Bulgarian texts (qtbase_bg.qm: the fields' context menu, standard dialog
// texts), from the first that has them of the built-in resources (the browser build), Qt's
// translations folder and "translations" beside the program, where a build that brings its own
// Qt ships them. The interface is Bulgarian whatever the system's
// language. Returns whether they were found.
bool LoadQtTranslation();

// The program's style sheet: the desktop's, and for the touch form the touch sheet after it,
// which changes what a finger needs changed and wins where the two differ.
QString ProgramStyleSheet(bool touch);

// Applies the program's look in the program's form: the desktop's style with the program's own
// message icon (TProgramStyle), under the application-wide style sheet.
void ApplyStyle();
