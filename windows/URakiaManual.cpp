#include "windows/URakiaManual.h"

#include "frame/UCalcFrame.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TFrmRakiaManual* FrmRakiaManual = nullptr;

namespace {

// Kept letter for letter, double blanks and the blank before the full stop included. Two
// sentences run across two lines each.
QString GuideText() {
    const QStringList lines = {
        QStringLiteral("Начин на разреждане на ракията"),
        QString(),
        QStringLiteral("За коригиране на алкохолния градус задължително се използва само "
                       "дестилирана вода."),
        QStringLiteral("Не бива да се използва и минерална вода."),
        QString(),
        QStringLiteral("Практически разреждането се извършва по следния начин:"),
        QStringLiteral("В зависимост от количеството, ракията се налива в подходящ  по големина "
                       "съд, позволяващ свободно разбъркване ."),
        QStringLiteral("При постоянно бъркане, на тънка струя в ракията се прибавя изчисленото "
                       "количество вода."),
        QStringLiteral("Когато количеството  на вода е по-голямо от 2-3 литра,  препоръчително е "
                       "добавянето да става на порции,"),
        QStringLiteral("като след всяка порция ракията се разбърква интензивно за хомогенизиране "
                       "/смесване/."),
        QStringLiteral("Изчакват се няколко минути и се влива  следващата  порция."),
        QStringLiteral("Това се прави с цел да се предотврати евентуално размътване на ракията,"),
        QStringLiteral("което би се получило при еднократно добавяне на цялото количество вода."),
    };
    return lines.join(QLatin1Char('\n'));
}

// However small the user makes the window, the text box stays wide enough for its longest word
// beside the scroll bar, so that lines break only between words, and tall enough for a few
// lines.
void KeepWordsWhole(QPlainTextEdit* memo) {
    const QFontMetrics metrics(memo->font());
    int longest = 0;
    for (const QString& word :
         memo->toPlainText().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        longest = std::max(longest, metrics.horizontalAdvance(word));
    // The layout keeps room for the caret at the end of a line.
    const int caret = memo->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, memo) + 1;
    const int margins =
        2 * (int(std::ceil(memo->document()->documentMargin())) + memo->frameWidth());
    memo->setMinimumWidth(longest + caret + margins +
                          memo->verticalScrollBar()->sizeHint().width());
    memo->setMinimumHeight(4 * metrics.lineSpacing() + margins);
}

} // namespace

// The guide has no title of its own. Without a caption its title bar would show the
// application's Latin name; it carries the program's Bulgarian name, as the main window does.
TFrmRakiaManual::TFrmRakiaManual(TFormFactor form, QWidget* parent)
    : TForm(QStringLiteral("FrmRakiaManual"), QStringLiteral("Велбомат"), QSize(478, 573), form,
            parent) {
    auto* dock = new QVBoxLayout(this);
    dock->setContentsMargins(0, 3, 0, 3);
    // Where the window fills the screen, a strip above the text holds its back arrow.
    if (form.FillsScreen) {
        dock->setSpacing(3);
        dock->addWidget(MakeTitleBar(this, true));
    }

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // A caret that the arrow keys move, so that a screen reader reads the text line by line.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    Memo1->setAccessibleName(QStringLiteral("Начин на разреждане на ракията"));
    // Long lines wrap at the width of the window instead of scrolling sideways.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    dock->addWidget(Memo1);
    // The window has no title; a screen reader names it after the menu entry that opens it.
    setAccessibleName(QStringLiteral("За разреждането"));
    Memo1->setFocus(Qt::OtherFocusReason);

    // The text is measured in the style's font.
    EnsureStyled(Memo1);
    // As legible as the calculators' labels.
    QFont font = Memo1->font();
    font.setPixelSize(16);
    Memo1->setFont(font);
    Memo1->setPlainText(GuideText());
    KeepWordsWhole(Memo1);
}
