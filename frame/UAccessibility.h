#pragma once

// What screen readers are told about the windows beyond what Qt reports by itself.

#include <QAccessible>
#include <QString>

class QLabel;
class QObject;
class QWidget;

// Makes every form read as a window (Qt takes a plain top-level widget for a mere pane). To be
// called before the first window is built, since Qt keeps the interface it first made for a
// widget. Calling it again does nothing.
void InstallAccessibleInterfaces();

// While it lives, a running screen reader is not told of the object's selection and caret. A
// numeric field selects its value as it gains the focus, before Qt tells of the focus; a reader
// would read that selection, then the focused field with its caption and value: the value
// twice. The focus tells the selection already. Qt hands an event to the platform's bridge only
// while no update handler is installed, so the handler is in place for that span alone.
class TUntoldSelection {
public:
    explicit TUntoldSelection(const QObject* object);
    ~TUntoldSelection();
    TUntoldSelection(const TUntoldSelection&) = delete;
    TUntoldSelection& operator=(const TUntoldSelection&) = delete;

private:
    bool installed_ = false;
    // The object whose span this one lies in, if any.
    const QObject* previous_ = nullptr;
};

// Reports a plain container (a frame drawn inside a window, say) in the given role instead of
// as a pane.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

// Puts the interface in Qt's cache in place of the one Qt made for the widget. Qt makes one as
// soon as a widget under construction tells a running screen reader of a change. The cache owns
// the interface and deletes it with the widget.
void ReplaceAccessible(QWidget* widget, QAccessibleInterface* iface);

// Gives the caption of a field (the label whose buddy the field is) the spoken form of its
// text as accessible name where it is not to be spoken as written (see SpokenName), and its
// field the same; Qt names a field that has no accessible name of its own after its buddy
// label. A caption that reads well as it is keeps no name of its own, so that its field
// follows its text. To be called again whenever the caption's text changes.
void UpdateSpokenName(QLabel* caption);

// UpdateSpokenName for every caption of a field in the window.
void UpdateSpokenNames(QWidget* window);

// The text as it is to be spoken: a Latin letter that stands in a Cyrillic word for the
// Cyrillic letter of the same look becomes that letter, and the unit "°C" (also written "ºC",
// with the ordinal sign) is said in words, as an aside where the text puts it in brackets.
// Words that are wholly Latin are left alone.
QString SpokenText(const QString& text);

// A field's caption as its name is to be spoken: its spoken text (see SpokenText) without the
// colon that ends it on the screen.
QString SpokenName(const QString& caption);
