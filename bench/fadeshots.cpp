// Pictures of the main window's cross-fade, to check by eye that it still looks smooth:
//   fadeshots OUTPUT_DIR [STEPS]
// Writes fade-strip.png (the picture at nine moments of one pass, from the start picture to
// the stop picture), fade-middle.png (the picture half way, in the device pixels of the
// screen) and fade-detail.png (the neck of the bottle from it, each device pixel drawn as 3 x 3,
// to judge its sharpness under QT_SCALE_FACTOR=2). Then goes through one pass in
// STEPS steps (by default the steps the animation shows) and prints how far any pixel moves
// from one step to the next: the largest change of a colour channel, the share of pixel
// changes of at most 3 levels, and the largest colour difference ΔE (CIE 1976, in CIELAB),
// against the 2.3 that a person can just tell apart side by side. Run it with
// QT_QPA_PLATFORM=offscreen.
#include "app/Startup.h"
#include "app/UFadeImage.h"
#include "app/URakiaMain.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The picture as the window shows it, over the window's background.
QImage PictureAt(TFadeImage* image, qreal t) {
    image->SetFade(t);
    const QRect picture = image->PictureRect();
    QWidget* window = image->window();
    return window->grab(QRect(image->mapTo(window, picture.topLeft()), picture.size()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

struct Lab {
    double l, a, b;
};

// sRGB (D65) to CIELAB.
Lab ToLab(QRgb pixel) {
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table{};
        for (int level = 0; level < 256; ++level) {
            const double c = level / 255.0;
            table[level] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    const double r = linear[qRed(pixel)], g = linear[qGreen(pixel)], b = linear[qBlue(pixel)];
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) {
        return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The smallest colour difference that a person can tell apart, side by side.
constexpr double JustNoticeable = 2.3;

struct Change {
    int largestLevels = 0;
    double largestDeltaE = 0;
    long long pixelChanges = 0, smallChanges = 0, unseenChanges = 0;

    void Add(const QImage& from, const QImage& to) {
        for (int y = 0; y < from.height(); ++y) {
            const auto* rowA = reinterpret_cast<const QRgb*>(from.constScanLine(y));
            const auto* rowB = reinterpret_cast<const QRgb*>(to.constScanLine(y));
            for (int x = 0; x < from.width(); ++x) {
                if (rowA[x] == rowB[x])
                    continue;
                const int levels = std::max({std::abs(qRed(rowA[x]) - qRed(rowB[x])),
                                             std::abs(qGreen(rowA[x]) - qGreen(rowB[x])),
                                             std::abs(qBlue(rowA[x]) - qBlue(rowB[x]))});
                const Lab a = ToLab(rowA[x]), b = ToLab(rowB[x]);
                largestLevels = std::max(largestLevels, levels);
                const double deltaE = std::hypot(a.l - b.l, a.a - b.a, a.b - b.b);
                largestDeltaE = std::max(largestDeltaE, deltaE);
                unseenChanges += deltaE < JustNoticeable;
                ++pixelChanges;
                smallChanges += levels <= 3;
            }
        }
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    out.mkpath(QStringLiteral("."));
    ApplyStyle();
    CreateForms();
    FrmRakiaMain->Show();
    QTest::qWait(100);
    FrmRakiaMain->BitmapAnimation1->stop();
    const int steps =
        argc > 2 ? std::max(1, std::atoi(argv[2])) : FrmRakiaMain->BitmapAnimation1->Steps();
    TFadeImage* image = FrmRakiaMain->Image1;

    Change change;
    int changedSteps = 0;
    QImage previous = PictureAt(image, 0);
    for (int step = 1; step <= steps; ++step) {
        const QImage next = PictureAt(image, qreal(step) / steps);
        changedSteps += next != previous;
        change.Add(previous, next);
        previous = next;
    }
    std::printf("%d steps a pass, %d of them change the picture; from one step to the next a "
                "colour channel changes by at most %d of 255 levels, by 1 to 3 levels in %.2f %% "
                "of the pixel changes; the colour difference is below ΔE %.1f (CIE 1976) in "
                "%.2f %% of them, the largest ΔE %.2f\n",
                steps, changedSteps, change.largestLevels,
                100.0 * double(change.smallChanges) / double(std::max(1LL, change.pixelChanges)),
                JustNoticeable,
                100.0 * double(change.unseenChanges) / double(std::max(1LL, change.pixelChanges)),
                change.largestDeltaE);

    constexpr int Frames = 9, Thumb = 200;
    QImage strip(Frames * Thumb, Thumb, QImage::Format_RGB32);
    QPainter painter(&strip);
    for (int frame = 0; frame < Frames; ++frame)
        painter.drawImage(QRect(frame * Thumb, 0, Thumb, Thumb),
                          PictureAt(image, qreal(frame) / (Frames - 1)));
    painter.end();
    const QImage middle = PictureAt(image, 0.5);
    const QRect neck(middle.width() * 3 / 8, 0, middle.width() / 4, middle.height() / 6);
    const QImage detail =
        middle.copy(neck).scaled(neck.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const bool saved = strip.save(out.filePath(QStringLiteral("fade-strip.png"))) &&
                       middle.save(out.filePath(QStringLiteral("fade-middle.png"))) &&
                       detail.save(out.filePath(QStringLiteral("fade-detail.png")));
    return saved ? 0 : 1;
}
