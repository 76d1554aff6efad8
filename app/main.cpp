#include "app/Startup.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Answers --help and --version as a desktop program does, on the terminal (in a message box on
// Windows, where the program has none), and ends the program there; an option it does not know
// is refused with the help. This runs before QApplication exists: QApplication connects to the
// display as it is made, and without one (over SSH, in a package check) it aborts. Qt's own
// options are known here, without a word in the help, and left in place for QApplication.
static void ProcessCommandLine(int argc, char* argv[]) {
    // Nothing to answer: the usual start, from the desktop, makes no application twice.
    if (argc <= 1)
        return;
    // An application without a display, for Qt's Bulgarian texts of the parser ("Използване",
    // "Опции", "Непозната опция"). It works on copies: QApplication gets the command line whole.
    int count = argc;
    std::vector<char*> arguments(argv, argv + argc + 1);
    const QCoreApplication core(count, arguments.data());
    SetProgramIdentity();
    LoadQtTranslation();

    QCommandLineParser parser;
    // As Qt reads its own options: -platform is one option, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Калкулатор за ракия, вино и туршия"));
    // Qt's descriptions of these two are not all in its Bulgarian texts.
    QStringList helpNames{QStringLiteral("h"), QStringLiteral("help")};
#ifdef Q_OS_WIN
    // As Qt's own help option there.
    helpNames.prepend(QStringLiteral("?"));
#endif
    const QCommandLineOption help(helpNames, QStringLiteral("Показва тази помощ."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Показва версията на програмата."));
    parser.addOption(help);
    parser.addOption(version);
    // Qt's own options, which QApplication takes from the command line when the program starts,
    // with a value and without; the X11 plugin takes -display, -geometry, -title, -icon, -name
    // and -visual. Qt accepts each with one dash or two.
    const QStringList withValue =
        QStringLiteral("platform platformpluginpath platformtheme plugin qwindowgeometry "
                       "qwindowtitle qwindowicon session style stylesheet qmljsdebugger display "
                       "geometry title icon name visual")
            .split(u' ');
    const QStringList flags =
        QStringLiteral("reverse testability widgetcount nograb dograb qdevel qdebug").split(u' ');
    for (const QString& name : withValue + flags) {
        QCommandLineOption option(name);
        if (withValue.contains(name))
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fputs(qPrintable(parser.errorText() + QStringLiteral("\n\n")), stderr);
        parser.showHelp(EXIT_FAILURE);
    }
    if (parser.isSet(help))
        parser.showHelp(EXIT_SUCCESS);
    if (parser.isSet(version))
        parser.showVersion();
}

int main(int argc, char* argv[]) {
#ifdef __GLIBC__
    // Large blocks (the pictures, rendered once for the screen) are mapped on their own and
    // given back to the system when freed. Left to itself, glibc raises that threshold to the
    // largest block freed so far, and later blocks of that size stay in the heap as holes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    ProcessCommandLine(argc, argv);
    QApplication app(argc, argv);
    SetProgramIdentity();
    LoadQtTranslation();
    ApplyStyle();
    OpenMainForm();
    return QApplication::exec();
}
