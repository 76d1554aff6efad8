/*
 * Works out how much water to add to a batch to reach a desired strength. Declaration lists two
 * input groups, for the batch and the target, and a read-only group for the water; the base class
 * is constructed from it, and the constructor fetches the controls by name and connects the
 * button. A click checks the inputs, calls DilutionWater with them as floats and writes the result
 * to KolVod.
 */
#include "windows/UVelbomat.h"

#include "calc/UFieldRanges.h"
#include "calc/URakiaMain.h"
#include "frame/UNumberBox.h"

#include <QPushButton>
#include <QScrollArea>

// Null until the code that creates the window assigns it; the constructor does not.
TFrmVelbomat* FrmVelbomat = nullptr;

namespace {

using FieldRange::Strength;
using FieldRange::Volume;

// Fields are centred on the rows of their captions.
TCalcWindowDecl Declaration() {
    TCalcWindowDecl window;
    window.InstanceName = QStringLiteral("FrmVelbomat");
    window.Caption = QStringLiteral("Разреждане на ракия");
    window.ClientSize = {478, 519};
    window.ScrollName = QStringLiteral("VertScrollBox1");
    window.ContentName = QStringLiteral("Layout1");
    window.TitleName = QStringLiteral("Label5");
    window.Title = QStringLiteral("  Разреждане на ракия");
    // Each field carries its own rule and message. With the other inputs filled in, an empty
    // IZAlkGrad brings up a single box with that field's text. KolVod has no rules, being a result
    // the user cannot edit.
    window.Groups = {{QStringLiteral("GroupBox1"),
                      QStringLiteral("Изварена Ракия"),
                      144,
                      {{QStringLiteral("IZAlkGrad"),
                        QStringLiteral("LabelAlkGrad"),
                        QStringLiteral("Алкохолен градус:"),
                        {11, 42},
                        158,
                        {214, 38},
                        Strength.Min,
                        Strength.Max,
                        TFieldRole::Input,
                        {TInputRule::Positive(
                            QStringLiteral("Въведете алкохолен градус на изварената ракия."))}},
                       {QStringLiteral("IzKol"),
                        QStringLiteral("Label1"),
                        QStringLiteral("Количество в литри:"),
                        {11, 83},
                        160,
                        {214, 79},
                        Volume.Min,
                        Volume.Max,
                        TFieldRole::Input,
                        {TInputRule::Positive(
                            QStringLiteral("Въведете количество в литри на изварената ракия."))}}}},
                     {QStringLiteral("GroupBox2"),
                      QStringLiteral("Разредена Ракия"),
                      93,
                      // The routine divides by the desired strength as a float: one that vanishes
                      // there is as missing as a zero.
                      {{QStringLiteral("JelAlkGrad"),
                        QStringLiteral("Label2"),
                        QStringLiteral("Желан алкохолен градус:"),
                        {11, 42},
                        198,
                        {214, 38},
                        Strength.Min,
                        Strength.Max,
                        TFieldRole::Input,
                        {TInputRule::PositiveSingle(QStringLiteral(
                            "Въведете желан алкохолен градус на разредената ракия."))}}}},
                     {QStringLiteral("GroupBox3"),
                      QStringLiteral("Необходимо количество вода"),
                      93,
                      {{QStringLiteral("KolVod"),
                        QStringLiteral("Label3"),
                        QStringLiteral("Количество в литри:"),
                        {11, 42},
                        158,
                        {214, 38},
                        Volume.Min,
                        Volume.Max,
                        TFieldRole::ReadOnlyResult,
                        {}}}}};
    // Two groups of input stand before the button, and the water comes after it.
    window.ButtonAfterGroups = 2;
    window.Spare = TSpareHeight::ToButton;
    // The constructor fetches this panel through ButtonPanel() rather than by its name.
    window.ButtonPanelName = QStringLiteral("Panel1");
    return window;
}

} // namespace

// The base class is built from Declaration before this body runs, so the controls exist when they
// are looked up. The strings must match the declared names exactly.
TFrmVelbomat::TFrmVelbomat(TFormFactor form, QWidget* parent)
    : TCalcForm(Declaration(), form, parent) {
    VertScrollBox1 = ScrollBox();
    // Layout1 is the widget inside the scroll area, not a layout object, so VertScrollBox1 has to
    // be fetched first.
    Layout1 = VertScrollBox1->widget();
    Label5 = TitleLabel();
    GroupBox1 = Group(QStringLiteral("GroupBox1"));
    LabelAlkGrad = Caption(QStringLiteral("LabelAlkGrad"));
    Label1 = Caption(QStringLiteral("Label1"));
    IZAlkGrad = Field(QStringLiteral("IZAlkGrad"));
    IzKol = Field(QStringLiteral("IzKol"));
    GroupBox2 = Group(QStringLiteral("GroupBox2"));
    Label2 = Caption(QStringLiteral("Label2"));
    JelAlkGrad = Field(QStringLiteral("JelAlkGrad"));
    Panel1 = ButtonPanel();
    GroupBox3 = Group(QStringLiteral("GroupBox3"));
    Label3 = Caption(QStringLiteral("Label3"));
    KolVod = Field(QStringLiteral("KolVod"));
    connect(Button1, &QPushButton::clicked, this, &TFrmVelbomat::Button1Click);
}

// Stops before the calculation if a rule fails, so a missing target never reaches the division.
void TFrmVelbomat::Button1Click() {
    if (!InputsPass())
        return;
    // The order is strength, litres, target, unlike MixTwo, which takes volumes first; being all
    // floats, swapped arguments would compile. For example, 10 litres at 60 brought down to 40
    // need 5.00 litres of water: 10 * 60 / 40 = 15 litres in all, less the 10 already there.
    const float water =
        DilutionWater(static_cast<float>(IZAlkGrad->Value()), static_cast<float>(IzKol->Value()),
                      static_cast<float>(JelAlkGrad->Value()));
    // A target above the strength gives negative water; the field shows it as 0.
    WriteResults({{KolVod, static_cast<double>(water)}});
}
