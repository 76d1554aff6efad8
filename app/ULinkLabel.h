#pragma once

#include <QLabel>

// A label that acts as a link: it opens on a click, or on Enter or Space once it has the
// keyboard focus (Tab reaches it), and then shows a frame around its text.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(QWidget* parent = nullptr);

signals:
    void Clicked();

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
