#include "app/Startup.h"

#include "app/UAboutSettings.h"
#include "app/URakiaMain.h"
#include "frame/UAccessibility.h"
#include "frame/UHandheld.h"
#include "frame/UPageAccessibility.h"
#include "frame/UProgramStyle.h"
#include "frame/UVectorArt.h"
#include "windows/URakiaManual.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QStyleHints>
#include <QTranslator>

#include <functional>
#include <optional>
#include <utility>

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

// What the program may bring along, for systems that lack it.
enum class TBundle { Fonts, QtTranslations };

// Offers `take` the folders where the program looks for a bundle, in this order, until one is
// taken: the built-in resources first (a browser has no folders of its own), then, for Qt's
// translations, Qt's own folder, then the folder beside the program, where a build that brings
// its own Qt and fonts puts them. Returns whether a folder was taken.
template <typename Take> static bool TakeBundleFolder(TBundle bundle, Take take) {
    const bool fonts = bundle == TBundle::Fonts;
    if (take(fonts ? QStringLiteral(":/velbomat-fonts") : QStringLiteral(":/translations")))
        return true;
    // Asked for only here: Qt finds its own folder after looking for a qt.conf, which costs a
    // browser's start.
    if (!fonts && take(QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return true;
    return take(QCoreApplication::applicationDirPath() +
                (fonts ? QStringLiteral("/fonts") : QStringLiteral("/translations")));
}

// The style sheet names DejaVu Sans and DejaVu Sans Condensed; their widths are what the windows
// are laid out for. A desktop that lacks them (Windows has neither) gets the copies that travel
// with the program.
static void LoadBundledFonts() {
    // Looked up in the list of the families installed: hasFamily first asks fontconfig what
    // each name stands for, a search through its rules that cost as much as laying out the
    // main window's title, twice, before the first window.
    const QStringList families = QFontDatabase::families();
    const auto installed = [&families](const QString& family) {
        return families.contains(family, Qt::CaseInsensitive);
    };
    if (installed(QStringLiteral("DejaVu Sans")) &&
        installed(QStringLiteral("DejaVu Sans Condensed")))
        return;
    // A folder that holds any file ends the search.
    TakeBundleFolder(TBundle::Fonts, [](const QString& path) {
        const QDir folder(path);
        // Without a name filter, which Qt matches with a regular expression: in a browser,
        // where nothing compiles it ahead, that cost as much as the fonts themselves.
        const QStringList files = folder.entryList(QDir::Files);
        for (const QString& file : files)
            if (file.endsWith(QStringLiteral(".ttf"), Qt::CaseInsensitive))
                QFontDatabase::addApplicationFont(folder.filePath(file));
        return !files.isEmpty();
    });
}

bool LoadQtTranslation() {
    // Also for the command line, read before QApplication exists: the application that owns
    // the translator may be a QCoreApplication.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (TakeBundleFolder(TBundle::QtTranslations, [translator](const QString& folder) {
            return translator->load(QStringLiteral("qtbase_bg"), folder);
        })) {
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

// Runs a task once the window has been painted for the first time and that frame has gone to
// the window system.
class TAfterFirstPaint : public QObject {
public:
    TAfterFirstPaint(QWidget* window, std::function<void()> task)
        : QObject(window)
        , task_(std::move(task)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: the frame is sent to the window system when the paint that is starting
            // has finished.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    task_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> task_;
};

void AfterFirstPaint(QWidget* window, std::function<void()> task) {
    new TAfterFirstPaint(window, std::move(task));
}

void CreateMainForm() {
    // Before any window exists: Qt keeps the interface it first made for a widget.
    InstallAccessibleInterfaces();
    const TFormFactor form = ProgramForm();
    InstallPageAccessibility(form);
    FrmRakiaMain = new TFrmRakiaMain(form);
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
    CreateMainForm();
    FrmRakiaMain->Show();
    // Drawn at the sizes that the window system asks for (X11: 16 to 128, in device pixels),
    // but never larger than 128: a window system shows a window's icon no larger. X11 takes
    // every size at once as the icon is set; set before the first show, the drawing held back
    // the window by a tenth of what a bare Qt window takes to appear. A window manager shows
    // the icon as soon as it is set.
    AfterFirstPaint(FrmRakiaMain, [] {
        QApplication::setWindowIcon(
            QIcon(new TVectorIcon(QStringLiteral(":/velbomat.svg"), ProgramIconLargest)));
    });
}
