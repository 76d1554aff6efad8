/*
 * Builds and runs one calculator window that serves two tasks, sugar for wine and salt for a
 * pickling brine. A declaration lists the groups, fields, ranges and input rules; the base form is
 * constructed from it, and the constructor then fetches the finished controls by name. Choosing a
 * mode changes captions and may reset figures, while the button checks the inputs and writes one
 * result by the same formula in either mode. The mode asked for and the mode on screen are held
 * separately, and comparing them decides whether old figures must go.
 */
#include "windows/UVinoTurshiaCalc.h"

#include "calc/SoluteMass.h"
#include "calc/UFieldRanges.h"
#include "frame/UAccessibility.h"
#include "frame/UNumberBox.h"

#include <QLabel>
#include <QPushButton>

TFrmVinoTurshiaCalc* FrmVinoTurshiaCalc = nullptr;

namespace {

// Each field sits under its caption. The title and the captions come with the mode; the menu
// always chooses one before showing the window. At 100 % there is no water left to dissolve
// in: the formula would divide by zero.
TCalcWindowDecl Declaration() {
    // The control names set here are the keys the constructor looks up, so a name changed in one
    // place must be changed in the other.
    TCalcWindowDecl window;
    window.InstanceName = QStringLiteral("FrmVinoTurshiaCalc");
    window.ClientSize = {478, 519};
    window.ScrollName = QStringLiteral("ScrollBox");
    window.ContentName = QStringLiteral("ScrollContent");
    window.TitleName = QStringLiteral("LTitle");
    window.Groups = {
        {QStringLiteral("GroupBox1"),
         QString(),
         147,
         {{QStringLiteral("EdVoda"),
           QStringLiteral("LVoda"),
           QStringLiteral("Количество вода в килограми или литри:"),
           {11, 12},
           406,
           {11, 37},
           FieldRange::Water.Min,
           FieldRange::Water.Max,
           TFieldRole::Input,
           {TInputRule::Positive(QStringLiteral("Въведете количество."))}},
          {QStringLiteral("EdProcent"),
           QStringLiteral("LProcent"),
           QStringLiteral("Желан захарен процент:"),
           {11, 74},
           358,
           {11, 99},
           FieldRange::Strength.Min,
           FieldRange::Strength.Max,
           TFieldRole::Input,
           {TInputRule::Positive(QStringLiteral("Въведете процент.")),
            TInputRule::Below(100, QStringLiteral("Процентът трябва да е по-малък от 100."))}}}},
        {QStringLiteral("GroupBox3"),
         QString(),
         88,
         {{QStringLiteral("EdResultKol"),
           QStringLiteral("LKolichestvo"),
           QStringLiteral("Количество захар в килограми"),
           {11, 10},
           414,
           {11, 37},
           FieldRange::Solute.Min,
           FieldRange::Solute.Max,
           TFieldRole::ReadOnlyResult,
           {}}}}};
    // Two groups are declared above, so this puts the button after the result group; revisit the
    // number when adding or removing a group.
    window.ButtonAfterGroups = 2;
    window.Spare = TSpareHeight::BeforeButton;
    window.ButtonHeight = 74;
    window.FieldsUnderCaptions = true;
    return window;
}

} // namespace

TFrmVinoTurshiaCalc::TFrmVinoTurshiaCalc(TFormFactor form, QWidget* parent)
    : TCalcForm(Declaration(), form, parent) {
    LTitle = TitleLabel();
    // The mode titles have no leading blanks of their own, unlike the other windows' titles.
    LTitle->setIndent(LTitle->fontMetrics().horizontalAdvance(QStringLiteral("  ")));
    GroupBox1 = Group(QStringLiteral("GroupBox1"));
    LVoda = Caption(QStringLiteral("LVoda"));
    LProcent = Caption(QStringLiteral("LProcent"));
    EdVoda = Field(QStringLiteral("EdVoda"));
    EdProcent = Field(QStringLiteral("EdProcent"));
    GroupBox3 = Group(QStringLiteral("GroupBox3"));
    LKolichestvo = Caption(QStringLiteral("LKolichestvo"));
    EdResultKol = Field(QStringLiteral("EdResultKol"));

    connect(this, &TForm::OnShow, this, &TFrmVinoTurshiaCalc::FormShow);
    connect(Button1, &QPushButton::clicked, this, &TFrmVinoTurshiaCalc::Button1Click);
}

// On a hidden window this only records the request. Going from Sugar to Brine and back to Sugar
// before the next show therefore clears nothing, because the texts on screen never left Sugar.
void TFrmVinoTurshiaCalc::SetMode(TSoluteMode whatCalc) {
    WhatCalc = whatCalc;
    // Showing an open window only raises it, so the show handler would not follow the menu.
    if (isVisible())
        ApplyModeTexts();
}

void TFrmVinoTurshiaCalc::FormShow() {
    ApplyModeTexts();
}

void TFrmVinoTurshiaCalc::ApplyModeTexts() {
    if (WhatCalc != TSoluteMode::None) {
        // The first show has no earlier mode and clears nothing. With Sugar shown and Brine
        // requested, the values differ and all three fields, the result included, drop to 0.
        if (shownMode_ != TSoluteMode::None && WhatCalc != shownMode_) {
            for (TNumberBox* field : {EdVoda, EdProcent, EdResultKol})
                field->SetValue(0);
        }
        // Must follow the comparison above, which needs the previous mode.
        shownMode_ = WhatCalc;
    }
    if (WhatCalc == TSoluteMode::Sugar) {
        LTitle->setText(QStringLiteral("Захарен градус на вино"));
        LVoda->setText(QStringLiteral("Количество вода в килограми или литри:"));
        LProcent->setText(QStringLiteral("Желан захарен процент:"));
        LKolichestvo->setText(QStringLiteral("Количество захар в килограми"));
    }
    if (WhatCalc == TSoluteMode::Brine) {
        LTitle->setText(QStringLiteral("Саламура за туршия"));
        LVoda->setText(QStringLiteral("Количество вода в килограми или литри:"));
        LProcent->setText(QStringLiteral("Желан процент солен разтвор:"));
        LKolichestvo->setText(QStringLiteral("Количество сол в килограми:"));
    }
    // Taken from the label after both branches, so the window title matches either mode; with None
    // it repeats the declared title.
    setWindowTitle(LTitle->text());
    CaptionsChanged();
    UpdateSpokenNames(this);
}

void TFrmVinoTurshiaCalc::Button1Click() {
    // A failed check ends the handler before anything is calculated, which keeps 100 % away from
    // the division.
    if (!InputsPass())
        return;
    // The percentage is a share of the whole solution, not of the water: 10 kg of water at 20 %
    // needs 2.5 kg, since 2.5 is a fifth of 12.5.
    WriteResults({{EdResultKol, SoluteMass(EdVoda->Value(), EdProcent->Value())}});
}
