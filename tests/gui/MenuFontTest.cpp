// The menu's entries are drawn whole, with the condensed face the style names and, run with
// fonts/no-condensed.conf as FONTCONFIG_FILE, on a system that lacks it. What the list draws is
// read back from the texts that drawing it hands the paint engine, so that an entry cut short
// ("Температурна корек…") shows as the very text drawn.

#include "GuiTestSupport.h"

#include "app/Startup.h"
#include "app/URakiaMain.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QListWidget>
#include <QPaintEngine>

namespace {

// A paint engine that keeps the texts drawn with it, in the order drawn, and draws nothing.
class TextEngine : public QPaintEngine {
public:
    TextEngine()
        : QPaintEngine(AllFeatures) {}

    QStringList texts;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return User; }
};

// A device of the widget's size and resolution that records what is drawn on it as text.
class TextDevice : public QPaintDevice {
public:
    explicit TextDevice(const QWidget* widget)
        : widget_(widget) {}

    QStringList Texts() const { return engine_.texts; }
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return widget_->width();
        case PdmHeight:
            return widget_->height();
        case PdmWidthMM:
            return widget_->widthMM();
        case PdmHeightMM:
            return widget_->heightMM();
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return widget_->logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return widget_->logicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmNumColors:
            return 0;
        case PdmDepth:
            return 32;
        }
        return 0;
    }

private:
    const QWidget* widget_;
    mutable TextEngine engine_;
};

// The texts that drawing the widget writes, in the order drawn.
QStringList DrawnTexts(QWidget* widget) {
    TextDevice device(widget);
    widget->render(&device);
    return device.Texts();
}

bool CondensedFaceInstalled() {
    return QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Condensed"));
}

} // namespace

class MenuFontTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        GuiTest::UseTestLocale();
        ApplyStyle();
        CreateForms();
        FrmRakiaMain->Show();
        QVERIFY(QTest::qWaitForWindowActive(FrmRakiaMain));
    }

    // The run without the condensed face is worth only as much as the face is really missing.
    void fontsAreAsTheRunSays() {
        if (!qEnvironmentVariableIsEmpty("VELBOMAT_NO_CONDENSED"))
            QVERIFY(!CondensedFaceInstalled());
        const QFontInfo used(FrmRakiaMain->LBMainMenu->item(0)->font());
        qInfo("condensed face %s; entries in %s %s, %d px",
              CondensedFaceInstalled() ? "installed" : "missing", qPrintable(used.family()),
              qPrintable(used.styleName()), used.pixelSize());
    }

    // A short window shows the list's scroll bar, which takes its room from the entries.
    void entriesAreDrawnWhole_data() {
        QTest::addColumn<int>("height");
        // clang-format off
        QTest::newRow("designed") << FrmRakiaMain->DesignSize().height();
        QTest::newRow("short") << 260;
        // clang-format on
    }

    void entriesAreDrawnWhole() {
        QFETCH(int, height);
        TFrmRakiaMain* main = FrmRakiaMain;
        const QSize size = main->size();
        auto restore = qScopeGuard([main, size] {
            main->LBMainMenu->hide();
            main->resize(size);
        });
        main->resize(main->width(), height);
        QListWidget* menu = main->LBMainMenu;
        main->sbMenuClick();
        QTRY_VERIFY(menu->isVisible());

        QStringList entries;
        for (int row = 0; row < menu->count(); ++row)
            entries << menu->item(row)->text();
        QStringList seen;
        for (int row = 0; row < menu->count(); ++row) {
            menu->scrollToItem(menu->item(row));
            QApplication::processEvents();
            const QStringList drawn = DrawnTexts(menu->viewport());
            for (const QString& text : drawn) {
                QVERIFY2(entries.contains(text), qPrintable(QStringLiteral("drawn: ") + text));
                seen << text;
            }
        }
        for (const QString& entry : entries)
            QVERIFY2(seen.contains(entry), qPrintable(QStringLiteral("never drawn: ") + entry));
    }
};

QTEST_MAIN(MenuFontTest)
#include "MenuFontTest.moc"
