#pragma once

// In a browser Qt draws every window into one canvas, which a screen reader can only call
// "canvas". This mirrors the program's accessible tree (what Orca reads on the desktop) into the
// page as plain HTML elements laid over the widgets they stand for, so that TalkBack, VoiceOver
// and a desktop browser's screen reader read and operate the program. Elsewhere both functions
// do nothing: the desktop's screen readers read Qt's tree directly.

#include "frame/UFormFactor.h"

class QString;

// Starts mirroring; the canvas is hidden from screen readers from then on, but for the program's
// name while it has the keyboard focus, which it keeps in the desktop form. To be called once,
// after the application exists and before the first window opens, with the program's form.
void InstallPageAccessibility(TFormFactor form);

// Has the page's screen reader say the text once, politely, after what it is saying.
void AnnounceInPage(const QString& text);
