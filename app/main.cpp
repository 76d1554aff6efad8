#include "app/Startup.h"
#include "frame/UVectorArt.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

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

// Answers --help and --version as a desktop program does, on the terminal (in a message box on
// Windows, where the program has none), and ends the program there. An option it does not know
// is refused with the help. Qt has taken its own options (-platform, -style, ...) by now.
static void ProcessCommandLine() {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Калкулатор за ракия, вино и туршия"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QStringList arguments = QCoreApplication::arguments();
    // What Qt says of an option it does not know, and the help with it.
    if (!parser.parse(arguments)) {
        std::fputs(qPrintable(parser.errorText() + QStringLiteral("\n\n")), stderr);
        parser.showHelp(EXIT_FAILURE);
    }
    // --help, --help-all (Qt's options too) and --version.
    parser.process(arguments);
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
    ProcessCommandLine();
    ApplyStyle();
    OpenMainForm();
    // Drawn once the event loop runs: the window is on its way to the screen by then, and the
    // window system shows the icon a moment after it.
    QTimer::singleShot(0, [] { QApplication::setWindowIcon(ProgramIcon()); });
    return QApplication::exec();
}
