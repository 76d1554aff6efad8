#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QTimeLine>
#include <QWidget>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class TVectorArt;
class TVisibilityWatch;

// Shows a picture that cross-fades between a start and a stop image: the start image at
// opacity 1 - t and the stop image at opacity t, scaled to fit with its proportions kept and
// centred, on the background colour of the widget it lies on. The images are shapes (the
// program's vector art, TVectorArt) drawn in one colour, rendered at the device pixels they take,
// so they stay sharp at any scale.
//
// Work is done when it is first needed, and once: of the start image only its size is read
// when it is set, the rendering waits for its first paint; the stop image is read when t first
// leaves 0. Both are rendered again only when a new size is painted, not on every resize of a
// drag. Of each rendering only its coverage (alpha) is looked at, and only as far as either
// shape covers any pixel: the rows of that part are turned into runs of pixels that both shapes
// cover alike, and once both shapes are in the runs their coverage is let go. The picture is
// drawn from the runs band by band as it is painted, and never kept. A change of t repaints at
// once, and only a few rectangles around the two shapes.
class TFadeImage : public QWidget {
    Q_OBJECT
public:
    explicit TFadeImage(QWidget* parent = nullptr);
    ~TFadeImage() override;

    // The two images by file name (vector art, from the resources or from disk) and their
    // colour.
    void SetPictures(const QString& startFile, const QString& stopFile, const QColor& colour);
    // Normalised time: 0 shows the start picture, 1 the stop picture.
    void SetFade(qreal t);
    qreal Fade() const { return fade_; }
    // Where the picture is drawn, in widget coordinates.
    QRect PictureRect() const { return pictureRect_; }
    // What a change of fade repaints, in widget coordinates: a few rectangles around both
    // shapes at the size last painted, or the whole picture before both are painted at this
    // size.
    QRegion FadingRegion() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Shape {
        QString file;
        std::unique_ptr<TVectorArt> source; // read when first needed
        // How much of each pixel the shape covers (alpha only), at device pixels, cut to `cut`;
        // let go once the runs hold both shapes.
        QImage coverage;
        // Where `coverage` lies in the picture, in device pixels; empty when it covers nothing.
        QRect cut;
        // The size and pixel ratio that `coverage` and `cut` were made for.
        QSize renderedFor;
        qreal renderedRatio = 0;
    };

    // Tells Qt that a paint of the picture covers every pixel it is asked for.
    void PaintAlone();
    void PlacePicture();
    bool IsRendered(const Shape& shape) const;
    void Render(Shape& shape);
    // Renders what the present fade needs, and finds the runs of what it rendered.
    void Prepare();
    void FindRuns();
    void UpdateShades();
    // Finds the rectangles of the cut where a change of fade changes any pixel.
    void FindChanging();
    // Draws the device pixels `wanted` of the cut, whose corner lies at `cutCorner`, band by
    // band.
    void DrawByBands(QPainter& painter, const QPoint& cutCorner, const QRect& wanted);
    // Draws the columns [from, to) of a row of the cut, to `out` onwards.
    void DrawRow(int row, int from, int to, QRgb* out) const;
    QColor Background() const;

    Shape start_, stop_;
    // The start image's size, which the picture takes.
    QSize size_;
    QColor colour_;
    QRect pictureRect_;
    qreal fade_ = 0;
    // The part of the picture that either shape covers, in device pixels: all that changes.
    QRect cut_;
    // The cut row by row from left to right, in runs of pixels that both shapes cover alike:
    // all that drawing needs of the shapes, and a fraction of their size. Each row's first
    // run, and one more at the end; which shapes they were found from (1 start, 2 stop), and
    // for what size and pixel ratio.
    struct Run {
        quint16 length;
        // How much each shape covers the run's pixels: an index into pairs_.
        quint16 pair;
    };
    std::vector<Run> runs_;
    // The covers (start, stop) that the runs have, each once: far fewer than the runs, so that
    // a step works out a colour for each of them rather than for each run.
    std::vector<std::pair<uchar, uchar>> pairs_;
    std::vector<quint32> rowRuns_;
    using RunIterator = std::vector<Run>::const_iterator;
    // The runs of a row of the cut, first and past the last.
    std::pair<RunIterator, RunIterator> RunsOfRow(int row) const;
    // Where the runs have a pixel that either shape covers, in rectangles of the cut.
    std::vector<QRect> changing_;
    int runsOf_ = 0;
    QSize runsFor_;
    qreal runsRatio_ = 0;
    // Rows of the picture on its background, as they are drawn: one to one on device pixels.
    QImage band_;
    // For the fade and the background that they were worked out for (and the pairs then
    // found): the colour of the pixels of each pair of covers.
    qreal shadedFade_ = -1;
    QRgb shadedBackground_ = 0;
    std::vector<QRgb> pairColours_;
};

// Drives a TFadeImage back and forth: one linear pass of the given length from the start
// picture to the stop picture, then back again, endlessly. The time line's frames are the
// steps of the fade there and back, and a timer tick that does not reach the next step draws
// nothing.
//
// The fade advances only while the picture can be seen (TVisibilityWatch): while its window is
// hidden, minimised or covered the time line is paused, so no frame is drawn and no time passes
// for the fade, which goes on from the step where it stopped once the window can be seen again.
// A stopped time line stays stopped, seen or not.
class TBitmapAnimation : public QTimeLine {
    Q_OBJECT
public:
    TBitmapAnimation(TFadeImage* target, int passMilliseconds, QObject* parent = nullptr);

    // The number of steps the picture takes in one pass.
    int Steps() const { return endFrame() / 2; }

private:
    void ShowFrame(int frame);
    void FollowSight();

    TFadeImage* target_;
    TVisibilityWatch* sight_;
};
