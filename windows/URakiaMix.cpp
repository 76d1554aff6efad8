#include "windows/URakiaMix.h"

#include "calc/UFieldRanges.h"
#include "calc/URakiaMain.h"
#include "frame/UCalcFrame.h"
#include "frame/UNumberBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TFrmRakiaMix* FrmRakiaMix = nullptr;

TFrmRakiaMix::TFrmRakiaMix(QWidget* parent)
    : TForm(QStringLiteral("FrmRakiaMix"), QStringLiteral("Смесване на две ракии"), QSize(478, 519),
            parent) {
    // A window shorter than its content scrolls.
    QScrollArea* scrollBox =
        MakeScrollBox(this, QStringLiteral("ScrollBox"), QStringLiteral("ScrollContent"));
    QWidget* content = scrollBox->widget();
    QVBoxLayout* dock = MakeDock(content);

    ToolBar1 = MakeTitleBar(content);
    Label5 = MakeTitleLabel(ToolBar1, QStringLiteral("Label5"),
                            QStringLiteral("  Смесване на две ракии"));
    dock->addWidget(ToolBar1);

    // Fields are centred on the rows of their labels.
    GroupBox1 = MakeGroupBox(content, QStringLiteral("GroupBox1"), QStringLiteral("Ракия 1"), 111);
    LabelAlkGrad = MakeFieldLabel(GroupBox1, QStringLiteral("LabelAlkGrad"),
                                  QStringLiteral("Алкохолен градус:"), {11, 30}, 198);
    Label1 = MakeFieldLabel(GroupBox1, QStringLiteral("Label1"),
                            QStringLiteral("Количество в литри:"), {11, 71}, 160);
    AL1 = MakeNumberField(LabelAlkGrad, QStringLiteral("AL1"), {211, 26}, FieldRange::Strength.Min,
                          FieldRange::Strength.Max);
    LI1 = MakeNumberField(Label1, QStringLiteral("LI1"), {211, 67}, FieldRange::Volume.Min,
                          FieldRange::Volume.Max);
    dock->addWidget(GroupBox1);

    GroupBox2 = MakeGroupBox(content, QStringLiteral("GroupBox2"), QStringLiteral("Ракия 2"), 111);
    Label2 = MakeFieldLabel(GroupBox2, QStringLiteral("Label2"),
                            QStringLiteral("Алкохолен градус:"), {11, 30}, 151);
    Label3 = MakeFieldLabel(GroupBox2, QStringLiteral("Label3"),
                            QStringLiteral("Количество в литри:"), {11, 71}, 160);
    Al2 = MakeNumberField(Label2, QStringLiteral("Al2"), {211, 26}, FieldRange::Strength.Min,
                          FieldRange::Strength.Max);
    LI2 = MakeNumberField(Label3, QStringLiteral("LI2"), {211, 67}, FieldRange::Volume.Min,
                          FieldRange::Volume.Max);
    dock->addWidget(GroupBox2);

    Button1 = MakeCalculateButton(content);
    dock->addWidget(Button1, 1);

    // The results stay editable; nothing reads them and the next calculation overwrites them.
    GroupBox3 =
        MakeGroupBox(content, QStringLiteral("GroupBox3"), QStringLiteral("Смесена ракия"), 111);
    Label4 = MakeFieldLabel(GroupBox3, QStringLiteral("Label4"),
                            QStringLiteral("Алкохолен градус:"), {11, 30}, 151);
    Label6 = MakeFieldLabel(GroupBox3, QStringLiteral("Label6"),
                            QStringLiteral("Количество в литри:"), {11, 71}, 160);
    SUMAL = MakeNumberField(Label4, QStringLiteral("SUMAL"), {211, 26}, FieldRange::Strength.Min,
                            FieldRange::Strength.Max);
    SUMLI = MakeNumberField(Label6, QStringLiteral("SUMLI"), {211, 67}, FieldRange::Volume.Min,
                            FieldRange::Volume.Max);
    dock->addWidget(GroupBox3);

    AlignFieldColumn({LabelAlkGrad, Label1, Label2, Label3, Label4, Label6},
                     {AL1, LI1, Al2, LI2, SUMAL, SUMLI}, 211);

    KeepContentWhole(scrollBox);

    // The window opens ready for the first number.
    SetFirstInput(AL1);

    connect(Button1, &QPushButton::clicked, this, &TFrmRakiaMix::Button1Click);
}

void TFrmRakiaMix::Button1Click() {
    // The volumes are checked as the floats the routine takes: two that vanish there would
    // make the blend's strength 0 / 0.
    if (!CheckPositive(AL1, QStringLiteral("Въведете алкохолен градус на ракия 1.")))
        return;
    if (!CheckPositiveSingle(LI1, QStringLiteral("Въведете количество в литри на ракия 1.")))
        return;
    if (!CheckPositive(Al2, QStringLiteral("Въведете алкохолен градус на ракия 2.")))
        return;
    if (!CheckPositiveSingle(LI2, QStringLiteral("Въведете количество в литри на ракия 2.")))
        return;
    const TMixResult blend =
        MixTwo(static_cast<float>(LI1->Value()), static_cast<float>(LI2->Value()),
               static_cast<float>(AL1->Value()), static_cast<float>(Al2->Value()));
    WriteResults(
        {{SUMAL, static_cast<double>(blend.Alcohol)}, {SUMLI, static_cast<double>(blend.Volume)}});
}
