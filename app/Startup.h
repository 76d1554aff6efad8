#pragma once

// Creates every window of the program once, in start-up order, the main window first. Only the
// main window is shown later; the others stay hidden until the menu shows them.
void CreateForms();

// Applies the application-wide style sheet (the Android variant on Android).
void ApplyStyle();
