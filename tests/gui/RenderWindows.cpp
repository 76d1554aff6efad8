// Renders every window, filled with a worked example, and an information message to PNG files
// for the README. Usage: render_windows <output folder> [--handheld]   (run with
// QT_QPA_PLATFORM=offscreen; with QT_SCALE_FACTOR=2 the pictures are drawn at 200 %; with
// --handheld in the handheld form, on a screen of a phone's size: screens/phone-*.json)

#include "app/Startup.h"
#include "app/UFadeImage.h"
#include "app/URakiaMain.h"
#include "frame/UNumberBox.h"
#include "windows/URakiaManual.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <functional>
#include <initializer_list>
#include <utility>

namespace {

void Fill(std::initializer_list<std::pair<TNumberBox*, double>> values) {
    for (auto [field, value] : values)
        field->SetValue(value);
}

// In the handheld form a window that has just filled the screen lays its rows out anew for the
// screen's width, which takes a few turns of the event loop.
int settlingTurns = 1;

bool Save(QWidget* window, const QDir& folder, const QString& name) {
    for (int turn = 0; turn < settlingTurns; ++turn)
        QApplication::processEvents();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    const bool saved = window->grab().save(path);
    qInfo("%s %s", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// Saves the message box that the action opens, then closes it.
bool SaveMessage(const std::function<void()>& action, const QDir& folder, const QString& name) {
    action();
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
        qWarning("no message box opened for %s", qPrintable(name));
        return false;
    }
    const bool saved = Save(box, folder, name);
    box->accept();
    return saved;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("bg_BG")));
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    if (argc > 2 && QByteArray(argv[2]) == "--handheld") {
        DecideForm(TFormFactor::Handheld());
        settlingTurns = 4;
    }
    ApplyStyle();
    CreateForms();
    bool ok = true;

    FrmRakiaMain->Show();
    FrmRakiaMain->BitmapAnimation1->stop();
    ok &= Save(FrmRakiaMain, folder, QStringLiteral("main"));
    FrmRakiaMain->sbMenuClick();
    ok &= Save(FrmRakiaMain, folder, QStringLiteral("main-menu"));
    FrmRakiaMain->LBMainMenuItemClick(FrmRakiaMain->LBMainMenu->item(7));
    ok &= Save(FrmRakiaMain, folder, QStringLiteral("about"));
    FrmRakiaMain->SpeedButton2Click();

    FrmVelbomat->Show();
    ok &= SaveMessage([] { FrmVelbomat->Button1Click(); }, folder, QStringLiteral("message"));
    Fill({{FrmVelbomat->IZAlkGrad, 60}, {FrmVelbomat->IzKol, 10}, {FrmVelbomat->JelAlkGrad, 40}});
    FrmVelbomat->Button1Click();
    ok &= Save(FrmVelbomat, folder, QStringLiteral("dilution"));

    FrmRakiaMix->Show();
    Fill({{FrmRakiaMix->AL1, 42.5},
          {FrmRakiaMix->LI1, 7},
          {FrmRakiaMix->Al2, 55},
          {FrmRakiaMix->LI2, 4.5}});
    FrmRakiaMix->Button1Click();
    ok &= Save(FrmRakiaMix, folder, QStringLiteral("two-blend"));

    FrmRakiaSpirtomer->Show();
    Fill({{FrmRakiaSpirtomer->AL, 43.6}, {FrmRakiaSpirtomer->TE, 31}});
    FrmRakiaSpirtomer->Button1Click();
    ok &= Save(FrmRakiaSpirtomer, folder, QStringLiteral("correction"));

    FrmVinoTurshiaCalc->SetMode(TSoluteMode::Sugar);
    FrmVinoTurshiaCalc->Show();
    Fill({{FrmVinoTurshiaCalc->EdVoda, 10}, {FrmVinoTurshiaCalc->EdProcent, 20}});
    FrmVinoTurshiaCalc->Button1Click();
    ok &= Save(FrmVinoTurshiaCalc, folder, QStringLiteral("sugar"));
    FrmVinoTurshiaCalc->SetMode(TSoluteMode::Brine);
    Fill({{FrmVinoTurshiaCalc->EdVoda, 10}, {FrmVinoTurshiaCalc->EdProcent, 5}});
    FrmVinoTurshiaCalc->Button1Click();
    ok &= Save(FrmVinoTurshiaCalc, folder, QStringLiteral("brine"));

    FrmRakiaManual->Show();
    ok &= Save(FrmRakiaManual, folder, QStringLiteral("guide"));
    return ok ? 0 : 1;
}
