#include "app/Startup.h"

#include "app/frame/UAccessibility.h"
#include "app/URakiaMain.h"
#include "windows/URakiaManual.h"
#include "windows/URakiaMix.h"
#include "windows/URakiaSpirtomer.h"
#include "windows/UVelbomat.h"
#include "windows/UVinoTurshiaCalc.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

#include <initializer_list>

// Resources of a static library are registered by hand; the name is that of the .qrc file.
static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

void SetProgramIdentity() {
    QApplication::setApplicationName(QStringLiteral("Velbomat"));
    QApplication::setOrganizationDomain(QStringLiteral("velbomat.org"));
    QApplication::setDesktopFileName(QStringLiteral("org.velbomat.Velbomat"));
}

void ApplyStyle() {
    InitResources();
#ifdef Q_OS_ANDROID
    QFile sheet(QStringLiteral(":/style/android-emerald-dark.qss"));
#else
    QFile sheet(QStringLiteral(":/style/emerald-dark.qss"));
#endif
    if (sheet.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

void CreateForms() {
    InitResources();
    // Before any window exists: Qt keeps the interface it first made for a widget.
    InstallAccessibleInterfaces();
    FrmRakiaMain = new TFrmRakiaMain();
    TForm::SetMainForm(FrmRakiaMain);
    FrmRakiaMix = new TFrmRakiaMix();
    FrmVelbomat = new TFrmVelbomat();
    FrmRakiaManual = new TFrmRakiaManual();
    FrmRakiaSpirtomer = new TFrmRakiaSpirtomer();
    FrmVinoTurshiaCalc = new TFrmVinoTurshiaCalc();
    // Screen readers announce each numeric field by its caption.
    for (QWidget* form :
         std::initializer_list<QWidget*>{FrmRakiaMain, FrmRakiaMix, FrmVelbomat, FrmRakiaManual,
                                         FrmRakiaSpirtomer, FrmVinoTurshiaCalc})
        NameFieldsAfterLabels(form);
}
