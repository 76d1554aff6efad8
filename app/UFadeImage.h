#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

// Shows a picture that cross-fades between a start and a stop image: the start image at
// opacity 1 - t over the stop image at opacity t, scaled to fit with its proportions kept and
// centred. Both images are scaled once per size change, never per frame.
class TFadeImage : public QWidget {
    Q_OBJECT
public:
    explicit TFadeImage(QWidget* parent = nullptr);

    void SetPictures(const QImage& start, const QImage& stop);
    // Normalised time: 0 shows the start picture, 1 the stop picture.
    void SetFade(qreal t);
    qreal Fade() const { return fade_; }
    // Where the picture is drawn, in widget coordinates.
    QRect PictureRect() const { return pictureRect_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ScalePictures();

    QImage start_, stop_;
    QPixmap scaledStart_, scaledStop_;
    QRect pictureRect_;
    qreal fade_ = 0;
};

// Drives a TFadeImage back and forth forever: one linear pass of the given length from the
// start picture to the stop picture, then back again. A person cannot see an opacity step
// smaller than one in 255, so the image is repainted only when the 8-bit opacity changes, on a
// coarse timer rather than on every animation tick.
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
