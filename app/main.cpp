#include "app/Startup.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The program's icon, drawn once at the sizes the window system takes. Given the scalable
// file itself, Qt would load its icon plugin and parse the file again for each size of each
// window.
static QIcon ProgramIcon() {
    QSvgRenderer renderer(QStringLiteral(":/velbomat.svg"));
    QIcon icon;
    for (int size : {16, 32, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SetProgramIdentity();
    ApplyStyle();
    QApplication::setWindowIcon(ProgramIcon());
    OpenMainForm();
    return QApplication::exec();
}
