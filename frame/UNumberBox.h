#pragma once

#include "frame/UNumberText.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <memory>

// The numeric field: holds a double within [Min, Max] and shows it with two decimals, and holds
// exactly the number it shows (see NumberText::Held). Typed text becomes a value only when
// committed, by Enter or by leaving the field.
class TNumberBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumberBox(QWidget* parent = nullptr);

    double Value() const { return value_; }
    // Rounds to the two decimals shown, clamps into [Min, Max] and rewrites the text; NaN leaves
    // the value as it was.
    void SetValue(double value);

    double Min() const { return min_; }
    double Max() const { return max_; }
    void SetMin(double min);
    void SetRange(double min, double max);

    // Turns the typed text into the value (see NumberText::Commit).
    void Commit();

    // How long a finger is held on the field before its menu opens, as on a phone.
    static constexpr int LongPressMs = 500;

signals:
    void ValueChanged(double value);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Step(double delta);
    void ShowValue();
    // Puts the number that the text reads as in place of the selection, or at the caret, as
    // if typed. Text that is not one number, or that would leave two decimal separators in
    // the field, is refused and changes nothing.
    bool InsertPasted(const QString& text);
    void PasteFrom(QClipboard::Mode mode);
    // The finger's press, held back so far, reaches the field after all: a tap or a drag.
    void ReleaseHeldPress();
    void LongPressed();

    double value_ = 0;
    double min_ = 0;
    double max_ = 100;
    // The part of a wheel turn not yet stepped.
    int wheelDelta_ = 0;
    // A click brought the focus here: its release selects the whole value.
    bool selectOnRelease_ = false;
    // The program gave the field the focus, and the user has neither clicked nor typed in it
    // since.
    bool focusedByProgram_ = false;
    // A finger's press, not yet known to be a tap, a drag or a long press.
    std::unique_ptr<QMouseEvent> heldPress_;
    QTimer longPress_;
    // The finger still held after its long press opened the menu.
    bool longPressed_ = false;
};
