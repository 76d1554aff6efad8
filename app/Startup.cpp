#include "app/Startup.h"

#include "app/UAboutSettings.h"
#include "app/URakiaMain.h"
#include "frame/UAccessibility.h"
#include "frame/UHandheld.h"
#include "frame/UProgramStyle.h"
#include "frame/UVectorArt.h"
#include "windows/URakiaManual.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QStyleHints>
#include <QTranslator>

#include <optional>

namespace {

// Once asked for, the form stays.
std::optional<TFormFactor> programForm;

TFormFactor FormOfDevice() {
    const bool touch = Handheld::DeviceIsHandheld();
    return {touch, touch || QGuiApplication::styleHints()->showIsFullScreen()};
}

} // namespace

TFormFactor ProgramForm() {
    if (!programForm)
        programForm = FormOfDevice();
    return *programForm;
}

bool DecideForm(TFormFactor form) {
    if (!programForm)
        programForm = form;
    return *programForm == form;
}

void SetProgramIdentity() {
    QApplication::setApplicationName(QStringLiteral("Velbomat"));
    QApplication::setApplicationVersion(QStringLiteral(VELBOMAT_VERSION));
    QApplication::setOrganizationDomain(QStringLiteral("velbomat.org"));
    QApplication::setDesktopFileName(QStringLiteral("org.velbomat.Velbomat"));
}

// The style sheet names DejaVu Sans and DejaVu Sans Condensed; their widths are what the windows
// are laid out for. A desktop that lacks them (Windows has neither) gets the copies that travel
// with the program, in the folder "fonts" beside it; in a browser they are built in.
static void LoadBundledFonts() {
    if (QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")) &&
        QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Condensed")))
        return;
    // Whether the folder holds any file: a folder of fonts that exists ends the search.
    const auto loaded = [](const QString& path) {
        const QDir folder(path);
        // Without a name filter, which Qt matches with a regular expression: in a browser,
        // where nothing compiles it ahead, that cost as much as the fonts themselves.
        const QStringList files = folder.entryList(QDir::Files);
        for (const QString& file : files)
            if (file.endsWith(QStringLiteral(".ttf"), Qt::CaseInsensitive))
                QFontDatabase::addApplicationFont(folder.filePath(file));
        return !files.isEmpty();
    };
    // The built-in ones first: a browser has no folder beside the program to look in.
    if (!loaded(QStringLiteral(":/velbomat-fonts")))
        loaded(QApplication::applicationDirPath() + QStringLiteral("/fonts"));
}

bool LoadQtTranslation() {
    // Also for the command line, read before QApplication exists: the application that owns
    // the translator may be a QCoreApplication.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const auto loaded = [translator](const QString& folder) {
        return translator->load(QStringLiteral("qtbase_bg"), folder);
    };
    // Built into the browser build, which has no folders of its own. Looked for first there: Qt
    // finds its own folder only after looking for a qt.conf, which costs a browser's start.
    if (loaded(QStringLiteral(":/translations")) ||
        loaded(QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        loaded(QCoreApplication::applicationDirPath() + QStringLiteral("/translations"))) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

static QString ReadStyleSheet(const QString& path) {
    QFile sheet(path);
    return sheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheet.readAll()) : QString();
}

QString ProgramStyleSheet(bool touch) {
    QString sheet = ReadStyleSheet(QStringLiteral(":/style/emerald-dark.qss"));
    if (touch)
        sheet += QLatin1Char('\n') + ReadStyleSheet(QStringLiteral(":/style/touch.qss"));
    return sheet;
}

void ApplyStyle() {
    LoadBundledFonts();
#ifdef Q_OS_WIN
    // The style sheet is drawn over Fusion on Linux; the same base keeps the windows alike on
    // Windows, where Qt would otherwise draw the unstyled parts in the Windows look.
    if (qApp->styleSheet().isEmpty())
        QApplication::setStyle(QStringLiteral("Fusion"));
#endif
    // Beneath the style sheet, which then lies over it; once, over the style the desktop chose.
    const TFormFactor form = ProgramForm();
    if (qApp->styleSheet().isEmpty()) {
        auto* style = new TProgramStyle(QApplication::style(), form);
        style->SetIcon(QStyle::SP_MessageBoxInformation, QStringLiteral(":/icons/information.svg"));
        QApplication::setStyle(style);
    }
    qApp->setStyleSheet(ProgramStyleSheet(form.Touch));
}

namespace {

constexpr int ProgramIconLargest = 128;

void CreateMainForm() {
    // Before any window exists: Qt keeps the interface it first made for a widget.
    InstallAccessibleInterfaces();
    FrmRakiaMain = new TFrmRakiaMain(ProgramForm());
    TForm::SetMainForm(FrmRakiaMain);
}

} // namespace

void CreateForms() {
    CreateMainForm();
    Built(FrmRakiaMix);
    Built(FrmVelbomat);
    Built(FrmRakiaManual);
    Built(FrmRakiaSpirtomer);
    Built(FrmVinoTurshiaCalc);
}

void OpenMainForm() {
    // Drawn as a window is made, at the sizes that the window system asks for (X11: 16 to 128,
    // in device pixels), but never larger than 128: a window system shows a window's icon no
    // larger, and what is drawn here comes before the first window is on the screen.
    QApplication::setWindowIcon(
        QIcon(new TVectorIcon(QStringLiteral(":/velbomat.svg"), ProgramIconLargest)));
    CreateMainForm();
    FrmRakiaMain->Show();
}
