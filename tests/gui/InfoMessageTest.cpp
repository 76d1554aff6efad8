// The information box as the user sees it, at the scale of the run (QT_SCALE_FACTOR): the
// program's own icon, drawn for the screen's device pixels, not a small picture enlarged, and a
// single "OK" without an icon, even under a style that gives dialog buttons icons, as some
// desktops' styles do.

#include "GuiTestSupport.h"

#include "app/Startup.h"
#include "frame/UInfoMessage.h"
#include "frame/UVectorArt.h"

#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// The desktop style of GNOME or KDE, as far as dialog buttons go.
class IconButtonStyle : public QProxyStyle {
public:
    IconButtonStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QPixmap iconPixmap;
    qreal ratio = 0;
    int iconSize = 0;
    QStringList buttons;
    bool okHasIcon = true;
    bool closed = false;
};

// Shows an information message and reads the box while it is open, then closes it with "OK".
SeenBox ShowAndRead(const QString& text) {
    SeenBox seen;
    ShowInfoMessage(text);
    QMessageBox* box = nullptr;
    if (!QTest::qWaitFor([&box] { return (box = GuiTest::OpenMessageBox()) != nullptr; }))
        return seen;
    seen.icon = box->icon();
    seen.iconPixmap = box->iconPixmap();
    seen.ratio = box->devicePixelRatio();
    seen.iconSize = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
    for (const QAbstractButton* button : box->buttons())
        seen.buttons << button->text();
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    seen.okHasIcon = ok && !ok->icon().isNull();
    if (ok)
        QTest::mouseClick(ok, Qt::LeftButton);
    seen.closed = QTest::qWaitFor([] { return !GuiTest::OpenMessageBox(); });
    return seen;
}

} // namespace

class InfoMessageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setStyle(new IconButtonStyle);
        GuiTest::UseTestLocale();
        ApplyStyle();
        CreateForms();
#ifndef Q_OS_WIN
        // Without the program's care, this style would put an icon on every dialog button
        // (Windows puts none on its buttons anyway).
        QDialogButtonBox plain(QDialogButtonBox::Ok);
        QVERIFY(!plain.button(QDialogButtonBox::Ok)->icon().isNull());
#endif
    }

    void iconIsSharpAndOkPlain() {
        const SeenBox box = ShowAndRead(QStringLiteral("Въведете количество."));
        qInfo("device pixel ratio %g, icon %dx%d at ratio %g", box.ratio, box.iconPixmap.width(),
              box.iconPixmap.height(), box.iconPixmap.devicePixelRatio());
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.iconPixmap.devicePixelRatio(), box.ratio);
        QCOMPARE(box.iconPixmap.size(), QSize(box.iconSize, box.iconSize) * box.ratio);
        // Drawn from the program's art, not taken from the desktop's style.
        const TVectorArt art(QStringLiteral(":/icons/information.svg"));
        QCOMPARE(box.iconPixmap.toImage(), art.Pixmap(box.iconPixmap.size(), box.ratio).toImage());
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(!box.okHasIcon);
        QVERIFY(box.closed);
    }
};

QTEST_MAIN(InfoMessageTest)
#include "InfoMessageTest.moc"
