#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

// Base of every window: a top-level window with a fixed client size and caption that is
// centred on the screen's work area the first time it is shown and reopens where the user
// left it afterwards. The user's close only hides it, so its fields keep their values; closing
// the main form ends the program.
class TForm : public QWidget {
    Q_OBJECT
public:
    TForm(const QString& instanceName, const QString& caption, QSize clientSize,
          QWidget* parent = nullptr);

    // Shows a hidden window (placing it the first time) and emits OnShow; an already visible
    // window is only restored, raised and activated, and OnShow does not run again.
    void Show();

    // The form whose close ends the program.
    static TForm* MainForm();
    static void SetMainForm(TForm* form);

signals:
    // Emitted on every change from hidden to visible.
    void OnShow();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CentreOnScreen();

    bool placed_ = false;
};
