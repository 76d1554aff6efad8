// What the main window's picture shows, pixel for pixel: the two bottles in the picture's tint,
// the start bottle at opacity 1 - t over the stop bottle at opacity t, blended by QPainter on
// the window's background, drawn for the screen's device pixels. The moments of the fade are
// set on the animation's time line, so every run compares the same pictures; the window is
// resized between the rows, so that the picture is drawn again at each size. The picture is
// looked at alone, and in its window, where its place need not begin on a whole device pixel;
// a part of it repainted alone is drawn there, and nowhere else.
// CTest runs it at device pixel ratios from 1 to 3, the uneven 1.25, 1.5 and 1.75 among them.

#include "GuiTestSupport.h"

#include "app/Startup.h"
#include "app/UFadeImage.h"
#include "app/URakiaMain.h"
#include "frame/UVectorArt.h"

#include <QBackingStore>
#include <QDir>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The main window's bottles, and the light tint they are drawn in on the dark theme.
const QString StartPicture = QStringLiteral(":/pictures/bottle_filled.svg");
const QString StopPicture = QStringLiteral(":/pictures/bottle_outline.svg");
const QColor Tint(0x9f, 0xe2, 0xbf);

// How far a pixel may lie from QPainter's blend, in levels of a colour channel: the renderer
// blends the two covers in floating point and rounds once, while QPainter takes an opacity in
// whole 255ths. Blending in 16 bits a channel, it rounds to 8 only at the end.
constexpr int Tolerance = 2;

// A bottle drawn onto the given device pixels, in the tint, 16 bits a channel.
QImage Tinted(const QString& file, const QSize& pixels) {
    const TVectorArt art(file);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!art.IsValid())
        return image;
    QPainter painter(&image);
    art.Render(&painter, QRectF(QPointF(0, 0), pixels));
    painter.end();
    image.convertTo(QImage::Format_RGBA64_Premultiplied);
    painter.begin(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), Tint);
    return image;
}

// The picture widget as it should look, in device pixels: its background, and the two bottles
// blended at the fade t in the place of the picture; 16 bits a channel.
QImage Expected(const QSize& pixels, const QRect& picture, qreal t, const QColor& background) {
    QImage image(pixels, QImage::Format_RGBA64_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setOpacity(1 - t);
    painter.drawImage(picture.topLeft(), Tinted(StartPicture, picture.size()));
    painter.setOpacity(t);
    painter.drawImage(picture.topLeft(), Tinted(StopPicture, picture.size()));
    return image;
}

struct Difference {
    int largest = 0;
    QPoint where;
    QRgb shown = 0, expected = 0;
    int beyondTolerance = 0;
};

Difference Compare(const QImage& shown, const QImage& expected) {
    Difference difference;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            const int levels =
                std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                          std::abs(qBlue(a[x]) - qBlue(b[x]))});
            difference.beyondTolerance += levels > Tolerance;
            if (levels > difference.largest)
                difference = {levels, QPoint(x, y), a[x], b[x], difference.beyondTolerance};
        }
    }
    return difference;
}

// The device pixels of `area` in the grab against the blend, with the picture on the device
// pixels `picture`; what is wrong, or nothing. A failing pair is saved as `name`.
QString Check(const QImage& grab, const QRect& area, const QRect& picture, qreal t,
              const QColor& background, const QString& name) {
    const QImage shown = grab.copy(area).convertToFormat(QImage::Format_RGB32);
    const QImage expected =
        Expected(area.size(), picture.translated(-area.topLeft()), t, background)
            .convertToFormat(QImage::Format_RGB32);
    const Difference difference = Compare(shown, expected);
    if (difference.largest <= Tolerance)
        return QString();
    const QString prefix =
        QDir::temp().filePath(QStringLiteral("PicturePixelsTest-%1-%2")
                                  .arg(QString::fromLatin1(QTest::currentDataTag())
                                           .replace(QLatin1Char(' '), QLatin1Char('-')),
                                       name));
    shown.save(prefix + QStringLiteral("-shown.png"));
    expected.save(prefix + QStringLiteral("-expected.png"));
    return QStringLiteral("%1: %2 pixels differ by more than %3 levels; the largest, %4 levels at "
                          "(%5, %6) of the %7 x %8 device pixels, shows #%9 for #%10 (saved as "
                          "%11-*.png)")
        .arg(name)
        .arg(difference.beyondTolerance)
        .arg(Tolerance)
        .arg(difference.largest)
        .arg(difference.where.x())
        .arg(difference.where.y())
        .arg(shown.width())
        .arg(shown.height())
        .arg(difference.shown & 0xffffff, 6, 16, QLatin1Char('0'))
        .arg(difference.expected & 0xffffff, 6, 16, QLatin1Char('0'))
        .arg(prefix);
}

// The largest rectangle of whole pixels within the rectangle.
QRect Inside(const QRectF& rect) {
    return QRect(QPoint(int(std::ceil(rect.left())), int(std::ceil(rect.top()))),
                 QPoint(int(std::floor(rect.right())) - 1, int(std::floor(rect.bottom())) - 1));
}

} // namespace

class PicturePixelsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureIsTheTwoBottlesBlended_data();
    void pictureIsTheTwoBottlesBlended();
    void aPartRepaintedIsDrawnThereAlone_data();
    void aPartRepaintedIsDrawnThereAlone();

private:
    QSize designed_;
};

void PicturePixelsTest::initTestCase() {
    GuiTest::UseTestLocale();
    ApplyStyle();
    CreateForms();
    FrmRakiaMain->Show();
    QVERIFY(QTest::qWaitForWindowExposed(FrmRakiaMain));
    // From here on the test sets the time; the timer would only move it on.
    FrmRakiaMain->BitmapAnimation1->stop();
    designed_ = FrmRakiaMain->size();
    QVERIFY(TVectorArt(StartPicture).IsValid());
    QVERIFY(TVectorArt(StopPicture).IsValid());
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                            : 1.0;
    QCOMPARE(FrmRakiaMain->Image1->devicePixelRatioF(), scale);
}

void PicturePixelsTest::pictureIsTheTwoBottlesBlended_data() {
    QTest::addColumn<QSize>("windowSize"); // empty: as designed
    QTest::addColumn<int>("time");         // on the round trip of 20 s, in milliseconds
    QTest::addColumn<qreal>("fade");       // what the time stands for

    QTest::newRow("start picture") << QSize() << 0 << 0.0;
    QTest::newRow("a quarter of the way") << QSize() << 2500 << 0.25;
    QTest::newRow("half way") << QSize() << 5000 << 0.5;
    QTest::newRow("stop picture") << QSize() << 10000 << 1.0;
    QTest::newRow("three quarters, on the way back") << QSize() << 12500 << 0.75;
    QTest::newRow("almost back at the start") << QSize() << 19999 << 0.0;
    QTest::newRow("wider window") << QSize(760, 560) << 2500 << 0.25;
    QTest::newRow("taller window of odd size") << QSize(521, 777) << 5000 << 0.5;
    QTest::newRow("larger window, stop picture") << QSize(903, 871) << 10000 << 1.0;
    QTest::newRow("back to the designed size") << QSize() << 7500 << 0.75;
}

void PicturePixelsTest::pictureIsTheTwoBottlesBlended() {
    QFETCH(QSize, windowSize);
    QFETCH(int, time);
    QFETCH(qreal, fade);
    TFadeImage* image = FrmRakiaMain->Image1;
    TBitmapAnimation* animation = FrmRakiaMain->BitmapAnimation1;

    const QSize wanted = windowSize.isEmpty() ? designed_ : windowSize;
    FrmRakiaMain->resize(wanted);
    QTRY_COMPARE(FrmRakiaMain->size(), wanted);
    QApplication::processEvents();

    animation->setCurrentTime(time);
    // The step shown is the one the time has reached.
    QVERIFY2(std::abs(image->Fade() - fade) <= 1.0 / animation->Steps(),
             qPrintable(QStringLiteral("at %1 ms the fade is %2").arg(time).arg(image->Fade())));

    // Fitted with its proportions kept, and centred to the pixel.
    const QRect picture = image->PictureRect();
    QCOMPARE(picture.size(), QSize(512, 512).scaled(image->size(), Qt::KeepAspectRatio));
    QVERIFY(std::abs(2 * picture.left() - (image->width() - picture.width())) <= 1);
    QVERIFY(std::abs(2 * picture.top() - (image->height() - picture.height())) <= 1);

    const qreal ratio = image->devicePixelRatioF();
    // Around the picture lies the window's own background, as the window draws it beside.
    const QImage window = FrmRakiaMain->grab().toImage();
    const QColor background = window.pixelColor(window.width() - 1, window.height() - 1);

    // The picture alone, from the corner of its widget.
    const QImage alone = image->grab().toImage();
    QCOMPARE(alone.size(), image->size() * ratio);
    const QString aloneWrong =
        Check(alone, alone.rect(), QRect(picture.topLeft() * ratio, picture.size() * ratio),
              image->Fade(), background, QStringLiteral("alone"));
    QVERIFY2(aloneWrong.isEmpty(), qPrintable(aloneWrong));

    // The picture in its window, painted whole, from the device pixel nearest to its place
    // there; the device pixels that the widget covers whole.
    const QPoint place = image->mapTo(FrmRakiaMain, picture.topLeft());
    const QRect widget = Inside(QRectF(QPointF(image->mapTo(FrmRakiaMain, QPoint(0, 0))) * ratio,
                                       QSizeF(image->size()) * ratio));
    const QString inWindowWrong =
        Check(window, widget, QRect(place * ratio, picture.size() * ratio), image->Fade(),
              background, QStringLiteral("in-window"));
    QVERIFY2(inWindowWrong.isEmpty(), qPrintable(inWindowWrong));

    // The same pixels as the window holds them for the screen (in the offscreen platform's
    // backing store, an image): painted whole at the resize, then by the step only where it
    // changes something.
    const auto* store = dynamic_cast<const QImage*>(FrmRakiaMain->backingStore()->paintDevice());
    QVERIFY(store);
    QCOMPARE(store->size(), window.size());
    const QString onScreenWrong =
        Check(*store, widget, QRect(place * ratio, picture.size() * ratio), image->Fade(),
              background, QStringLiteral("on-screen"));
    QVERIFY2(onScreenWrong.isEmpty(), qPrintable(onScreenWrong));
}

void PicturePixelsTest::aPartRepaintedIsDrawnThereAlone_data() {
    // Parts of the picture widget, as fractions of the picture: the part of a rectangle that
    // the picture's shapes lie in is drawn from the middle of rows of it.
    QTest::addColumn<QRectF>("part");

    QTest::newRow("a strip across the middle") << QRectF(0.31, 0.4, 0.37, 0.13);
    QTest::newRow("one column") << QRectF(0.5, 0.05, 0.003, 0.9);
    QTest::newRow("across the picture's edge") << QRectF(-0.1, 0.6, 0.35, 0.5);
}

void PicturePixelsTest::aPartRepaintedIsDrawnThereAlone() {
    QFETCH(QRectF, part);
    TFadeImage* image = FrmRakiaMain->Image1;
    FrmRakiaMain->resize(designed_);
    QTRY_COMPARE(FrmRakiaMain->size(), designed_);
    FrmRakiaMain->BitmapAnimation1->setCurrentTime(2500);
    FrmRakiaMain->repaint();
    const QImage window = FrmRakiaMain->grab().toImage();
    const QColor background = window.pixelColor(window.width() - 1, window.height() - 1);

    const QRect picture = image->PictureRect();
    const QRect repainted = QRectF(picture.left() + part.left() * picture.width(),
                                   picture.top() + part.top() * picture.height(),
                                   part.width() * picture.width(), part.height() * picture.height())
                                .toAlignedRect() &
                            image->rect();
    const qreal ratio = image->devicePixelRatioF();
    const QPointF corner = QPointF(image->mapTo(FrmRakiaMain, QPoint(0, 0))) * ratio;
    const auto inDevicePixels = [&](const QRect& rect) {
        return QRectF(corner + QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio);
    };
    auto* store = dynamic_cast<QImage*>(FrmRakiaMain->backingStore()->paintDevice());
    QVERIFY(store);
    // Whatever the part's paint leaves alone keeps a colour that nothing draws.
    const QColor untouched(Qt::magenta);
    const QRect widget = Inside(inDevicePixels(image->rect()));
    for (int y = widget.top(); y <= widget.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(store->scanLine(y)) + widget.left(), widget.width(),
                    untouched.rgb());
    image->repaint(repainted);
    // At a scale, each paint reaches the pixels through an image of its own.
    store = dynamic_cast<QImage*>(FrmRakiaMain->backingStore()->paintDevice());

    const QRect inside = Inside(inDevicePixels(repainted));
    const QPoint place = image->mapTo(FrmRakiaMain, picture.topLeft());
    const QString wrong = Check(*store, inside, QRect(place * ratio, picture.size() * ratio),
                                image->Fade(), background, QStringLiteral("part"));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    const QRect reach = inDevicePixels(repainted).toAlignedRect().adjusted(-1, -1, 1, 1);
    int drawnOutside = 0;
    for (int y = widget.top(); y <= widget.bottom(); ++y)
        for (int x = widget.left(); x <= widget.right(); ++x)
            drawnOutside += !reach.contains(x, y) && store->pixelColor(x, y) != untouched;
    QCOMPARE(drawnOutside, 0);
}

QTEST_MAIN(PicturePixelsTest)
#include "PicturePixelsTest.moc"
