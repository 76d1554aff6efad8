#pragma once

// Creates every window of the program once, in start-up order, the main window first. Only the
// main window is shown later; the others stay hidden until the menu shows them.
void CreateForms();

// The program's start: creates the main window and shows it, and creates the other windows, in
// start-up order, the moment its first frame has been drawn, while the program still handles
// that frame's event. The first frame does not wait for windows that nobody sees yet, and no
// input is handled before every window exists, so the menu finds them all.
void OpenMainForm();

// Applies the application-wide style sheet (the Android variant on Android).
void ApplyStyle();
