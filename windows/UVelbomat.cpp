#include "windows/UVelbomat.h"

#include "calc/UFieldRanges.h"
#include "calc/URakiaMain.h"
#include "frame/UCalcFrame.h"
#include "frame/UNumberBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TFrmVelbomat* FrmVelbomat = nullptr;

TFrmVelbomat::TFrmVelbomat(QWidget* parent)
    : TForm(QStringLiteral("FrmVelbomat"), QStringLiteral("Разреждане на ракия"), QSize(478, 519),
            parent) {
    VertScrollBox1 =
        MakeScrollBox(this, QStringLiteral("VertScrollBox1"), QStringLiteral("Layout1"));
    Layout1 = VertScrollBox1->widget();
    QVBoxLayout* dock = MakeDock(Layout1);

    ToolBar1 = MakeTitleBar(Layout1);
    Label5 =
        MakeTitleLabel(ToolBar1, QStringLiteral("Label5"), QStringLiteral("  Разреждане на ракия"));
    dock->addWidget(ToolBar1);

    // Fields are centred on the rows of their labels.
    GroupBox1 =
        MakeGroupBox(Layout1, QStringLiteral("GroupBox1"), QStringLiteral("Изварена Ракия"), 144);
    LabelAlkGrad = MakeFieldLabel(GroupBox1, QStringLiteral("LabelAlkGrad"),
                                  QStringLiteral("Алкохолен градус:"), {11, 42}, 158);
    Label1 = MakeFieldLabel(GroupBox1, QStringLiteral("Label1"),
                            QStringLiteral("Количество в литри:"), {11, 83}, 160);
    IZAlkGrad = MakeNumberField(LabelAlkGrad, QStringLiteral("IZAlkGrad"), {214, 38},
                                FieldRange::Strength.Min, FieldRange::Strength.Max);
    IzKol = MakeNumberField(Label1, QStringLiteral("IzKol"), {214, 79}, FieldRange::Volume.Min,
                            FieldRange::Volume.Max);
    dock->addWidget(GroupBox1);

    GroupBox2 =
        MakeGroupBox(Layout1, QStringLiteral("GroupBox2"), QStringLiteral("Разредена Ракия"), 93);
    Label2 = MakeFieldLabel(GroupBox2, QStringLiteral("Label2"),
                            QStringLiteral("Желан алкохолен градус:"), {11, 42}, 198);
    JelAlkGrad = MakeNumberField(Label2, QStringLiteral("JelAlkGrad"), {214, 38},
                                 FieldRange::Strength.Min, FieldRange::Strength.Max);
    dock->addWidget(GroupBox2);

    Panel1 = new QWidget(Layout1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    Button1 = MakeCalculateButton(Panel1);
    panel->addWidget(Button1);
    dock->addWidget(Panel1, 1);

    GroupBox3 = MakeGroupBox(Layout1, QStringLiteral("GroupBox3"),
                             QStringLiteral("Необходимо количество вода"), 93);
    Label3 = MakeFieldLabel(GroupBox3, QStringLiteral("Label3"),
                            QStringLiteral("Количество в литри:"), {11, 42}, 158);
    KolVod = MakeNumberField(Label3, QStringLiteral("KolVod"), {214, 38}, FieldRange::Volume.Min,
                             FieldRange::Volume.Max);
    MakeResultField(KolVod);
    dock->addWidget(GroupBox3);

    AlignFieldColumn({LabelAlkGrad, Label1, Label2, Label3}, {IZAlkGrad, IzKol, JelAlkGrad, KolVod},
                     214);
    KeepContentWhole(VertScrollBox1);

    // The window opens ready for the first number.
    SetFirstInput(IZAlkGrad);

    connect(Button1, &QPushButton::clicked, this, &TFrmVelbomat::Button1Click);
}

void TFrmVelbomat::Button1Click() {
    if (!CheckPositive(IZAlkGrad, QStringLiteral("Въведете алкохолен градус на изварената ракия.")))
        return;
    if (!CheckPositive(IzKol, QStringLiteral("Въведете количество в литри на изварената ракия.")))
        return;
    // The routine divides by the desired strength as a float: one that vanishes there is as
    // missing as a zero.
    if (!CheckPositiveSingle(
            JelAlkGrad, QStringLiteral("Въведете желан алкохолен градус на разредената ракия.")))
        return;
    const float water =
        DilutionWater(static_cast<float>(IZAlkGrad->Value()), static_cast<float>(IzKol->Value()),
                      static_cast<float>(JelAlkGrad->Value()));
    // A target above the strength gives negative water; the field shows it as 0.
    WriteResults({{KolVod, static_cast<double>(water)}});
}
