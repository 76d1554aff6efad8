#include "app/UFadeImage.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {
// 25 frames a second: a 10-second pass changes the opacity by 1/255 about every 40 ms.
constexpr int FrameMilliseconds = 40;
} // namespace

TFadeImage::TFadeImage(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TFadeImage::SetPictures(const QImage& start, const QImage& stop) {
    start_ = start;
    stop_ = stop;
    ScalePictures();
    update();
}

void TFadeImage::SetFade(qreal t) {
    if (t == fade_)
        return;
    fade_ = t;
    update(pictureRect_);
}

void TFadeImage::paintEvent(QPaintEvent* event) {
    if (scaledStart_.isNull())
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (fade_ < 1) {
        painter.setOpacity(1 - fade_);
        painter.drawPixmap(pictureRect_.topLeft(), scaledStart_);
    }
    if (fade_ > 0) {
        painter.setOpacity(fade_);
        painter.drawPixmap(pictureRect_.topLeft(), scaledStop_);
    }
}

void TFadeImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ScalePictures();
}

void TFadeImage::ScalePictures() {
    if (start_.isNull() || width() <= 0 || height() <= 0) {
        scaledStart_ = scaledStop_ = QPixmap();
        pictureRect_ = QRect();
        return;
    }
    const QSize size = start_.size().scaled(this->size(), Qt::KeepAspectRatio);
    pictureRect_ = QRect(QPoint(0, 0), size);
    pictureRect_.moveCenter(rect().center());
    const qreal ratio = devicePixelRatioF();
    auto scale = [&](const QImage& image) {
        QPixmap pixmap = QPixmap::fromImage(
            image.scaled(size * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(ratio);
        return pixmap;
    };
    scaledStart_ = scale(start_);
    scaledStop_ = scale(stop_.size() == start_.size() ? stop_ : stop_.scaled(start_.size()));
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
    const int level = int(std::lround(t * 255));
    if (level == lastLevel_)
        return;
    lastLevel_ = level;
    target_->SetFade(level / 255.0);
}
