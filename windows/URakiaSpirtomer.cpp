#include "windows/URakiaSpirtomer.h"

#include "calc/UFieldRanges.h"
#include "calc/URakiaMain.h"
#include "frame/UNumberBox.h"

#include <QPushButton>

TFrmRakiaSpirtomer* FrmRakiaSpirtomer = nullptr;

namespace {

using FieldRange::Coefficient;
using FieldRange::Strength;
using FieldRange::Temperature;

// The temperatures of the table's rows, which the range message names.
constexpr double TableMinTemperature = 10;
constexpr double TableMaxTemperature = 44;

// Fields are centred on the rows of their captions. The Latin "A" of the first caption and the
// Latin "e" of the range message are kept on purpose: users know these texts letter for
// letter, and they read the same. The window opens on the reading; Tab goes on to the
// temperature, the button and the results. The results stay editable; nothing reads them and
// the next calculation overwrites them.
TCalcWindowDecl Declaration() {
    TCalcWindowDecl window;
    window.InstanceName = QStringLiteral("FrmRakiaSpirtomer");
    window.Caption = QStringLiteral("Температурна корекция на спиртомер");
    window.ClientSize = {402, 519};
    window.ScrollName = QStringLiteral("ScrollBox");
    window.ContentName = QStringLiteral("ScrollContent");
    window.TitleName = QStringLiteral("Label5");
    window.Title = QStringLiteral(" Температурна корекция на спиртомер");
    window.TitleFontPx = 18;
    window.Groups = {{QStringLiteral("GroupBox1"),
                      QString(),
                      100,
                      {{QStringLiteral("AL"),
                        QStringLiteral("LabelAlkGrad"),
                        QStringLiteral("Aлкохолен градус:"),
                        {9, 17},
                        152,
                        {227, 13},
                        Strength.Min,
                        Strength.Max,
                        TFieldRole::Input,
                        {TInputRule::Positive(QStringLiteral("Въведете алкохолен градус."))}},
                       // The field already holds the temperature within the table's rows; the rule
                       // guards the routine should the field's range ever change.
                       {QStringLiteral("TE"),
                        QStringLiteral("Label1"),
                        QStringLiteral("Температура (ºC):"),
                        {9, 58},
                        144,
                        {227, 54},
                        Temperature.Min,
                        Temperature.Max,
                        TFieldRole::Input,
                        {TInputRule::Within(
                            TableMinTemperature, TableMaxTemperature,
                            QStringLiteral("Въведeната стойност е извън обхвата 10 - 44°C."))}}}},
                     {QStringLiteral("GroupBox2"),
                      QString(),
                      100,
                      {{QStringLiteral("KOEF"),
                        QStringLiteral("Label2"),
                        QStringLiteral("Коефициент на корекция:"),
                        {9, 17},
                        200,
                        {227, 13},
                        Coefficient.Min,
                        Coefficient.Max,
                        TFieldRole::Result,
                        {}},
                       {QStringLiteral("ALKKOR"),
                        QStringLiteral("Label3"),
                        QStringLiteral("Градус след корекция:"),
                        {9, 58},
                        184,
                        {227, 54},
                        Strength.Min,
                        Strength.Max,
                        TFieldRole::Result,
                        {}}}}};
    window.ButtonAfterGroups = 1;
    window.Spare = TSpareHeight::AfterButton;
    window.ButtonHeight = 131;
    // The window is narrower than the others: the fields take what the longest caption
    // leaves, which still holds the widest coefficient, "-2147483904.00".
    window.FieldWidth = 152;
    return window;
}

} // namespace

TFrmRakiaSpirtomer::TFrmRakiaSpirtomer(TFormFactor form, QWidget* parent)
    : TCalcForm(Declaration(), form, parent) {
    Label5 = TitleLabel();
    GroupBox1 = Group(QStringLiteral("GroupBox1"));
    LabelAlkGrad = Caption(QStringLiteral("LabelAlkGrad"));
    Label1 = Caption(QStringLiteral("Label1"));
    AL = Field(QStringLiteral("AL"));
    TE = Field(QStringLiteral("TE"));
    GroupBox2 = Group(QStringLiteral("GroupBox2"));
    Label2 = Caption(QStringLiteral("Label2"));
    Label3 = Caption(QStringLiteral("Label3"));
    KOEF = Field(QStringLiteral("KOEF"));
    ALKKOR = Field(QStringLiteral("ALKKOR"));
    connect(Button1, &QPushButton::clicked, this, &TFrmRakiaSpirtomer::Button1Click);
}

void TFrmRakiaSpirtomer::Button1Click() {
    if (!InputsPass())
        return;
    const TCorrectionResult result =
        AlcoholmeterCorrection(static_cast<float>(AL->Value()), static_cast<float>(TE->Value()));
    double koef = RoundToHundredths(result.Koef);
    // The zero band's coefficient is negated to -0 at 20 °C and above; it is plain zero.
    if (koef == 0)
        koef = 0;
    WriteResults({{KOEF, koef}, {ALKKOR, RoundToHundredths(result.Corrected)}});
}
