#pragma once

// The frame that every calculator window and the guide share: the title strip, group boxes,
// field labels, numeric fields and the Calculate button, their sizes and pixel fonts, and the
// input check of the Calculate handlers. The windows state only their own names, texts and
// places.

#include "frame/UFormFactor.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <initializer_list>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class TNumberBox;

namespace CalcFrame {

// Gap around the docked strips of a window.
inline constexpr int Margin = 3;
inline constexpr int TitleBarHeight = 48;
inline constexpr int TitleFontPx = 20;
inline constexpr int GroupFontPx = 18;
inline constexpr int LabelFontPx = 16;
inline constexpr int ButtonFontPx = 24;
inline constexpr int LabelHeight = 23;
// Our pixel fonts are larger than those the window designs assumed: a field must hold its
// widest value, "2147483648.00" (in bold when it is a result), without cutting it.
inline constexpr int FieldWidth = 170;
inline constexpr int FieldHeight = 30;
// Least room between the end of a label's text and the field beside it.
inline constexpr int LabelGap = 8;
// Room kept above and below the title inside its strip.
inline constexpr int TitlePadding = 2;
// A Calculate button squeezed by a short window stays a good target for the mouse.
inline constexpr int ButtonMinHeight = 48;
// The least a finger's target measures either way in the handheld form, as phones ask, and the
// least room between two targets, so that a tap meant for one does not land on the other.
inline constexpr int TouchTarget = 48;
inline constexpr int TouchGap = 8;

} // namespace CalcFrame

// Applies the style to the window that holds the widget and to every widget in it so far, as Qt
// does before it first shows a window: what a window measures of its text, while it is being
// built, needs the style's fonts.
void EnsureStyled(QWidget* widget);

// A vertical scroll box that fills the window and holds its content (the box's widget, named
// contentName). A window shorter than its content scrolls, and the scroll follows the keyboard
// focus, so that the field being typed into and the Calculate button are always in sight.
QScrollArea* MakeScrollBox(QWidget* window, const QString& name, const QString& contentName);

// Call once the content is complete: the window can no longer be made so narrow that a row of
// a group box is cut, nor so short that a Tab stop cannot be shown whole.
void KeepContentWhole(QScrollArea* box);

// The vertical dock of a window (or of its scrolled content): strips follow each other with
// the frame's margin on every side and between them.
QVBoxLayout* MakeDock(QWidget* host);

// The title strip "ToolBar1" along the top of a window, the same on every window: 48 high, or
// taller when its title needs two lines. A window that fills the screen has the strip begin
// with the back arrow that closes it.
QFrame* MakeTitleBar(QWidget* parent, bool backArrow);

// The bold title on the left of the strip. A title wider than the strip wraps onto a second
// line instead of being cut; the blanks that the text begins with indent every line.
QLabel* MakeTitleLabel(QFrame* bar, const QString& name, const QString& text,
                       int fontPx = CalcFrame::TitleFontPx);

// A group box of the given height whose children sit at fixed positions.
QGroupBox* MakeGroupBox(QWidget* parent, const QString& name, const QString& caption, int height);

// A field label at pos, at least `width` wide and never narrower than its text.
QLabel* MakeFieldLabel(QWidget* box, const QString& name, const QString& text, QPoint pos,
                       int width);

// A numeric field at pos with the range [min, max], beside its caption in the caption's box;
// its value starts at 0 held in the range. The field is the caption's buddy: screen readers
// announce it by the caption's text (spoken as UpdateSpokenName has it), and a window scrolled
// to the field shows the caption with it. A field of the same caption in another group box is
// told apart by the box, which readers announce as the focus enters it; a description repeating
// the box's caption would make them say it twice.
TNumberBox* MakeNumberField(QLabel* caption, const QString& name, QPoint pos, double min = 0,
                            double max = 100, int width = CalcFrame::FieldWidth);

// The same field for a layout to place, in the handheld form: as tall as a finger's target.
TNumberBox* MakeTouchField(QLabel* caption, const QString& name, double min, double max);

// Makes the field a read-only result. Tab still reaches it, so that a keyboard or screen-reader
// user can read it.
void MakeResultField(TNumberBox* field);

// One value of a calculation and the result field that shows it.
struct TResult {
    TNumberBox* Field;
    double Value;
};

// After a calculation: writes the values into their result fields, the first named first, and
// scrolls the first result into sight with its caption. While a screen reader (or any other
// assistive technology) is running, the focus moves to the first result, so that the reader
// announces it at once, caption and value; without one the focus stays where the user left it.
void WriteResults(std::initializer_list<TResult> results);

// "Изчисли", taking the keyboard focus when pressed, so that the field being typed into
// commits before the handler reads it; a screen reader's press action presses it in the same
// way.
QPushButton* MakeCalculateButton(QWidget* parent, TFormFactor form);

// Moves the fields of a window into one column: at x, or further right when a label's text
// would otherwise run under the column.
void AlignFieldColumn(const QList<QLabel*>& labels, const QList<TNumberBox*>& fields, int x);

// Focuses the field, then shows the message. Returns false, the verdict of a failed check.
bool RejectInput(TNumberBox* field, const QString& message);
