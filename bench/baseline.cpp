// The smallest Qt Widgets program worth comparing against: one label in one window, of the
// main window's size, so that the X server has as many pixels to keep as for the program.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Велбомат"), &window));
    window.resize(478, 519);
    window.show();
    return QApplication::exec();
}
