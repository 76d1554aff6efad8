// Pictures of the main window's cross-fade, to check by eye that it still looks smooth:
//   fadeshots OUTPUT_DIR [STEPS]
// Writes fade-strip.png (the picture at nine moments of one pass, from the start picture to
// the stop picture) and prints the largest change of any colour channel of any pixel from one
// step of the animation to the next: STEPS steps per pass, 100 by default, which is what the
// animation shows (10 frames a second over a 10-second pass). Run it with
// QT_QPA_PLATFORM=offscreen.
#include "app/Startup.h"
#include "app/frame/UFadeImage.h"
#include "app/URakiaMain.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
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

int LargestChange(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            largest = std::max({largest, std::abs(qRed(rowA[x]) - qRed(rowB[x])),
                                std::abs(qGreen(rowA[x]) - qGreen(rowB[x])),
                                std::abs(qBlue(rowA[x]) - qBlue(rowB[x]))});
    }
    return largest;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    out.mkpath(QStringLiteral("."));
    const int steps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    ApplyStyle();
    CreateForms();
    FrmRakiaMain->Show();
    QTest::qWait(100);
    FrmRakiaMain->BitmapAnimation1->Stop();
    TFadeImage* image = FrmRakiaMain->Image1;

    int largest = 0, changed = 0;
    QImage previous = PictureAt(image, 0);
    for (int step = 1; step <= steps; ++step) {
        const QImage next = PictureAt(image, qreal(step) / steps);
        const int change = LargestChange(previous, next);
        largest = std::max(largest, change);
        changed += change > 0;
        previous = next;
    }
    std::printf("%d steps a pass, %d of them change the picture; the largest change of a "
                "colour channel from one step to the next is %d of 255\n",
                steps, changed, largest);

    constexpr int Frames = 9, Thumb = 200;
    QImage strip(Frames * Thumb, Thumb, QImage::Format_RGB32);
    QPainter painter(&strip);
    for (int frame = 0; frame < Frames; ++frame)
        painter.drawImage(QRect(frame * Thumb, 0, Thumb, Thumb),
                          PictureAt(image, qreal(frame) / (Frames - 1)));
    painter.end();
    return strip.save(out.filePath(QStringLiteral("fade-strip.png"))) ? 0 : 1;
}
