// What the page may ask of the program in a browser, where the windows are pixels of a canvas:
// where a widget is and what it shows. The browser tests find what to tap by it, as a person
// finds it by eye. It reads and changes nothing else.
#include <QAbstractItemView>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

#include <emscripten/bind.h>

#include <string>

namespace {

QWidget* FindWidget(const QString& windowName, const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() != windowName)
            continue;
        if (name.isEmpty())
            return window;
        if (auto* widget = window->findChild<QWidget*>(name))
            return widget;
    }
    return nullptr;
}

// The open pop-up menu's entries, with their places.
std::string PopupEntries() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return "null";
    QJsonArray entries;
    for (QAction* action : menu->actions()) {
        const QRect rect(menu->mapToGlobal(menu->actionGeometry(action).topLeft()),
                         menu->actionGeometry(action).size());
        entries.append(QJsonObject{{QStringLiteral("text"), action->text()},
                                   {QStringLiteral("enabled"), action->isEnabled()},
                                   {QStringLiteral("x"), rect.x()},
                                   {QStringLiteral("y"), rect.y()},
                                   {QStringLiteral("width"), rect.width()},
                                   {QStringLiteral("height"), rect.height()}});
    }
    return QJsonDocument(entries).toJson(QJsonDocument::Compact).toStdString();
}

// The part of the widget that its ancestors leave in sight (a scroll box's viewport clips what
// has scrolled out of it), in the page's CSS pixels.
QRect ShownPart(const QWidget* widget) {
    QRect part(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        part &= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return part;
}

// Every named widget shown in the window: what it is, where, and whether it is whole in sight.
std::string WindowWidgets(const QString& windowName) {
    QWidget* window = FindWidget(windowName, QString());
    if (!window)
        return "null";
    QJsonArray widgets;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Qt's own parts (a scroll box's viewport and bars) are named by Qt.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_") ||
            !widget->isVisible())
            continue;
        const QRect rect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        widgets.append(QJsonObject{
            {QStringLiteral("name"), widget->objectName()},
            {QStringLiteral("class"), QString::fromLatin1(widget->metaObject()->className())},
            {QStringLiteral("x"), rect.x()},
            {QStringLiteral("y"), rect.y()},
            {QStringLiteral("width"), rect.width()},
            {QStringLiteral("height"), rect.height()},
            {QStringLiteral("whole"), ShownPart(widget) == rect},
            {QStringLiteral("focusable"), bool(widget->focusPolicy() & Qt::TabFocus)},
            {QStringLiteral("focused"), widget->hasFocus()}});
    }
    return QJsonDocument(widgets).toJson(QJsonDocument::Compact).toStdString();
}

// "window/widget" or "window/list:row" (an entry of a list); the rectangle in the page's CSS
// pixels, whether it is shown, and its text. "popup" gives the open pop-up menu's entries,
// "window/*" the window's named widgets.
std::string WidgetRect(const std::string& path) {
    if (path == "popup")
        return PopupEntries();
    const QString text = QString::fromStdString(path);
    const QString windowName = text.section(QLatin1Char('/'), 0, 0);
    QString name = text.section(QLatin1Char('/'), 1);
    if (name == u"*")
        return WindowWidgets(windowName);
    int row = -1;
    if (name.contains(QLatin1Char(':'))) {
        row = name.section(QLatin1Char(':'), 1).toInt();
        name = name.section(QLatin1Char(':'), 0, 0);
    }
    QWidget* widget = FindWidget(windowName, name);
    if (!widget)
        return "null";
    QRect rect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    QJsonObject found;
    if (auto* list = qobject_cast<QAbstractItemView*>(widget); list && row >= 0) {
        const QModelIndex index = list->model()->index(row, 0);
        const QRect item = list->visualRect(index);
        rect = QRect(list->viewport()->mapToGlobal(item.topLeft()), item.size());
        found[QStringLiteral("text")] = index.data().toString();
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        found[QStringLiteral("text")] = edit->text();
        found[QStringLiteral("selected")] = edit->selectedText();
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        found[QStringLiteral("text")] = label->text();
    }
    if (widget->isWindow()) {
        // The window's frame, which the browser platform draws: its title bar holds the close
        // button.
        const QRect frame = widget->frameGeometry();
        found[QStringLiteral("frameX")] = frame.x();
        found[QStringLiteral("frameY")] = frame.y();
        found[QStringLiteral("frameWidth")] = frame.width();
        found[QStringLiteral("frameHeight")] = frame.height();
    }
    found[QStringLiteral("x")] = rect.x();
    found[QStringLiteral("y")] = rect.y();
    found[QStringLiteral("width")] = rect.width();
    found[QStringLiteral("height")] = rect.height();
    found[QStringLiteral("visible")] = widget->isVisible();
    found[QStringLiteral("active")] = widget->window()->isActiveWindow();
    found[QStringLiteral("focused")] = widget->hasFocus();
    return QJsonDocument(found).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

EMSCRIPTEN_BINDINGS(velbomat_page_query) {
    emscripten::function("velbomatWidget", &WidgetRect);
}
