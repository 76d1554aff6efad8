#include "app/Startup.h"
#include "frame/UVectorArt.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// The program's icon, drawn once, from one reading of its file, at the sizes the window system
// takes.
static QIcon ProgramIcon() {
    const TVectorArt art(QStringLiteral(":/velbomat.svg"));
    QIcon icon;
    for (int size : {16, 32, 64, 128})
        icon.addPixmap(art.Pixmap(QSize(size, size)));
    return icon;
}

int main(int argc, char* argv[]) {
#ifdef __GLIBC__
    // Large blocks (the pictures, rendered once for the screen) are mapped on their own and
    // given back to the system when freed. Left to itself, glibc raises that threshold to the
    // largest block freed so far, and later blocks of that size stay in the heap as holes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    QApplication app(argc, argv);
    SetProgramIdentity();
    LoadQtTranslation();
    ApplyStyle();
    OpenMainForm();
    // Drawn once the event loop runs: the window is on its way to the screen by then, and the
    // window system shows the icon a moment after it.
    QTimer::singleShot(0, [] { QApplication::setWindowIcon(ProgramIcon()); });
    return QApplication::exec();
}
