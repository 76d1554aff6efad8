#include "app/Startup.h"
#include "app/URakiaMain.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velbomat"));
    QApplication::setOrganizationDomain(QStringLiteral("velbomat.org"));
    QApplication::setDesktopFileName(QStringLiteral("org.velbomat.Velbomat"));
    ApplyStyle();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velbomat.svg")));
    CreateForms();
    FrmRakiaMain->Show();
    return QApplication::exec();
}
