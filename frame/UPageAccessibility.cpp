#include "frame/UPageAccessibility.h"

#include <QString>

#ifdef __EMSCRIPTEN__

#include "frame/UNumberBox.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <emscripten.h>
#include <emscripten/bind.h>

#include <algorithm>
#include <string>

namespace {

// The page's side: one element per accessible object, kept by the object's id, each laid over
// its widget and updated in place, so that the element a screen reader stands on survives the
// next update. The elements take what a finger or the mouse points at, so that a screen reader
// exploring by touch finds them where the browser finds the target of a touch, and hand every
// touch, press and move on to the canvas: a sighted user taps the program as before, with its
// long press and its caret. A screen reader activates an element by its own action, a click
// with no press before it, which the element keeps.
// nodes: [id, parent id, kind, name, value, x, y, width, height, flags], parents first, in
// reading order; x and y are relative to the parent.
// The page's scripts are JavaScript, which clang-format would break apart.
// clang-format off
EM_JS(void, velbomat_mirror_sync, (const char* json), {
    const nodes = JSON.parse(UTF8ToString(json));
    let mirror = Module.velbomatMirror;
    if (!mirror) {
        const root = document.createElement("div");
        root.id = "velbomat-access";
        root.lang = "bg";
        root.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;" +
                             "pointer-events:none;z-index:1;";
        document.body.appendChild(root);
        // A key that the element focused by a screen reader does not take itself (Tab, Esc, the
        // arrows, F10) goes to the program, as if the canvas had had the focus.
        root.addEventListener("keydown", (event) => {
            const field = event.target.tagName === "INPUT";
            const own = event.key === "Enter" || (!field && event.key === " ") ||
                        (field && (event.key.length === 1 || event.key === "Backspace" ||
                                   event.key === "Delete" || event.key === "ArrowLeft" ||
                                   event.key === "ArrowRight" || event.key === "Home" ||
                                   event.key === "End"));
            const canvas = document.querySelector("canvas");
            if (own || !canvas || event.ctrlKey || event.metaKey || event.altKey)
                return;
            event.preventDefault();
            canvas.focus();
            for (const type of ["keydown", "keyup"])
                canvas.dispatchEvent(new KeyboardEvent(type, {
                    key : event.key, code : event.code, keyCode : event.keyCode,
                    which : event.which, shiftKey : event.shiftKey, bubbles : true,
                    cancelable : true}));
        });
        root.velbomatPassOn = (event) => {
            const canvas = document.querySelector("canvas");
            if (!canvas || !event.isTrusted)
                return;
            if (event.type === "contextmenu") {
                // The program opens its own menus.
                event.preventDefault();
                return;
            }
            if (event.type === "click") {
                // The click that ends a press the canvas has had: the canvas has acted on it.
                if (mirror.pressed) {
                    event.preventDefault();
                    event.stopImmediatePropagation();
                }
                return;
            }
            if (event.cancelable)
                event.preventDefault();
            event.stopImmediatePropagation();
            let copy;
            if (event.type.startsWith("touch")) {
                const touch = (t) => new Touch({
                    identifier : t.identifier, target : canvas, clientX : t.clientX,
                    clientY : t.clientY, screenX : t.screenX, screenY : t.screenY,
                    pageX : t.pageX, pageY : t.pageY, radiusX : t.radiusX,
                    radiusY : t.radiusY, force : t.force});
                copy = new TouchEvent(event.type, {
                    touches : [...event.touches].map(touch),
                    targetTouches : [...event.touches].map(touch),
                    changedTouches : [...event.changedTouches].map(touch), bubbles : true,
                    cancelable : true, ctrlKey : event.ctrlKey, shiftKey : event.shiftKey,
                    altKey : event.altKey, metaKey : event.metaKey});
            } else if (event.type === "wheel") {
                copy = new WheelEvent(event.type, event);
            } else {
                copy = new PointerEvent(event.type, event);
                if (event.type === "pointerdown") {
                    mirror.pressed = true;
                    // In a desktop browser a press gives the canvas the keys, as on the canvas.
                    if (Module.velbomatKeepCanvasFocus && event.pointerType === "mouse")
                        canvas.focus();
                } else if (event.type === "pointerup" || event.type === "pointercancel") {
                    setTimeout(() => { mirror.pressed = false; });
                }
            }
            canvas.dispatchEvent(copy);
        };
        // A browser that cannot make a touch of its own (Safari) keeps its touches on the
        // canvas: there the elements let them through, and a screen reader finds them by
        // swiping, not under a finger.
        let passOn = true;
        try {
            new TouchEvent("touchstart", {touches : [new Touch({identifier : 0, target : root})]});
        } catch (error) {
            passOn = false;
        }
        for (const type of ["pointerdown", "pointermove", "pointerup", "pointercancel",
                            "touchstart", "touchmove", "touchend", "touchcancel", "wheel",
                            "click", "contextmenu"])
            if (passOn)
                root.addEventListener(type, root.velbomatPassOn, {capture : true, passive : false});
        mirror = Module.velbomatMirror = {root : root, elements : new Map(), pressed : false,
                                          pointed : passOn ? "auto" : "none"};
    }
    const act = (id, kind, text) => Module.velbomatAccessibleAct(id, kind, text || "");
    const make = (id, kind) => {
        let element;
        if (kind === "field") {
            element = document.createElement("input");
            element.type = "text";
            element.inputMode = "decimal";
            element.autocomplete = "off";
            element.spellcheck = false;
            // The field selects its value as it gains the focus, and typing replaces it.
            element.addEventListener("focus", () => {
                act(id, "focus");
                element.select();
            });
            // The field's own rules take the text: what it holds afterwards is shown here.
            element.addEventListener("input", () => {
                const held = act(id, "input", element.value);
                element.dataset.held = held;
                if (element.value !== held)
                    element.value = held;
            });
            const commit = () => {
                const held = act(id, "commit");
                element.dataset.held = held;
                element.value = held;
            };
            element.addEventListener("change", commit);
            element.addEventListener("keydown", (event) => {
                if (event.key === "Enter")
                    commit();
            });
        } else if (kind === "button" || kind === "item" || kind === "link") {
            element = document.createElement(kind === "link" ? "a" : "button");
            if (kind === "button")
                element.type = "button";
            if (kind === "item")
                element.setAttribute("role", "menuitem");
            if (kind === "link")
                element.href = "#";
            element.addEventListener("click", (event) => {
                event.preventDefault();
                act(id, "press");
            });
            element.addEventListener("focus", () => { act(id, "focus"); });
        } else {
            element = document.createElement("div");
            const roles = {window : "region", dialog : "dialog", alert : "alertdialog",
                           group : "group", menu : "menu", title : "heading", img : "img"};
            if (roles[kind])
                element.setAttribute("role", roles[kind]);
            if (kind === "title")
                element.setAttribute("aria-level", "1");
            if (kind === "dialog" || kind === "alert")
                element.setAttribute("aria-modal", "true");
            if (kind === "message")
                element.setAttribute("role", "alert");
        }
        element.dataset.kind = kind;
        // The browser's Tab stays with the canvas, where the program moves its own focus; a
        // screen reader still reaches every element, and can focus it.
        if (kind === "button" || kind === "item" || kind === "link" || kind === "field")
            element.tabIndex = -1;
        element.style.cssText = "position:absolute;margin:0;padding:0;border:0;outline:none;" +
                                "box-sizing:border-box;background:transparent;" +
                                "color:transparent;caret-color:transparent;font-size:16px;" +
                                "overflow:visible;pointer-events:" + mirror.pointed + ";" +
                                "user-select:none;" +
                                "-webkit-user-select:none;touch-action:none;" +
                                (kind === "prose" ? "white-space:normal;overflow:hidden;"
                                                  : "white-space:nowrap;");
        return element;
    };
    const seen = new Set();
    const placed = new Map();
    for (const [id, parentId, kind, name, value, x, y, width, height, flags] of nodes) {
        let element = mirror.elements.get(id);
        if (element && element.dataset.kind !== kind) {
            element.remove();
            element = undefined;
        }
        if (!element) {
            element = make(id, kind);
            mirror.elements.set(id, element);
        }
        seen.add(id);
        const named = kind === "field" || kind === "window" || kind === "dialog" ||
                      kind === "alert" || kind === "group" || kind === "menu" || kind === "img";
        if (named) {
            if (element.getAttribute("aria-label") !== name)
                element.setAttribute("aria-label", name);
        } else if (kind === "prose") {
            // A long text is read paragraph by paragraph.
            if (element.dataset.text !== value) {
                element.dataset.text = value;
                element.replaceChildren(...value.split("\n").filter((line) => line.trim()).map(
                    (line) => {
                        const paragraph = document.createElement("p");
                        paragraph.style.margin = "0";
                        paragraph.textContent = line;
                        return paragraph;
                    }));
            }
        } else if (kind === "item") {
            // A menu entry's shortcut, after a tab, is said as a shortcut, not as its name.
            const [label, keys] = name.split("\t");
            if (element.textContent !== label)
                element.textContent = label;
            if (keys)
                element.setAttribute("aria-keyshortcuts", keys.replaceAll(" ", ""));
            else
                element.removeAttribute("aria-keyshortcuts");
        } else if (kind !== "box" && element.textContent !== name) {
            element.textContent = name;
        }
        if (kind === "field") {
            // Typing in progress stays; a value the program wrote replaces it.
            if (element.dataset.held !== value) {
                element.dataset.held = value;
                element.value = value;
            }
            element.readOnly = (flags & 1) !== 0;
        }
        if (kind === "button" || kind === "item" || kind === "field")
            element.disabled = (flags & 2) !== 0 && kind !== "field";
        // Where the program's own keyboard focus is, which is not the page's: the keys go to
        // the canvas, or on a phone to Qt's hidden input.
        if ((flags & 4) !== 0)
            element.dataset.programFocus = "1";
        else if (element.dataset.programFocus)
            delete element.dataset.programFocus;
        const style = element.style;
        const px = (number) => number + "px";
        if (style.left !== px(x)) style.left = px(x);
        if (style.top !== px(y)) style.top = px(y);
        if (style.width !== px(width)) style.width = px(width);
        if (style.height !== px(height)) style.height = px(height);
        const parent = parentId ? mirror.elements.get(parentId) : mirror.root;
        const index = placed.get(parent) || 0;
        placed.set(parent, index + 1);
        if (parent.children[index] !== element)
            parent.insertBefore(element, parent.children[index] || null);
    }
    for (const [id, element] of mirror.elements) {
        if (!seen.has(id)) {
            element.remove();
            mirror.elements.delete(id);
        }
    }
    mirror.root.removeAttribute("aria-busy");
});

EM_JS(void, velbomat_mirror_settled, (), {
    const root = document.getElementById("velbomat-access");
    if (root)
        root.removeAttribute("aria-busy");
});

// Between a change in the program and the mirror following it, the mirror says it is being
// updated, so that nothing reads it half done.
EM_JS(void, velbomat_mirror_busy, (), {
    const root = document.getElementById("velbomat-access");
    if (root)
        root.setAttribute("aria-busy", "true");
});

// The canvas says nothing to a screen reader: everything it shows is in the mirror. Chromium
// does not hide a focusable element by its own aria-hidden (Qt makes the canvas editable, for
// the clipboard), only by an ancestor's; Qt's hidden text input goes the same way. In a desktop
// browser the canvas keeps the focus it has, and with it the keys; Chromium then shows it to a
// screen reader, as the program («application»: the keys are the program's). On a phone the
// keys reach Qt without it.
EM_JS(void, velbomat_mirror_hide_canvas, (int keepFocus), {
    const hide = () => {
        for (const hidden of document.querySelectorAll("canvas, body > input")) {
            if (hidden.parentElement.dataset.velbomatHidden)
                continue;
            const focused = document.activeElement === hidden;
            const wrapper = document.createElement("div");
            wrapper.dataset.velbomatHidden = "1";
            wrapper.setAttribute("aria-hidden", "true");
            hidden.parentElement.insertBefore(wrapper, hidden);
            wrapper.appendChild(hidden);
            hidden.setAttribute("aria-hidden", "true");
            if (keepFocus && hidden.tagName === "CANVAS") {
                hidden.setAttribute("role", "application");
                hidden.setAttribute("aria-label", document.title);
            }
            // Moved, an element loses the focus.
            if (focused && (keepFocus || hidden.tagName === "INPUT"))
                hidden.focus();
        }
    };
    Module.velbomatKeepCanvasFocus = keepFocus;
    hide();
    // Qt adds its hidden input when it first needs it: wrapped at once, before it takes the
    // focus, which a move would take from it (and from a phone its keypad).
    new MutationObserver(hide).observe(document.body, {childList : true});
    document.documentElement.lang = "bg";
});

EM_JS(void, velbomat_mirror_announce, (const char* text), {
    let live = document.getElementById("velbomat-live");
    if (!live) {
        live = document.createElement("div");
        live.id = "velbomat-live";
        live.lang = "bg";
        live.setAttribute("role", "status");
        live.setAttribute("aria-live", "polite");
        live.setAttribute("aria-atomic", "true");
        live.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;" +
                             "overflow:hidden;clip-path:inset(50%);pointer-events:none;";
        document.body.appendChild(live);
    }
    // A region is read when its text changes: emptied first, the same results said twice are
    // said twice.
    const said = UTF8ToString(text);
    live.textContent = "";
    setTimeout(() => { live.textContent = said; }, 100);
});
// clang-format on

// A field's name as its caption shows it, without the colon that ends it on the screen.
QString NameOf(QAccessibleInterface* iface) {
    QString name = iface->text(QAccessible::Name).trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

// The title of a window: the label in its title strip.
bool IsTitle(QAccessibleInterface* iface) {
    QAccessibleInterface* parent = iface->parent();
    return parent && parent->object() &&
           parent->object()->objectName() == QLatin1String("ToolBar1");
}

class TPageMirror : public QObject {
public:
    TPageMirror() {
        // Updates come in bursts (a window opening moves and shows dozens of widgets): the
        // mirror follows once per burst, and not at all while nothing happens.
        timer_.setSingleShot(true);
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, &TPageMirror::Sync);
        qApp->installEventFilter(this);
    }

    void Schedule() {
        if (timer_.isActive())
            return;
        timer_.start();
        velbomat_mirror_busy();
    }

    // What the element of the object does when the screen reader acts on it. Returns the text
    // a field holds afterwards.
    std::string Act(unsigned id, const std::string& kind, const std::string& text) {
        Schedule();
        QAccessibleInterface* iface = QAccessible::accessibleInterface(id);
        if (!iface || !iface->isValid())
            return {};
        auto* widget = qobject_cast<QWidget*>(iface->object());
        auto* field = qobject_cast<TNumberBox*>(widget);
        if (kind == "focus") {
            if (widget && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)) {
                if (!widget->isActiveWindow())
                    widget->activateWindow();
                if (!widget->hasFocus())
                    widget->setFocus(Qt::OtherFocusReason);
            }
        } else if (kind == "press") {
            QAccessibleActionInterface* actions = iface->actionInterface();
            if (actions &&
                actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
                actions->doAction(QAccessibleActionInterface::pressAction());
            else if (widget && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus)
                widget->setFocus(Qt::OtherFocusReason);
        } else if (field && !field->isReadOnly() && kind == "input") {
            if (!field->hasFocus())
                field->setFocus(Qt::OtherFocusReason);
            // As typed over the whole value, key by key through the field's own rules.
            field->selectAll();
            const QString typed = QString::fromStdString(text);
            QKeyEvent key(QEvent::KeyPress, typed.isEmpty() ? Qt::Key_Backspace : 0, Qt::NoModifier,
                          typed);
            QCoreApplication::sendEvent(field, &key);
        } else if (field && !field->isReadOnly() && kind == "commit") {
            field->Commit();
        }
        return field ? field->text().toStdString() : std::string();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Paint:
            // Only what shows text a reader reads: an animated picture repaints without end.
            // A focused field repaints for its caret's every blink; what it shows changes
            // only by typing, which is followed below.
            if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && !edit->hasFocus())
                Schedule();
            else if (qobject_cast<QLabel*>(watched) || qobject_cast<QAbstractButton*>(watched))
                Schedule();
            break;
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Close:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::WindowTitleChange:
        case QEvent::EnabledChange:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonRelease:
        case QEvent::TouchEnd:
        case QEvent::Wheel:
            Schedule();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The windows a screen reader may read: a modal box alone while it is open; otherwise the
    // active window and those it does not cover (the windows under a phone's full-screen window
    // are hidden beneath it).
    static QList<QWidget*> ReadableWindows() {
        QList<QWidget*> windows;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            windows.append(modal);
        } else {
            // A window just closed may still be the active one, until another is activated.
            QWidget* active = QApplication::activeWindow();
            if (active && !active->isVisible())
                active = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (!window->isVisible() || window->windowType() == Qt::Popup ||
                    window->windowType() == Qt::ToolTip)
                    continue;
                if (active && window != active &&
                    active->frameGeometry().contains(window->frameGeometry()))
                    continue;
                windows.append(window);
            }
            if (active && !windows.contains(active))
                windows.append(active);
        }
        if (QWidget* popup = QApplication::activePopupWidget(); popup && popup->isVisible())
            windows.append(popup);
        return windows;
    }

    void Add(QAccessibleInterface* iface, QAccessible::Id parentId, const QRect& parentRect,
             bool inAlert, QJsonArray& nodes) {
        if (!iface || !iface->isValid() || iface->state().invisible)
            return;
        const QAccessible::Role role = iface->role();
        QString kind;
        switch (role) {
        case QAccessible::ScrollBar:
        case QAccessible::Separator:
        case QAccessible::ToolTip:
        case QAccessible::Indicator:
            return;
        case QAccessible::Window:
            kind = QStringLiteral("window");
            break;
        case QAccessible::Dialog:
            kind = QStringLiteral("dialog");
            break;
        case QAccessible::AlertMessage:
            kind = QStringLiteral("alert");
            break;
        case QAccessible::Grouping:
            kind = QStringLiteral("group");
            break;
        case QAccessible::List:
        case QAccessible::PopupMenu:
        case QAccessible::MenuBar:
            kind = QStringLiteral("menu");
            break;
        case QAccessible::ListItem:
        case QAccessible::MenuItem:
            kind = QStringLiteral("item");
            break;
        case QAccessible::PushButton:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
            kind = QStringLiteral("button");
            break;
        case QAccessible::Link:
            kind = QStringLiteral("link");
            break;
        case QAccessible::EditableText:
            // A numeric field is typed into; any other text box here is a read-only text to
            // read (the guide).
            kind = qobject_cast<TNumberBox*>(iface->object()) ? QStringLiteral("field")
                                                              : QStringLiteral("prose");
            break;
        case QAccessible::StaticText: {
            // A field's caption is its name: said with the field, not again on its own.
            if (auto* label = qobject_cast<QLabel*>(iface->object()); label && label->buddy())
                return;
            kind = inAlert          ? QStringLiteral("message")
                   : IsTitle(iface) ? QStringLiteral("title")
                                    : QStringLiteral("text");
            break;
        }
        case QAccessible::Graphic:
            if (iface->text(QAccessible::Name).isEmpty())
                return;
            kind = QStringLiteral("img");
            break;
        default:
            kind = QStringLiteral("box");
            break;
        }
        const QAccessible::Id id = QAccessible::uniqueId(iface);
        const QRect rect = iface->rect();
        QString name = kind == QLatin1String("field") ? NameOf(iface)
                                                      : iface->text(QAccessible::Name).trimmed();
        if (name.isEmpty() && (kind == QLatin1String("text") || kind == QLatin1String("message") ||
                               kind == QLatin1String("title")))
            name = iface->text(QAccessible::Value).trimmed();
        if (kind == QLatin1String("text") && name.isEmpty())
            return;
        int flags = 0;
        if (iface->state().readOnly)
            flags |= 1;
        if (iface->state().disabled)
            flags |= 2;
        if (iface->state().focused)
            flags |= 4;
        if (kind == QLatin1String("prose")) {
            // Nothing inside it is read apart from its text.
            nodes.append(QJsonArray{double(id), double(parentId), kind, name,
                                    iface->text(QAccessible::Value), rect.x() - parentRect.x(),
                                    rect.y() - parentRect.y(), rect.width(), rect.height(), flags});
            return;
        }
        nodes.append(QJsonArray{double(id), double(parentId), kind, name,
                                iface->text(QAccessible::Value), rect.x() - parentRect.x(),
                                rect.y() - parentRect.y(), rect.width(), rect.height(), flags});
        const bool alert = inAlert || role == QAccessible::AlertMessage;
        for (QAccessibleInterface* child : InReadingOrder(iface))
            Add(child, id, rect, alert, nodes);
    }

    // Top to bottom, then left to right, as the eye reads the window: a phone's title strip,
    // fixed above what scrolls, comes after it among the window's children.
    static QList<QAccessibleInterface*> InReadingOrder(QAccessibleInterface* iface) {
        QList<QAccessibleInterface*> children;
        for (int i = 0; i < iface->childCount(); ++i)
            if (QAccessibleInterface* child = iface->child(i))
                children.append(child);
        std::stable_sort(children.begin(), children.end(),
                         [](QAccessibleInterface* a, QAccessibleInterface* b) {
                             const QRect first = a->rect(), second = b->rect();
                             return first.top() != second.top() ? first.top() < second.top()
                                                                : first.left() < second.left();
                         });
        return children;
    }

    void Sync() {
        QJsonArray nodes;
        for (QWidget* window : ReadableWindows())
            Add(QAccessible::queryAccessibleInterface(window), 0, QRect(), false, nodes);
        const QByteArray json = QJsonDocument(nodes).toJson(QJsonDocument::Compact);
        // The page is touched only when something a screen reader reads has changed.
        if (json == last_) {
            velbomat_mirror_settled();
            return;
        }
        last_ = json;
        velbomat_mirror_sync(json.constData());
    }

    QTimer timer_;
    QByteArray last_;
};

TPageMirror* mirror = nullptr;

std::string AccessibleAct(unsigned id, std::string kind, std::string text) {
    return mirror ? mirror->Act(id, kind, text) : std::string();
}

} // namespace

EMSCRIPTEN_BINDINGS(velbomat_page_accessibility) {
    emscripten::function("velbomatAccessibleAct", &AccessibleAct);
}

void InstallPageAccessibility(TFormFactor form) {
    if (mirror)
        return;
    velbomat_mirror_hide_canvas(!form.Touch);
    mirror = new TPageMirror;
    mirror->setParent(qApp);
}

void AnnounceInPage(const QString& text) {
    if (!mirror)
        return;
    velbomat_mirror_announce(text.toUtf8().constData());
    mirror->Schedule();
}

#else

void InstallPageAccessibility(TFormFactor) {}

void AnnounceInPage(const QString&) {}

#endif
