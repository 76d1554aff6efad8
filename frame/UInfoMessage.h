#pragma once

#include <QString>

// A window-modal information box with the text and a single default "OK" button. It returns as
// soon as the box is open; closing the box gives the keyboard back to the window it covers.
void ShowInfoMessage(const QString& text);
