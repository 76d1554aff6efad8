#include "windows/URakiaSpirtomer.h"

#include "calc/UFieldRanges.h"
#include "calc/URakiaMain.h"
#include "frame/UCalcFrame.h"
#include "frame/UNumberBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TFrmRakiaSpirtomer* FrmRakiaSpirtomer = nullptr;

namespace {
// The temperatures of the table's rows, which the range message names.
constexpr double TableMinTemperature = 10;
constexpr double TableMaxTemperature = 44;
// The window is narrower than the others: the fields take what the longest label leaves, which
// still holds the widest coefficient, "-2147483904.00".
constexpr int FieldWidth = 152;
} // namespace

TFrmRakiaSpirtomer::TFrmRakiaSpirtomer(QWidget* parent)
    : TForm(QStringLiteral("FrmRakiaSpirtomer"),
            QStringLiteral("Температурна корекция на спиртомер"), QSize(402, 519), parent) {
    // A window shorter than its content scrolls.
    QScrollArea* scrollBox =
        MakeScrollBox(this, QStringLiteral("ScrollBox"), QStringLiteral("ScrollContent"));
    QWidget* content = scrollBox->widget();
    QVBoxLayout* dock = MakeDock(content);

    ToolBar1 = MakeTitleBar(content);
    Label5 = MakeTitleLabel(ToolBar1, QStringLiteral("Label5"),
                            QStringLiteral(" Температурна корекция на спиртомер"), 18);
    dock->addWidget(ToolBar1);

    // Fields are centred on the rows of their labels. The Latin "A" of the first label and the
    // Latin "e" of the range message are kept on purpose: users know these texts letter for
    // letter, and they read the same.
    GroupBox1 = MakeGroupBox(content, QStringLiteral("GroupBox1"), QString(), 100);
    LabelAlkGrad = MakeFieldLabel(GroupBox1, QStringLiteral("LabelAlkGrad"),
                                  QStringLiteral("Aлкохолен градус:"), {9, 17}, 152);
    Label1 = MakeFieldLabel(GroupBox1, QStringLiteral("Label1"),
                            QStringLiteral("Температура (ºC):"), {9, 58}, 144);
    AL = MakeNumberField(LabelAlkGrad, QStringLiteral("AL"), {227, 13}, FieldRange::Strength.Min,
                         FieldRange::Strength.Max, FieldWidth);
    TE = MakeNumberField(Label1, QStringLiteral("TE"), {227, 54}, FieldRange::Temperature.Min,
                         FieldRange::Temperature.Max, FieldWidth);
    dock->addWidget(GroupBox1);

    Button1 = MakeCalculateButton(content);
    Button1->setFixedHeight(131);
    dock->addWidget(Button1);
    dock->addStretch(1);

    // The results stay editable; nothing reads them and the next calculation overwrites them.
    GroupBox2 = MakeGroupBox(content, QStringLiteral("GroupBox2"), QString(), 100);
    Label2 = MakeFieldLabel(GroupBox2, QStringLiteral("Label2"),
                            QStringLiteral("Коефициент на корекция:"), {9, 17}, 200);
    Label3 = MakeFieldLabel(GroupBox2, QStringLiteral("Label3"),
                            QStringLiteral("Градус след корекция:"), {9, 58}, 184);
    KOEF = MakeNumberField(Label2, QStringLiteral("KOEF"), {227, 13}, FieldRange::Coefficient.Min,
                           FieldRange::Coefficient.Max, FieldWidth);
    ALKKOR = MakeNumberField(Label3, QStringLiteral("ALKKOR"), {227, 54}, FieldRange::Strength.Min,
                             FieldRange::Strength.Max, FieldWidth);
    dock->addWidget(GroupBox2);

    AlignFieldColumn({LabelAlkGrad, Label1, Label2, Label3}, {AL, TE, KOEF, ALKKOR}, 227);

    KeepContentWhole(scrollBox);

    // The window opens on the reading; Tab goes on, in the order the controls are made, to the
    // temperature, the button and the results.
    SetFirstInput(AL);

    connect(Button1, &QPushButton::clicked, this, &TFrmRakiaSpirtomer::Button1Click);
}

void TFrmRakiaSpirtomer::Button1Click() {
    if (!CheckPositive(AL, QStringLiteral("Въведете алкохолен градус.")))
        return;
    // The field already holds the temperature within the table's rows; this guards the routine
    // should the field's range ever change.
    if (!(TE->Value() >= TableMinTemperature) || TE->Value() > TableMaxTemperature) {
        RejectInput(TE, QStringLiteral("Въведeната стойност е извън обхвата 10 - 44°C."));
        return;
    }

    const TCorrectionResult result =
        AlcoholmeterCorrection(static_cast<float>(AL->Value()), static_cast<float>(TE->Value()));
    double koef = RoundToHundredths(result.Koef);
    // The zero band's coefficient is negated to -0 at 20 °C and above; it is plain zero.
    if (koef == 0)
        koef = 0;
    WriteResults({{KOEF, koef}, {ALKKOR, RoundToHundredths(result.Corrected)}});
}
