#pragma once

// What screen readers are told about the windows beyond what Qt reports by itself.

#include <QAccessible>
#include <QString>

class QWidget;

// Makes every form read as a window (Qt takes a plain top-level widget for a mere pane), and
// keeps the selection that a numeric field makes as it gains the focus from being told apart
// from the focus, which a screen reader would read as the value once more. To be called before
// the first window is built, since Qt keeps the interface it first made for a widget. Calling
// it again does nothing.
void InstallAccessibleInterfaces();

// Reports a plain container (a frame drawn inside a window, say) in the given role instead of
// as a pane.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

// Puts the interface in Qt's cache in place of the one Qt made for the widget. Qt makes one as
// soon as a widget under construction tells a running screen reader of a change. The cache owns
// the interface and deletes it with the widget.
void ReplaceAccessible(QWidget* widget, QAccessibleInterface* iface);

// Makes every numeric field of the window the buddy of the label that captions it: the label on
// its row to its left, or else the nearest label above it, among the field's siblings. Screen
// readers then announce each field by its label's text, since Qt names a widget that has no
// accessible name of its own after its buddy label. A field inside a group box with a caption
// is told from a field of the same caption in another box by the box, which readers announce
// as the focus enters it; a description repeating the box's caption would make them say it
// twice. Then names the captions as UpdateSpokenNames does.
void NameFieldsAfterLabels(QWidget* window);

// Gives each caption of a field whose text is not to be spoken as written (see SpokenName) the
// spoken form of its text as accessible name, and its field the same. A caption that reads
// well as it is keeps no name of its own, so that its field follows its text. To be called
// again whenever the window rewrites its captions.
void UpdateSpokenNames(QWidget* window);

// The text as it is to be spoken: a Latin letter that stands in a Cyrillic word for the
// Cyrillic letter of the same look becomes that letter, and the unit "°C" (also written "ºC",
// with the ordinal sign) is said in words, as an aside where the text puts it in brackets.
// Words that are wholly Latin are left alone.
QString SpokenText(const QString& text);

// A field's caption as its name is to be spoken: its spoken text (see SpokenText) without the
// colon that ends it on the screen.
QString SpokenName(const QString& caption);
