#include "app/frame/UFadeImage.h"

#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// 10 frames a second. The two shapes differ on screen by at most 190 of 255 levels in any
// colour channel (the tint's green over the dark window), so a 10-second pass in 100 steps
// moves a pixel by 1 to 3 levels a step (a few antialiased edge pixels by up to 5): too little
// to see as a jump. Each frame costs a
// fixed round of repaint, copy to the screen and wake-ups however small its area, so frames
// are what idle time is made of, and 25 would cost two and a half times as much for no
// difference a person can see.
constexpr int FrameMilliseconds = 100;

// Naming the format spares the reader from loading every image plugin to ask about it.
void ReadAsPng(QImageReader& reader) {
    reader.setFormat("png");
    reader.setAutoDetectImageFormat(false);
}

// The shape of a PNG file: its alpha channel.
QImage ReadShape(const QString& file) {
    QImageReader reader(file);
    ReadAsPng(reader);
    return reader.read().convertToFormat(QImage::Format_Alpha8);
}

// The size of a PNG file, from its header alone.
QSize ReadSize(const QString& file) {
    QImageReader reader(file);
    ReadAsPng(reader);
    return reader.size();
}

// The rectangle around every pixel that either image covers; the pixels that both leave
// transparent are the only ones that never change during the fade. One rectangle rather than
// the exact shapes: the painter and the copy to the screen take their fast paths only for a
// rectangular area, and lose more on a complex one than its smaller area saves.
QRect Covered(const QImage& a, const QImage& b) {
    int left = a.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        int first = 0;
        while (first < a.width() && (rowA[first] | rowB[first]) == 0)
            ++first;
        if (first == a.width())
            continue;
        int last = a.width() - 1;
        while ((rowA[last] | rowB[last]) == 0)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0)
            top = y;
        bottom = y;
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

TFadeImage::TFadeImage(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TFadeImage::SetPictures(const QString& startFile, const QString& stopFile,
                             const QColor& colour) {
    start_ = Picture();
    start_.file = startFile;
    stop_ = Picture();
    stop_.file = stopFile;
    size_ = ReadSize(startFile);
    colour_ = colour;
    PlacePicture();
    update();
}

void TFadeImage::SetFade(qreal t) {
    if (t == fade_)
        return;
    fade_ = t;
    update(FadingRect());
}

QRect TFadeImage::FadingRect() const {
    if (!IsScaled(start_) || !IsScaled(stop_))
        return pictureRect_;
    return fading_.translated(pictureRect_.topLeft());
}

void TFadeImage::paintEvent(QPaintEvent*) {
    if (pictureRect_.isEmpty())
        return;
    // The painter is already clipped to the area being repainted.
    QPainter painter(this);
    if (fade_ < 1) {
        Prepare(start_);
        painter.setOpacity(1 - fade_);
        painter.drawPixmap(pictureRect_.topLeft() + start_.offset, start_.scaled);
    }
    if (fade_ > 0) {
        Prepare(stop_);
        painter.setOpacity(fade_);
        painter.drawPixmap(pictureRect_.topLeft() + stop_.offset, stop_.scaled);
    }
}

void TFadeImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlacePicture();
}

void TFadeImage::PlacePicture() {
    if (size_.isEmpty() || width() <= 0 || height() <= 0) {
        pictureRect_ = QRect();
        return;
    }
    pictureRect_ = QRect(QPoint(0, 0), size_.scaled(size(), Qt::KeepAspectRatio));
    pictureRect_.moveCenter(rect().center());
}

bool TFadeImage::IsScaled(const Picture& picture) const {
    return picture.scaledFor == pictureRect_.size() && picture.scaledRatio == devicePixelRatioF();
}

void TFadeImage::Prepare(Picture& picture) {
    if (IsScaled(picture))
        return;
    if (!picture.read) {
        picture.shape = ReadShape(picture.file);
        picture.read = true;
    }
    const qreal ratio = devicePixelRatioF();
    picture.scaledFor = pictureRect_.size();
    picture.scaledRatio = ratio;
    picture.scaled = QPixmap();
    picture.offset = QPoint();
    if (picture.shape.isNull())
        return;
    // Both shapes take the start picture's place and size, whatever their own.
    QImage image =
        picture.shape
            .scaled(pictureRect_.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter tint(&image);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(image.rect(), colour_);
    tint.end();
    picture.scaled = QPixmap::fromImage(std::move(image));
    picture.scaled.setDevicePixelRatio(ratio);

    if (IsScaled(start_) && IsScaled(stop_)) {
        if (start_.scaled.isNull() || stop_.scaled.isNull()) {
            fading_ = QRect(QPoint(0, 0), pictureRect_.size());
            return;
        }
        const QRect covered = Covered(start_.scaled.toImage(), stop_.scaled.toImage());
        fading_ = QRectF(covered.x() / ratio, covered.y() / ratio, covered.width() / ratio,
                         covered.height() / ratio)
                      .toAlignedRect();
        // Nothing outside that rectangle is ever drawn, so only that part is kept: most of
        // the memory of the two pictures.
        const QRect crop =
            QRect(fading_.topLeft() * ratio, fading_.size() * ratio) & start_.scaled.rect();
        for (Picture* both : {&start_, &stop_}) {
            both->scaled = both->scaled.copy(crop);
            both->scaled.setDevicePixelRatio(ratio);
            both->offset = fading_.topLeft();
        }
    }
}

TBitmapAnimation::TBitmapAnimation(TFadeImage* target, int passMilliseconds, QObject* parent)
    : QObject(parent)
    , target_(target)
    , pass_(passMilliseconds) {
    timer_.setInterval(FrameMilliseconds);
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &TBitmapAnimation::Tick);
}

void TBitmapAnimation::Start() {
    clock_.start();
    lastLevel_ = -1;
    timer_.start();
    Tick();
}

void TBitmapAnimation::Stop() {
    timer_.stop();
}

qreal TBitmapAnimation::FadeAt(qint64 elapsedMilliseconds, int passMilliseconds) {
    const qint64 period = 2 * qint64(passMilliseconds);
    const qint64 phase = elapsedMilliseconds % period;
    const qint64 forward = phase <= passMilliseconds ? phase : period - phase;
    return qreal(forward) / passMilliseconds;
}

void TBitmapAnimation::Tick() {
    const qreal t = FadeAt(clock_.elapsed(), pass_);
    const int steps = std::max(1, pass_ / FrameMilliseconds);
    const int level = int(std::lround(t * steps));
    if (level == lastLevel_)
        return;
    lastLevel_ = level;
    target_->SetFade(qreal(level) / steps);
}
