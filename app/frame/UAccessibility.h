#pragma once

class QWidget;

// Makes every numeric field of the window the buddy of the label that captions it: the label on
// its row to its left, or else the nearest label above it, among the field's siblings. Screen
// readers then announce each field by its label's text, since Qt names a widget that has no
// accessible name of its own after its buddy label. Nothing is copied, so the name follows the
// label when a window changes its texts (the sugar and brine modes do).
void NameFieldsAfterLabels(QWidget* window);
