#include "windows/UVinoTurshiaCalc.h"

#include "calc/SoluteMass.h"
#include "calc/UFieldRanges.h"
#include "frame/UAccessibility.h"
#include "frame/UCalcFrame.h"
#include "frame/UNumberBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TFrmVinoTurshiaCalc* FrmVinoTurshiaCalc = nullptr;

TFrmVinoTurshiaCalc::TFrmVinoTurshiaCalc(QWidget* parent)
    : TForm(QStringLiteral("FrmVinoTurshiaCalc"), QString(), QSize(478, 519), parent) {
    // A window shorter than its content scrolls.
    QScrollArea* scrollBox =
        MakeScrollBox(this, QStringLiteral("ScrollBox"), QStringLiteral("ScrollContent"));
    QWidget* content = scrollBox->widget();
    QVBoxLayout* dock = MakeDock(content);

    ToolBar1 = MakeTitleBar(content);
    // The title comes with the mode; the menu always chooses one before showing the window.
    LTitle = MakeTitleLabel(ToolBar1, QStringLiteral("LTitle"), QString());
    // The mode titles have no leading blanks of their own, unlike the other windows' titles.
    LTitle->setIndent(LTitle->fontMetrics().horizontalAdvance(QStringLiteral("  ")));
    dock->addWidget(ToolBar1);

    // Each field sits under its label.
    GroupBox1 = MakeGroupBox(content, QStringLiteral("GroupBox1"), QString(), 147);
    LVoda = MakeFieldLabel(GroupBox1, QStringLiteral("LVoda"),
                           QStringLiteral("Количество вода в килограми или литри:"), {11, 12}, 406);
    LProcent = MakeFieldLabel(GroupBox1, QStringLiteral("LProcent"),
                              QStringLiteral("Желан захарен процент:"), {11, 74}, 358);
    EdVoda = MakeNumberField(LVoda, QStringLiteral("EdVoda"), {11, 37}, FieldRange::Water.Min,
                             FieldRange::Water.Max);
    EdProcent = MakeNumberField(LProcent, QStringLiteral("EdProcent"), {11, 99},
                                FieldRange::Strength.Min, FieldRange::Strength.Max);
    dock->addWidget(GroupBox1);

    GroupBox3 = MakeGroupBox(content, QStringLiteral("GroupBox3"), QString(), 88);
    LKolichestvo = MakeFieldLabel(GroupBox3, QStringLiteral("LKolichestvo"),
                                  QStringLiteral("Количество захар в килограми"), {11, 10}, 414);
    EdResultKol = MakeNumberField(LKolichestvo, QStringLiteral("EdResultKol"), {11, 37},
                                  FieldRange::Solute.Min, FieldRange::Solute.Max);
    MakeResultField(EdResultKol);
    dock->addWidget(GroupBox3);
    dock->addStretch(1);

    Button1 = MakeCalculateButton(content);
    Button1->setFixedHeight(74);
    dock->addWidget(Button1);

    KeepContentWhole(scrollBox);

    // The button, made after the result, comes before it, as in the other windows.
    setTabOrder(EdProcent, Button1);
    // The window opens ready for the first number.
    SetFirstInput(EdVoda);

    connect(this, &TForm::OnShow, this, &TFrmVinoTurshiaCalc::FormShow);
    connect(Button1, &QPushButton::clicked, this, &TFrmVinoTurshiaCalc::Button1Click);
}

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
        if (shownMode_ != TSoluteMode::None && WhatCalc != shownMode_) {
            for (TNumberBox* field : {EdVoda, EdProcent, EdResultKol})
                field->SetValue(0);
        }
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
    setWindowTitle(LTitle->text());
    UpdateSpokenNames(this);
}

void TFrmVinoTurshiaCalc::Button1Click() {
    if (!CheckPositive(EdVoda, QStringLiteral("Въведете количество.")))
        return;
    if (!CheckPositive(EdProcent, QStringLiteral("Въведете процент.")))
        return;
    // At 100 % there is no water left to dissolve in: the formula divides by zero.
    if (EdProcent->Value() >= 100) {
        RejectInput(EdProcent, QStringLiteral("Процентът трябва да е по-малък от 100."));
        return;
    }
    WriteResults({{EdResultKol, SoluteMass(EdVoda->Value(), EdProcent->Value())}});
}
