#pragma once

#include "frame/UFormFactor.h"

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QScreen;

// Base of every window: a top-level window with a designed client size and caption that is
// centred on the screen's work area the first time it is shown and reopens where the user
// left it afterwards. A window never opens larger than the work area, frame included: where
// its designed size does not fit, it takes the largest size that does. The user's close only
// hides it, so its fields keep their values; closing the main form ends the program. A window
// other than the main one also closes by Ctrl+W, as windows do in most desktop programs.
// In a form whose windows fill the screen, every window does, and closes by its back arrow.
class TForm : public QWidget {
    Q_OBJECT
public:
    TForm(const QString& instanceName, const QString& caption, QSize clientSize, TFormFactor form,
          QWidget* parent = nullptr);

    // The form the window was built in.
    TFormFactor Form() const { return form_; }

    // Shows a hidden window (placing it the first time) and emits OnShow; an already visible
    // window is only restored, raised and activated, and OnShow does not run again. Either
    // way the keyboard goes to the window's first input, if it has one, with all of its text
    // selected, so that what the user types next replaces it.
    void Show();

    // The widget that takes the keyboard whenever Show opens the window.
    void SetFirstInput(QWidget* widget);

    // The client size the window opens with where the screen has room for it.
    QSize DesignSize() const { return designSize_; }

    // The form whose close ends the program.
    static TForm* MainForm();
    static void SetMainForm(TForm* form);

signals:
    // Emitted on every change from hidden to visible.
    void OnShow();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QScreen* TargetScreen() const;
    // The frame the window system draws around the client area, once it has told us.
    QMargins KnownFrame() const;
    // Sizes the window to `client`, or to the largest size the work area leaves for it with
    // the given frame, and moves it, frame included, into the work area, centred when asked.
    void FitToScreen(QSize client, QMargins frame, bool centre);
    void CorrectForFrame();

    TFormFactor form_;
    QSize designSize_;
    QPointer<QWidget> firstInput_;
    bool placed_ = false;
    // From the first show until the user moves or resizes the window: a frame that the window
    // system tells, however late, fits the window again.
    bool fitting_ = false;
    // What the last fit assumed of the frame, and where it put the window.
    QMargins fittedFrame_;
    QRect fittedGeometry_;
};
