#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

// Shows a picture that cross-fades between a start and a stop image: the start image at
// opacity 1 - t over the stop image at opacity t, scaled to fit with its proportions kept and
// centred. The images are shapes drawn in one colour, so only their alpha is kept: a quarter
// of the memory of full colour.
//
// Work is done when it is first needed, and once: of the start image only its size is read
// when it is set, the pixels when it is first painted; the stop image is read when t first
// leaves 0. Both are scaled when a new size is painted, not on every resize of a drag. A
// change of t repaints only the rectangle that holds the two shapes.
class TFadeImage : public QWidget {
    Q_OBJECT
public:
    explicit TFadeImage(QWidget* parent = nullptr);

    // The two images by file name (PNG, from the resources or from disk) and their colour.
    void SetPictures(const QString& startFile, const QString& stopFile, const QColor& colour);
    // Normalised time: 0 shows the start picture, 1 the stop picture.
    void SetFade(qreal t);
    qreal Fade() const { return fade_; }
    // Where the picture is drawn, in widget coordinates.
    QRect PictureRect() const { return pictureRect_; }
    // What a change of fade repaints, in widget coordinates: the rectangle around both shapes
    // at the size last painted, or the whole picture before both are painted at this size.
    QRect FadingRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Picture {
        QString file;
        bool read = false;
        QImage shape; // alpha only; null when the file could not be read
        QPixmap scaled;
        // Where `scaled` lies in the picture: both are cut to the part that changes.
        QPoint offset;
        // The size and pixel ratio that `scaled` was made for.
        QSize scaledFor;
        qreal scaledRatio = 0;
    };

    void PlacePicture();
    void Prepare(Picture& picture);
    bool IsScaled(const Picture& picture) const;

    Picture start_, stop_;
    // The start image's size, which the picture takes.
    QSize size_;
    QColor colour_;
    QRect pictureRect_;
    // Around every pixel that either scaled shape covers, relative to the picture's corner;
    // valid while both are scaled for the present size, and then all that either is cut to.
    QRect fading_;
    qreal fade_ = 0;
};

// Drives a TFadeImage back and forth forever: one linear pass of the given length from the
// start picture to the stop picture, then back again, in steps of one frame of a coarse timer.
// The picture is repainted only when the step changes, never on a finer animation tick.
class TBitmapAnimation : public QObject {
    Q_OBJECT
public:
    TBitmapAnimation(TFadeImage* target, int passMilliseconds, QObject* parent = nullptr);

    void Start();
    void Stop();
    bool IsRunning() const { return timer_.isActive(); }
    // Opacity of the stop picture at the given time since start: a triangle wave.
    static qreal FadeAt(qint64 elapsedMilliseconds, int passMilliseconds);

private:
    void Tick();

    TFadeImage* target_;
    int pass_;
    QTimer timer_;
    QElapsedTimer clock_;
    int lastLevel_ = -1;
};
