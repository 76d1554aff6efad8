/*
 * Asks for the strength and volume of two batches and shows those of the blend. Declaration
 * describes the window as data, with Batch supplying each of its three groups; the base class is
 * constructed from that description, and the constructor then fetches the controls by name. A
 * click on Button1 checks the inputs, passes them as floats to MixTwo and writes its two results
 * into the third group.
 */
#include "windows/URakiaMix.h"

#include "calc/UFieldRanges.h"
#include "calc/URakiaMain.h"
#include "frame/UNumberBox.h"

#include <QPushButton>

#include <array>

// The constructor does not set this pointer; it stays null until the code that creates the window
// assigns it.
TFrmRakiaMix* FrmRakiaMix = nullptr;

namespace {

using FieldRange::Strength;
using FieldRange::Volume;

// One batch or the blend: its strength and its volume. The volumes are checked as the floats
// the routine takes: two that vanish there would make the blend's strength 0 / 0.
TGroupDecl Batch(const QString& name, const QString& caption, const std::array<QString, 4>& names,
                 const std::array<int, 2>& captionWidths, TFieldRole role,
                 const QString& which = {}) {
    // Captures by reference, which holds because the lambda is called only while Batch runs. A
    // result group gets an empty list, so its call can leave out the last argument.
    const auto rules = [&](const QString& missing, bool single) -> std::vector<TInputRule> {
        if (role != TFieldRole::Input)
            return {};
        // For the first batch "%1" becomes "ракия 1", giving "Въведете количество в литри на ракия
        // 1."
        const QString message = missing.arg(which);
        // A volume such as 1e-50 is positive as a double but 0 as a float, so only the single
        // check catches it.
        return {single ? TInputRule::PositiveSingle(message) : TInputRule::Positive(message)};
    };
    // The order of names matters: strength field, its caption, volume field, its caption. The
    // widths go strength first, too.
    return {name,
            caption,
            111,
            {{names[0],
              names[1],
              QStringLiteral("Алкохолен градус:"),
              {11, 30},
              captionWidths[0],
              {211, 26},
              Strength.Min,
              Strength.Max,
              role,
              rules(QStringLiteral("Въведете алкохолен градус на %1."), false)},
             {names[2],
              names[3],
              QStringLiteral("Количество в литри:"),
              {11, 71},
              captionWidths[1],
              {211, 67},
              Volume.Min,
              Volume.Max,
              role,
              rules(QStringLiteral("Въведете количество в литри на %1."), true)}}};
}

// Fields are centred on the rows of their captions. The results stay editable; nothing reads
// them and the next calculation overwrites them.
TCalcWindowDecl Declaration() {
    TCalcWindowDecl window;
    window.InstanceName = QStringLiteral("FrmRakiaMix");
    window.Caption = QStringLiteral("Смесване на две ракии");
    window.ClientSize = {478, 519};
    window.ScrollName = QStringLiteral("ScrollBox");
    window.ContentName = QStringLiteral("ScrollContent");
    window.TitleName = QStringLiteral("Label5");
    window.Title = QStringLiteral("  Смесване на две ракии");
    window.Groups = {Batch(QStringLiteral("GroupBox1"), QStringLiteral("Ракия 1"),
                           {QStringLiteral("AL1"), QStringLiteral("LabelAlkGrad"),
                            QStringLiteral("LI1"), QStringLiteral("Label1")},
                           {198, 160}, TFieldRole::Input, QStringLiteral("ракия 1")),
                     Batch(QStringLiteral("GroupBox2"), QStringLiteral("Ракия 2"),
                           {QStringLiteral("Al2"), QStringLiteral("Label2"), QStringLiteral("LI2"),
                            QStringLiteral("Label3")},
                           {151, 160}, TFieldRole::Input, QStringLiteral("ракия 2")),
                     Batch(QStringLiteral("GroupBox3"), QStringLiteral("Смесена ракия"),
                           {QStringLiteral("SUMAL"), QStringLiteral("Label4"),
                            QStringLiteral("SUMLI"), QStringLiteral("Label6")},
                           {151, 160}, TFieldRole::Result)};
    // The button comes after the two input groups and before the blend.
    window.ButtonAfterGroups = 2;
    window.Spare = TSpareHeight::ToButton;
    return window;
}

} // namespace

// The strings repeat those in Declaration letter for letter, including the case of "AL1" and
// "Al2"; rename a control in both places.
TFrmRakiaMix::TFrmRakiaMix(TFormFactor form, QWidget* parent)
    : TCalcForm(Declaration(), form, parent) {
    Label5 = TitleLabel();
    GroupBox1 = Group(QStringLiteral("GroupBox1"));
    LabelAlkGrad = Caption(QStringLiteral("LabelAlkGrad"));
    Label1 = Caption(QStringLiteral("Label1"));
    AL1 = Field(QStringLiteral("AL1"));
    LI1 = Field(QStringLiteral("LI1"));
    GroupBox2 = Group(QStringLiteral("GroupBox2"));
    Label2 = Caption(QStringLiteral("Label2"));
    Label3 = Caption(QStringLiteral("Label3"));
    Al2 = Field(QStringLiteral("Al2"));
    LI2 = Field(QStringLiteral("LI2"));
    GroupBox3 = Group(QStringLiteral("GroupBox3"));
    Label4 = Caption(QStringLiteral("Label4"));
    Label6 = Caption(QStringLiteral("Label6"));
    SUMAL = Field(QStringLiteral("SUMAL"));
    SUMLI = Field(QStringLiteral("SUMLI"));
    connect(Button1, &QPushButton::clicked, this, &TFrmRakiaMix::Button1Click);
}

// When a rule fails, it returns before anything is calculated or written.
void TFrmRakiaMix::Button1Click() {
    if (!InputsPass())
        return;
    // Volumes go first, then strengths. All four are floats, so a swapped pair would still
    // compile.
    const TMixResult blend =
        MixTwo(static_cast<float>(LI1->Value()), static_cast<float>(LI2->Value()),
               static_cast<float>(AL1->Value()), static_cast<float>(Al2->Value()));
    WriteResults(
        {{SUMAL, static_cast<double>(blend.Alcohol)}, {SUMLI, static_cast<double>(blend.Volume)}});
}
