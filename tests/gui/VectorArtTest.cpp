// The program's vector art is drawn from its own files, without Qt's SVG module, pixel for pixel
// as the references in art/ show it. Those were drawn by QSvgRenderer (Qt 6.4.2) from the same
// files, at 100, 150 and 200 %, when the program stopped using it; new or changed art gets its
// references from VELBOMAT_WRITE_ART=<folder>, once they have been checked by eye. What lies
// outside the SVG that the art is written in is named, and not drawn at all.

#include "frame/UVectorArt.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

// Declared ahead of the SVG snippets below: moc loses its way in their raw strings.
class VectorArtTest : public QObject {
    Q_OBJECT

private slots:
    void drawsAsTheReference_data();
    void drawsAsTheReference();
    void namesWhatItDoesNotDraw_data();
    void namesWhatItDoesNotDraw();
    void iconIsDrawnAtDevicePixels_data();
    void iconIsDrawnAtDevicePixels();
};

namespace {

const QString Resources = QStringLiteral(VELBOMAT_RESOURCES);
const QString References = QStringLiteral(VELBOMAT_ART_REFERENCES);

// The art drawn onto transparent pixels, as the fading picture renders its shapes.
QImage Drawn(const TVectorArt& art, const QSize& pixels) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    art.Render(&painter, QRectF(QPointF(0, 0), pixels));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// How far two pictures of the same size differ: the most any channel of a pixel does, and in
// how many pixels.
struct Difference {
    int most = 0;
    int pixels = 0;
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference difference;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = rowA[x], q = rowB[x];
            const int most =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            difference.most = std::max(difference.most, most);
            difference.pixels += most > 0;
        }
    }
    return difference;
}

QByteArray Svg(const char* body) {
    return QByteArray(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32")svg"
                      R"svg( viewBox="0 0 32 32">)svg"
                      "\n") +
           body + "\n</svg>\n";
}

} // namespace

void VectorArtTest::drawsAsTheReference_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("scale");
    // Each at about the size it is shown at: the menu's icons, the message icon, the window
    // icon and the main window's picture.
    const QList<QPair<const char*, int>> art = {
        // clang-format off
        {"icons/Rakia_Voda.svg", 32},
        {"icons/Rakia_Rakia.svg", 32},
        {"icons/spirtomer.svg", 32},
        {"icons/Vino.svg", 32},
        {"icons/Turshia.svg", 32},
        {"icons/Rakia.svg", 32},
        {"icons/help.svg", 32},
        {"icons/about.svg", 32},
        {"icons/information.svg", 32},
        {"velbomat.svg", 64},
        {"pictures/bottle_filled.svg", 240},
        {"pictures/bottle_outline.svg", 240},
        // clang-format on
    };
    for (const auto& [file, size] : art) {
        for (qreal scale : {1.0, 1.5, 2.0}) {
            QTest::addRow("%s at %d %%", file, int(scale * 100))
                << QString::fromLatin1(file) << size << scale;
        }
    }
}

void VectorArtTest::drawsAsTheReference() {
    QFETCH(QString, file);
    QFETCH(int, size);
    QFETCH(qreal, scale);
    const TVectorArt art(Resources + QLatin1Char('/') + file);
    QVERIFY2(art.IsValid(), qPrintable(art.Error()));
    const QImage drawn = Drawn(art, QSize(size, size) * scale);
    const QString name =
        QStringLiteral("%1-%2@%3x.png").arg(QFileInfo(file).baseName()).arg(size).arg(scale);
    const QString writeTo = qEnvironmentVariable("VELBOMAT_WRITE_ART");
    if (!writeTo.isEmpty()) {
        QVERIFY(drawn.save(QDir(writeTo).filePath(name)));
        QSKIP("written, not compared");
    }
    const QImage reference =
        QImage(References + QLatin1Char('/') + name).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(drawn.size(), reference.size());
    const Difference difference = Compare(drawn, reference);
    QVERIFY2(difference.pixels == 0,
             qPrintable(QStringLiteral("%1 of %2 pixels differ from %3, by up to %4 levels")
                            .arg(difference.pixels)
                            .arg(drawn.width() * drawn.height())
                            .arg(name)
                            .arg(difference.most)));
}

void VectorArtTest::namesWhatItDoesNotDraw_data() {
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<QString>("named");
    // Each picture draws a shape first, which must not be drawn either.
    const auto svg = [](const char* body) {
        return Svg((QByteArray(R"svg(<rect width="32" height="32" fill="#000000"/>
)svg") + body)
                       .constData());
    };
    // clang-format off
    QTest::newRow("an element") << svg(R"svg(<ellipse cx="8" cy="8" rx="4" ry="2"/>)svg") << "3: the element <ellipse>";
    QTest::newRow("group opacity") << svg(R"svg(<g opacity="0.5"><circle r="2"/></g>)svg") << "3: the attribute opacity=\"0.5\" of <g>";
    QTest::newRow("a style attribute") << svg(R"svg(<circle r="2" style="fill:red"/>)svg") << "attribute style=\"fill:red\" of <circle>";
    QTest::newRow("a named colour") << svg(R"svg(<circle r="2" fill="red"/>)svg") << "the value fill=\"red\"";
    QTest::newRow("dashes") << svg(R"svg(<path d="M0,0 H8" stroke="#000000" stroke-dasharray="2"/>)svg") << "stroke-dasharray=\"2\"";
    QTest::newRow("a unit") << svg(R"svg(<rect width="10mm" height="4"/>)svg") << "width=\"10mm\" is not a number";
    QTest::newRow("a skew") << svg(R"svg(<g transform="skewX(10)"><circle r="2"/></g>)svg") << "the transform \"skewX(10)\"";
    QTest::newRow("a path's numbers") << svg(R"svg(<path d="M0,0 L4"/>)svg") << "the path command \"L\" has 1 numbers";
    QTest::newRow("a path command") << svg(R"svg(<path d="M0,0 B4,4"/>)svg") << "the path command \"B\"";
    QTest::newRow("no move first") << svg(R"svg(<path d="L4,4 H8"/>)svg") << "does not begin with a move";
    QTest::newRow("a rect without a size") << svg(R"svg(<rect x="2" width="4" rx="1"/>)svg") << "a <rect> without a width or a height";
    QTest::newRow("a flat arc") << svg(R"svg(<path d="M0,0 A0,4 0 0 1 4,4"/>)svg") << "an arc with a zero radius";
    QTest::newRow("a linked gradient") << svg(R"svg(<defs><linearGradient id="a" href="#b"/></defs>)svg") << "the attribute href=\"#b\" of <linearGradient>";
    QTest::newRow("a missing gradient") << svg(R"svg(<circle r="2" fill="url(#none)"/>)svg") << "no gradient \"none\"";
    // What SVG has and the art does not use.
    QTest::newRow("a relative path command") << svg(R"svg(<path d="M0,0 l4,4"/>)svg") << "the relative path command \"l\"";
    QTest::newRow("a smooth cubic") << svg(R"svg(<path d="M0,0 C1,1 2,2 3,3 S5,5 6,6"/>)svg") << "the path command \"S\"";
    QTest::newRow("a command's numbers twice") << svg(R"svg(<path d="M0,0 L4,4 8,8"/>)svg") << "the path command \"L\" has 4 numbers";
    QTest::newRow("a turned arc") << svg(R"svg(<path d="M0,0 A4,2 30 0 1 4,4"/>)svg") << "an arc with turned axes";
    QTest::newRow("a matrix") << svg(R"svg(<g transform="matrix(1 0 0 1 2 2)"><circle r="2"/></g>)svg") << "the transform \"matrix(1 0 0 1 2 2)\"";
    QTest::newRow("a scale") << svg(R"svg(<g transform="scale(2)"><circle r="2"/></g>)svg") << "the transform \"scale(2)\"";
    QTest::newRow("a gradient in user space") << svg(R"svg(<defs><linearGradient id="a" gradientUnits="userSpaceOnUse"/></defs>)svg") << "the attribute gradientUnits=\"userSpaceOnUse\" of <linearGradient>";
    QTest::newRow("a gradient's focus") << svg(R"svg(<defs><radialGradient id="a" fx="0.2"/></defs>)svg") << "the attribute fx=\"0.2\" of <radialGradient>";
    QTest::newRow("a gradient outside defs") << svg(R"svg(<linearGradient id="a"><stop offset="0"/></linearGradient>)svg") << "<linearGradient> outside <defs>";
    QTest::newRow("a stroke gradient") << svg(R"svg(<circle r="2" stroke="url(#a)"/>)svg") << "the value stroke=\"url(#a)\"";
    QTest::newRow("a miter limit") << svg(R"svg(<path d="M0,0 H8" stroke="#000000" stroke-miterlimit="2"/>)svg") << "the attribute stroke-miterlimit=\"2\" of <path>";
    QTest::newRow("a short colour") << svg(R"svg(<circle r="2" fill="#000"/>)svg") << "the value fill=\"#000\"";
    QTest::newRow("square caps") << svg(R"svg(<path d="M0,0 H8" stroke="#000000" stroke-linecap="square"/>)svg") << "the value stroke-linecap=\"square\"";
    QTest::newRow("text") << svg(R"svg(<text y="8">Ракия</text>)svg") << "the element <text>";
    QTest::newRow("broken XML") << svg(R"svg(<circle r="2">)svg") << "4: Opening and ending tag mismatch";
    // clang-format on
}

void VectorArtTest::namesWhatItDoesNotDraw() {
    QFETCH(QByteArray, svg);
    QFETCH(QString, named);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^picture:")));
    const TVectorArt art(svg, QStringLiteral("picture"));
    QVERIFY(!art.IsValid());
    QVERIFY2(art.Error().startsWith(QStringLiteral("picture:")), qPrintable(art.Error()));
    QVERIFY2(art.Error().contains(named), qPrintable(art.Error()));
    const QImage drawn = Drawn(art, QSize(32, 32));
    QImage nothing(drawn.size(), drawn.format());
    nothing.fill(Qt::transparent);
    QCOMPARE(drawn, nothing);
}

void VectorArtTest::iconIsDrawnAtDevicePixels_data() {
    QTest::addColumn<qreal>("ratio");
    // clang-format off
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("125 %") << 1.25;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("200 %") << 2.0;
    // clang-format on
}

// Sharp at every scale: drawn for the device pixels, never a small drawing enlarged, whether
// it is asked for as a pixmap or painted.
void VectorArtTest::iconIsDrawnAtDevicePixels() {
    QFETCH(qreal, ratio);
    const QString file = Resources + QStringLiteral("/icons/Rakia_Voda.svg");
    const QIcon icon(new TVectorIcon(file));
    const QSize pixels = QSize(32, 32) * ratio;
    const QImage expected = Drawn(TVectorArt(file), pixels);

    const QPixmap asked = icon.pixmap(QSize(32, 32), ratio);
    QCOMPARE(asked.size(), pixels);
    QCOMPARE(asked.devicePixelRatio(), ratio);
    QCOMPARE(Compare(asked.toImage().convertToFormat(QImage::Format_ARGB32), expected).pixels, 0);

    QImage painted(pixels, QImage::Format_ARGB32_Premultiplied);
    painted.setDevicePixelRatio(ratio);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    icon.paint(&painter, QRect(0, 0, 32, 32));
    painter.end();
    QCOMPARE(Compare(painted.convertToFormat(QImage::Format_ARGB32), expected).pixels, 0);
}

QTEST_MAIN(VectorArtTest)
#include "VectorArtTest.moc"
