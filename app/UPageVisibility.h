#pragma once

#include <QObject>

// Whether the browser shows the page that the program runs in: a page in a background tab, or in
// a phone's browser that the user has switched away from, is hidden, and nothing in it is seen.
// Outside a browser the page is always shown.
class TPageVisibility : public QObject {
    Q_OBJECT
public:
    static TPageVisibility* Instance();

    bool Hidden() const { return hidden_; }

signals:
    void HiddenChanged(bool hidden);

private:
    TPageVisibility();
    void Set(bool hidden);

    bool hidden_ = false;
};
