#include "app/UFadeImage.h"

#include "app/UVisibilityWatch.h"
#include "frame/UVectorArt.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// A step every 200 ms: 50 steps in a 10-second pass. The two shapes differ on screen by at most
// 190 of 255 levels in any colour channel (the tint's green over the dark window), so a step
// moves a pixel that a shape covers wholly by at most 4 levels, a colour difference of at most
// 2.0 (CIE 1976), below the 2.3 that a person can just tell apart even side by side; only a few
// single pixels of the antialiased outline move by more (up to 5 levels, 2.6), too small a spot
// for that threshold. Every frame costs a fixed round of repaint, copy to the screen and
// wake-ups however small its area, so frames are what the idle time is made of: 66 steps a pass
// cost a third more, and 100 steps twice as much, for no difference a person can see.
constexpr int FrameMilliseconds = 200;

// The rectangle around every pixel that the coverage (alpha only) covers at all.
QRect CoveredPixels(const QImage& coverage) {
    int left = coverage.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar* row = coverage.constScanLine(y);
        int first = 0;
        while (first < coverage.width() && row[first] == 0)
            ++first;
        if (first == coverage.width())
            continue;
        int last = coverage.width() - 1;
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

// How much of what lies beneath a shape of the given opacity it leaves uncovered, by the
// shape's cover of a pixel.
std::array<float, 256> LeftUncovered(float opacity) {
    std::array<float, 256> left{};
    for (int cover = 0; float& share : left)
        share = 1 - float(cover++) / 255 * opacity;
    return left;
}

// The device pixels grown out to whole pixels of the widget, where the pixel ratio lets a widget
// pixel be whole device pixels, and kept within the picture's own.
QRect OutToWidgetPixels(const QRect& pixels, qreal ratio, const QSize& picture) {
    if (pixels.isEmpty())
        return pixels;
    // The widget pixels that the device pixels touch, then the device pixels that those touch.
    const QRect widget =
        QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio).toAlignedRect();
    const QRect grown =
        QRectF(QPointF(widget.topLeft()) * ratio, QSizeF(widget.size()) * ratio).toAlignedRect();
    return grown & QRect(QPoint(0, 0), picture);
}

// Rendering the shapes and finding the runs leaves the heap with far more freed than the runs
// keep, and glibc gives the system back only what is freed at the heap's top: the rest stayed
// with the program for as long as it ran (a fifth of a megabyte), though nothing reuses it once
// the picture is drawn.
void GiveBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

TFadeImage::TFadeImage(QWidget* parent)
    : QWidget(parent) {
    PaintAlone();
}

void TFadeImage::PaintAlone() {
    // The picture is drawn together with what lies behind it, so the window beneath need not
    // be painted first at every step. A style sheet takes this away from every widget that a
    // rule of it matches without an opaque background (as a rule for all widgets does) each
    // time it polishes the widget, so it is said again after every polish.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool TFadeImage::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish)
        PaintAlone();
    return handled;
}

TFadeImage::~TFadeImage() = default;

void TFadeImage::SetPictures(const QString& startFile, const QString& stopFile,
                             const QColor& colour) {
    start_ = Shape();
    start_.file = startFile;
    stop_ = Shape();
    stop_.file = stopFile;
    // Parsing the start image gives its size, and it is needed for the first paint anyway.
    start_.source = std::make_unique<TVectorArt>(startFile);
    size_ = start_.source->IsValid() ? start_.source->DefaultSize() : QSize();
    colour_ = colour;
    shadedFade_ = -1;
    PlacePicture();
    update();
}

void TFadeImage::SetFade(qreal t) {
    if (t == fade_)
        return;
    fade_ = t;
    // Drawn at once, rather than at the next turn of the event loop: a step of the fade then
    // wakes the program once, not twice.
    repaint(FadingRegion());
}

QRegion TFadeImage::FadingRegion() const {
    if (!IsRendered(start_) || !IsRendered(stop_) || cut_.isEmpty())
        return pictureRect_;
    // Qt repaints from the device pixel nearest to each edge of a rectangle, and the cut is
    // painted from the one nearest to the picture's corner: grown out to whole pixels of the
    // widget, each rectangle holds every device pixel of its part of the cut.
    const qreal ratio = devicePixelRatioF();
    QRegion region;
    for (const QRect& part : changing_)
        region +=
            QRectF(QPointF(part.topLeft() + cut_.topLeft()) / ratio, QSizeF(part.size()) / ratio)
                .translated(pictureRect_.topLeft())
                .toAlignedRect();
    return region;
}

QColor TFadeImage::Background() const {
    const QWidget* behind = parentWidget() ? parentWidget() : this;
    return behind->palette().color(behind->backgroundRole());
}

void TFadeImage::paintEvent(QPaintEvent* event) {
    if (!pictureRect_.isEmpty())
        Prepare();
    // The painter is already clipped to the area being repainted.
    QPainter painter(this);
    // Painted in the device's own pixels. At a scale that splits a pixel of the widget among
    // device pixels unevenly (125, 150, 175 %), the widget's coordinates, and the place of the
    // widget in its window, fall between device pixels: bands placed there were stretched onto
    // them, one losing a row at its seam with the next, the last repeating a row beyond it.
    const QTransform toDevice = painter.deviceTransform();
    painter.setWorldTransform(toDevice.inverted());
    // The cut from the device pixel nearest to the picture's corner, and the background
    // around it: every pixel of the area is painted, by the one or the other.
    const QRect cut =
        pictureRect_.isEmpty()
            ? QRect()
            : cut_.translated(toDevice.map(QPointF(pictureRect_.topLeft())).toPoint());
    // A step repaints a few rectangles around the shapes, each drawn alone: of the rectangle
    // around them all, a third is what neither covers, which the fade leaves as it is.
    for (const QRect& part : event->region()) {
        const QRect area = toDevice.mapRect(QRectF(part)).toAlignedRect();
        for (const QRect& rect : QRegion(area) - cut)
            painter.fillRect(rect, Background());
        const QRect wanted = cut & area;
        if (wanted.isEmpty())
            continue;
        UpdateShades();
        DrawByBands(painter, cut.topLeft(), wanted);
    }
}

void TFadeImage::DrawByBands(QPainter& painter, const QPoint& cutCorner, const QRect& wanted) {
    // A band of rows small enough to stay in the cache, and to be given back with the heap.
    constexpr int BandBytes = 64 * 1024;
    const int bandRows = std::clamp(BandBytes / std::max(1, cut_.width() * 4), 1, cut_.height());
    // Drawn one to one onto device pixels (paintEvent), so of no pixel ratio of its own.
    if (band_.size() != QSize(cut_.width(), bandRows))
        band_ = QImage(cut_.width(), bandRows, QImage::Format_RGB32);
    const int from = wanted.left() - cutCorner.x();
    const int to = from + wanted.width();
    const int end = wanted.bottom() + 1 - cutCorner.y();
    for (int row = wanted.top() - cutCorner.y(); row < end; row += band_.height()) {
        const int rows = std::min(band_.height(), end - row);
        for (int y = 0; y < rows; ++y)
            DrawRow(row + y, from, to, reinterpret_cast<QRgb*>(band_.scanLine(y)));
        painter.drawImage(wanted.left(), cutCorner.y() + row, band_, 0, 0, to - from, rows);
    }
}

void TFadeImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlacePicture();
}

void TFadeImage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::ParentChange)
        shadedFade_ = -1;
    if (event->type() == QEvent::StyleChange)
        PaintAlone();
}

void TFadeImage::PlacePicture() {
    if (size_.isEmpty() || width() <= 0 || height() <= 0) {
        pictureRect_ = QRect();
        return;
    }
    pictureRect_ = QRect(QPoint(0, 0), size_.scaled(size(), Qt::KeepAspectRatio));
    pictureRect_.moveCenter(rect().center());
}

bool TFadeImage::IsRendered(const Shape& shape) const {
    return shape.renderedFor == pictureRect_.size() && shape.renderedRatio == devicePixelRatioF();
}

void TFadeImage::Render(Shape& shape) {
    if (IsRendered(shape))
        return;
    const qreal ratio = devicePixelRatioF();
    shape.renderedFor = pictureRect_.size();
    shape.renderedRatio = ratio;
    shape.coverage = QImage();
    shape.cut = QRect();
    if (!shape.source)
        shape.source = std::make_unique<TVectorArt>(shape.file);
    if (!shape.source->IsValid())
        return;
    // Both shapes take the start picture's place and size, whatever their own.
    const QSize pixels = (QSizeF(pictureRect_.size()) * ratio).toSize();
    // Only the coverage is looked at, so it is all that is painted: a quarter of the bytes to
    // clear and none to convert, which in a browser is most of the first frame's picture.
    QImage coverage(pixels, QImage::Format_Alpha8);
    coverage.fill(0);
    QPainter painter(&coverage);
    shape.source->Render(&painter, QRectF(QPointF(0, 0), pixels));
    painter.end();
    // Nothing outside the shape ever changes, so only the part that it covers is kept.
    shape.cut = CoveredPixels(coverage);
    if (!shape.cut.isEmpty())
        shape.coverage = coverage.copy(shape.cut);
}

void TFadeImage::Prepare() {
    const qreal ratio = devicePixelRatioF();
    if (pictureRect_.size() != runsFor_ || ratio != runsRatio_) {
        // Shapes of another size are of no use, even where the size comes back to theirs:
        // what the runs hold of them is let go.
        start_.renderedFor = stop_.renderedFor = QSize();
        runsFor_ = pictureRect_.size();
        runsRatio_ = ratio;
        runsOf_ = 0;
    }
    if (fade_ < 1)
        Render(start_);
    if (fade_ > 0)
        Render(stop_);
    const int shown = (IsRendered(start_) ? 1 : 0) | (IsRendered(stop_) ? 2 : 0);
    if (shown == runsOf_)
        return;
    runsOf_ = shown;
    FindRuns();
}

void TFadeImage::FindRuns() {
    QList<Shape*> shown;
    for (Shape* shape : {&start_, &stop_})
        if (IsRendered(*shape) && !shape->cut.isEmpty())
            shown.append(shape);
    cut_ = QRect();
    for (const Shape* shape : shown)
        cut_ |= shape->cut;
    // Where the cut ends inside a pixel of the widget, the rest of that pixel is background, and
    // drawing it with the runs (as cover 0) spares a step painting a strip of background around
    // the cut a few device pixels at a time.
    const qreal ratio = devicePixelRatioF();
    cut_ = OutToWidgetPixels(cut_, ratio, (QSizeF(pictureRect_.size()) * ratio).toSize());
    // A shape's cover along a row of the cut, 0 where it is not shown or does not reach: read a
    // row at a time, since the first frame waits for the runs of the start shape, and at a pixel
    // ratio of 2 the cut has a quarter of a million pixels.
    std::vector<uchar> startRow(std::size_t(std::max(0, cut_.width())));
    std::vector<uchar> stopRow(startRow.size());
    const auto readRow = [&](const Shape& shape, int y, std::vector<uchar>& row) {
        std::fill(row.begin(), row.end(), uchar(0));
        const int left = std::max(shape.cut.left(), cut_.left());
        const int right = std::min(shape.cut.right(), cut_.right());
        if (!shown.contains(&shape) || y < shape.cut.top() || y > shape.cut.bottom() ||
            left > right)
            return;
        const uchar* pixels = shape.coverage.constScanLine(y - shape.cut.top());
        std::copy_n(pixels + (left - shape.cut.left()), right - left + 1,
                    row.begin() + (left - cut_.left()));
    };
    // Each pair's index by its covers, while the runs are found.
    constexpr quint32 NoPair = 0xffffffff;
    std::vector<quint32> pairIndex(256 * 256, NoPair);
    const auto pairOf = [&](uchar start, uchar stop) {
        quint32& index = pairIndex[std::size_t(start) << 8 | stop];
        if (index == NoPair) {
            index = quint32(pairs_.size());
            pairs_.emplace_back(start, stop);
        }
        return quint16(index);
    };
    runs_.clear();
    rowRuns_.clear();
    pairs_.clear();
    shadedFade_ = -1;
    for (int y = cut_.top(); y <= cut_.bottom(); ++y) {
        rowRuns_.push_back(quint32(runs_.size()));
        readRow(start_, y, startRow);
        readRow(stop_, y, stopRow);
        for (std::size_t x = 0; x < startRow.size(); ++x) {
            const uchar start = startRow[x], stop = stopRow[x];
            if (x > 0 && start == startRow[x - 1] && stop == stopRow[x - 1])
                ++runs_.back().length;
            else
                runs_.push_back({1, pairOf(start, stop)});
        }
    }
    rowRuns_.push_back(quint32(runs_.size()));
    runs_.shrink_to_fit();
    pairs_.shrink_to_fit();
    FindChanging();
    // The runs say all that the shapes do; once both are in them, the shapes are not needed
    // until the size changes.
    if (shown.size() == 2) {
        for (Shape* shape : shown)
            shape->coverage = QImage();
        GiveBackFreedMemory();
    }
}

void TFadeImage::FindChanging() {
    changing_.clear();
    // What neither shape covers keeps the background at every step. Bands of a sixteenth of
    // the cut's height follow the outline closely enough to leave out most of it, in a few
    // rectangles: each costs a round of drawing and of copying to the screen.
    constexpr int Bands = 16;
    const auto bare = std::find(pairs_.cbegin(), pairs_.cend(), std::pair<uchar, uchar>(0, 0));
    const auto bareIndex = quint16(bare - pairs_.cbegin());
    const int bandRows = std::max(1, (cut_.height() + Bands - 1) / Bands);
    for (int top = 0; top < cut_.height(); top += bandRows) {
        const int bottom = std::min(top + bandRows, cut_.height());
        int left = cut_.width(), right = -1;
        for (int row = top; row < bottom; ++row) {
            int x = 0;
            for (auto [run, end] = RunsOfRow(row); run != end; x += (run++)->length) {
                if (run->pair == bareIndex && bare != pairs_.cend())
                    continue;
                left = std::min(left, x);
                right = std::max(right, x + run->length - 1);
            }
        }
        if (right < 0)
            continue;
        const QRect band(QPoint(left, top), QPoint(right, bottom - 1));
        QRect* last = changing_.empty() ? nullptr : &changing_.back();
        if (last && last->left() == band.left() && last->right() == band.right() &&
            last->bottom() + 1 == band.top())
            last->setBottom(band.bottom());
        else
            changing_.push_back(band);
    }
}

void TFadeImage::UpdateShades() {
    const QRgb background = Background().rgb();
    if (shadedFade_ == fade_ && shadedBackground_ == background)
        return;
    shadedFade_ = fade_;
    shadedBackground_ = background;
    // Both shapes have one colour, and two layers of one colour make one layer of that colour
    // that leaves uncovered only what both leave uncovered: it covers 1 - (1 - a (1 - t))
    // (1 - b t) of a pixel that the start shape covers by a and the stop shape by b. So each
    // pixel is the background blended once towards that colour, looked up by its cover, and
    // is rounded once: no step of the fade moves it by more than a step of the cover does.
    std::array<QRgb, 256> shades{};
    for (int cover = 0; auto& shade : shades) {
        const auto blend = [cover](int under, int over) {
            return (under * (255 - cover) + over * cover + 127) / 255;
        };
        shade =
            qRgb(blend(qRed(background), colour_.red()), blend(qGreen(background), colour_.green()),
                 blend(qBlue(background), colour_.blue()));
        ++cover;
    }
    const std::array<float, 256> startLeaves = LeftUncovered(float(1 - fade_));
    const std::array<float, 256> stopLeaves = LeftUncovered(float(fade_));
    pairColours_.resize(pairs_.size());
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        const float left = startLeaves[pairs_[i].first] * stopLeaves[pairs_[i].second];
        // The cover of both together is a level of 0 to 255, like each shape's own.
        pairColours_[i] = shades[uchar((1 - left) * 255 + 0.5f)];
    }
}

std::pair<TFadeImage::RunIterator, TFadeImage::RunIterator> TFadeImage::RunsOfRow(int row) const {
    // A row's runs end where the next row's begin.
    return {runs_.cbegin() + std::ptrdiff_t(rowRuns_[std::size_t(row)]),
            runs_.cbegin() + std::ptrdiff_t(rowRuns_[std::size_t(row) + 1])};
}

void TFadeImage::DrawRow(int row, int from, int to, QRgb* out) const {
    auto [run, end] = RunsOfRow(row);
    int x = 0;
    while (run != end && x + run->length <= from)
        x += (run++)->length;
    // Of the first run drawn, the pixels before `from` are left out.
    int skip = from - x;
    for (int left = to - from; run != end && left > 0; ++run) {
        const int length = std::min(run->length - skip, left);
        skip = 0;
        left -= length;
        const QRgb colour = pairColours_[run->pair];
        // Most runs are the few pixels of an edge, where a loop made for long runs spends
        // more on starting than on filling.
        if (length <= 4) {
            for (int i = 0; i < length; ++i)
                *out++ = colour;
        } else {
            out = std::fill_n(out, length, colour);
        }
    }
}

TBitmapAnimation::TBitmapAnimation(TFadeImage* target, int passMilliseconds, QObject* parent)
    : QTimeLine(2 * passMilliseconds, parent)
    , target_(target)
    , sight_(new TVisibilityWatch(target)) {
    setEasingCurve(QEasingCurve::Linear);
    setLoopCount(0);
    // Each step of a pass is a frame, there and back.
    setFrameRange(0, 2 * std::max(1, passMilliseconds / FrameMilliseconds));
    setUpdateInterval(FrameMilliseconds);
    connect(this, &QTimeLine::frameChanged, this, &TBitmapAnimation::ShowFrame);
    connect(sight_, &TVisibilityWatch::SeenChanged, this, &TBitmapAnimation::FollowSight);
    // Started or resumed while nobody can see the picture, it waits until someone can.
    connect(this, &QTimeLine::stateChanged, this, [this](State state) {
        if (state == Running && !sight_->IsSeen())
            setPaused(true);
    });
}

void TBitmapAnimation::ShowFrame(int frame) {
    const int steps = Steps();
    target_->SetFade(qreal(steps - std::abs(frame - steps)) / steps);
    // QTimeLine counts the time of an endless loop in an int of milliseconds since it was
    // started, which overflows after 24.8 days, and it passes the end frame only at a turn of
    // the loop. There the count starts again from the time of the new round trip (losing less
    // than a tick), and the time line forgets the loops gone by, which a later pause would
    // otherwise take for one more turn.
    if (frame == endFrame() && state() == Running)
        setCurrentTime(currentTime());
}

void TBitmapAnimation::FollowSight() {
    if (state() != NotRunning)
        setPaused(!sight_->IsSeen());
}
