#pragma once

#include <QString>

// A modal information box with the text and a single default "OK" button; returns when the
// user has closed it (in a browser, which cannot wait, as soon as it is open).
void ShowInfoMessage(const QString& text);
