#pragma once

#include <QBrush>
#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <QVarLengthArray>

#include <memory>
#include <vector>

class QPainter;
class QXmlStreamReader;

// A picture of the program's own art, read from its SVG file and drawn with QPainter, so that
// no platform needs Qt's SVG module or its plugins.
//
// Only the part of SVG that the art is written in is read: svg with width, height and viewBox;
// title; g, path (absolute M, L, H, V, C, Q, T, A with upright axes, and Z), rect (rx),
// circle; linear and radial gradients in defs, in the shape's box, with stops and their
// opacity, as fills; fill, fill-opacity, fill-rule="evenodd", stroke, stroke-width,
// stroke-opacity, stroke-linecap="round", stroke-linejoin="round"; transform (translate by x
// and y, rotate); colours as #rrggbb. Anything else makes the picture invalid, named with its
// file and line in Error() and in a warning, and nothing of it is drawn: a picture is drawn
// whole or not at all, never silently wrong.
//
// A shape is drawn as Qt's SVG renderer draws it: its fill with the fill's opacity, then its
// stroke with the stroke's, each by the QPainter call that the renderer makes for its kind, so
// that the pictures come out the same, pixel for pixel.
class TVectorArt {
public:
    // Reads the file (from the resources or from disk).
    explicit TVectorArt(const QString& fileName);
    // Reads SVG text; the name only labels the errors.
    TVectorArt(const QByteArray& svg, const QString& name);

    bool IsValid() const { return error_.isEmpty(); }
    // Why the picture is not valid: "<name>:<line>: <what>"; empty when it is.
    const QString& Error() const { return error_; }
    // The size the file gives the picture (its width and height).
    QSize DefaultSize() const { return size_; }

    // Draws the picture stretched to the bounds, in the painter's coordinates; empty bounds
    // take the whole device. The painter is left as it was given.
    void Render(QPainter* painter, const QRectF& bounds = QRectF()) const;
    // The picture on transparent, drawn onto the given device pixels, for the pixel ratio.
    QPixmap Pixmap(const QSize& pixels, qreal ratio = 1.0) const;

private:
    enum class Kind { Path, Rect, Circle };
    // SVG's defaults: a black fill, and no stroke, of width 1 with butt caps and miter joins
    // cut off at 4.
    struct Style {
        Style() { pen.setMiterLimit(4); }
        QBrush fill{Qt::black};
        // The id of the gradient that the fill takes, found once the file is read.
        QString fillGradient;
        Qt::FillRule fillRule = Qt::WindingFill;
        qreal fillOpacity = 1;
        QPen pen{Qt::NoBrush, 1, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin};
        qreal strokeOpacity = 1;
    };
    struct Shape {
        Kind kind = Kind::Path;
        QPainterPath path;
        QRectF rect;
        // Corner radii of a rect, in percent of its half width and half height.
        qreal rx = 0, ry = 0;
        Style style;
        // The transforms of the shape and the groups it lies in, the outermost first.
        QVarLengthArray<QTransform, 2> transforms;
    };

    // Whether an attribute was one of the style's, and its value one that is drawn.
    enum class Taken { Yes, NotMine, Wrong };
    static Taken TakeStyle(QStringView name, QStringView value, Style& style);

    void Read(QXmlStreamReader& xml);
    bool ReadSvg(QXmlStreamReader& xml);
    bool ReadChildren(QXmlStreamReader& xml, const Style& style,
                      const QVarLengthArray<QTransform, 2>& transforms);
    bool ReadGradient(QXmlStreamReader& xml);
    bool ReadStops(QXmlStreamReader& xml, QGradientStops& stops);
    bool ReadShape(QXmlStreamReader& xml, Shape& shape);
    bool ReadOutline(QXmlStreamReader& xml, Shape& shape, const QHash<QString, qreal>& geometry,
                     const QString& data);
    bool ResolveGradients();
    bool Fail(const QXmlStreamReader& xml, const QString& what);
    void Draw(QPainter* painter, const Shape& shape) const;

    QString name_;
    QString error_;
    QSize size_;
    QRectF viewBox_;
    std::vector<Shape> shapes_;
    // Gradients by id, as brushes in the box of the shape they fill.
    QHash<QString, QBrush> gradients_;
};

// An icon drawn from a vector art file when it is first drawn, at the device pixels it is drawn
// at. The file is read at the first drawing; each drawing is kept, for the window system asks
// for the same sizes of the window icon again at every window it makes.
class TVectorIcon : public QIconEngine {
public:
    // A pixmap asked for (not a painting) is drawn at most `largest` pixels wide and high, where
    // that is above 0.
    explicit TVectorIcon(QString file, int largest = 0);

    QIconEngine* clone() const override { return new TVectorIcon(*this); }
    bool isNull() override { return false; }
    // QIcon asks for the size in device pixels, and gives the result its pixel ratio.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;

private:
    QPixmap Drawn(const QSize& pixels, qreal ratio);

    QString file_;
    int largest_;
    std::shared_ptr<const TVectorArt> art_;
    QList<QPixmap> drawn_;
};
