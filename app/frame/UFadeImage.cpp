#include "app/frame/UFadeImage.h"

#include "app/frame/UVisibilityWatch.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace {

// 10 frames a second. The two shapes differ on screen by at most 190 of 255 levels in any
// colour channel (the tint's green over the dark window), so a 10-second pass in 100 steps
// moves a pixel by 1 to 3 levels a step (a few antialiased edge pixels by up to 5): too little
// to see as a jump. Each frame costs a fixed round of repaint, copy to the screen and wake-ups
// however small its area, so frames are what idle time is made of, and 25 would cost two and
// a half times as much for no difference a person can see.
constexpr int FrameMilliseconds = 100;

// The rectangle around every pixel that the image covers.
QRect CoveredPixels(const QImage& image) {
    int left = image.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && row[first] == 0)
            ++first;
        if (first == image.width())
            continue;
        int last = image.width() - 1;
        while (row[last] == 0)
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

TFadeImage::~TFadeImage() = default;

void TFadeImage::SetPictures(const QString& startFile, const QString& stopFile,
                             const QColor& colour) {
    start_ = Picture();
    start_.file = startFile;
    stop_ = Picture();
    stop_.file = stopFile;
    // Parsing the start image gives its size, and it is needed for the first paint anyway.
    start_.source = std::make_unique<QSvgRenderer>(startFile);
    size_ = start_.source->isValid() ? start_.source->defaultSize() : QSize();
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

QRectF TFadeImage::Covered(const Picture& picture) const {
    if (picture.rendered.isNull())
        return QRectF();
    return QRectF(picture.offset, picture.rendered.deviceIndependentSize());
}

QRect TFadeImage::FadingRect() const {
    if (!IsRendered(start_) || !IsRendered(stop_))
        return pictureRect_;
    return (Covered(start_) | Covered(stop_)).translated(pictureRect_.topLeft()).toAlignedRect();
}

void TFadeImage::paintEvent(QPaintEvent*) {
    if (pictureRect_.isEmpty())
        return;
    // The painter is already clipped to the area being repainted.
    QPainter painter(this);
    const auto draw = [&](Picture& picture, qreal opacity) {
        Prepare(picture);
        if (picture.rendered.isNull())
            return;
        painter.setOpacity(opacity);
        painter.drawPixmap(pictureRect_.topLeft() + picture.offset, picture.rendered);
    };
    if (fade_ < 1)
        draw(start_, 1 - fade_);
    if (fade_ > 0)
        draw(stop_, fade_);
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

bool TFadeImage::IsRendered(const Picture& picture) const {
    return picture.renderedFor == pictureRect_.size() &&
           picture.renderedRatio == devicePixelRatioF();
}

void TFadeImage::Prepare(Picture& picture) {
    if (IsRendered(picture))
        return;
    const qreal ratio = devicePixelRatioF();
    picture.renderedFor = pictureRect_.size();
    picture.renderedRatio = ratio;
    picture.rendered = QPixmap();
    picture.offset = QPointF();
    if (!picture.source)
        picture.source = std::make_unique<QSvgRenderer>(picture.file);
    if (!picture.source->isValid())
        return;
    // Both shapes take the start picture's place and size, whatever their own.
    const QSize pixels = (QSizeF(pictureRect_.size()) * ratio).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.source->render(&painter, QRectF(QPointF(0, 0), pixels));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour_);
    painter.end();
    // Nothing outside the shape is ever drawn, so only the part that it covers is kept: most
    // of the memory of the picture.
    const QRect covered = CoveredPixels(image);
    if (covered.isEmpty())
        return;
    picture.rendered = QPixmap::fromImage(image.copy(covered));
    picture.rendered.setDevicePixelRatio(ratio);
    picture.offset = QPointF(covered.topLeft()) / ratio;
}

TBitmapAnimation::TBitmapAnimation(TFadeImage* target, int passMilliseconds, QObject* parent)
    : QObject(parent)
    , target_(target)
    , sight_(new TVisibilityWatch(target))
    , pass_(passMilliseconds) {
    timer_.setInterval(FrameMilliseconds);
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &TBitmapAnimation::Tick);
    connect(sight_, &TVisibilityWatch::SeenChanged, this, &TBitmapAnimation::FollowSight);
}

void TBitmapAnimation::Start() {
    timer_.stop();
    started_ = true;
    before_ = 0;
    lastLevel_ = -1;
    target_->SetFade(0);
    if (sight_->IsSeen())
        Resume();
}

void TBitmapAnimation::Stop() {
    Pause();
    started_ = false;
}

qint64 TBitmapAnimation::Elapsed() const {
    return before_ + (timer_.isActive() ? clock_.elapsed() : 0);
}

void TBitmapAnimation::FollowSight(bool seen) {
    if (!started_)
        return;
    if (seen)
        Resume();
    else
        Pause();
}

void TBitmapAnimation::Resume() {
    if (timer_.isActive())
        return;
    clock_.start();
    timer_.start();
    Tick();
}

void TBitmapAnimation::Pause() {
    if (!timer_.isActive())
        return;
    before_ += clock_.elapsed();
    timer_.stop();
}

qreal TBitmapAnimation::FadeAt(qint64 elapsedMilliseconds, int passMilliseconds) {
    const qint64 period = 2 * qint64(passMilliseconds);
    const qint64 phase = elapsedMilliseconds % period;
    const qint64 forward = phase <= passMilliseconds ? phase : period - phase;
    return qreal(forward) / passMilliseconds;
}

void TBitmapAnimation::Tick() {
    const qreal t = FadeAt(Elapsed(), pass_);
    const int steps = std::max(1, pass_ / FrameMilliseconds);
    const int level = int(std::lround(t * steps));
    if (level == lastLevel_)
        return;
    lastLevel_ = level;
    target_->SetFade(qreal(level) / steps);
}
