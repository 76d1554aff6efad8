/*
 * Turns a small, strictly checked subset of SVG into a list of shapes and paints them with
 * QPainter, alone or behind a QIcon. Reading walks the XML once, handing style and transforms down
 * from group to child. Gradients gather in a table by id and are put into the shapes' fills after
 * the last element, so a shape may name one that is defined later. What the subset does not cover
 * is a fault: the first one is kept in error_, logged, and empties the whole picture. Painting
 * then needs no further checks of the data. The icon engine reads its file at the first drawing
 * and keeps each pixmap it has made.
 */
#include "frame/UVectorArt.h"

#include <QColor>
#include <QFile>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QRadialGradient>
#include <QXmlStreamReader>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>

namespace {

// A number as SVG writes it, in the C locale whatever the user's.
std::optional<qreal> ToNumber(QStringView text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Qt's parser also accepts "inf" and "nan", which would spoil the geometry further on, so they
    // count as unreadable.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Reads the numbers of path data and transform lists, as the art writes them: digits with a
// minus sign and a decimal point where they need them, separated by white space and at most one
// comma, or by the next one's minus sign.
class TNumberReader {
public:
    // The reader holds a view and a position, not a copy, so the text has to outlive it.
    explicit TNumberReader(QStringView text)
        : text_(text) {}

    bool AtEnd() {
        // White space is skipped first, so trailing blanks count as the end.
        SkipSpace();
        return pos_ >= text_.size();
    }
    QChar Peek() {
        SkipSpace();
        // At the end this gives a null character, which is neither digit, letter nor sign, so the
        // loops that look ahead stop there.
        return pos_ < text_.size() ? text_[pos_] : QChar();
    }
    QChar Take() {
        SkipSpace();
        return pos_ < text_.size() ? text_[pos_++] : QChar();
    }
    bool AtNumber() {
        const QChar c = Peek();
        // A number that begins with a plus sign or a decimal point is not recognised. It is left
        // standing, and the caller then finds too few numbers or an unknown command.
        return c.isDigit() || c == u'-';
    }
    std::optional<qreal> Number() {
        if (!AtNumber())
            return std::nullopt;
        // AtNumber has already skipped the white space, so the number starts exactly here. "10-5"
        // is read as 10 and then -5, because the digits end at the second sign.
        const qsizetype start = pos_;
        if (text_[pos_] == u'-')
            ++pos_;
        SkipDigits();
        if (pos_ < text_.size() && text_[pos_] == u'.') {
            ++pos_;
            SkipDigits();
        }
        // A lone minus sign gets this far and fails here, after the position has moved past it.
        // Exponents are not part of a number: of "1e5" this takes the 1 and leaves "e5".
        const std::optional<qreal> value = ToNumber(text_.sliced(start, pos_ - start));
        SkipSpace();
        // One comma goes with the number before it. A second one stays and ends the run of
        // numbers.
        if (pos_ < text_.size() && text_[pos_] == u',')
            ++pos_;
        return value;
    }

private:
    void SkipSpace() {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
    }
    void SkipDigits() {
        while (pos_ < text_.size() && text_[pos_].isDigit())
            ++pos_;
    }

    QStringView text_;
    qsizetype pos_ = 0;
};

// Appends an elliptical arc with upright axes, given as SVG gives it (radii, which of the four
// arcs, and its end), as cubic pieces of at most a quarter turn each. The arc is worked out
// where the ellipse is the unit circle: its centre lies on the perpendicular bisector of the
// ends, on the side that the flags choose.
void ArcTo(QPainterPath& path, QPointF from, qreal rx, qreal ry, bool large, bool sweep,
           QPointF to) {
    // A negative radius counts as its absolute value. Zero must not arrive here, since the radii
    // are divisors below; ArcFault turns it away first.
    rx = std::abs(rx);
    ry = std::abs(ry);
    // Radii too small to reach from one end to the other grow until they just do.
    const qreal hx = (from.x() - to.x()) / 2, hy = (from.y() - to.y()) / 2;
    const qreal reach = hx * hx / (rx * rx) + hy * hy / (ry * ry);
    // From (0,0) to (10,0) with both radii 3, reach is 25/9, so the radii grow by 5/3 to 5, and
    // the arc becomes a half circle.
    if (reach > 1) {
        rx *= std::sqrt(reach);
        ry *= std::sqrt(reach);
    }
    // Into the unit circle's plane, and back.
    const auto toUnit = [&](QPointF p) {
        return QPointF(1 / rx * p.x(), 1 / ry * p.y());
    };
    const auto fromUnit = [&](qreal x, qreal y) {
        return QPointF(rx * x, ry * y);
    };
    const QPointF p0 = toUnit(from), p1 = toUnit(to);
    const qreal chord2 =
        (p1.x() - p0.x()) * (p1.x() - p0.x()) + (p1.y() - p0.y()) * (p1.y() - p0.y());
    // With both ends in one place there is no chord to place a centre by, and nothing is drawn.
    // Otherwise the squared chord is at most 4, the diameter's; rounding can push it just past
    // that, hence the lower bound of 0 under the root.
    if (chord2 == 0)
        return;
    // How far the centre lies from the chord's middle, in chord lengths.
    qreal away = std::sqrt(std::max<qreal>(0, 1 / chord2 - 0.25));
    // Of the two possible centres the flags pick one. From (10,0) to (0,10) with radii 10, the
    // unit points are (1,0) and (0,1), and away is 0.5. Flags 0 and 1 keep it, which puts the
    // centre at (0,0); equal flags negate it, which puts the centre at (1,1).
    if (large == sweep)
        away = -away;
    const qreal cx = 0.5 * (p0.x() + p1.x()) - away * (p1.y() - p0.y());
    const qreal cy = 0.5 * (p0.y() + p1.y()) + away * (p1.x() - p0.x());
    const qreal start = std::atan2(p0.y() - cy, p0.x() - cx);
    qreal turn = std::atan2(p1.y() - cy, p1.x() - cx) - start;
    // The difference of two atan2 results may run the wrong way round. A full turn is added or
    // taken off so that its sign agrees with the sweep flag: positive for sweep, clockwise on a
    // canvas whose y grows downwards.
    if (sweep && turn < 0)
        turn += 2 * std::numbers::pi;
    else if (!sweep && turn > 0)
        turn -= 2 * std::numbers::pi;
    // A half or a whole turn stays two or four pieces, whatever its last bit of rounding.
    const int pieces = int(std::ceil(std::abs(turn / (std::numbers::pi / 2 + 0.001))));
    for (int i = 0; i < pieces; ++i) {
        // Both angles are worked out from the start and not summed up piece by piece, so each
        // piece begins at the angle where the last one ended.
        const qreal a = start + i * turn / pieces;
        const qreal b = start + (i + 1) * turn / pieces;
        // How far along the tangents the handles lie, so that the cubic follows the circle.
        const qreal k = 4.0 / 3.0 * std::tan((b - a) / 4);
        const qreal x3 = cx + std::cos(b), y3 = cy + std::sin(b);
        path.cubicTo(
            fromUnit(cx + std::cos(a) - k * std::sin(a), cy + std::sin(a) + k * std::cos(a)),
            fromUnit(x3 + k * std::sin(b), y3 - k * std::cos(b)), fromUnit(x3, y3));
    }
}

using TPathNumbers = QVarLengthArray<qreal, 8>;

// How many numbers each command that is drawn takes; none for a command that is not.
std::optional<qsizetype> Arity(QChar command) {
    // Lower case letters, which are SVG's relative commands, and the smooth cubic S fall through
    // to the default and are refused by ReadPathData.
    switch (command.unicode()) {
    case u'Z':
        return 0;
    case u'H':
    case u'V':
        return 1;
    case u'M':
    case u'L':
    case u'T':
        return 2;
    case u'Q':
        return 4;
    case u'C':
        return 6;
    case u'A':
        return 7;
    default:
        return std::nullopt;
    }
}

// The numbers that follow a command, up to the next command. On a fault, what is wrong.
QString ReadNumbers(TNumberReader& reader, TPathNumbers& n) {
    // This stops at the first thing that does not start a number and leaves the count to the
    // caller, who knows what the command takes.
    while (reader.AtNumber()) {
        const std::optional<qreal> number = reader.Number();
        if (!number)
            return QStringLiteral("a number in the path data cannot be read");
        n.append(*number);
    }
    return QString();
}

// An arc that the art draws: radii, no turn of its axes, and flags of 0 or 1. Otherwise what
// is wrong.
QString ArcFault(const TPathNumbers& n) {
    // The first five entries are read without a look at the size, so the count must have been
    // checked before.
    if (n[0] == 0 || n[1] == 0)
        return QStringLiteral("an arc with a zero radius is not drawn");
    if (n[2] != 0)
        return QStringLiteral("an arc with turned axes is not drawn");
    // Flags have to be written apart. In "0110" they would run together into one number, and the
    // arc would already have failed on its count.
    if ((n[3] != 0 && n[3] != 1) || (n[4] != 0 && n[4] != 1))
        return QStringLiteral("an arc's flags are not 0 or 1");
    return QString();
}

// Where the path stands after each command, for the commands that go on from there.
struct TPathPen {
    explicit TPathPen(QPainterPath& drawn)
        : path(drawn) {}

    // The path belongs to the caller and must outlive the pen.
    QPainterPath& path;
    QPointF current, subpathStart, lastControl;
    // Null until a first command has been drawn, which is how ReadPathData knows that a move is
    // still due.
    QChar lastCommand;

    // One command with as many numbers as it takes. On a fault, what is wrong.
    QString Draw(QChar command, const TPathNumbers& n) {
        // Indexes the numbers directly and relies on the exact count that ReadPathData has
        // checked.
        const auto point = [&](qsizetype at) {
            return QPointF(n[at], n[at + 1]);
        };
        switch (command.unicode()) {
        case u'Z':
            path.closeSubpath();
            // Closing brings the pen back to where the subpath began, so an H after it keeps that
            // point's y.
            current = subpathStart;
            break;
        case u'M':
            current = subpathStart = point(0);
            path.moveTo(current);
            break;
        case u'L':
            current = point(0);
            path.lineTo(current);
            break;
        case u'H':
            // Only x is given; y stays as the pen has it, which is why the pen follows the
            // position itself.
            current.setX(n[0]);
            path.lineTo(current);
            break;
        case u'V':
            current.setY(n[0]);
            path.lineTo(current);
            break;
        case u'C':
            lastControl = point(2);
            current = point(4);
            path.cubicTo(point(0), lastControl, current);
            break;
        case u'Q':
            lastControl = point(0);
            current = point(2);
            path.quadTo(lastControl, current);
            break;
        // After "Q 5 10 10 0" the pen is at (10,0), so "T 20 0" mirrors the handle (5,10) to
        // (15,-10). With no quadratic curve just before, the handle falls on the pen and the piece
        // is a straight line.
        case u'T':
            // The handle mirrors the last one of a curve just before.
            lastControl =
                lastCommand == u'Q' || lastCommand == u'T' ? 2 * current - lastControl : current;
            // The pen moves only now, since the mirroring above needs the point where the last
            // curve ended.
            current = point(0);
            path.quadTo(lastControl, current);
            break;
        case u'A':
            if (QString fault = ArcFault(n); !fault.isEmpty())
                return fault;
            ArcTo(path, current, n[0], n[1], n[3] != 0, n[4] != 0, point(5));
            // The pen takes the end as written, not as the sines and cosines gave it, so rounding
            // does not creep into the commands that follow.
            current = point(5);
            break;
        }
        // Set last, because T still has to see the command before it.
        lastCommand = command;
        return QString();
    }
};

// Path data into the path: absolute commands, each with its numbers once. On a fault, what is
// wrong.
QString ReadPathData(QStringView data, QPainterPath& path) {
    // For "M0 0L10 0Z" the loop runs three times, with two, two and no numbers. Empty data is no
    // fault and leaves an empty path.
    TNumberReader reader(data);
    TPathPen pen(path);
    while (!reader.AtEnd()) {
        const QChar command = reader.Take();
        if (pen.lastCommand.isNull() && command != u'M')
            return QStringLiteral("the path data does not begin with a move");
        // An arc's seven numbers are the most that a drawn command takes, so valid data stays
        // within the array's inline room.
        TPathNumbers n;
        if (QString fault = ReadNumbers(reader, n); !fault.isEmpty())
            return fault;
        const std::optional<qsizetype> arity = Arity(command);
        if (!arity) {
            // The list serves the message alone: it tells a relative form of a known command from
            // a letter that means nothing.
            const bool relative = QStringLiteral("mlhvcsqtaz").contains(command);
            return QStringLiteral("the %1path command \"%2\" is not drawn")
                .arg(relative ? QStringLiteral("relative ") : QString(), command);
        }
        // The match has to be exact, as Draw indexes without checking. SVG's shorthand of repeated
        // numbers is refused too: "L 1 2 3 4" is an L with four numbers, not two lines.
        if (n.size() != *arity)
            return QStringLiteral("the path command \"%1\" has %2 numbers")
                .arg(command)
                .arg(n.size());
        if (QString fault = pen.Draw(command, n); !fault.isEmpty())
            return fault;
    }
    return QString();
}

// A transform list: translate (by x and y) and rotate (about a point or the origin).
std::optional<QTransform> ReadTransform(QStringView text) {
    // An empty list gives the identity. Any unknown name or other count of numbers, such as
    // translate with x alone, refuses the whole list.
    QTransform transform;
    TNumberReader reader(text);
    while (!reader.AtEnd()) {
        QString name;
        while (!reader.AtEnd() && reader.Peek().isLetter())
            name += reader.Take();
        if (reader.Take() != u'(')
            return std::nullopt;
        QVarLengthArray<qreal, 3> n;
        while (reader.AtNumber()) {
            const std::optional<qreal> number = reader.Number();
            if (!number)
                return std::nullopt;
            n.append(*number);
        }
        if (reader.Take() != u')')
            return std::nullopt;
        if (reader.Peek() == u',')
            reader.Take();
        // Each is applied inside the ones before it, as QTransform's own steps do.
        if (name == u"translate" && n.size() == 2)
            transform.translate(n[0], n[1]);
        else if (name == u"rotate" && n.size() == 1)
            transform.rotate(n[0]);
        else if (name == u"rotate" && n.size() == 3) {
            // Turning about a point moves that point to the origin, turns, and moves it back; the
            // calls stand in reverse since the last one acts first. With "rotate(90 10 10)" the
            // point (20,10) becomes (10,0), then (0,10), and ends at (10,20).
            transform.translate(n[1], n[2]);
            transform.rotate(n[0]);
            transform.translate(-n[1], -n[2]);
        } else
            return std::nullopt;
    }
    return transform;
}

// "#rrggbb".
std::optional<QColor> ReadColour(QStringView text) {
    text = text.trimmed();
    // The length is checked as well, because QColor would also accept other forms, such as three
    // digits or eight with an alpha.
    if (!text.startsWith(u'#') || text.size() != 7)
        return std::nullopt;
    const QColor colour = QColor::fromString(text);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

// "url(#id)": the id.
std::optional<QString> ReadReference(QStringView text) {
    text = text.trimmed();
    if (!text.startsWith(u"url(#") || !text.endsWith(u')'))
        return std::nullopt;
    // Five characters go in front and one behind: "url(#a)" has seven, which leaves one, the "a".
    return text.sliced(5, text.size() - 6).trimmed().toString();
}

// An opacity, kept to 0…1 as SVG has it.
std::optional<qreal> ReadOpacity(QStringView text) {
    const std::optional<qreal> value = ToNumber(text);
    if (!value)
        return std::nullopt;
    // Values outside are pulled in rather than refused: 1.5 counts as 1. A percentage is not a
    // number here and is refused.
    return std::clamp<qreal>(*value, 0, 1);
}

} // namespace

TVectorArt::TVectorArt(const QString& fileName)
    : name_(fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // There is no XML reader yet to give a line number, so the message is put together here
        // and not in Fail.
        error_ = QStringLiteral("%1: %2").arg(fileName, file.errorString());
        qWarning("%s", qPrintable(error_));
        return;
    }
    QXmlStreamReader xml(&file);
    Read(xml);
}

TVectorArt::TVectorArt(const QByteArray& svg, const QString& name)
    : name_(name) {
    // The name serves only to mark the messages, in place of a file name.
    QXmlStreamReader xml(svg);
    Read(xml);
}

void TVectorArt::Read(QXmlStreamReader& xml) {
    // The order matters: gradients are resolved only once all shapes and definitions are in, and
    // not at all if reading them failed.
    const bool read = xml.readNextStartElement() && ReadSvg(xml) && ResolveGradients();
    // The rest of the document is read too, so that the XML reader finds any fault in it.
    while (read && !xml.atEnd())
        xml.readNext();
    // A fault that was noted on the way has precedence. Failing that, the XML reader's own error
    // says more than a missing root element does.
    if (error_.isEmpty() && (xml.hasError() || !read))
        Fail(xml, xml.hasError() ? xml.errorString() : QStringLiteral("no <svg> element"));
    // All or nothing: after a fault no shapes remain, so a half-read picture is not painted.
    if (!error_.isEmpty()) {
        shapes_.clear();
        gradients_.clear();
        qWarning("%s", qPrintable(error_));
    }
}

bool TVectorArt::Fail(const QXmlStreamReader& xml, const QString& what) {
    // Later calls keep the first message, which is closest to the cause. The result is false in
    // any case, so that callers can fail and return in one statement.
    if (error_.isEmpty())
        error_ = QStringLiteral("%1:%2: %3").arg(name_).arg(xml.lineNumber()).arg(what);
    return false;
}

// Changes a style that begins as a copy of the parent's, so whatever is not mentioned is
// inherited. The answer separates a style attribute with a value that is not drawn (Wrong) from
// one that is no style at all (NotMine), which ReadShape then tries as a transform or as geometry.
TVectorArt::Taken TVectorArt::TakeStyle(QStringView name, QStringView value, Style& style) {
    QPen& pen = style.pen;
    const bool none = value.trimmed() == u"none";
    const std::optional<QColor> colour = ReadColour(value);
    if (name == u"fill") {
        if (none || colour) {
            style.fill = none ? QBrush(Qt::NoBrush) : QBrush(*colour);
            // Without this an inherited gradient would replace the plain colour again in
            // ResolveGradients.
            style.fillGradient.clear();
        } else if (const std::optional<QString> id = ReadReference(value)) {
            style.fillGradient = *id;
        } else {
            return Taken::Wrong;
        }
        return Taken::Yes;
    }
    if (name == u"stroke") {
        // A stroke takes no gradient, so a reference is a wrong value here.
        if (!none && !colour)
            return Taken::Wrong;
        pen.setBrush(none ? QBrush(Qt::NoBrush) : QBrush(*colour));
        return Taken::Yes;
    }
    if (name == u"fill-opacity" || name == u"stroke-opacity") {
        const std::optional<qreal> opacity = ReadOpacity(value);
        if (!opacity)
            return Taken::Wrong;
        (name == u"fill-opacity" ? style.fillOpacity : style.strokeOpacity) = *opacity;
        return Taken::Yes;
    }
    if (name == u"stroke-width") {
        const std::optional<qreal> width = ToNumber(value);
        // Zero is allowed and means no stroke: Draw leaves it out, whereas QPainter would draw a
        // pen of width 0 as a hairline.
        if (!width || *width < 0)
            return Taken::Wrong;
        pen.setWidthF(*width);
        return Taken::Yes;
    }
    // Of the rest, only the values that the art takes.
    if (name == u"fill-rule" && value == u"evenodd")
        style.fillRule = Qt::OddEvenFill;
    else if (name == u"stroke-linecap" && value == u"round")
        pen.setCapStyle(Qt::RoundCap);
    else if (name == u"stroke-linejoin" && value == u"round")
        pen.setJoinStyle(Qt::RoundJoin);
    else if (name == u"fill-rule" || name == u"stroke-linecap" || name == u"stroke-linejoin")
        return Taken::Wrong;
    else
        return Taken::NotMine;
    return Taken::Yes;
}

bool TVectorArt::ReadSvg(QXmlStreamReader& xml) {
    if (xml.name() != u"svg")
        return Fail(xml, QStringLiteral("the root element is <%1>, not <svg>").arg(xml.name()));
    std::optional<qreal> width, height;
    // The xmlns declarations do not turn up in this list, since Qt's reader keeps namespaces
    // apart. They are therefore not caught by the refusal below.
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        const QStringView name = attribute.qualifiedName(), value = attribute.value();
        if (name == u"width" || name == u"height") {
            const std::optional<qreal> length = ToNumber(value);
            if (!length || *length <= 0)
                return Fail(
                    xml,
                    QStringLiteral("the %1 \"%2\" is not a number of pixels").arg(name, value));
            (name == u"width" ? width : height) = length;
        } else if (name == u"viewBox") {
            TNumberReader reader(value);
            QVarLengthArray<qreal, 4> box;
            while (reader.AtNumber()) {
                const std::optional<qreal> n = reader.Number();
                if (!n)
                    break;
                box.append(*n);
            }
            // The sides must be above zero because Render divides by them.
            if (box.size() != 4 || !reader.AtEnd() || box[2] <= 0 || box[3] <= 0)
                return Fail(xml, QStringLiteral("the viewBox \"%1\" cannot be read").arg(value));
            viewBox_ = QRectF(box[0], box[1], box[2], box[3]);
        } else {
            return Fail(
                xml,
                QStringLiteral("the attribute %1=\"%2\" of <svg> is not drawn").arg(name, value));
        }
    }
    if (!width || !height || viewBox_.isEmpty())
        return Fail(xml, QStringLiteral("<svg> without its width, height and viewBox"));
    size_ = QSizeF(*width, *height).toSize();
    // Style attributes on the root are refused above, so the outermost elements start from the
    // default style and no transforms.
    return ReadChildren(xml, Style(), {});
}

bool TVectorArt::ReadChildren(QXmlStreamReader& xml, const Style& style,
                              const QVarLengthArray<QTransform, 2>& transforms) {
    // The loop ends at the closing tag of the element it was called in. It depends on each branch
    // reading its own element to the end; one left half read would have its closing tag taken for
    // the parent's.
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == u"title") {
            xml.skipCurrentElement();
        } else if (name == u"defs") {
            while (xml.readNextStartElement()) {
                if (!ReadGradient(xml))
                    return false;
            }
        } else if (name == u"g" || name == u"path" || name == u"rect" || name == u"circle") {
            // A group uses a Shape too, but only to carry its style and transforms to its
            // children. Since these are copies, nothing set on one element reaches its siblings.
            Shape shape;
            shape.style = style;
            shape.transforms = transforms;
            shape.kind = name == u"rect"     ? Kind::Rect
                         : name == u"circle" ? Kind::Circle
                                             : Kind::Path;
            if (!ReadShape(xml, shape))
                return false;
            if (name == u"g") {
                if (!ReadChildren(xml, shape.style, shape.transforms))
                    return false;
                // The recursive call has already read up to the group's closing tag, and a group
                // has no outline to store.
                continue;
            }
            // Left until the attributes are all read, since the fill rule may stand before or
            // after the path data, or come from a group.
            shape.path.setFillRule(shape.style.fillRule);
            shapes_.push_back(std::move(shape));
            // This also reads on to the shape's closing tag, as the loop requires. Any child is
            // refused, even a title.
            if (xml.readNextStartElement())
                return Fail(
                    xml, QStringLiteral("<%1> inside a <%2> is not drawn").arg(xml.name(), name));
        } else if (name == u"linearGradient" || name == u"radialGradient") {
            return Fail(xml, QStringLiteral("<%1> outside <defs> is not drawn").arg(name));
        } else {
            return Fail(xml, QStringLiteral("the element <%1> is not drawn").arg(name));
        }
    }
    // An XML error ends the loop just as a closing tag does. False passes it up with error_ still
    // empty, and Read then reports the XML reader's message.
    return !xml.hasError();
}

bool TVectorArt::ReadShape(QXmlStreamReader& xml, Shape& shape) {
    const QStringView element = xml.name();
    const Kind kind = shape.kind;
    const bool group = element == u"g";
    Style& style = shape.style;
    QHash<QString, qreal> geometry;
    QString data;
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        const QStringView name = attribute.qualifiedName(), value = attribute.value();
        const Taken taken = TakeStyle(name, value, style);
        if (taken == Taken::Yes)
            continue;
        if (taken == Taken::Wrong)
            return Fail(xml, QStringLiteral("the value %1=\"%2\" is not drawn").arg(name, value));
        if (name == u"transform") {
            const std::optional<QTransform> transform = ReadTransform(value);
            if (!transform)
                return Fail(xml, QStringLiteral("the transform \"%1\" is not drawn").arg(value));
            // Added after those of the groups around it, so the list runs from the outermost
            // inwards, the order in which Draw applies it.
            shape.transforms.append(*transform);
            continue;
        }
        // A group's kind is Path as well, so it has to be ruled out by itself, or path data on a
        // <g> would be accepted.
        const bool isGeometry =
            !group &&
            (kind == Kind::Path   ? name == u"d"
             : kind == Kind::Rect ? QStringList{"x", "y", "width", "height", "rx"}.contains(name)
                                  : QStringList{"cx", "cy", "r"}.contains(name));
        if (!isGeometry)
            return Fail(xml, QStringLiteral("the attribute %1=\"%2\" of <%3> is not drawn")
                                 .arg(name, value, element));
        if (name == u"d") {
            data = value.toString();
            continue;
        }
        const std::optional<qreal> number = ToNumber(value);
        if (!number)
            return Fail(xml, QStringLiteral("%1=\"%2\" is not a number").arg(name, value));
        geometry.insert(name.toString(), *number);
    }
    // Attributes come in any order, so the outline is built only when all of them are known.
    return group || ReadOutline(xml, shape, geometry, data);
}

// The outline of a path, rect or circle, from the attributes that give it.
bool TVectorArt::ReadOutline(QXmlStreamReader& xml, Shape& shape,
                             const QHash<QString, qreal>& geometry, const QString& data) {
    switch (shape.kind) {
    case Kind::Path: {
        const QString fault = ReadPathData(data, shape.path);
        if (!fault.isEmpty())
            return Fail(xml, fault);
        break;
    }
    case Kind::Rect: {
        // Attributes that were left out read as 0: harmless for a position, while a missing width
        // or height makes the rectangle empty and fails below.
        shape.rect = QRectF(geometry.value("x"), geometry.value("y"), geometry.value("width"),
                            geometry.value("height"));
        if (shape.rect.isEmpty())
            return Fail(xml, QStringLiteral("a <rect> without a width or a height"));
        // A corner takes at most half of each side.
        const qreal rx = std::min(geometry.value("rx"), shape.rect.width() / 2);
        // The one radius serves both directions, as there is no separate ry among the accepted
        // attributes.
        const qreal ry = std::min(geometry.value("rx"), shape.rect.height() / 2);
        if (rx < 0 || ry < 0)
            return Fail(xml, QStringLiteral("a negative corner radius"));
        // QPainter takes them in percent of the half sides. They are cut to whole percent, as
        // Qt's own SVG renderer cut them, so that the art looks as it was drawn and checked.
        shape.rx = int(rx * (100 / (shape.rect.width() / 2)));
        // A 20 by 10 rectangle with a radius of 3 gets 30 and 60 percent. With a width of 24 and a
        // radius of 2 the 16.67 percent are cut to 16.
        shape.ry = int(ry * (100 / (shape.rect.height() / 2)));
        break;
    }
    case Kind::Circle: {
        const qreal r = geometry.value("r");
        if (r <= 0)
            return Fail(xml, QStringLiteral("a <circle> without a radius"));
        shape.rect = QRectF(geometry.value("cx") - r, geometry.value("cy") - r, r * 2, r * 2);
        break;
    }
    }
    return true;
}

// Gradients in the box of the shape they fill.
bool TVectorArt::ReadGradient(QXmlStreamReader& xml) {
    const QStringView element = xml.name();
    const bool linear = element == u"linearGradient";
    if (!linear && element != u"radialGradient")
        return Fail(xml, QStringLiteral("the element <%1> is not drawn").arg(element));
    // Attributes beyond these and the id, such as a separate focus or other units, are refused, so
    // a gradient is not drawn differently from what it says.
    const QStringList coordinates =
        linear ? QStringList{"x1", "y1", "x2", "y2"} : QStringList{"cx", "cy", "r"};
    QHash<QString, qreal> at;
    QString id;
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        const QStringView name = attribute.qualifiedName(), value = attribute.value();
        if (name == u"id") {
            id = value.toString();
        } else if (coordinates.contains(name) && ToNumber(value)) {
            at.insert(name.toString(), *ToNumber(value));
        } else {
            return Fail(xml, QStringLiteral("the attribute %1=\"%2\" of <%3> is not drawn")
                                 .arg(name, value, element));
        }
    }
    if (id.isEmpty())
        return Fail(xml, QStringLiteral("a gradient without an id"));
    std::unique_ptr<QGradient> gradient;
    if (linear) {
        // The defaults run from the left edge to the right one.
        gradient = std::make_unique<QLinearGradient>(at.value("x1", 0), at.value("y1", 0),
                                                     at.value("x2", 1), at.value("y2", 0));
    } else {
        const qreal cx = at.value("cx", 0.5), cy = at.value("cy", 0.5);
        const qreal r = at.value("r", 0.5);
        if (r <= 0)
            return Fail(xml, QStringLiteral("a radial gradient without a radius"));
        // Its focus is its centre.
        gradient = std::make_unique<QRadialGradient>(cx, cy, r, cx, cy, 0);
    }
    // Colours are mixed channel by channel, alpha apart, as SVG does.
    gradient->setInterpolationMode(QGradient::ComponentInterpolation);
    // Coordinates are fractions of the painted shape's bounding box, so one brush fits shapes of
    // different sizes.
    gradient->setCoordinateMode(QGradient::ObjectMode);
    QGradientStops stops;
    // Only now, because reading the stops moves the XML reader on from the gradient's own
    // attributes.
    if (!ReadStops(xml, stops))
        return false;
    gradient->setStops(stops);
    // A second gradient with the same id replaces the first.
    gradients_.insert(id, QBrush(*gradient));
    return !xml.hasError();
}

// A gradient's <stop> elements, whose offsets rise.
bool TVectorArt::ReadStops(QXmlStreamReader& xml, QGradientStops& stops) {
    while (xml.readNextStartElement()) {
        if (xml.name() != u"stop")
            return Fail(xml, QStringLiteral("<%1> inside a gradient is not drawn").arg(xml.name()));
        std::optional<qreal> offset = 0;
        QColor colour(Qt::black);
        std::optional<qreal> opacity = 1;
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            const QStringView name = attribute.qualifiedName(), value = attribute.value();
            if (name == u"offset") {
                // An offset has the same range as an opacity and is clamped to 0…1 in the same
                // way.
                offset = ReadOpacity(value);
            } else if (name == u"stop-color") {
                const std::optional<QColor> read = ReadColour(value);
                if (!read)
                    return Fail(xml,
                                QStringLiteral("the stop colour \"%1\" is not drawn").arg(value));
                colour = *read;
            } else if (name == u"stop-opacity") {
                opacity = ReadOpacity(value);
            } else {
                return Fail(xml, QStringLiteral("the attribute %1=\"%2\" of <stop> is not drawn")
                                     .arg(name, value));
            }
            if (!offset || !opacity)
                return Fail(xml, QStringLiteral("%1=\"%2\" is not a number").arg(name, value));
        }
        // Offsets must rise strictly, so two stops in one place, a hard edge, are refused. So are
        // 1 and 1.2, since both are 1 after clamping.
        if (!stops.isEmpty() && *offset <= stops.last().first)
            return Fail(xml, QStringLiteral("the stops' offsets do not rise"));
        // Applied after the attributes are through: a colour read after the opacity would
        // otherwise wipe out the alpha.
        if (*opacity < 1)
            colour.setAlphaF(float(*opacity));
        stops.append({*offset, colour});
        xml.skipCurrentElement();
    }
    // Qt would fill a gradient without stops from black to white instead of reporting it.
    if (stops.isEmpty())
        return Fail(xml, QStringLiteral("a gradient without stops"));
    return true;
}

bool TVectorArt::ResolveGradients() {
    for (Shape& shape : shapes_) {
        const QString& id = shape.style.fillGradient;
        if (id.isEmpty())
            continue;
        // Looking the id up without this check would give an empty brush, and the shape would
        // silently lose its fill. The message has no line number, as the XML reader is long past
        // the shape.
        if (!gradients_.contains(id)) {
            error_ = QStringLiteral("%1: no gradient \"%2\"").arg(name_, id);
            return false;
        }
        shape.style.fill = gradients_.value(id);
    }
    return true;
}

void TVectorArt::Render(QPainter* painter, const QRectF& bounds) const {
    if (!IsValid())
        return;
    QRectF target = bounds;
    // Without bounds the picture fills the whole device, and if that has no size either, it is
    // drawn at the view box's own size.
    if (target.isEmpty()) {
        const QPaintDevice* device = painter->device();
        target = QRectF(0, 0, device->width(), device->height());
        if (target.isEmpty())
            target = QRectF(QPointF(0, 0), viewBox_.size());
    }
    painter->save();
    // The view box stretched onto the target.
    if (target != viewBox_) {
        // The two scales are independent, so a target of other proportions distorts the picture.
        const qreal sx = target.width() / viewBox_.width();
        const qreal sy = target.height() / viewBox_.height();
        const QRectF scaled = QTransform::fromScale(sx, sy).mapRect(viewBox_);
        // The shift comes before the scale and is therefore in target units. A view box from 10 to
        // 30 on a target from 0 to 40 has scale 2 and begins at 20 when scaled, so the shift is
        // -20.
        painter->translate(target.x() - scaled.x(), target.y() - scaled.y());
        painter->scale(sx, sy);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // In document order, so later shapes cover earlier ones.
    for (const Shape& shape : shapes_)
        Draw(painter, shape);
    painter->restore();
}

void TVectorArt::Draw(QPainter* painter, const Shape& shape) const {
    // Kept so that one shape's transforms do not carry over to the next. Pen and brush are set
    // anew before each use, and Render restores them at the end.
    const QTransform world = painter->worldTransform();
    for (const QTransform& transform : shape.transforms)
        painter->setWorldTransform(transform, true);
    const auto draw = [&] {
        switch (shape.kind) {
        case Kind::Path:
            painter->drawPath(shape.path);
            break;
        case Kind::Rect:
            if (shape.rx > 0 || shape.ry > 0)
                painter->drawRoundedRect(shape.rect, shape.rx, shape.ry, Qt::RelativeSize);
            else
                painter->drawRect(shape.rect);
            break;
        case Kind::Circle:
            painter->drawEllipse(shape.rect);
            break;
        }
    };
    const Style& style = shape.style;
    // The painter may already be translucent. The shape's opacities multiply with that value
    // instead of replacing it.
    const qreal opacity = painter->opacity();
    // The fill first, then the stroke over it, each with its own opacity.
    if (style.fill.style() != Qt::NoBrush) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(style.fill);
        painter->setOpacity(opacity * style.fillOpacity);
        draw();
    }
    if (style.pen.brush().style() != Qt::NoBrush && style.pen.widthF() > 0) {
        painter->setPen(style.pen);
        painter->setBrush(Qt::NoBrush);
        painter->setOpacity(opacity * style.strokeOpacity);
        draw();
    }
    painter->setOpacity(opacity);
    painter->setWorldTransform(world);
}

QPixmap TVectorArt::Pixmap(const QSize& pixels, qreal ratio) const {
    QPixmap pixmap(pixels);
    // A new pixmap's contents are undefined, and the art need not cover all of it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    Render(&painter);
    painter.end();
    // Set only after painting. Render takes the target's size from the device in pixels, but a
    // painter on a pixmap with ratio 2 works in units of two pixels, so the art would come out
    // twice too large.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

TVectorIcon::TVectorIcon(QString file, int largest)
    : file_(std::move(file))
    , largest_(largest) {}

QPixmap TVectorIcon::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
    // A limit of 0 or less means none. With a limit of 64, a request for 256 by 256 gets 64 by 64.
    // Mode and state are ignored, so a disabled icon comes from here looking like a normal one.
    return Drawn(largest_ > 0 ? size.boundedTo(QSize(largest_, largest_)) : size, 1);
}

void TVectorIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
    // Drawn at the device's own resolution: a rectangle of 24 by 24 at ratio 2 gets 48 by 48
    // pixels and stays sharp. The size limit is not applied here.
    const qreal ratio = painter->device()->devicePixelRatio();
    painter->drawPixmap(rect, Drawn(rect.size() * ratio, ratio));
}

QPixmap TVectorIcon::Drawn(const QSize& pixels, qreal ratio) {
    // The ratio has to match as well as the size, since it is part of the pixmap and decides how
    // large it appears. The list grows by one for each new pair of the two.
    for (const QPixmap& drawn : std::as_const(drawn_))
        if (drawn.size() == pixels && drawn.devicePixelRatio() == ratio)
            return drawn;
    // Read once, at the first request. A file with a fault is kept as well, so the warning is not
    // repeated with each new size, and its pixmaps stay transparent.
    if (!art_)
        art_ = std::make_shared<const TVectorArt>(file_);
    drawn_.append(art_->Pixmap(pixels, ratio));
    return drawn_.constLast();
}
